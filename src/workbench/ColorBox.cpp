#include "ColorBox.h"

#include <QApplication>
#include <QColorDialog>
#include <QPainter>
#include <QPixmap>

namespace {

constexpr int CustomRole = Qt::UserRole + 1; // the "Інший..." entry

QIcon Swatch(const QColor &AColor)
{
    QPixmap P(16, 12);
    P.fill(AColor);
    QPainter Pa(&P);
    Pa.setPen(Qt::black);
    Pa.drawRect(0, 0, 15, 11);
    return QIcon(P);
}

} // namespace

TColorBox::TColorBox(QWidget *AParent) : QComboBox(AParent)
{
    setIconSize(QSize(16, 12));
    const struct {
        QRgb Rgb;
        const char *Name;
    } Named[] = {
        // Standard.
        {qRgb(0, 0, 0), "Чорний"}, {qRgb(128, 0, 0), "Бордовий"},
        {qRgb(0, 128, 0), "Зелений"}, {qRgb(128, 128, 0), "Оливковий"},
        {qRgb(0, 0, 128), "Темно-синій"}, {qRgb(128, 0, 128), "Пурпуровий"},
        {qRgb(0, 128, 128), "Бірюзовий"}, {qRgb(128, 128, 128), "Сірий"},
        {qRgb(192, 192, 192), "Сріблястий"}, {qRgb(255, 0, 0), "Червоний"},
        {qRgb(0, 255, 0), "Салатовий"}, {qRgb(255, 255, 0), "Жовтий"},
        {qRgb(0, 0, 255), "Синій"}, {qRgb(255, 0, 255), "Фуксія"},
        {qRgb(0, 255, 255), "Блакитний"}, {qRgb(255, 255, 255), "Білий"},
        // Extended.
        {qRgb(192, 220, 192), "М'ятний"}, {qRgb(166, 202, 240), "Небесний"},
        {qRgb(255, 251, 240), "Кремовий"}, {qRgb(160, 160, 164), "Середньо-сірий"},
    };
    for (const auto &N : Named)
        AddColor(QColor(N.Rgb), QString::fromUtf8(N.Name));
    // The system's colours as the desktop has them now.
    const QPalette Pal = QApplication::palette();
    const struct {
        QPalette::ColorRole Role;
        const char *Name;
    } System[] = {
        {QPalette::Window, "Колір вікна"},       {QPalette::WindowText, "Текст вікна"},
        {QPalette::Base, "Тло поля"},            {QPalette::Text, "Текст поля"},
        {QPalette::Highlight, "Виділення"},      {QPalette::HighlightedText, "Виділений текст"},
        {QPalette::Button, "Колір кнопки"},      {QPalette::ButtonText, "Текст кнопки"},
        {QPalette::ToolTipBase, "Тло підказки"}, {QPalette::ToolTipText, "Текст підказки"},
    };
    for (const auto &S : System)
        AddColor(Pal.color(S.Role), QString::fromUtf8(S.Name));
    addItem(QStringLiteral("Інший..."));
    setItemData(count() - 1, true, CustomRole);
    PickColor = [this](const QColor &AInitial) {
        return QColorDialog::getColor(AInitial, this, QStringLiteral("Колір"));
    };
    connect(this, &QComboBox::activated, this, &TColorBox::Activated);
    connect(this, &QComboBox::currentIndexChanged, this, [this](int AIndex) {
        if (AIndex >= 0 && !itemData(AIndex, CustomRole).toBool()) {
            FLast = AIndex;
            Q_EMIT ColorChanged(Selected());
        }
    });
}

void TColorBox::AddColor(const QColor &AColor, const QString &AName)
{
    // Before "Інший...", which stays last.
    const int At = count() > 0 && itemData(count() - 1, CustomRole).toBool() ? count() - 1 : count();
    insertItem(At, Swatch(AColor), AName, AColor);
}

QColor TColorBox::Selected() const
{
    const int I = FLast >= 0 ? FLast : currentIndex();
    return I >= 0 ? itemData(I).value<QColor>() : QColor();
}

void TColorBox::SetSelected(const QColor &AColor)
{
    for (int I = 0; I < count(); ++I)
        if (!itemData(I, CustomRole).toBool() && itemData(I).value<QColor>() == AColor) {
            setCurrentIndex(I);
            return;
        }
    AddColor(AColor, AColor.name().toUpper());
    setCurrentIndex(count() - 2);
}

void TColorBox::Activated(int AIndex)
{
    if (!itemData(AIndex, CustomRole).toBool())
        return;
    const QColor Old = Selected();
    const QColor C = PickColor ? PickColor(Old) : QColor();
    // A cancelled dialog leaves the colour that was shown.
    SetSelected(C.isValid() ? C : Old);
}
