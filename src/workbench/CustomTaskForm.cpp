/*
 * A dialog that adds an algorithm file to the palette. The user picks a .vac file, whose name
 * gives the destination under the program's Alg folder shown beneath it. The user also picks a
 * tab, whose categories fill the editable category box, and one icon from a grid rebuilt from the
 * palette's icons. "Ok" runs AddAlgorithm, which copies the file, has the palette add the button
 * and saves its state; the dialog closes only when that succeeded. "Add Image" adds a bitmap to
 * the palette's icons, records its path and rebuilds the grid.
 */
#include "CustomTaskForm.h"

#include "TasksForm.h"
#include "model/ComonProcedures.h"
#include "model/Errors.h"
#include "model/SafeFile.h"
#include "tasks/KalcetIni.h"
#include "tasks/ProgramFolder.h"
#include "widgets/CategoryButtons.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int IconColumns = 6;

} // namespace

TCustomTaskForm::TCustomTaskForm(TTasksForm &APalette, QWidget *AParent)
    : QDialog(AParent), FPalette(APalette)
{
    setObjectName(QStringLiteral("CustomTaskForm"));
    // A little larger than the designed 292 x 360, which leaves the wrapped
    // destination label and one row of icons squeezed under Qt's fonts.
    setMinimumSize(300, 350);
    resize(320, 440);

    FAlgGroup = new QGroupBox(this);
    beTaskPath = new QLineEdit(FAlgGroup);
    // Read-only, so the path changes only through Browse or SetTaskFile, and each change updates
    // the destination through textChanged.
    beTaskPath->setReadOnly(true);
    FBrowse = new QToolButton(FAlgGroup);
    FBrowse->setText(QStringLiteral("..."));
    connect(FBrowse, &QToolButton::clicked, this, &TCustomTaskForm::Browse);
    FDestLabel = new QLabel(FAlgGroup);
    FDestLabel->setWordWrap(true);
    DestPath = new QLineEdit(FAlgGroup);
    DestPath->setReadOnly(true);
    // A display only; AddAlgorithm works out its own target from the file name.
    DestPath->setEnabled(false);
    auto *PathRow = new QHBoxLayout;
    PathRow->addWidget(beTaskPath);
    PathRow->addWidget(FBrowse);
    auto *AlgL = new QVBoxLayout(FAlgGroup);
    AlgL->addLayout(PathRow);
    AlgL->addWidget(FDestLabel);
    AlgL->addWidget(DestPath);

    FPlaceGroup = new QGroupBox(this);
    FTabLabel = new QLabel(FPlaceGroup);
    cbTabSheet = new QComboBox(FPlaceGroup);
    FCatLabel = new QLabel(FPlaceGroup);
    cbCategory = new QComboBox(FPlaceGroup);
    cbCategory->setEditable(true);
    auto *PlaceL = new QFormLayout(FPlaceGroup);
    PlaceL->addRow(FTabLabel, cbTabSheet);
    PlaceL->addRow(FCatLabel, cbCategory);

    FIconLabel = new QLabel(this);
    bgIcons = new QButtonGroup(this);
    bgIcons->setExclusive(true);
    // No parent here: setWidget on the scroll area reparents the panel and then owns it.
    FIconPanel = new QWidget;
    FIconGrid = new QGridLayout(FIconPanel);
    FIconGrid->setSpacing(2);
    FIconGrid->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    auto *Scroll = new QScrollArea(this);
    Scroll->setWidget(FIconPanel);
    Scroll->setWidgetResizable(true);

    FAddImage = new QPushButton(this);
    FAddImage->setObjectName(QStringLiteral("AddImage"));
    connect(FAddImage, &QPushButton::clicked, this, &TCustomTaskForm::BrowseImage);
    FOk = new QPushButton(this);
    FOk->setDefault(true);
    // A failed add keeps the dialog open with its choices, so they can be corrected.
    connect(FOk, &QPushButton::clicked, this, [this] {
        if (AddAlgorithm())
            accept();
    });
    FCancel = new QPushButton(this);
    connect(FCancel, &QPushButton::clicked, this, &QDialog::reject);
    auto *Bottom = new QHBoxLayout;
    Bottom->addWidget(FAddImage);
    Bottom->addStretch();
    Bottom->addWidget(FOk);
    Bottom->addWidget(FCancel);

    auto *L = new QVBoxLayout(this);
    L->addWidget(FAlgGroup);
    L->addWidget(FPlaceGroup);
    L->addWidget(FIconLabel);
    L->addWidget(Scroll, 1);
    L->addLayout(Bottom);

    for (int T = 0; T < TTasksForm::TabCount; ++T)
        cbTabSheet->addItem(TTasksForm::TabCaption(T));
    cbTabSheet->setCurrentIndex(0);
    // Changing the tab refills the categories from that tab, dropping any text typed in the
    // category box.
    connect(cbTabSheet, &QComboBox::currentIndexChanged, this, [this] { CategoryComboGen(); });
    CategoryComboGen();
    ImageGen();
    // Cleared before the handler below is connected, so the destination starts empty.
    beTaskPath->clear();
    connect(beTaskPath, &QLineEdit::textChanged, this, [this](const QString &AText) {
        // Only the file name counts: "/home/u/beam.vac" gives ResolveProgramPath("Alg/beam.vac"),
        // shown with native separators.
        const QString Dest = AText.isEmpty()
                                 ? QString()
                                 : QDir::toNativeSeparators(ResolveProgramPath(
                                       QStringLiteral("Alg/") + QFileInfo(AText).fileName()));
        DestPath->setText(Dest);
        DestPath->setToolTip(Dest);
    });
    Retranslate();
}

void TCustomTaskForm::Retranslate()
{
    setWindowTitle(tr("Додати Алгоритм"));
    FAlgGroup->setTitle(tr("Алгоритм"));
    FDestLabel->setText(tr("Папка Призначення [УВАГА! Файл буде замінено! ]"));
    FPlaceGroup->setTitle(tr("Розташування"));
    FTabLabel->setText(tr("Закладка"));
    FCatLabel->setText(tr("Категорія"));
    FIconLabel->setText(tr("Картинка"));
    FAddImage->setText(QStringLiteral("Add Image"));
    FOk->setText(QStringLiteral("Ok"));
    FCancel->setText(QStringLiteral("Cancel"));
    // The combo texts are replaced in place, so the chosen tab stays selected.
    for (int T = 0; T < cbTabSheet->count(); ++T)
        cbTabSheet->setItemText(T, TTasksForm::TabCaption(T));
}

void TCustomTaskForm::changeEvent(QEvent *AEvent)
{
    if (AEvent->type() == QEvent::LanguageChange)
        Retranslate();
    QDialog::changeEvent(AEvent);
}

void TCustomTaskForm::CategoryComboGen()
{
    cbCategory->clear();
    // qMax keeps the index at 0 when the tab combo has no current item.
    const TCategoryButtons *B = FPalette.Buttons(qMax(0, cbTabSheet->currentIndex()));
    for (int C = 0; C < B->CategoryCount(); ++C)
        cbCategory->addItem(B->Category(C).Caption);
    // The first category is preselected; when there is none, the editable box starts empty for a
    // new name.
    cbCategory->setCurrentIndex(cbCategory->count() > 0 ? 0 : -1);
}

void TCustomTaskForm::ImageGen()
{
    // The checked id is read before the rebuild; with nothing checked (-1) the first icon is
    // taken.
    const int Checked = qMax(0, bgIcons->checkedId());
    for (QAbstractButton *B : bgIcons->buttons()) {
        bgIcons->removeButton(B);
        delete B;
    }
    const TPaletteIcons &Icons = FPalette.Icons();
    for (int I = 0; I < Icons.Count(); ++I) {
        auto *B = new QToolButton(FIconPanel);
        B->setCheckable(true);
        B->setFixedSize(40, 40);
        B->setIcon(QIcon(Icons.Icon(I)));
        B->setIconSize(QSize(TPaletteIcons::IconSize, TPaletteIcons::IconSize));
        // The id is the icon's index in the palette, which NewActionCreate stores as the button's
        // icon.
        bgIcons->addButton(B, I);
        FIconGrid->addWidget(B, I / IconColumns, I % IconColumns);
    }
    // qMin keeps the id in range when there are fewer icons now; with no icons the index is -1, no
    // button has that id, and nothing is checked.
    if (QAbstractButton *B = bgIcons->button(qMin(Checked, Icons.Count() - 1)))
        B->setChecked(true);
}

void TCustomTaskForm::Browse()
{
    const QString F =
        QFileDialog::getOpenFileName(this, QString(), QString(), tr("Агоритм (*.vac)"));
    if (!F.isEmpty())
        SetTaskFile(F);
}

void TCustomTaskForm::SetTaskFile(const QString &AFileName)
{
    beTaskPath->setText(AFileName);
}

void TCustomTaskForm::BrowseImage()
{
    const QString F =
        QFileDialog::getOpenFileName(this, QString(), QString(), QStringLiteral("Bitmaps (*.bmp)"));
    if (!F.isEmpty())
        AddImage(F);
}

bool TCustomTaskForm::AddImage(const QString &AFileName)
{
    QPixmap Bitmap;
    const bool Read = Bitmap.load(AFileName);
    // Add is tried only on a loaded image; when it returns false the message speaks of the 32 x 32
    // size.
    const bool Added = Read && FPalette.Icons().Add(Bitmap);
    if (!Added) {
        SoftError((Read ? tr("Малюнок \"%1\" має бути розміром 32×32 точки")
                        : tr("Малюнок \"%1\" не вдалося прочитати"))
                      .arg(AFileName));
    } else {
        // A failed write of the path is shown, but the icon stays added and the result stays true.
        try {
            AddImagePathToIni(QFileInfo(AFileName).absoluteFilePath());
        } catch (const EKalcetError &E) {
            ErrorBox(E.Message());
        }
    }
    // Rebuilt in every case, so the grid matches the palette's icons.
    ImageGen();
    return Added;
}

TPaletteButton TCustomTaskForm::NewActionCreate() const
{
    TPaletteButton B;
    // TaskPath must already be set; AddAlgorithm sets it just before calling this.
    B.Path = TaskPath;
    B.Icon = qMax(0, bgIcons->checkedId());
    B.Tab = cbTabSheet->currentIndex();
    B.Category = cbCategory->currentText();
    return B;
}

bool TCustomTaskForm::AddAlgorithm()
{
    const QString Source = beTaskPath->text();
    const QString Cat = cbCategory->currentText();
    if (Cat.isEmpty() || Source.isEmpty())
        return false;
    const QString Name = QFileInfo(Source).fileName();
    // Kept backslash-separated and relative to the program folder, and the same text is given to
    // ResolveProgramPath for the file to write.
    TaskPath = QStringLiteral("Alg\\") + Name;
    const TPaletteButton Button = NewActionCreate();
    try {
        QFile In(Source);
        if (!In.open(QIODevice::ReadOnly))
            throw EStreamError(QStringLiteral("Не вдалося відкрити файл \"%1\": %2")
                                   .arg(Source, In.errorString()));
        const QByteArray Bytes = In.readAll();
        // readAll reports no error itself, so the device's error tells a failed read from an empty
        // file.
        if (In.error() != QFileDevice::NoError)
            throw EStreamError(QStringLiteral("Не вдалося прочитати файл \"%1\": %2")
                                   .arg(Source, In.errorString()));
        // Alg is made when it is missing; a file of the same name there is replaced, as the label
        // warns.
        QDir().mkpath(ResolveProgramPath(QStringLiteral("Alg")));
        WriteFileAtomically(ResolveProgramPath(TaskPath), Bytes);
    } catch (const EKalcetError &E) {
        // No button for a file that is not there.
        ErrorBox(E.Message());
        return false;
    }
    // Cat is the combo's current text rather than a listed entry, so a typed name reaches AddTask
    // as typed.
    FPalette.AddTask(Button.Tab, Cat, Button);
    // Saved straight after adding, so the stored palette state includes the new button.
    FPalette.SaveCarentTaskState();
    return true;
}
