#include "RedagBlocksForm.h"

#include "CheckResultsForm.h"
#include "EditorDialogs.h"
#include "ObjInspector.h"
#include "StringsRedagForm.h"
#include "flowchart/FlowchartUndo.h"
#include "flowchart/QtCanvas.h"
#include "flowchart/VisualContainer.h"
#include "model/ComonProcedures.h"
#include "model/Errors.h"
#include "tasks/AlgorithmCheck.h"
#include "tasks/ProgramFolder.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QLineEdit>
#include <QToolBar>
#include <QUndoStack>
#include <QVBoxLayout>

namespace {

// The program-wide flag the frame sets: unit lists show the unit masks.
bool &ShowRozMaskFlag()
{
    static bool Value = false;
    return Value;
}

} // namespace

void SetEditorShowRozMask(bool AValue)
{
    ShowRozMaskFlag() = AValue;
}

TRedagBlocksForm::TRedagBlocksForm(QWidget *AParent) : QWidget(AParent)
{
    setObjectName(QStringLiteral("RedagBlocksForm"));
    setAttribute(Qt::WA_DeleteOnClose, false);

    ObjectInspector = new TObjInspector(this);
    ObjectInspector->SetShowRozMask(ShowRozMaskFlag());
    // The inspector writes its edits into the document itself; the window
    // redraws and marks the algorithm changed unless the entry was refused.
    connect(ObjectInspector, &TObjInspector::Edited, this, [this](bool ATaken) {
        LiveContainer->viewport()->update();
        if (ATaken)
            SetChanged(true);
    });
    connect(ObjectInspector, &TObjInspector::AddVarClick, this, [this] { AddVarClick(); });
    connect(ObjectInspector, &TObjInspector::DelVarClick, this, &TRedagBlocksForm::DelVarClick);
    connect(ObjectInspector, &TObjInspector::OpenAlgClick, this, &TRedagBlocksForm::OpenAlgClick);
    // The frame shows the inspector in its own column; alone it waits hidden.
    ObjectInspector->hide();

    FDocument = std::make_unique<TLiveDocument>();
    // Comments grow to their text as the flowchart draws it.
    FDocument->SetTextMeasure(ScreenTextMeasure());
    FUndoStack = new QUndoStack(this);
    ConnectUndoStack(*FDocument, *FUndoStack);
    LiveContainer = new TLiveVisualContainer(*FDocument, this);
    LiveContainer->setObjectName(QStringLiteral("LiveContainer"));
    FDocument->SetOnObjectSelect([this](TVisualDocument *, int I) { BlockSelected(I); });
    FDocument->SetOnEndConstruct([this](TVisualDocument *, int) { UncheckTools(); });
    FDocument->AddBaseBlocks();
    FDocument->SetOnObjectDeselect([this](TVisualDocument *, int I) { BlockDeselected(I); });
    FDocument->SetOnDisarm([this] { UncheckTools(); });
    LiveContainer->SetLogicalHeight(1000);
    connect(LiveContainer, &TLiveVisualContainer::ObjectDoubleClicked, this,
            &TRedagBlocksForm::OpenBlockText);
    // Every step of the history changes the algorithm, whatever made it;
    // the inspector shows the block as the step left it, its rows built
    // anew (a paste or an undo may have changed what the block holds).
    connect(FUndoStack, &QUndoStack::indexChanged, this, [this] {
        SetChanged(true);
        if (ObjectInspector->Subject())
            ObjectInspector->Refresh();
    });

    auto *L = new QVBoxLayout(this);
    L->setContentsMargins(0, 0, 0, 0);
    L->addWidget(LiveContainer);

    CreateActions();
    CreateBars();
    FFileName.clear();
    cbScale->setCurrentText(QStringLiteral("100"));
    eAlgName->setText(FDocument->AlgorihmName());
    resize(640, 480);
    UpdateCaption();
}

TRedagBlocksForm::~TRedagBlocksForm()
{
    // A check still running reports to nobody.
    DropRunningCheck();
    // The stack empties itself when it goes: nothing here is to hear it.
    disconnect(FUndoStack, nullptr, this, nullptr);
    FDocument->SetOnObjectSelect(nullptr);
    FDocument->SetOnObjectDeselect(nullptr);
    FDocument->SetOnEndConstruct(nullptr);
    FDocument->SetOnDisarm(nullptr);
    // The view and the commands refer to the document: they go before it.
    delete LiveContainer;
    LiveContainer = nullptr;
    FDocument->SetOnEdit(nullptr);
    FDocument->SetOnHistoryReset(nullptr);
    delete FUndoStack;
    // The frame may hold these in its bars: they go with the window.
    delete ObjectInspector;
    delete ActionToolBar1;
    delete ActionToolBar2;
    delete cbScale;
    delete eAlgName;
}

QUndoStack *TRedagBlocksForm::UndoStack() const
{
    return FUndoStack;
}

void TRedagBlocksForm::SetChanged(bool AValue)
{
    if (fChanged == AValue)
        return;
    fChanged = AValue;
    UpdateCaption();
    Q_EMIT ChangedStateChanged();
}

void TRedagBlocksForm::UpdateCaption()
{
    if (!FFileName.isEmpty())
        setWindowTitle(QDir::toNativeSeparators(FFileName) + QStringLiteral("[*]"));
    setWindowModified(fChanged && !FFileName.isEmpty());
}

void TRedagBlocksForm::SetFrameActions(QAction *ANew, QAction *AExit)
{
    FNewAction = ANew;
    FExitAction = AExit;
}

std::vector<QWidget *> TRedagBlocksForm::BandControls() const
{
    return {ActionToolBar1, ActionToolBar2, cbScale, eAlgName};
}

void TRedagBlocksForm::showEvent(QShowEvent *AEvent)
{
    QWidget::showEvent(AEvent);
    if (LiveContainer->focusPolicy() != Qt::NoFocus)
        LiveContainer->setFocus();
    UpdateCaption();
}

// ---------------------------------------------------------------- selection

void TRedagBlocksForm::BlockSelected(int AIndex)
{
    if (AIndex < 0)
        return;
    ObjectInspector->ShowBlock(*FDocument, FDocument->Block(AIndex));
    SetChanged(true);
}

void TRedagBlocksForm::BlockDeselected(int AIndex)
{
    (void)AIndex;
    ObjectInspector->ClearAll();
}

void TRedagBlocksForm::OpenBlockText(int AIndex)
{
    // A double click on a block with a formula or text opens that row of
    // the inspector for typing.
    const TLiveBlock *B = FDocument->Block(AIndex);
    if (!B || ObjectInspector->Subject() != B)
        return;
    QString Name;
    switch (B->GetTypeIndex()) {
    case btAction:
        Name = QStringLiteral("Formula");
        break;
    case btCondition:
    case btLoop:
        Name = QStringLiteral("Condition");
        break;
    case btText:
        Name = QStringLiteral("Text");
        break;
    default:
        return;
    }
    TGridRow *R = ObjectInspector->FindByName(Name);
    if (!R)
        return;
    for (TGridRow *P = R->ParentRow(); P; P = P->ParentRow())
        P->setExpanded(true);
    ObjectInspector->View()->setFocus(Qt::OtherFocusReason);
    ObjectInspector->SetCurrentRow(R);
    // A row that was current already opens no editor by itself.
    if (!ObjectInspector->Editor())
        ObjectInspector->View()->editItem(R, TPropertyGrid::colValue);
}

// ---------------------------------------------------------------- tools

void TRedagBlocksForm::UncheckTools()
{
    for (QAction *A : FBlockTools)
        A->setChecked(false);
}

void TRedagBlocksForm::ToolExecute(QAction *AAction)
{
    UncheckTools();
    AAction->setChecked(true);
    switch (AAction->data().toInt()) {
    case 1:
        FDocument->SetObjectType(VisualObjectClassOf<TLiveActionBlock>());
        break;
    case 2:
        FDocument->SetObjectType(VisualObjectClassOf<TLiveConditionBlock>());
        break;
    case 3:
        FDocument->SetObjectType(VisualObjectClassOf<TLiveTextBlock>());
        break;
    case 4:
        FDocument->SetObjectType(VisualObjectClassOf<TLiveLoopBlock>());
        break;
    case 5:
        FDocument->SetObjectType(VisualObjectClassOf<TLiveAlgorithmBlock>());
        break;
    default:
        FDocument->SetObjectType(nullptr);
        break;
    }
    LiveContainer->RefreshHint();
}

void TRedagBlocksForm::AddMaterial(int AKind)
{
    FDocument->AddMaterialBlock(AKind);
    LiveContainer->viewport()->update();
    SetChanged(true);
}

void TRedagBlocksForm::AddChart()
{
    UncheckTools();
    FDocument->SetObjectType(nullptr);
    FDocument->AddChartBlock();
    LiveContainer->viewport()->update();
    SetChanged(true);
}

void TRedagBlocksForm::EditInConditions()
{
    TLiveBlock *Conditions = FDocument->Block(3);
    auto *In = dynamic_cast<TLiveInBlock *>(FDocument->Block(2));
    if (!Conditions || Conditions->GetTypeIndex() != btInCondition)
        return;
    TStringsRedagForm Dlg(this);
    Dlg.SetInDataType(_idtCondition);
    Dlg.SetInBlock(In);
    Dlg.SetListText(Conditions->Text());
    if (EditorDialogs().Exec(Dlg) == QDialog::Accepted) {
        TEditScope Scope(*FDocument, QStringLiteral("Змінити умови на змінні"));
        Conditions->SetText(Dlg.ListText());
        Conditions->Change();
    }
    LiveContainer->viewport()->update();
    SetChanged(true);
}

// ---------------------------------------------------------------- files

bool TRedagBlocksForm::OpenFile(const QString &AFileName)
{
    try {
        // A file that cannot be read must not cost the window what it holds:
        // it is read once aside before the flowchart is replaced.
        {
            TBlockList Probe;
            QString Name;
            LoadAllBlocks(AFileName, Probe, nullptr, Name, nullptr);
        }
        FDocument->Clear();
        FDocument->LoadBlocks(AFileName);
    } catch (const std::exception &E) {
        const auto *K = dynamic_cast<const EKalcetError *>(&E);
        ErrorBox(QStringLiteral("Файл \"%1\" не вдалося відкрити: %2")
                     .arg(QDir::toNativeSeparators(AFileName),
                          K ? K->Message() : QString::fromLocal8Bit(E.what())));
        return false;
    }
    LiveContainer->viewport()->update();
    eAlgName->setText(FDocument->AlgorihmName());
    FFileName = AFileName;
    fChanged = true; // so that the caption is refreshed below
    SetChanged(false);
    UpdateCaption();
    return true;
}

bool TRedagBlocksForm::Open()
{
    const QString F = EditorDialogs().OpenFile(this, QStringLiteral("Open"), AlgorithmFileFilter());
    return !F.isEmpty() && OpenFile(F);
}

int TRedagBlocksForm::CheckAlgorithm(bool AAlways)
{
    // What is asked now stands over what a running check would tell later.
    DropRunningCheck();
    const TCheckReport Report = CheckAlgorithmCopy(FDocument->BlockBytes());
    ShowCheck(Report, AAlways);
    return int(Report.Findings.size());
}

void TRedagBlocksForm::StartCheck(bool AAlways)
{
    DropRunningCheck();
    FCheckWatcher = new QFutureWatcher<TCheckReport>(this);
    QFutureWatcher<TCheckReport> *W = FCheckWatcher;
    connect(W, &QFutureWatcherBase::finished, this, [this, W, AAlways] {
        if (W != FCheckWatcher)
            return;
        FCheckWatcher = nullptr;
        W->deleteLater();
        if (!W->isCanceled() && W->future().resultCount() > 0)
            ShowCheck(W->result(), AAlways);
    });
    // The copy is taken here; the blocks may change while it is checked.
    W->setFuture(StartAlgorithmCheck(FDocument->BlockBytes()));
}

bool TRedagBlocksForm::CheckRunning() const
{
    return FCheckWatcher != nullptr;
}

void TRedagBlocksForm::DropRunningCheck()
{
    if (!FCheckWatcher)
        return;
    QFutureWatcher<TCheckReport> *W = FCheckWatcher;
    FCheckWatcher = nullptr;
    W->disconnect(this);
    // Not started yet, it never runs; running, its report is not waited for.
    W->future().cancel();
    W->deleteLater();
}

void TRedagBlocksForm::ShowCheck(const TCheckReport &AReport, bool AAlways)
{
    const std::vector<TCheckFinding> &Findings = AReport.Findings;
    if (Findings.empty() && !AAlways) {
        if (FCheckResults)
            FCheckResults->hide();
        FShownFindings.clear();
        return;
    }
    QStringList Keys;
    for (const TCheckFinding &F : Findings)
        Keys << QString::number(F.BlockIndex) + QStringLiteral(": ") + F.Text;
    bool New = false;
    for (const QString &K : Keys)
        New = New || !FShownFindings.contains(K);
    if (!FCheckResults) {
        FCheckResults = new TCheckResultsForm(this);
        FCheckResults->setWindowFlag(Qt::Tool);
        FCheckResults->SetOnChoose([this](int AIndex) {
            FDocument->SetSelected(AIndex);
            LiveContainer->setFocus();
        });
        // Closed by the user, it stays away until asked for or told
        // something new.
        connect(FCheckResults, &QDialog::finished, this, [this] { FCheckClosedByUser = true; });
    }
    FCheckResults->SetFindings(Findings, AReport.BlockTexts);
    if (!AAlways && FCheckClosedByUser && !New)
        return;
    FCheckClosedByUser = false;
    FShownFindings = Keys;
    FCheckResults->show();
    FCheckResults->raise();
}

bool TRedagBlocksForm::SaveTo(const QString &AFileName)
{
    ObjectInspector->CommitEdit();
    try {
        FDocument->SaveBlocks(AFileName);
    } catch (const EKalcetError &E) {
        ErrorBox(E.Message());
        return false;
    } catch (const std::exception &E) {
        ErrorBox(QString::fromLocal8Bit(E.what()));
        return false;
    }
    FFileName = AFileName;
    UndoStack()->setClean();
    fChanged = true;
    SetChanged(false);
    UpdateCaption();
    // The file is written: what the look finds is shown when it is done, and
    // never holds the save up.
    StartCheck(false);
    return true;
}

bool TRedagBlocksForm::Save()
{
    if (FFileName.isEmpty())
        return SaveAs();
    return SaveTo(FFileName);
}

bool TRedagBlocksForm::SaveAs()
{
    const QString F = EditorDialogs().SaveFile(this, QStringLiteral("Save As"),
                                               AlgorithmFileFilter(), QStringLiteral("vac"));
    return !F.isEmpty() && SaveTo(F);
}

bool TRedagBlocksForm::CanClose()
{
    if (!fChanged)
        return true;
    switch (EditorDialogs().Ask(this, QStringLiteral("Дані не збережені. Зберегти зміни?"),
                                QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel)) {
    case QMessageBox::Yes:
        // A save that did not happen (cancelled or failed) keeps the window:
        // closing it would lose the work.
        return Save();
    case QMessageBox::No:
        return true;
    default:
        return false;
    }
}

void TRedagBlocksForm::closeEvent(QCloseEvent *AEvent)
{
    if (CanClose())
        AEvent->accept();
    else
        AEvent->ignore();
}

// ---------------------------------------------------------------- inspector

void TRedagBlocksForm::AddVarClick()
{
    auto *In = dynamic_cast<TLiveInBlock *>(FDocument->Block(2));
    if (!In)
        return;
    // "NoName" and the add row's place; a number already taken (after a
    // deletion) moves on to the next free one.
    int N = In->Count() + 1;
    while (In->HasName(QStringLiteral("NoName") + QString::number(N)))
        ++N;
    {
        TEditScope Scope(*FDocument, QStringLiteral("Додати змінну"));
        In->AddVar(QStringLiteral("NoName") + QString::number(N), QStringLiteral("0"), QString(),
                   QStringLiteral("Без типу"), QString(), QString(), 0);
        In->Change();
    }
    if (ObjectInspector->Subject() == In)
        ObjectInspector->Regen();
    LiveContainer->viewport()->update();
    SetChanged(true);
}

void TRedagBlocksForm::DelVarClick(TGridRow *ARow)
{
    auto *In = dynamic_cast<TLiveInBlock *>(ObjectInspector->Subject());
    const QString Name = ARow->Name();
    if (In && In->HasName(Name) &&
        EditorDialogs().Ask(this,
                            QStringLiteral("Ви впевнені що хочете стерти змінну \"") + Name +
                                QStringLiteral("\"?"),
                            QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes) {
        {
            TEditScope Scope(*FDocument, QStringLiteral("Видалити змінну"));
            In->DeleteVar(Name);
            In->Change();
        }
        ObjectInspector->Regen();
        LiveContainer->viewport()->update();
    }
    SetChanged(true);
}

void TRedagBlocksForm::OpenAlgClick(TGridRow *ARow)
{
    const QString F =
        EditorDialogs().OpenFile(this, QStringLiteral("Відкрити алгоритм"), AlgorithmFileFilter());
    if (F.isEmpty())
        return;
    // Stored as the files store it: relative to the program folder, "\".
    QString Rel = QDir(ProgramFolder()).relativeFilePath(QFileInfo(F).absoluteFilePath());
    Rel.replace(QLatin1Char('/'), QLatin1Char('\\'));
    ARow->SetValue(QString());
    ARow->SetValue(Rel);
    ObjectInspector->WriteRow(ARow, Rel);
}
