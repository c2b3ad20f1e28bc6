/*
 * A colour combo box whose items carry their QColor as item data. Only the last entry, "Інший...",
 * also has a true flag under CustomRole. The constructor fills the named colours and the current
 * palette colours, then adds the custom entry, and AddColor inserts before it. FLast remembers the
 * last real colour index, so Selected still reports the previous colour while "Інший..." is
 * current. Activated then asks PickColor, and SetSelected either selects a matching entry or adds
 * one named by its hex code.
 */
#include "ColorBox.h"

#include <QApplication>
#include <QColorDialog>
#include <QPainter>
#include <QPixmap>

namespace {

// Colour items have no value under this role, which reads as false, so only the custom entry tests
// true.
constexpr int CustomRole = Qt::UserRole + 1; // the "Інший..." entry

QIcon Swatch(const QColor &AColor)
{
    // 16 x 12 matches the icon size set in the constructor; the rectangle is drawn to 15 x 11 so
    // its black border stays inside the pixmap.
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
        {qRgb(0, 0, 0), QT_TRANSLATE_NOOP("TColorBox", "Чорний")},
        {qRgb(128, 0, 0), QT_TRANSLATE_NOOP("TColorBox", "Бордовий")},
        {qRgb(0, 128, 0), QT_TRANSLATE_NOOP("TColorBox", "Зелений")},
        {qRgb(128, 128, 0), QT_TRANSLATE_NOOP("TColorBox", "Оливковий")},
        {qRgb(0, 0, 128), QT_TRANSLATE_NOOP("TColorBox", "Темно-синій")},
        {qRgb(128, 0, 128), QT_TRANSLATE_NOOP("TColorBox", "Пурпуровий")},
        {qRgb(0, 128, 128), QT_TRANSLATE_NOOP("TColorBox", "Бірюзовий")},
        {qRgb(128, 128, 128), QT_TRANSLATE_NOOP("TColorBox", "Сірий")},
        {qRgb(192, 192, 192), QT_TRANSLATE_NOOP("TColorBox", "Сріблястий")},
        {qRgb(255, 0, 0), QT_TRANSLATE_NOOP("TColorBox", "Червоний")},
        {qRgb(0, 255, 0), QT_TRANSLATE_NOOP("TColorBox", "Салатовий")},
        {qRgb(255, 255, 0), QT_TRANSLATE_NOOP("TColorBox", "Жовтий")},
        {qRgb(0, 0, 255), QT_TRANSLATE_NOOP("TColorBox", "Синій")},
        {qRgb(255, 0, 255), QT_TRANSLATE_NOOP("TColorBox", "Фуксія")},
        {qRgb(0, 255, 255), QT_TRANSLATE_NOOP("TColorBox", "Блакитний")},
        {qRgb(255, 255, 255), QT_TRANSLATE_NOOP("TColorBox", "Білий")},
        // Extended.
        {qRgb(192, 220, 192), QT_TRANSLATE_NOOP("TColorBox", "М'ятний")},
        {qRgb(166, 202, 240), QT_TRANSLATE_NOOP("TColorBox", "Небесний")},
        {qRgb(255, 251, 240), QT_TRANSLATE_NOOP("TColorBox", "Кремовий")},
        {qRgb(160, 160, 164), QT_TRANSLATE_NOOP("TColorBox", "Середньо-сірий")},
    };
    // tr is applied at run time to texts marked with QT_TRANSLATE_NOOP in the same context, so
    // each name is shown translated.
    for (const auto &N : Named)
        AddColor(QColor(N.Rgb), tr(N.Name));
    // The system's colours as the desktop has them now.
    const QPalette Pal = QApplication::palette();
    const struct {
        QPalette::ColorRole Role;
        const char *Name;
    } System[] = {
        {QPalette::Window, QT_TRANSLATE_NOOP("TColorBox", "Колір вікна")},
        {QPalette::WindowText, QT_TRANSLATE_NOOP("TColorBox", "Текст вікна")},
        {QPalette::Base, QT_TRANSLATE_NOOP("TColorBox", "Тло поля")},
        {QPalette::Text, QT_TRANSLATE_NOOP("TColorBox", "Текст поля")},
        {QPalette::Highlight, QT_TRANSLATE_NOOP("TColorBox", "Виділення")},
        {QPalette::HighlightedText, QT_TRANSLATE_NOOP("TColorBox", "Виділений текст")},
        {QPalette::Button, QT_TRANSLATE_NOOP("TColorBox", "Колір кнопки")},
        {QPalette::ButtonText, QT_TRANSLATE_NOOP("TColorBox", "Текст кнопки")},
        {QPalette::ToolTipBase, QT_TRANSLATE_NOOP("TColorBox", "Тло підказки")},
        {QPalette::ToolTipText, QT_TRANSLATE_NOOP("TColorBox", "Текст підказки")},
    };
    for (const auto &S : System)
        AddColor(Pal.color(S.Role), tr(S.Name));
    addItem(tr("Інший..."));
    // This flag is what keeps the entry last in AddColor and what makes SetSelected and the index
    // handler skip it.
    setItemData(count() - 1, true, CustomRole);
    PickColor = [this](const QColor &AInitial) {
        return QColorDialog::getColor(AInitial, this, tr("Колір"));
    };
    connect(this, &QComboBox::activated, this, &TColorBox::Activated);
    // Fires for every real colour that becomes current, whether the user or SetSelected chose it;
    // making "Інший..." current leaves FLast and the signal alone.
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
    const int At =
        count() > 0 && itemData(count() - 1, CustomRole).toBool() ? count() - 1 : count();
    insertItem(At, Swatch(AColor), AName, AColor);
}

QColor TColorBox::Selected() const
{
    // FLast stays -1 until the current index first changes after construction; until then
    // currentIndex, the first entry, is used, and -1 there gives an invalid QColor.
    const int I = FLast >= 0 ? FLast : currentIndex();
    return I >= 0 ? itemData(I).value<QColor>() : QColor();
}

void TColorBox::SetSelected(const QColor &AColor)
{
    // An exact QColor comparison, so a colour that differs from a listed one only in spec or alpha
    // gets its own entry.
    for (int I = 0; I < count(); ++I)
        if (!itemData(I, CustomRole).toBool() && itemData(I).value<QColor>() == AColor) {
            setCurrentIndex(I);
            return;
        }
    // The new entry lands just before "Інший...", so after the insert it sits at count() - 2.
    AddColor(AColor, AColor.name().toUpper());
    setCurrentIndex(count() - 2);
}

void TColorBox::Activated(int AIndex)
{
    // Only the custom entry opens the dialog; choosing a colour item is handled by the index
    // handler.
    if (!itemData(AIndex, CustomRole).toBool())
        return;
    const QColor Old = Selected();
    // Without PickColor the result is invalid and the old colour is kept.
    const QColor C = PickColor ? PickColor(Old) : QColor();
    // A cancelled dialog leaves the colour that was shown.
    SetSelected(C.isValid() ? C : Old);
}
