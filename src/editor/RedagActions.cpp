// The editing window's actions, tool bars and menus.
#include "EditorDialogs.h"
#include "EditorIcons.h"
#include "RedagBlocksForm.h"
#include "flowchart/VisualContainer.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDrag>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <optional>
#include <utility>

namespace {

// Builds an action owned by AOwner and gives it an object name to be found by. A shortcut is set
// only when AKey is not empty, so the default argument leaves the action without one.
QAction *MakeAction(QObject *AOwner, const QString &AName, const QString &ACaption,
                    const QIcon &AIcon = QIcon(), const QKeySequence &AKey = QKeySequence())
{
    auto *A = new QAction(AIcon, ACaption, AOwner);
    A->setObjectName(AName);
    if (!AKey.isEmpty())
        A->setShortcut(AKey);
    return A;
}

// The picture the running application style provides for APixmap.
QIcon StdIcon(QStyle::StandardPixmap APixmap)
{
    return QApplication::style()->standardIcon(APixmap);
}

// Lets a block tool's button be dragged onto a flowchart's link: a press
// and a move beyond the drag distance start a drag of the block kind. A
// plain click still arms the tool.
class TBlockKindDrag : public QObject {
public:
    // The filter is a child of the button, so it is destroyed with it. It watches only that
    // button's events.
    TBlockKindDrag(QToolButton *AButton, qint32 ATypeIndex)
        : QObject(AButton), FButton(AButton), FTypeIndex(ATypeIndex)
    {
        AButton->installEventFilter(this);
    }

protected:
    // A press is never swallowed, so a plain click still reaches the button and arms the tool. The
    // filter returns true only for the move that starts a drag, and that move is consumed.
    bool eventFilter(QObject *AObject, QEvent *AEvent) override
    {
        if (AObject != FButton)
            return false;
        if (AEvent->type() == QEvent::MouseButtonPress) {
            const auto *E = static_cast<QMouseEvent *>(AEvent);
            // Only a left press records its point. A press of another button leaves any stored
            // point as it was.
            if (E->button() == Qt::LeftButton)
                FPressAt = E->position().toPoint();
            return false;
        }
        if (AEvent->type() != QEvent::MouseMove)
            return false;
        const auto *E = static_cast<QMouseEvent *>(AEvent);
        // The drag needs the left button held, a recorded press and a move of at least the start
        // distance. For example, a press at (10,10) and a move to (13,12) give a Manhattan length
        // of 5, which starts nothing if the distance is 10.
        if (!(E->buttons() & Qt::LeftButton) || !FPressAt ||
            (E->position().toPoint() - *FPressAt).manhattanLength() <
                QApplication::startDragDistance())
            return false;
        // The point is cleared so that one press starts one drag. Later moves pass through until
        // the next left press.
        FPressAt.reset();
        // The button is let go of: the release goes to the drop, not to a click.
        FButton->setDown(false);
        auto *Mime = new QMimeData;
        // The payload is the block kind's type index written as decimal text under the block-kind
        // MIME type.
        Mime->setData(BlockKindMimeType(), QByteArray::number(FTypeIndex));
        auto *Drag = new QDrag(FButton);
        Drag->setMimeData(Mime);
        if (FButton->defaultAction())
            Drag->setPixmap(FButton->defaultAction()->icon().pixmap(FButton->iconSize()));
        // The call blocks until the drop or the cancel. Only a copy is offered.
        Drag->exec(Qt::CopyAction);
        return true;
    }

private:
    QToolButton *FButton;
    qint32 FTypeIndex;
    std::optional<QPoint> FPressAt;
};

} // namespace

// Creates every action of the window, owned by the form. CreateBars and FillMenus add these
// pointers to bars and menus, so they must run after this.
void TRedagBlocksForm::CreateActions()
{
    // Action is a reference to the form's member pointer, so filling a row in the loop sets that
    // member.
    struct TTool {
        QAction *&Action;
        const char *Name;
        QString Caption;
        TEditorIcon Icon;
        int Tag;
    };
    const TTool Tools[] = {
        {aActionBlock, "aActionBlock", QStringLiteral("Блок розрахунку"), eiAction, 1},
        {aConditionBlock, "aConditionBlock", QStringLiteral("Блок умови"), eiCondition, 2},
        {aAddTextBlock, "aAddTextBlock", QStringLiteral("Блок коментарів"), eiComment, 3},
        {aAddLoopBlock, "aAddLoopBlock", QStringLiteral("Блок циклу"), eiLoop, 4},
        {aAddAlgBlock, "aAddAlgBlock", QStringLiteral("Блок алгоритму"), eiAlgorithm, 5},
    };
    // Each block tool is checkable and carries its Tag in data(). A trigger passes the action
    // itself to ToolExecute, and every block tool is collected in FBlockTools.
    for (const TTool &T : Tools) {
        T.Action = MakeAction(this, QLatin1String(T.Name), T.Caption, EditorIcon(T.Icon));
        T.Action->setCheckable(true);
        T.Action->setData(T.Tag);
        QAction *A = T.Action;
        connect(A, &QAction::triggered, this, [this, A] { ToolExecute(A); });
        FBlockTools.push_back(A);
    }
    aAddLoopBlock->setToolTip(QStringLiteral("Додати блок циклу"));
    // The chart tool is checkable and listed in FBlockTools like the others, but it has no data
    // tag and runs AddChart instead of ToolExecute.
    aAddChartBlock =
        MakeAction(this, "aAddChartBlock", QStringLiteral("Блок графіку"), EditorIcon(eiChart));
    aAddChartBlock->setCheckable(true);
    connect(aAddChartBlock, &QAction::triggered, this, [this] { AddChart(); });
    FBlockTools.push_back(aAddChartBlock);

    struct TMat {
        QAction *&Action;
        const char *Name;
        QString Caption;
        TEditorIcon Icon;
        int Kind;
    };
    const TMat Mats[] = {
        {aAddCon, "aAddCon", QStringLiteral("Додати бетон"), eiConcrete, 1},
        {aAddArm, "aAddArm", QStringLiteral("Додати Арматуру"), eiArmature, 2},
        {aAddConDSTU, "aAddConDSTU", QStringLiteral("Додати ДСТУ бетон"), eiConcreteDSTU, 3},
        {aAddArmDSTU, "aAddArmDSTU", QStringLiteral("Додати ДСТУ арматуру"), eiArmatureDSTU, 4},
    };
    // The material actions are neither checkable nor block tools. Kind is copied into the lambda
    // because M refers into a local array that is gone once this function returns.
    for (const TMat &M : Mats) {
        M.Action = MakeAction(this, QLatin1String(M.Name), M.Caption, EditorIcon(M.Icon));
        const int Kind = M.Kind;
        connect(M.Action, &QAction::triggered, this, [this, Kind] { AddMaterial(Kind); });
    }
    aAddInCondition =
        MakeAction(this, "aAddInCondition", QStringLiteral("Накласти умову на змінні"),
                   EditorIcon(eiInCondition));
    connect(aAddInCondition, &QAction::triggered, this, [this] { EditInConditions(); });
    // Variables are added in the inspector; the action stays for the menu.
    aVarAdd = MakeAction(this, "aVarAdd", QStringLiteral("Додати змінну"));
    // The action exists but is hidden, so its menu entry does not show.
    aVarAdd->setVisible(false);

    FileOpen1 = MakeAction(this, "FileOpen1", QStringLiteral("&Open..."),
                           StdIcon(QStyle::SP_DialogOpenButton));
    // Hidden: it is not offered in this window's menu or bars, though it can still be triggered.
    FileOpen1->setVisible(false);
    connect(FileOpen1, &QAction::triggered, this, [this] { Open(); });
    aSave = MakeAction(this, "aSave", QStringLiteral("&Save"), StdIcon(QStyle::SP_DialogSaveButton),
                       QKeySequence(Qt::CTRL | Qt::Key_S));
    connect(aSave, &QAction::triggered, this, [this] { Save(); });
    FileSaveAs1 = MakeAction(this, "FileSaveAs1", QStringLiteral("Save &As..."),
                             StdIcon(QStyle::SP_DriveFDIcon));
    connect(FileSaveAs1, &QAction::triggered, this, [this] { SaveAs(); });
    aBlockCopy = MakeAction(this, "aBlockCopy", QStringLiteral("BlockCopy"), QIcon(),
                            QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_C));
    connect(aBlockCopy, &QAction::triggered, this, [this] { BlockCopy(); });
    aBlockPaste = MakeAction(this, "aBlockPaste", QStringLiteral("BlockPaste"), QIcon(),
                             QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_V));
    connect(aBlockPaste, &QAction::triggered, this, [this] { BlockPaste(); });
    aBlockCut = MakeAction(this, "aBlockCut", QStringLiteral("BlockCut"), QIcon(),
                           QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_X));
    connect(aBlockCut, &QAction::triggered, this, [this] { BlockCut(); });
    aFitToWindow = MakeAction(this, "aFitToWindow", QStringLiteral("Вмістити у вікно"), QIcon(),
                              QKeySequence(Qt::CTRL | Qt::Key_0));
    connect(aFitToWindow, &QAction::triggered, this, [this] { LiveContainer->FitToWindow(); });
    aSnapToGrid = MakeAction(this, "aSnapToGrid", QStringLiteral("Прив'язка до сітки"));
    aSnapToGrid->setCheckable(true);
    // The action is wired on toggled, not triggered, so a setChecked from code also changes the
    // snap. Unchecking gives a step of 0.
    connect(aSnapToGrid, &QAction::toggled, this,
            [this](bool AOn) { LiveContainer->SetSnapStep(AOn ? EditorGridStep : 0); });
    aExportToBitMap = MakeAction(this, "aExportToBitMap", QStringLiteral("Export To BitMap..."));
    connect(aExportToBitMap, &QAction::triggered, this, [this] {
        // An empty file name leaves the export undone.
        const QString F = EditorDialogs().SaveFile(
            this, QStringLiteral("Export To BitMap"),
            QStringLiteral("Bitmaps (*.bmp);;PNG (*.png);;PDF (*.pdf);;SVG (*.svg)"),
            QStringLiteral("bmp"));
        if (!F.isEmpty())
            ExportPicture(F);
    });
    aPrint = MakeAction(this, "aPrint", QStringLiteral("Print..."), QIcon(),
                        QKeySequence(Qt::CTRL | Qt::Key_P));
    connect(aPrint, &QAction::triggered, this, [this] { Print(); });
    aPrintPreview = MakeAction(this, "aPrintPreview", QStringLiteral("Print Preview..."));
    connect(aPrintPreview, &QAction::triggered, this, [this] { PrintPreview(); });
    aCheck = MakeAction(this, "aCheck", QStringLiteral("Перевірити алгоритм"), EditorIcon(eiCheck));
    connect(aCheck, &QAction::triggered, this, [this] { StartCheck(true); });
    aClose = MakeAction(this, "aClose", QStringLiteral("&Close"));
    connect(aClose, &QAction::triggered, this, [this] {
        // Inside the frame the sub-window closes (and asks); alone, the form.
        if (parentWidget() && parentWidget()->inherits("QMdiSubWindow"))
            parentWidget()->close();
        else
            close();
    });
}

// Builds the window's tool bars and band controls. It connects to LiveContainer at once, so the
// container must exist before this runs. The bars get no parent here.
void TRedagBlocksForm::CreateBars()
{
    ActionToolBar1 = new QToolBar(QStringLiteral("ActionToolBar1"));
    ActionToolBar1->setObjectName(QStringLiteral("ActionToolBar1"));
    ActionToolBar1->addAction(FileSaveAs1);
    ActionToolBar1->addAction(aSave);
    // BandWidth is a dynamic property that travels with the control for whatever band hosts it.
    ActionToolBar1->setProperty("BandWidth", 81);

    ActionToolBar2 = new QToolBar(QStringLiteral("ActionToolBar2"));
    ActionToolBar2->setObjectName(QStringLiteral("ActionToolBar2"));
    ActionToolBar2->addAction(aActionBlock);
    ActionToolBar2->addAction(aConditionBlock);
    ActionToolBar2->addAction(aAddTextBlock);
    ActionToolBar2->addAction(aAddLoopBlock);
    ActionToolBar2->addSeparator();
    ActionToolBar2->addAction(aAddArm);
    ActionToolBar2->addAction(aAddCon);
    ActionToolBar2->addSeparator();
    ActionToolBar2->addAction(aAddInCondition);
    ActionToolBar2->addSeparator();
    ActionToolBar2->addAction(aAddArmDSTU);
    ActionToolBar2->addAction(aAddConDSTU);
    ActionToolBar2->addSeparator();
    ActionToolBar2->addAction(aAddChartBlock);
    ActionToolBar2->addSeparator();
    ActionToolBar2->addAction(aAddAlgBlock);
    ActionToolBar2->addSeparator();
    ActionToolBar2->addAction(aCheck);
    ActionToolBar2->setProperty("BandWidth", 205);
    // The block kinds whose tool buttons can also be dragged. Their indices are what a drop
    // receives.
    const std::pair<QAction *, qint32> Kinds[] = {{aActionBlock, btAction},
                                                  {aConditionBlock, btCondition},
                                                  {aAddTextBlock, btText},
                                                  {aAddLoopBlock, btLoop},
                                                  {aAddAlgBlock, btAlgorithm}};
    // widgetForAction gives the button that addAction created. A filter is attached only where
    // that widget is a tool button.
    for (const auto &[Action, Type] : Kinds)
        if (auto *B = qobject_cast<QToolButton *>(ActionToolBar2->widgetForAction(Action)))
            new TBlockKindDrag(B, Type);

    cbScale = new QComboBox;
    cbScale->setObjectName(QStringLiteral("cbScale"));
    // The entries are in rising order, which the insertion below relies on.
    cbScale->addItems({"10", "25", "50", "100", "200", "400"});
    cbScale->setToolTip(QStringLiteral("Масштаб, %"));
    cbScale->setProperty("BandWidth", 107);
    // Text that is not a number, or a percent of 0 or below, leaves the scale unchanged.
    connect(cbScale, &QComboBox::currentTextChanged, this, [this](const QString &T) {
        bool Ok = false;
        const int Percent = T.toInt(&Ok);
        if (Ok && Percent > 0)
            LiveContainer->SetScale(Percent);
    });
    // A zoom of the wheel or of fitting shows in the list, in its place
    // among the others when the list has no such entry.
    connect(LiveContainer, &TVisualContainer::ScaleChanged, this, [this](int APercent) {
        const QString Text = QString::number(APercent);
        // A missing percent goes before the first larger entry. For example, 75 stops at index 3,
        // because "100" is not below 75, so it lands between "50" and "100".
        if (cbScale->findText(Text) < 0) {
            int At = 0;
            while (At < cbScale->count() && cbScale->itemText(At).toInt() < APercent)
                ++At;
            cbScale->insertItem(At, Text);
        }
        cbScale->setCurrentText(Text);
    });

    eAlgName = new QLineEdit;
    eAlgName->setObjectName(QStringLiteral("eAlgName"));
    eAlgName->setMinimumWidth(259);
    eAlgName->setToolTip(QStringLiteral("Назва алгоритму"));
    eAlgName->setProperty("BandWidth", 259);
    // textChanged fires for every change, including a name set by code, so the document always
    // holds the shown name.
    connect(eAlgName, &QLineEdit::textChanged, this,
            [this](const QString &T) { FDocument->SetAlgorihmName(T); });
    // The name is saved with the algorithm: a new one typed is a change to
    // save, or closing the window would drop it without a word.
    connect(eAlgName, &QLineEdit::textEdited, this, [this] { SetChanged(true); });
    // The band controls start hidden. BandControls hands the same widgets to whoever places them.
    for (QWidget *W : BandControls())
        W->hide();
}

// Puts this window's actions into the four menus passed in. The new and exit entries appear only
// when those actions were set.
void TRedagBlocksForm::FillMenus(QMenu *AFile, QMenu *AEdit, QMenu *ABlock, QMenu *ATools) const
{
    if (FNewAction)
        AFile->addAction(FNewAction);
    AFile->addAction(FileOpen1);
    AFile->addAction(aSave);
    AFile->addAction(FileSaveAs1);
    AFile->addSeparator();
    AFile->addAction(aPrint);
    AFile->addAction(aPrintPreview);
    AFile->addAction(aExportToBitMap);
    AFile->addSeparator();
    AFile->addAction(aClose);
    AFile->addSeparator();
    if (FExitAction)
        AFile->addAction(FExitAction);

    AEdit->addAction(aBlockCut);
    AEdit->addAction(aBlockCopy);
    AEdit->addAction(aBlockPaste);
    AEdit->addSeparator();
    AEdit->addAction(aFitToWindow);
    AEdit->addAction(aSnapToGrid);

    // The block menu holds the action, condition and text tools and the two plain material
    // actions. Loop, algorithm, chart and the DSTU materials are reached only from the tool bar.
    ABlock->addAction(aActionBlock);
    ABlock->addAction(aConditionBlock);
    ABlock->addAction(aAddTextBlock);
    ABlock->addSeparator();
    ABlock->addAction(aAddArm);
    ABlock->addAction(aAddCon);

    // aVarAdd is added here, but since it is hidden its entry does not appear.
    ATools->addAction(aAddInCondition);
    ATools->addAction(aVarAdd);
    ATools->addSeparator();
    ATools->addAction(aCheck);
}
