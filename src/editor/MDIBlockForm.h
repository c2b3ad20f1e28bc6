#pragma once

// The editor's frame: editing windows as sub-windows of one area, the frame's
// file tools, the active window's tool bars and boxes in the top bands, its
// inspector in the left column, and one undo group that follows the active
// window.

#include <QMainWindow>
#include <QStringList>
#include <vector>

class QDockWidget;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QToolBar;
class QUndoGroup;
class TRedagBlocksForm;

class TMDIBlockForm : public QMainWindow {
    Q_OBJECT

public:
    explicit TMDIBlockForm(QWidget *AParent = nullptr);
    ~TMDIBlockForm() override;

    QAction *aNew, *FileOpen1, *FileExit1, *WindowCascade1, *WindowTileHorizontal1,
        *WindowTileVertical1, *aAbout, *aUndo, *aRedo;
    QMdiArea *MdiArea() const { return FMdi; }
    QUndoGroup *UndoGroup() const { return FUndoGroup; }
    QDockWidget *OICoolBar() const { return FInspectorDock; }

    // "NONAME" and the number of open windows plus one.
    TRedagBlocksForm *NewWindow();
    // Open: a new window with the file loaded; null when the dialog was
    // cancelled or the file could not be read (the window is then closed).
    TRedagBlocksForm *OpenWindow();
    TRedagBlocksForm *OpenFile(const QString &AFileName);
    std::vector<TRedagBlocksForm *> Windows() const;
    TRedagBlocksForm *ActiveWindow() const;

    // Hosts the controls in the top bands from band 1 on, a line break
    // before each control whose flag is set; later bands are removed.
    void SetBands(const std::vector<QWidget *> &AControls, const std::vector<bool> &ABreaks);
    // Hosts the inspector in the left column.
    void SetObjectInspector(QWidget *AInspector);
    // The controls the top bands hold now, in order (band 0 first).
    std::vector<QWidget *> BandControls() const;

    void TileHorizontally();
    void TileVertically();
    // Window -> Cascade: every window three quarters of the area, each one a
    // title bar lower and further right than the one before, all of every
    // window inside the area (the steps start over at the top left when the
    // next would reach out). The windows go in creation order, the active
    // one last, in front.
    void Cascade();
    // Where the window AIndex-th in the cascade (from 0) goes; a new window
    // goes where the cascade would put it.
    QRect CascadeSlot(int AIndex) const;
    void ShowAbout();

    // The caption: product name, " for Kalcet by ", the company, the version
    // and " [BETA 2]".
    static QString FrameCaption();

protected:
    void closeEvent(QCloseEvent *AEvent) override;

private:
    void CreateActions();
    void CreateMenus();
    void WindowActivated(QMdiSubWindow *ASub);
    TRedagBlocksForm *AddWindow(const QString &ACaption);

    QMdiArea *FMdi;
    QUndoGroup *FUndoGroup;
    QDockWidget *FInspectorDock;
    QWidget *FInspectorHost;
    QToolBar *FFrameBar;
    // Bands 1 and on: a tool bar each, holding one control in a host.
    std::vector<QToolBar *> FBands;
    QMenu *FFileMenu, *FEditMenu, *FBlockMenu, *FToolsMenu, *FWindowMenu, *FHelpMenu;
};
