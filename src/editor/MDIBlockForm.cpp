/*
 * Runs the multi-window frame, where each editing window is a subwindow whose undo stack joins one
 * undo group. When a window activates, WindowActivated rebuilds the File, Edit, Block and Tools
 * menus from it. It also moves the window's band controls into reusable tool bars and its
 * inspector into the dock, then switches the active undo stack. Controls taken out of a band or
 * the dock are hidden and unparented, not deleted. Cascade and tiling place the subwindows, and
 * closing the frame asks every window first.
 */
#include "MDIBlockForm.h"

#include "AboutBox.h"
#include "EditorDialogs.h"
#include "EditorIcons.h"
#include "EditorVersion.h"
#include "ObjInspector.h"
#include "RedagBlocksForm.h"
#include "flowchart/VisualContainer.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDockWidget>
#include <QHBoxLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QUndoGroup>
#include <QUndoStack>
#include <algorithm>

namespace {

// A band's host: the one widget of the band's tool bar, holding the control.
QWidget *HostOf(QToolBar *ABand)
{
    // The host is created as the band's direct child, so a direct-children search finds it and not
    // a same-named widget deeper inside.
    return ABand->findChild<QWidget *>(QStringLiteral("BandHost"), Qt::FindDirectChildrenOnly);
}

} // namespace

TMDIBlockForm::TMDIBlockForm(QWidget *AParent) : QMainWindow(AParent)
{
    setObjectName(QStringLiteral("MDIBlockForm"));
    SetEditorShowRozMask(true);
    setWindowTitle(FrameCaption());
    setWindowIcon(EditorIcon(eiSkemator));

    FMdi = new QMdiArea(this);
    FMdi->setObjectName(QStringLiteral("MdiArea"));
    FMdi->setBackground(QColor(171, 171, 171));
    setCentralWidget(FMdi);
    FUndoGroup = new QUndoGroup(this);

    FInspectorDock = new QDockWidget(QStringLiteral("Inspector"), this);
    FInspectorDock->setObjectName(QStringLiteral("OICoolBar"));
    FInspectorDock->setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
    // The host gets a cream background and a margin layout, and SetObjectInspector puts the active
    // window's inspector into it.
    FInspectorHost = new QWidget;
    FInspectorHost->setObjectName(QStringLiteral("InspectorHost"));
    FInspectorHost->setAutoFillBackground(true);
    QPalette Cream = FInspectorHost->palette();
    Cream.setColor(QPalette::Window, QColor(255, 251, 240));
    FInspectorHost->setPalette(Cream);
    auto *HL = new QVBoxLayout(FInspectorHost);
    HL->setContentsMargins(2, 2, 2, 2);
    FInspectorDock->setWidget(FInspectorHost);
    FInspectorDock->setMinimumWidth(340);
    addDockWidget(Qt::LeftDockWidgetArea, FInspectorDock);
    // Creates the status bar now, so AddWindow can route each window's hint messages there.
    statusBar();

    // Actions come first because the menus and the tool bar below add them.
    CreateActions();
    CreateMenus();
    FFrameBar = addToolBar(QStringLiteral("ActionToolBar1"));
    FFrameBar->setObjectName(QStringLiteral("FrameToolBar"));
    FFrameBar->addAction(aNew);
    FFrameBar->addAction(FileOpen1);
    FFrameBar->addSeparator();
    FFrameBar->addAction(aUndo);
    FFrameBar->addAction(aRedo);

    connect(FMdi, &QMdiArea::subWindowActivated, this, &TMDIBlockForm::WindowActivated);
    resize(1100, 720);
    // With no windows yet, this fills the menus for an empty frame and hides Block and Tools.
    WindowActivated(nullptr);
}

// Disconnecting before the deletes keeps WindowActivated from running while subwindows are torn
// down and the frame is half destroyed.
TMDIBlockForm::~TMDIBlockForm()
{
    // The windows go first: their controls may sit in the bands.
    disconnect(FMdi, nullptr, this, nullptr);
    for (QMdiSubWindow *S : FMdi->subWindowList())
        delete S;
}

QString TMDIBlockForm::FrameCaption()
{
    return EditorVersion::ProductName() + QStringLiteral(" for Kalcet by ") +
           EditorVersion::CompanyName() + QLatin1Char(' ') + EditorVersion::FileVersion() +
           QStringLiteral(" [BETA 2]");
}

void TMDIBlockForm::CreateActions()
{
    // Each action gets an object name so it can be found by name, for example with findChild.
    const auto Make = [this](const char *AName, const QString &ACaption, const QIcon &AIcon = {}) {
        auto *A = new QAction(AIcon, ACaption, this);
        A->setObjectName(QLatin1String(AName));
        return A;
    };
    QStyle *S = style();
    aNew = Make("aNew", QStringLiteral("New"), S->standardIcon(QStyle::SP_FileIcon));
    aNew->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    connect(aNew, &QAction::triggered, this, [this] { NewWindow(); });
    FileOpen1 =
        Make("FileOpen1", QStringLiteral("&Open..."), S->standardIcon(QStyle::SP_DialogOpenButton));
    FileOpen1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    connect(FileOpen1, &QAction::triggered, this, [this] { OpenWindow(); });
    FileExit1 = Make("FileExit1", QStringLiteral("E&xit"));
    connect(FileExit1, &QAction::triggered, this, &QWidget::close);
    WindowCascade1 = Make("WindowCascade1", QStringLiteral("&Cascade"));
    connect(WindowCascade1, &QAction::triggered, this, &TMDIBlockForm::Cascade);
    WindowTileHorizontal1 = Make("WindowTileHorizontal1", QStringLiteral("Tile &Horizontally"));
    connect(WindowTileHorizontal1, &QAction::triggered, this, &TMDIBlockForm::TileHorizontally);
    WindowTileVertical1 = Make("WindowTileVertical1", QStringLiteral("&Tile Vertically"));
    connect(WindowTileVertical1, &QAction::triggered, this, &TMDIBlockForm::TileVertically);
    aAbout = Make("aAbout", QStringLiteral("About..."));
    connect(aAbout, &QAction::triggered, this, &TMDIBlockForm::ShowAbout);

    // The group's actions follow whichever stack is active.
    aUndo = FUndoGroup->createUndoAction(this, QStringLiteral("Undo"));
    aUndo->setObjectName(QStringLiteral("aUndo"));
    aUndo->setIcon(S->standardIcon(QStyle::SP_ArrowBack));
    aUndo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    aRedo = FUndoGroup->createRedoAction(this, QStringLiteral("Redo"));
    aRedo->setObjectName(QStringLiteral("aRedo"));
    aRedo->setIcon(S->standardIcon(QStyle::SP_ArrowForward));
    aRedo->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));
}

void TMDIBlockForm::CreateMenus()
{
    FFileMenu = menuBar()->addMenu(QStringLiteral("&File"));
    FEditMenu = menuBar()->addMenu(QStringLiteral("&Edit"));
    FBlockMenu = menuBar()->addMenu(QStringLiteral("&Block"));
    FToolsMenu = menuBar()->addMenu(QStringLiteral("&Tools"));
    FWindowMenu = menuBar()->addMenu(QStringLiteral("&Window"));
    FWindowMenu->addAction(WindowCascade1);
    FWindowMenu->addAction(WindowTileHorizontal1);
    FWindowMenu->addAction(WindowTileVertical1);
    FHelpMenu = menuBar()->addMenu(QStringLiteral("&Help"));
    FHelpMenu->addAction(QStringLiteral("Kalcet Help"))->setEnabled(false);
    FHelpMenu->addSeparator();
    FHelpMenu->addAction(aAbout);
}

TRedagBlocksForm *TMDIBlockForm::AddWindow(const QString &ACaption)
{
    auto *Form = new TRedagBlocksForm;
    Form->SetFrameActions(aNew, FileExit1);
    Form->setWindowTitle(ACaption);
    // Joining the group lets aUndo and aRedo act on this window's stack once that stack is active.
    FUndoGroup->addStack(Form->UndoStack());
    // What the pointer is over in a flowchart, in the status bar.
    connect(Form->LiveContainer, &TLiveVisualContainer::HintChanged, statusBar(),
            [this](const QString &AHint) { statusBar()->showMessage(AHint); });
    QMdiSubWindow *Sub = FMdi->addSubWindow(Form);
    // Closing the subwindow deletes it and the form inside it.
    Sub->setAttribute(Qt::WA_DeleteOnClose);
    Sub->setWindowIcon(EditorIcon(eiSkemator));
    // The next place of the cascade, whole inside the area.
    Sub->setGeometry(CascadeSlot(int(FMdi->subWindowList().size()) - 1));
    Sub->show();
    FMdi->setActiveSubWindow(Sub);
    // Called directly so the menus, bands, inspector and undo stack switch to the new window at
    // once.
    WindowActivated(Sub);
    return Form;
}

TRedagBlocksForm *TMDIBlockForm::NewWindow()
{
    // Numbered by the count before adding: with two windows open, the new one is "NONAME3".
    return AddWindow(QStringLiteral("NONAME") + QString::number(FMdi->subWindowList().size() + 1));
}

TRedagBlocksForm *TMDIBlockForm::OpenFile(const QString &AFileName)
{
    TRedagBlocksForm *Form = NewWindow();
    if (Form->OpenFile(AFileName))
        return Form;
    // Nothing of the file is worth keeping: the empty window goes again.
    Form->SetChanged(false);
    // The changed flag was cleared just before, so this close asks nothing; the subwindow is
    // deleted on close.
    Form->parentWidget()->close();
    return nullptr;
}

TRedagBlocksForm *TMDIBlockForm::OpenWindow()
{
    const QString F = EditorDialogs().OpenFile(this, QStringLiteral("Open"), AlgorithmFileFilter());
    // A cancelled dialog returns an empty name, and then nothing opens.
    return F.isEmpty() ? nullptr : OpenFile(F);
}

std::vector<TRedagBlocksForm *> TMDIBlockForm::Windows() const
{
    std::vector<TRedagBlocksForm *> R;
    // Windows come in creation order, skipping subwindows that hold no editing form.
    for (QMdiSubWindow *S : FMdi->subWindowList(QMdiArea::CreationOrder))
        if (auto *F = qobject_cast<TRedagBlocksForm *>(S->widget()))
            R.push_back(F);
    return R;
}

TRedagBlocksForm *TMDIBlockForm::ActiveWindow() const
{
    QMdiSubWindow *S = FMdi->activeSubWindow();
    return S ? qobject_cast<TRedagBlocksForm *>(S->widget()) : nullptr;
}

void TMDIBlockForm::WindowActivated(QMdiSubWindow *ASub)
{
    auto *Form = ASub ? qobject_cast<TRedagBlocksForm *>(ASub->widget()) : nullptr;
    // A null with a subwindow still active is ignored; only an empty area clears the menus and
    // bands.
    if (!ASub && FMdi->activeSubWindow())
        return; // focus left the area: the active window stays
    // Only the four window-dependent menus are rebuilt. Window and Help keep their fixed items,
    // and Block and Tools are hidden below when no form is active.
    for (QMenu *M : {FFileMenu, FEditMenu, FBlockMenu, FToolsMenu})
        M->clear();
    FEditMenu->addAction(aUndo);
    FEditMenu->addAction(aRedo);
    FEditMenu->addSeparator();
    if (Form) {
        Form->FillMenus(FFileMenu, FEditMenu, FBlockMenu, FToolsMenu);
        // The fourth band starts a new tool bar row, but only when it is first created; existing
        // bands keep their place.
        SetBands(Form->BandControls(), {false, false, false, true});
        SetObjectInspector(Form->ObjectInspector);
        FUndoGroup->setActiveStack(Form->UndoStack());
    } else {
        // Without a form, File holds only New and Exit, all bands go, the dock empties and undo
        // and redo have no stack.
        FFileMenu->addAction(aNew);
        FFileMenu->addSeparator();
        FFileMenu->addAction(FileExit1);
        SetBands({}, {});
        SetObjectInspector(nullptr);
        FUndoGroup->setActiveStack(nullptr);
    }
    for (QMenu *M : {FBlockMenu, FToolsMenu})
        M->menuAction()->setVisible(Form != nullptr);
}

void TMDIBlockForm::SetBands(const std::vector<QWidget *> &AControls,
                             const std::vector<bool> &ABreaks)
{
    size_t I = 0;
    for (; I < AControls.size(); ++I) {
        QWidget *C = AControls[I];
        if (I >= FBands.size()) {
            auto *Band = new QToolBar(this);
            Band->setObjectName(QStringLiteral("Band%1").arg(I + 1));
            Band->setMovable(false);
            auto *Host = new QWidget(Band);
            Host->setObjectName(QStringLiteral("BandHost"));
            auto *L = new QHBoxLayout(Host);
            L->setContentsMargins(0, 0, 0, 0);
            Band->addWidget(Host);
            // A band is placed once: while windows take turns only what it
            // holds changes, so no button moves under the pointer.
            if (I < ABreaks.size() && ABreaks[I])
                addToolBarBreak(Qt::TopToolBarArea);
            addToolBar(Qt::TopToolBarArea, Band);
            FBands.push_back(Band);
        }
        QToolBar *Band = FBands[I];
        QWidget *Host = HostOf(Band);
        // The control that was here belongs to another window: it waits hidden.
        for (QWidget *Old : Host->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            if (Old != C) {
                // Unparenting keeps Qt from deleting another window's control along with this band
                // or host.
                Host->layout()->removeWidget(Old);
                Old->hide();
                Old->setParent(nullptr);
            }
        if (C->parentWidget() != Host) {
            C->setParent(Host);
            Host->layout()->addWidget(C);
        }
        // BandWidth lets a control ask for more than its size hint; an unset property reads as 0,
        // so then the hint alone counts.
        const int Width = C->property("BandWidth").toInt();
        Band->setMinimumWidth(qMax(C->sizeHint().width(), Width));
        C->show();
        Band->show();
    }
    // Every band after the last one used goes; its control waits hidden.
    while (FBands.size() > I) {
        // With four bands and two controls, bands four and three are removed and deleted after
        // their controls are detached.
        QToolBar *Band = FBands.back();
        FBands.pop_back();
        QWidget *Host = HostOf(Band);
        for (QWidget *Old : Host->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            Old->hide();
            Old->setParent(nullptr);
        }
        removeToolBar(Band);
        delete Band;
    }
}

std::vector<QWidget *> TMDIBlockForm::BandControls() const
{
    // The frame's own tool bar comes first, then each band's controls in band order.
    std::vector<QWidget *> R{FFrameBar};
    for (QToolBar *B : FBands)
        for (QWidget *C : HostOf(B)->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            R.push_back(C);
    return R;
}

void TMDIBlockForm::SetObjectInspector(QWidget *AInspector)
{
    // Same swap as the bands: every other child is hidden and unparented, and a null inspector
    // leaves the host empty.
    for (QWidget *Old : FInspectorHost->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (Old != AInspector) {
            FInspectorHost->layout()->removeWidget(Old);
            Old->hide();
            Old->setParent(nullptr);
        }
    if (AInspector) {
        if (AInspector->parentWidget() != FInspectorHost) {
            AInspector->setParent(FInspectorHost);
            FInspectorHost->layout()->addWidget(AInspector);
        }
        AInspector->show();
    }
}

QRect TMDIBlockForm::CascadeSlot(int AIndex) const
{
    // Before the frame is laid out the area has no size of its own yet.
    QSize Area = FMdi->viewport()->size();
    // The fallback also applies when the area is hidden, or smaller than 100 pixels in either
    // direction.
    if (!FMdi->isVisible() || Area.width() < 100 || Area.height() < 100)
        Area = QSize(853, 640);
    const int Step = style()->pixelMetric(QStyle::PM_TitleBarHeight) + 4;
    // The window is three quarters of the area but at least 320 by 240, capped at the area's size;
    // for 853 by 640 that gives 639 by 480.
    const QSize Size(std::max(Area.width() * 3 / 4, std::min(Area.width(), 320)),
                     std::max(Area.height() * 3 / 4, std::min(Area.height(), 240)));
    const int Room = std::min(Area.width() - Size.width(), Area.height() - Size.height());
    // Places counts the offsets that keep the window inside the area. With Room = min(214, 160) =
    // 160 and a Step of 28, it is 160 / 28 + 1 = 6, so index 7 wraps to offset 28.
    const int Places = std::max(1, Room / Step + 1);
    // Negative indexes count as 0.
    const int Offset = (std::max(0, AIndex) % Places) * Step;
    return QRect(QPoint(Offset, Offset), Size);
}

void TMDIBlockForm::Cascade()
{
    // The active window last, in front, every title bar above it in sight.
    QList<QMdiSubWindow *> Subs = FMdi->subWindowList(QMdiArea::CreationOrder);
    if (QMdiSubWindow *Active = FMdi->activeSubWindow()) {
        Subs.removeOne(Active);
        Subs.append(Active);
    }
    for (int I = 0; I < Subs.size(); ++I) {
        // showNormal comes first so maximized or minimized windows take the slot's geometry.
        Subs[I]->showNormal();
        Subs[I]->setGeometry(CascadeSlot(I));
        Subs[I]->raise();
    }
}

void TMDIBlockForm::TileHorizontally()
{
    // One window a row, each the area's full width.
    const QList<QMdiSubWindow *> Subs = FMdi->subWindowList();
    if (Subs.isEmpty())
        return;
    const QRect R = FMdi->viewport()->rect();
    // Integer division: three windows in a 601-pixel area get 200 pixels each, with rows at 0, 200
    // and 400, leaving one pixel unused.
    const int H = R.height() / int(Subs.size());
    for (int I = 0; I < Subs.size(); ++I) {
        Subs[I]->showNormal();
        Subs[I]->setGeometry(0, I * H, R.width(), H);
    }
}

void TMDIBlockForm::TileVertically()
{
    // One window a column, each the area's full height.
    const QList<QMdiSubWindow *> Subs = FMdi->subWindowList();
    if (Subs.isEmpty())
        return;
    const QRect R = FMdi->viewport()->rect();
    const int W = R.width() / int(Subs.size());
    for (int I = 0; I < Subs.size(); ++I) {
        Subs[I]->showNormal();
        Subs[I]->setGeometry(I * W, 0, W, R.height());
    }
}

void TMDIBlockForm::ShowAbout()
{
    TAboutBox Box(this);
    // Runs through EditorDialogs so tests can replace the modal run.
    EditorDialogs().Exec(Box);
}

void TMDIBlockForm::closeEvent(QCloseEvent *AEvent)
{
    // Every window is asked, the last one first; one that stays keeps the
    // frame open.
    const QList<QMdiSubWindow *> Subs = FMdi->subWindowList(QMdiArea::CreationOrder);
    bool AllClosed = true;
    // The loop does not stop at a refusal, so every window is asked.
    for (auto It = Subs.rbegin(); It != Subs.rend(); ++It)
        if (!(*It)->close())
            AllClosed = false;
    // Ignoring the event keeps the frame open, and RunEditor's smoke run reads that through
    // isVisible.
    if (AllClosed)
        AEvent->accept();
    else
        AEvent->ignore();
}
