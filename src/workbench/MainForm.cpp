/*
 * The main window: it builds the actions, menus, task picture, status label and two side-by-side
 * left docks, the data inspector and the task palette, and routes the current task's changes to
 * all of them. TCurrentTask::TaskChanged reloads the picture, status text and inspector and
 * enables Calculate and Save As only while a task is open. Opening a file goes through the
 * palette's LoadTask, then an inspector refresh and the recent-file list. Closing stores the
 * inputs and settings unless a run is busy, and a language change reaches changeEvent, which
 * retranslates actions, menus and titles.
 */
#include "MainForm.h"

#include "AboutBox.h"
#include "CalcCommand.h"
#include "CalcProgressForm.h"
#include "CurrentTask.h"
#include "CustomTaskForm.h"
#include "DataInspectorForm.h"
#include "Language.h"
#include "MainActions.h"
#include "MainMenus.h"
#include "OptionsForm.h"
#include "TaskPicture.h"
#include "TasksForm.h"
#include "VersionInfo.h"
#include "model/ComonProcedures.h"
#include "model/Errors.h"
#include "report/ReportForm.h"
#include "tasks/IniFile.h"
#include "tasks/ProgramFolder.h"
#include "tasks/TaskTypes.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QDockWidget>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMenuBar>
#include <QMimeData>
#include <QProcess>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>

namespace {

bool IsTaskFile(const QUrl &AUrl)
{
    // Only local files with the "ksv" suffix in any letter case count, so "A.KSV" is accepted and
    // a web link is not.
    return AUrl.isLocalFile() && QFileInfo(AUrl.toLocalFile())
                                         .suffix()
                                         .compare(QLatin1String("ksv"), Qt::CaseInsensitive) == 0;
}

// The column widths of the three-column area, in parts of the whole.
constexpr double InspectorShare = 0.3453, PaletteShare = 0.3292;

} // namespace

TMainForm::TMainForm(QWidget *AParent) : QMainWindow(AParent)
{
    setObjectName(QStringLiteral("MainForm"));
    StartValueGenerate();
    FSettings = LoadWorkbenchSettings();

    FTask = new TCurrentTask(this);
    FActions = new TMainActions(this);
    FMenus = new TMainMenus(*this, *FActions);

    Image1 = new TTaskPicture(this);
    setCentralWidget(Image1);
    FStatus = new QLabel(this);
    FStatus->setMinimumWidth(50);
    statusBar()->addWidget(FStatus, 1);

    // Made without a parent; setWidget below gives it the dock as parent.
    FInspector = new TDataInspectorForm;
    FInspectorDock = new QDockWidget(this);
    FInspectorDock->setObjectName(QStringLiteral("DataInspectorDock"));
    FInspectorDock->setWidget(FInspector);
    addDockWidget(Qt::LeftDockWidgetArea, FInspectorDock);
    // A dock torn off to float gets a fixed 240 x 566 size.
    connect(FInspectorDock, &QDockWidget::topLevelChanged, this, [this](bool AFloating) {
        if (AFloating)
            FInspectorDock->resize(240, 566);
    });

    FTasksForm = new TTasksForm(*FTask);
    FPaletteDock = new QDockWidget(this);
    FPaletteDock->setObjectName(QStringLiteral("TasksDock"));
    FPaletteDock->setWidget(FTasksForm);
    addDockWidget(Qt::LeftDockWidgetArea, FPaletteDock);
    // Puts the palette beside the inspector instead of below it.
    splitDockWidget(FInspectorDock, FPaletteDock, Qt::Horizontal);

    FProgress = new TCalcProgressForm(this);

    setAcceptDrops(true);
    setWindowIcon(QIcon(KalcetPicture(64)));
    // Adds the menu, tool bar and status bar heights, so about 445 pixels remain for the central
    // area.
    resize(855, 445 + menuBar()->sizeHint().height() + FMenus->ToolBar->sizeHint().height() +
                    statusBar()->sizeHint().height());
    if (const QScreen *S = QGuiApplication::primaryScreen())
        move(S->availableGeometry().center() - rect().center());

    connect(FTask, &TCurrentTask::TaskChanged, this, &TMainForm::TaskChanged);
    connect(FMenus, &TMainMenus::RecentFileChosen, this, &TMainForm::OpenTaskFile);
    ConnectActions();
    FMenus->SetRecentFiles(FSettings.Recent.Files());
    // The language checks follow the language applied before the window was built.
    FActions->aEng->setChecked(Language::Current() == QLatin1String("ENG"));
    FActions->aUkr->setChecked(Language::Current() != QLatin1String("ENG"));
    Retranslate();
    // Starts with no task: picture and inspector empty, Calculate and Save As disabled.
    TaskChanged(nullptr);
}

TMainForm::~TMainForm() = default;

void TMainForm::CreatePalette()
{
    QStringList Icons;
    // Without the ini file the palette is given an empty icon list.
    if (QFileInfo::exists(KalcetIniFileName()))
        Icons = ReadIconPaths(TIniFile(KalcetIniFileName()));
    FTasksForm->Init(Icons);
}

TAlgorithmTask *TMainForm::Task() const
{
    return FTask->Task();
}

QString TMainForm::StatusText() const
{
    return FStatus->text();
}

void TMainForm::ConnectActions()
{
    connect(FActions->FileOpen, &QAction::triggered, this, &TMainForm::FileOpenExecute);
    connect(FActions->FileSaveAs, &QAction::triggered, this, &TMainForm::FileSaveAsExecute);
    connect(FActions->aClose, &QAction::triggered, this, &QWidget::close);
    connect(FActions->aCalc, &QAction::triggered, this, &TMainForm::Calculate);
    connect(FActions->aAddAlgorithm, &QAction::triggered, this, &TMainForm::StartEditor);
    connect(FActions->aCustomTasks, &QAction::triggered, this, &TMainForm::AddAlgorithm);
    connect(FActions->aOptions, &QAction::triggered, this, &TMainForm::ShowOptions);
    connect(FActions->aAbout, &QAction::triggered, this, &TMainForm::ShowAbout);
    connect(FActions->aUkr, &QAction::triggered, this,
            [this] { SetLanguage(QStringLiteral("UKR")); });
    connect(FActions->aEng, &QAction::triggered, this,
            [this] { SetLanguage(QStringLiteral("ENG")); });
}

void TMainForm::Retranslate()
{
    setWindowTitle(VersionInfo::MainCaption());
    FInspectorDock->setWindowTitle(tr("Інспектор даних"));
    FPaletteDock->setWindowTitle(tr("Задачі"));
}

void TMainForm::changeEvent(QEvent *AEvent)
{
    if (AEvent->type() == QEvent::LanguageChange) {
        FActions->Retranslate();
        FMenus->Retranslate();
        Retranslate();
    }
    QMainWindow::changeEvent(AEvent);
}

void TMainForm::showEvent(QShowEvent *AEvent)
{
    QMainWindow::showEvent(AEvent);
    // Sizing happens only on the first show, so later shows keep the user's dock widths.
    if (!FDocksSized) {
        FDocksSized = true;
        // Once the window has its size and layout.
        QTimer::singleShot(0, this, [this] {
            resizeDocks({FInspectorDock, FPaletteDock},
                        {int(width() * InspectorShare), int(width() * PaletteShare)},
                        Qt::Horizontal);
        });
    }
}

void TMainForm::TaskChanged(TAlgorithmTask *ATask)
{
    Image1->LoadFor(ATask ? FTask->CurrentTaskPath() : QString());
    FStatus->setText(ATask ? ATask->Name() : QString());
    FInspector->SetTask(ATask);
    FActions->aCalc->setEnabled(ATask != nullptr);
    FActions->FileSaveAs->setEnabled(ATask != nullptr);
}

bool TMainForm::Calculate()
{
    return CalculateResult() == TCalcCommand::crFinished;
}

int TMainForm::CalculateResult()
{
    // The report form is created on the first run that asks for it and reused afterwards; its
    // close hook resets the task.
    TCalcCommand Command(*FTask, *FInspector, *FProgress, [this]() -> TReportForm & {
        if (!FReportForm) {
            FReportForm = std::make_unique<TReportForm>(this);
            FReportForm->SetOnClose([this] { ReportClosed(); });
        }
        return *FReportForm;
    });
    return Command.Run();
}

void TMainForm::ReportClosed()
{
    // The report window closed: the run's values, tables and charts go (the
    // pages keep what they show). The inputs are stored first, since the
    // reset reads them back from the file and would undo edits made since.
    TAlgorithmTask *T = FTask->Task();
    // Nothing is reset without a task, or while a run still uses it.
    if (!T || T->Running())
        return;
    // Takes the focus first, so a value still being typed is part of what is saved.
    FInspector->CommitEdit();
    FTask->SaveInputs();
    // An error from the reset is shown in a box, not passed out of the close hook.
    try {
        T->ResetTask();
    } catch (const EKalcetError &E) {
        ErrorBox(E.Message());
    }
}

QString TMainForm::SavFolder()
{
    return ResolveProgramPath(QStringLiteral("Sav"));
}

QString TMainForm::FileFilter()
{
    return tr("Задача Kalcet (*.ksv)");
}

void TMainForm::FileOpenExecute()
{
    QFileDialog D(this, QString(), SavFolder(), FileFilter());
    D.setAcceptMode(QFileDialog::AcceptOpen);
    D.setFileMode(QFileDialog::ExistingFile);
    D.setDefaultSuffix(QStringLiteral("ksv"));
    // A dialog accepted with no file chosen does nothing.
    if (D.exec() == QDialog::Accepted && !D.selectedFiles().isEmpty())
        OpenTaskFile(D.selectedFiles().first());
}

void TMainForm::FileSaveAsExecute()
{
    QFileDialog D(this, QString(), SavFolder(), FileFilter());
    D.setAcceptMode(QFileDialog::AcceptSave);
    D.setDefaultSuffix(QStringLiteral("ksv"));
    if (D.exec() == QDialog::Accepted && !D.selectedFiles().isEmpty())
        SaveTaskFileAs(D.selectedFiles().first());
}

void TMainForm::Remember(const QString &AFileName)
{
    // The absolute path keeps one entry per file however it was named.
    FSettings.Recent.Add(QFileInfo(AFileName).absoluteFilePath());
    FMenus->SetRecentFiles(FSettings.Recent.Files());
}

bool TMainForm::OpenTaskFile(const QString &AFileName)
{
    if (!QFileInfo::exists(AFileName)) {
        ErrorBox(QStringLiteral("Не вдалося відкрити файл \"%1\": файлу немає").arg(AFileName));
        // A file that no longer exists is dropped from the recent list, so the menu stops offering
        // it.
        FSettings.Recent.Remove(QFileInfo(AFileName).absoluteFilePath());
        FMenus->SetRecentFiles(FSettings.Recent.Files());
        return false;
    }
    const bool Ok = FTasksForm->LoadTask(AFileName);
    if (Ok) {
        // The rows read the task's values again so they show what was loaded.
        FInspector->RefreshAll();
        Remember(AFileName);
    }
    return Ok;
}

bool TMainForm::SaveTaskFileAs(const QString &AFileName)
{
    const bool Ok = FTasksForm->SaveTask(AFileName);
    if (Ok)
        Remember(AFileName);
    return Ok;
}

bool TMainForm::StartEditor()
{
    const QString Editor = ResolveProgramPath(QStringLiteral("Skemator"));
    // When the editor cannot be started, a beep is the only sign.
    if (QProcess::startDetached(Editor, {}))
        return true;
    QApplication::beep();
    return false;
}

void TMainForm::ShowAbout()
{
    TAboutBox Box(this);
    Box.exec();
}

void TMainForm::ShowOptions()
{
    TOptionsForm Form(this);
    // The connections last only as long as this local dialog.
    connect(&Form, &TOptionsForm::Applied, this, &TMainForm::SaveSettings);
    connect(&Form, &TOptionsForm::ReloadTask, this, &TMainForm::ReloadTask);
    Form.exec();
}

bool TMainForm::SaveSettings()
{
    try {
        SaveStartValues(FSettings);
        return true;
    } catch (const EKalcetError &E) {
        ErrorBox(E.Message());
    }
    return false;
}

void TMainForm::ReloadTask()
{
    // A copy: closing the task clears the path it is read from.
    const QString Path = FTask->CurrentTaskPath();
    // With no task open there is nothing to reload.
    if (FTask->Task())
        FTasksForm->ChangeTask(Path);
}

void TMainForm::AddAlgorithm()
{
    TCustomTaskForm Form(*FTasksForm, this);
    Form.exec();
}

void TMainForm::SetLanguage(const QString &ALanguage)
{
    // Apply may stay on Ukrainian when the English file is missing, so the setting and both checks
    // take the language in effect, not the one asked for.
    Language::Apply(ALanguage);
    FSettings.Language = Language::Current();
    FActions->aEng->setChecked(FSettings.Language == QLatin1String("ENG"));
    FActions->aUkr->setChecked(FSettings.Language != QLatin1String("ENG"));
}

void TMainForm::closeEvent(QCloseEvent *AEvent)
{
    // A run processes events; the window must outlive it.
    if (FTask->Busy()) {
        AEvent->ignore();
        return;
    }
    // Inputs and settings are stored before the window is allowed to close.
    FTask->SaveInputs();
    SaveSettings();
    if (FReportForm)
        FReportForm->close();
    AEvent->accept();
}

void TMainForm::dragEnterEvent(QDragEnterEvent *AEvent)
{
    const QList<QUrl> Urls = AEvent->mimeData()->urls();
    // A drag is accepted when at least one of its links is a task file.
    if (std::any_of(Urls.begin(), Urls.end(), IsTaskFile))
        AEvent->acceptProposedAction();
}

void TMainForm::dropEvent(QDropEvent *AEvent)
{
    // Only the first task file among the dropped links is opened.
    for (const QUrl &U : AEvent->mimeData()->urls())
        if (IsTaskFile(U)) {
            AEvent->acceptProposedAction();
            OpenTaskFile(U.toLocalFile());
            return;
        }
}
