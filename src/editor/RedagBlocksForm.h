#pragma once

// One editing window: an algorithm's flowchart with its block tools, the
// inspector of the selected block, the file commands with the unsaved-changes
// prompt, block copy and paste, picture export and printing. Its tool bars,
// boxes and inspector are lent to the frame while it is the active window.
// The window owns the algorithm's document and the undo stack its edits go
// onto; the flowchart is a view of that document.

#include <QString>
#include <QStringList>
#include <QWidget>
#include <memory>
#include <vector>

class QAction;
class QComboBox;
class QLineEdit;
class QMenu;
class QPainter;
class QToolBar;
class QUndoStack;
class TGridRow;
class TLiveBlock;
class TLiveDocument;
class TLiveVisualContainer;
class TObjInspector;
class TCheckResultsForm;
struct TCheckReport;
template <typename T> class QFutureWatcher;

// The program-wide flag the frame sets: the inspectors of windows made from
// then on list units with their masks.
void SetEditorShowRozMask(bool AValue);

class TRedagBlocksForm : public QWidget {
    Q_OBJECT

public:
    explicit TRedagBlocksForm(QWidget *AParent = nullptr);
    ~TRedagBlocksForm() override;

    // The algorithm being edited, and its view.
    TLiveDocument &Document() const { return *FDocument; }
    TLiveVisualContainer *LiveContainer;
    TObjInspector *ObjectInspector;
    QToolBar *ActionToolBar1, *ActionToolBar2;
    QComboBox *cbScale;
    QLineEdit *eAlgName;

    QAction *aActionBlock, *aConditionBlock, *aAddTextBlock, *aAddLoopBlock, *aAddAlgBlock,
        *aAddChartBlock;
    QAction *aAddCon, *aAddArm, *aAddConDSTU, *aAddArmDSTU, *aAddInCondition, *aVarAdd;
    QAction *FileOpen1, *aSave, *FileSaveAs1, *aBlockCopy, *aBlockPaste, *aExportToBitMap, *aPrint,
        *aPrintPreview, *aClose, *aCheck;
    // Cut, the zoom that shows the whole flowchart, and the snapping grid
    // (off until checked: the blocks stay where the file put them).
    QAction *aBlockCut, *aFitToWindow, *aSnapToGrid;
    // The step of the snapping grid, in millimetres.
    static constexpr long double EditorGridStep = 5;

    QString FileName() const { return FFileName; }
    bool Changed() const { return fChanged; }
    void SetChanged(bool AValue);
    QUndoStack *UndoStack() const;

    // The frame's New and Exit, shown in this window's File menu.
    void SetFrameActions(QAction *ANew, QAction *AExit);
    // This window's menus, filled into the frame's (which are emptied first).
    void FillMenus(QMenu *AFile, QMenu *AEdit, QMenu *ABlock, QMenu *ATools) const;
    // The controls the frame hosts while this window is active.
    std::vector<QWidget *> BandControls() const;

    // The file commands. False when nothing was done (cancelled or failed).
    bool OpenFile(const QString &AFileName);
    bool Open();
    bool Save();
    bool SaveAs();
    bool SaveTo(const QString &AFileName);
    // Asks "Дані не збережені. Зберегти зміни?" when there are unsaved
    // changes; true when the window may close.
    bool CanClose();

    // Block tools: arms the class of the action's tag (1 to 5).
    void ToolExecute(QAction *AAction);
    void AddMaterial(int AKind);
    void AddChart();
    void EditInConditions();

    // Clipboard: the selected block (or blocks) out, a block (or blocks) in.
    // Both act only while the flowchart has the keyboard focus.
    bool BlockCopy();
    bool BlockPaste();
    // Copy, then the copied blocks go: one step.
    bool BlockCut();

    // The flowchart as a picture: ".bmp", ".png", ".pdf" or ".svg" by the
    // file's suffix. False when it could not be written (said in a box).
    bool ExportPicture(const QString &AFileName);
    // The whole flowchart onto a printer's or a document's page.
    void PaintPage(QPainter &APainter, const QRectF &APage, long double ADpi);
    void Print();
    void PrintPreview();

    // "Перевірити алгоритм" on a copy of the blocks, here and now: the
    // findings in their list (see ShowCheck); the number of findings.
    int CheckAlgorithm(bool AAlways);
    // The same on a thread of its own, the list shown when it is done; a
    // check still running is dropped. The command and every save start one,
    // a save once the file is written.
    void StartCheck(bool AAlways);
    bool CheckRunning() const;
    TCheckResultsForm *CheckResults() const { return FCheckResults; }

    // The inspector's buttons.
    void AddVarClick();
    void DelVarClick(TGridRow *ARow);
    void OpenAlgClick(TGridRow *ARow);

Q_SIGNALS:
    void ChangedStateChanged();

protected:
    void closeEvent(QCloseEvent *AEvent) override;
    void showEvent(QShowEvent *AEvent) override;

private:
    void CreateActions();
    void CreateBars();
    void UncheckTools();
    void BlockSelected(int AIndex);
    void BlockDeselected(int AIndex);
    void OpenBlockText(int AIndex);
    void UpdateCaption();
    // The list shows the findings when AAlways, or when there are any unless
    // the user closed it and they are no other than the ones it showed then;
    // without findings it goes.
    void ShowCheck(const TCheckReport &AReport, bool AAlways);
    void DropRunningCheck();

    std::unique_ptr<TLiveDocument> FDocument;
    // Every edit of the document, one command per user action.
    QUndoStack *FUndoStack;
    QString FFileName;
    bool fChanged = true;
    QAction *FNewAction = nullptr, *FExitAction = nullptr;
    std::vector<QAction *> FBlockTools;
    TCheckResultsForm *FCheckResults = nullptr;
    QFutureWatcher<TCheckReport> *FCheckWatcher = nullptr;
    bool FCheckClosedByUser = false;
    // The findings as the list last showed them, "block: text".
    QStringList FShownFindings;
};
