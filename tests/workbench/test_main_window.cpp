// The main window: its commands, the run command, task files, settings at
// close, the language, the editor's start, files dropped on the window.

#include "WorkbenchTestSupport.h"

#include "tasks/IniFile.h"
#include "tasks/TaskFile.h"
#include "workbench/CalcProgressForm.h"
#include "workbench/CurrentTask.h"
#include "workbench/DataInspectorForm.h"
#include "workbench/MainActions.h"
#include "workbench/MainMenus.h"
#include "workbench/TasksForm.h"
#include "workbench/VersionInfo.h"
#include "workbench/report/ReportForm.h"

#include <QAction>
#include <QBuffer>
#include <QDockWidget>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QProcess>
#include <QThread>
#include <QToolBar>
#include <QUrl>

namespace {

// One algorithm, a1.vac named "Перша", sits behind the palette's single button, so Start opens it;
// tests that need a second task save it beside it.
struct TMainWindowTest : TWorkbenchFixture {
    TMainForm &StartWithOne(const QStringList &AFormulas = {"x=2*h"})
    {
        SaveAlg("a1.vac", "Перша", AFormulas);
        WritePalette({Button("a1.vac", 1, "A")});
        return Start();
    }
};

// Actions become their texts, with "-" for separators, so menu layouts compare as string lists.
QStringList Texts(const QList<QAction *> &AActions)
{
    QStringList L;
    for (const QAction *A : AActions)
        L << (A->isSeparator() ? QStringLiteral("-") : A->text());
    return L;
}

TEST_F(TMainWindowTest, MenusToolBarHintsAndShortcutsAreInPlace)
{
    TMainForm &M = StartWithOne();
    // The title joins the program name with the file version and a fixed beta mark.
    EXPECT_EQ(M.windowTitle(), "Kalcet by Quillon " + VersionInfo::FileVersion() + " [BETA 2]");
    TMainMenus &Menus = M.Menus();
    QStringList Bar;
    for (QAction *A : M.menuBar()->actions())
        Bar << A->text();
    // Four menus in this order; "&" marks the access key in each title.
    EXPECT_EQ(Bar, QStringList({"&Файл", "&Інструменти", "&Мова", "&Допомога"}));
    EXPECT_EQ(Texts(Menus.FileMenu->actions()),
              QStringList({"&Відкрити...", "Зберегти &Як...", "&Останні файли", "-", "За&крити"}));
    EXPECT_EQ(Texts(Menus.ToolsMenu->actions()),
              QStringList({"&Розрахувати", "-", "Створити нову задачу...", "Додати задачу...", "-",
                           "&Настройки"}));
    EXPECT_EQ(Texts(Menus.LanguageMenu->actions()), QStringList({"Українська", "&English"}));
    EXPECT_EQ(Texts(Menus.HelpMenu->actions()), QStringList({"Про Програму"}));
    const TMainActions &A = M.Actions();
    // Entries 2, 4 and 7 are compared with themselves, so only the other six actions and the count
    // of nine are checked.
    EXPECT_EQ(Menus.ToolBar->actions(),
              QList<QAction *>({A.FileOpen, A.FileSaveAs, Menus.ToolBar->actions()[2], A.aCalc,
                                Menus.ToolBar->actions()[4], A.aAddAlgorithm, A.aCustomTasks,
                                Menus.ToolBar->actions()[7], A.aOptions}));
    // Each toolbar command has an icon; objectName names the one that fails.
    for (QAction *Icon :
         {A.FileOpen, A.FileSaveAs, A.aCalc, A.aAddAlgorithm, A.aCustomTasks, A.aOptions})
        EXPECT_FALSE(Icon->icon().isNull()) << Icon->objectName().toStdString();
    EXPECT_EQ(A.FileOpen->shortcut(), QKeySequence("Ctrl+O"));
    EXPECT_EQ(A.FileOpen->toolTip(), "Відкрити збережений файл");
    EXPECT_EQ(A.FileSaveAs->toolTip(), "Зберегти Як");
    EXPECT_EQ(A.FileSaveAs->statusTip(), "Зберегти поточний файл з новим іменем");
    EXPECT_EQ(A.aCalc->toolTip(), "Розрахувати задачу");
    EXPECT_EQ(A.aAddAlgorithm->toolTip(), "Стоврити нову задачу");
    EXPECT_EQ(A.aCustomTasks->toolTip(), "Додати нову задачу");
    EXPECT_TRUE(A.aUkr->isChecked());
    // Task files use the .ksv filter and are saved by default under the test folder's Sav.
    EXPECT_EQ(M.FileFilter(), "Задача Kalcet (*.ksv)");
    EXPECT_EQ(M.SavFolder(), Dir.filePath("Sav"));
    // The inspector and the palette dock beside the picture.
    const auto Docks = M.findChildren<QDockWidget *>();
    ASSERT_EQ(Docks.size(), 2);
    // Both docks must sit in the left dock area.
    for (QDockWidget *D : Docks)
        EXPECT_EQ(M.dockWidgetArea(D), Qt::LeftDockWidgetArea);
    // The status bar shows the current task's name.
    EXPECT_EQ(M.StatusText(), "Перша");
}

TEST_F(TMainWindowTest, TwoRunsMakeTwoReportPages)
{
    TMainForm &M = StartWithOne();
    M.Task()->Vars().GetVar("h")->SetValueCi(0.25);
    // No report window exists before the first run.
    EXPECT_FALSE(M.ReportForm()) << "made at the first run";
    ASSERT_TRUE(M.Calculate());
    // Vars.ini already holds the new h after the first run, so the inputs are written before the
    // task runs.
    EXPECT_TRUE(VarsIni().contains("h=0.25")) << "inputs are stored before the run";
    ASSERT_TRUE(M.Calculate());
    ASSERT_TRUE(M.ReportForm());
    // Each run adds one page; page 1 belongs to the second run.
    EXPECT_EQ(M.ReportForm()->PageCount(), 2);
    const QString Page = M.ReportForm()->PageText(1);
    EXPECT_TRUE(Page.contains("Перша")) << Page.toStdString();
    // The report traces the formula with h substituted: 2*0.25=0.5.
    EXPECT_TRUE(Page.contains("x=2*h=2*0.25=0.5")) << Page.toStdString();
    // After the run the progress window is hidden and the report is shown.
    EXPECT_FALSE(M.Progress().isVisible());
    EXPECT_TRUE(M.ReportForm()->isVisible());
    EXPECT_TRUE(Messages.ErrorBoxes.isEmpty());
}

// Every run, the report's closing and the program's closing write Vars.ini:
// a file that cannot be written is reported once, with its path, and the
// values typed are what the runs use.
TEST_F(TMainWindowTest, AnUnwritableValuesFileIsReportedOnceAndTheRunsKeepTheValues)
{
    TMainForm &M = StartWithOne();
    M.Task()->Vars().GetVar("h")->SetValueCi(0.25);
    ASSERT_TRUE(M.Calculate());
    // Vars.ini is made read-only after the first good write, so the later runs, the report's
    // closing and the program's closing all fail to write it.
    ASSERT_TRUE(QFile::setPermissions(VarsIniFileName(), QFile::ReadOwner | QFile::ReadGroup));
    M.Task()->Vars().GetVar("h")->SetValueCi(0.4);
    ASSERT_TRUE(M.Calculate());
    // The second run still uses h=0.4 despite the failed write: 2*0.4=0.8.
    EXPECT_TRUE(M.ReportForm()->PageText(1).contains("x=2*h=2*0.4=0.8"))
        << M.ReportForm()->PageText(1).toStdString();
    ASSERT_TRUE(M.Calculate());
    M.ReportForm()->close();
    // Closing the report leaves the value in memory at 0.4.
    EXPECT_DOUBLE_EQ(M.Task()->Vars().GetVar("h")->ValueCi(), 0.4);
    Close();
    // All the failed writes together produce a single error box.
    ASSERT_EQ(Messages.ErrorBoxes.size(), 1) << Messages.ErrorBoxes.join("\n").toStdString();
    EXPECT_TRUE(Messages.ErrorBoxes[0].startsWith(
        QStringLiteral("Введені значення не збережено у файлі \"%1\"").arg(VarsIniFileName())))
        << Messages.ErrorBoxes[0].toStdString();
    // The file keeps what the first run wrote.
    EXPECT_TRUE(VarsIni().contains("h=0.25"));
}

TEST_F(TMainWindowTest, MillimetresInKalcetIniReachTheReport)
{
    QFile F(KalcetIniFileName());
    ASSERT_TRUE(F.open(QIODevice::WriteOnly));
    // Kalcet.ini is written in CP1251 with CRLF line ends, setting the length unit under
    // USUOptions to мм.
    F.write(ToCP1251("[USUOptions]\r\nLength=мм\r\n"));
    F.close();
    TMainForm &M = StartWithOne();
    ASSERT_TRUE(M.Calculate());
    const QString Page = M.ReportForm()->PageText(0);
    // The result of x=2*h is printed in the report's length unit, as 1000 in мм.
    EXPECT_TRUE(Page.contains("=1000(мм)")) << Page.toStdString();
}

TEST_F(TMainWindowTest, TaskFilesSaveAndOpenWithTheirValues)
{
    SaveAlg("a2.vac", "Друга");
    TMainForm &M = StartWithOne();
    M.Task()->Vars().GetVar("h")->SetValueCi(0.9);
    const QString File = Dir.filePath("Sav/t.ksv");
    // The saved file records the algorithm's path and h=0.9.
    ASSERT_TRUE(M.SaveTaskFileAs(File));
    M.CurrentTask().Close();
    // The window switches to a2.vac, whose h is then set to 0.1; opening the file must replace
    // this task.
    M.CurrentTask().Create("Alg\\a2.vac");
    M.Task()->Vars().GetVar("h")->SetValueCi(0.1);

    ASSERT_TRUE(M.OpenTaskFile(File));
    ASSERT_TRUE(M.Task());
    EXPECT_EQ(M.Task()->Name(), "Перша");
    // The task path is stored relative to the program folder, with a backslash.
    EXPECT_EQ(M.CurrentTask().CurrentTaskPath(), "Alg\\a1.vac");
    EXPECT_DOUBLE_EQ(double(M.Task()->Vars().GetVar("h")->ValueCi()), 0.9);
    EXPECT_EQ(M.StatusText(), "Перша");
    EXPECT_EQ(M.DataInspector().Task(), M.Task());
    // Replacing a task stores its inputs, so Vars.ini holds a2's h=0.1.
    EXPECT_TRUE(VarsIni().contains("h=0.1")) << "the task it replaced stored its inputs";
    // A successful open puts the file alone in the recent list.
    EXPECT_EQ(M.Settings().Recent.Files(), QStringList({File}));
    EXPECT_TRUE(Messages.SoftErrors.isEmpty() && Messages.ErrorBoxes.isEmpty());

    // Saving over an existing file replaces it completely.
    ASSERT_TRUE(M.SaveTaskFileAs(File));
    QFile Saved(File);
    ASSERT_TRUE(Saved.open(QIODevice::ReadOnly));
    // The whole content must equal TaskFileToBytes for the current task, so nothing of the earlier
    // file is left beside the new bytes.
    EXPECT_EQ(Saved.readAll(), TaskFileToBytes("Alg\\a1.vac", *M.Task()));
}

TEST_F(TMainWindowTest, AFileOfAnAlgorithmNotRegisteredKeepsTheCurrentTask)
{
    TMainForm &M = StartWithOne();
    QByteArray Bytes;
    {
        QBuffer B(&Bytes);
        B.open(QIODevice::WriteOnly);
        // Only the head is written; it names Alg\gone.vac, which no palette button lists.
        WriteTaskFileHead(B, "Alg\\gone.vac");
    }
    const QString File = Dir.filePath("Sav/gone.ksv");
    QFile F(File);
    ASSERT_TRUE(F.open(QIODevice::WriteOnly));
    F.write(Bytes);
    F.close();
    TAlgorithmTask *Before = M.Task();
    // Opening fails with one soft error that names the path, and the task and the recent list stay
    // as they were.
    EXPECT_FALSE(M.OpenTaskFile(File));
    EXPECT_EQ(Messages.SoftErrors, QStringList({"Задача \"Alg\\gone.vac\" не зареєстрована"}));
    EXPECT_EQ(M.Task(), Before);
    EXPECT_TRUE(M.Settings().Recent.Files().isEmpty());
}

// A file that cannot be read leaves the task the user had, and stays out of the
// recent files.
TEST_F(TMainWindowTest, ATaskFileThatDoesNotLoadKeepsTheCurrentTask)
{
    TMainForm &M = StartWithOne();
    SaveAlg("a2.vac", "Друга");
    // bad.vac sits in the program's Alg folder, but its content is no algorithm.
    QFile Damaged(ResolveProgramPath("Alg/bad.vac"));
    ASSERT_TRUE(Damaged.open(QIODevice::WriteOnly));
    Damaged.write("not an algorithm");
    Damaged.close();
    // A head naming AAlg is written, then ATail as the values, into a file under Sav whose path is
    // returned.
    const auto WithHead = [&](const QString &AName, const QString &AAlg, const QByteArray &ATail) {
        QByteArray Bytes;
        QBuffer B(&Bytes);
        B.open(QIODevice::WriteOnly);
        WriteTaskFileHead(B, AAlg);
        B.write(ATail);
        const QString File = Dir.filePath("Sav/" + AName);
        QFile F(File);
        EXPECT_TRUE(F.open(QIODevice::WriteOnly));
        F.write(Bytes);
        return File;
    };
    // A folder named like a task file, for the case of something that is not a regular file.
    QDir(Dir.path()).mkpath("Sav/folder.ksv");
    const struct {
        QString File;
        const char *Says;
    } Cases[] = {
        // The values break off inside a record.
        {WithHead("damaged.ksv", "Alg\\a2.vac", QByteArray("\x05\x00\x01", 3)), "пошкоджено"},
        // The algorithm it names does not read.
        {WithHead("badalg.ksv", "Alg\\bad.vac", {}), "bad.vac"},
        {WithHead("outside.ksv", "Alg\\..\\Sav\\x.vac", {}), "не зареєстрована"},
        {Dir.filePath("Sav/folder.ksv"), "не звичайний файл"},
    };
    // Each case must leave this exact task object current.
    TAlgorithmTask *Before = M.Task();
    for (const auto &C : Cases) {
        SCOPED_TRACE(C.File.toStdString());
        // Messages are cleared per case, so exactly one message is counted for each file.
        Messages.SoftErrors.clear();
        Messages.ErrorBoxes.clear();
        EXPECT_FALSE(M.OpenTaskFile(C.File));
        EXPECT_EQ(M.Task(), Before);
        EXPECT_EQ(M.Task()->Name(), "Перша");
        EXPECT_TRUE(M.Settings().Recent.Files().isEmpty());
        // Soft errors and error boxes are counted together: each failure must say one thing, in
        // either form.
        const QStringList Said = Messages.SoftErrors + Messages.ErrorBoxes;
        ASSERT_EQ(Said.size(), 1) << Said.join('\n').toStdString();
        EXPECT_TRUE(Said[0].contains(QString::fromUtf8(C.Says))) << Said[0].toStdString();
    }
}

TEST_F(TMainWindowTest, AFileOfAnOlderVersionLoadsWhatItHoldsAndSaysSoOnce)
{
    TMainForm &M = StartWithOne();
    M.Task()->Vars().GetVar("h")->SetValueCi(0.9);
    const QString File = Dir.filePath("Sav/old.ksv");
    ASSERT_TRUE(M.SaveTaskFileAs(File));
    M.CurrentTask().Close();
    // The algorithm gains an input; b's default is 0.3 m.
    SaveAlg("a1.vac", "Перша", {"x=2*h"}, true);
    // With Vars.ini removed, b has no stored value to take, so its default 0.3 m shows.
    QFile::remove(VarsIniFileName());

    ASSERT_TRUE(M.OpenTaskFile(File));
    ASSERT_TRUE(M.Task());
    // h comes from the file, b from the algorithm's default.
    EXPECT_DOUBLE_EQ(double(M.Task()->Vars().GetVar("h")->ValueCi()), 0.9);
    EXPECT_DOUBLE_EQ(double(M.Task()->Vars().GetVar("b")->ValueCi()), 0.3);
    // One soft error says the file came from an older version of the algorithm; no error box
    // appears, and the task still runs.
    ASSERT_EQ(Messages.SoftErrors.size(), 1);
    EXPECT_TRUE(Messages.SoftErrors[0].contains("старішої версії алгоритму"));
    EXPECT_TRUE(Messages.ErrorBoxes.isEmpty());
    EXPECT_TRUE(M.Calculate()) << "the task runs";
}

TEST_F(TMainWindowTest, ClosingWritesTheSettingsAndTheInputs)
{
    TMainForm &M = StartWithOne();
    M.Task()->Vars().GetVar("h")->SetValueCi(0.33);
    // The force unit is changed through USU before closing, and the settings file must record it.
    USU.SetForse("кН");
    M.SetLanguage("ENG");
    Close();
    const TIniFile Ini(KalcetIniFileName());
    // The two option sections are written with 26 and 4 keys, more than the one unit changed here.
    EXPECT_EQ(Ini.Keys("USUOptions").size(), 26);
    EXPECT_EQ(Ini.Keys("RSUOptions").size(), 4);
    EXPECT_EQ(Ini.ReadString("USUOptions", "Forse"), "кН");
    EXPECT_EQ(Ini.ReadString("Interface", "Language"), "ENG");
    EXPECT_TRUE(VarsIni().contains("h=0.33"));
}

TEST_F(TMainWindowTest, TheLanguageMenuSwitchesTheInterface)
{
    TMainForm &M = StartWithOne();
    // Switching to ENG checks its menu item and retranslates menus, action texts, status tips and
    // the palette's tabs; switching back restores the Ukrainian texts.
    M.SetLanguage("ENG");
    EXPECT_TRUE(M.Actions().aEng->isChecked());
    EXPECT_EQ(M.Menus().FileMenu->title(), "&File");
    EXPECT_EQ(M.Actions().aCalc->text(), "&Calculate");
    EXPECT_EQ(M.Actions().FileSaveAs->statusTip(), "Save the current file under a new name");
    EXPECT_EQ(M.TasksForm().pcMain->tabText(1), "Reinforced concrete");
    M.SetLanguage("UKR");
    EXPECT_TRUE(M.Actions().aUkr->isChecked());
    EXPECT_EQ(M.Menus().FileMenu->title(), "&Файл");
    EXPECT_EQ(M.TasksForm().pcMain->tabText(1), "Залізобетон");
}

TEST_F(TMainWindowTest, TheEditorStartsWithoutWaitingAndAMissingOneOnlyBeeps)
{
    TMainForm &M = StartWithOne();
    // With no Skemator file in the folder, StartEditor returns false and shows no message.
    EXPECT_FALSE(M.StartEditor());
    EXPECT_TRUE(Messages.ErrorBoxes.isEmpty() && Messages.SoftErrors.isEmpty());
    const QString Editor = Dir.filePath("Skemator");
    QFile F(Editor);
    ASSERT_TRUE(F.open(QIODevice::WriteOnly));
    // A shell script that waits one second and then creates "started" next to itself.
    F.write("#!/bin/sh\nsleep 1\ntouch \"$(dirname \"$0\")/started\"\n");
    F.close();
    // The owner's execute bit lets the script be started as a program.
    F.setPermissions(F.permissions() | QFileDevice::ExeOwner);
    QElapsedTimer T;
    T.start();
    EXPECT_TRUE(M.StartEditor());
    // StartEditor must return well before the script's one-second sleep ends.
    EXPECT_LT(T.elapsed(), 900) << "the workbench does not wait";
    // Polls up to 100 times every 50 ms, 5 s in all, for the script's file.
    for (int I = 0; I < 100 && !QFileInfo::exists(Dir.filePath("started")); ++I)
        QThread::msleep(50);
    EXPECT_TRUE(QFileInfo::exists(Dir.filePath("started")));
}

TEST_F(TMainWindowTest, ATaskFileDroppedOnTheWindowIsOpened)
{
    SaveAlg("a2.vac", "Друга");
    TMainForm &M = StartWithOne();
    // d.ksv is made from a2, then the window goes back to a1, so the drop has a change to show.
    M.CurrentTask().Close();
    M.CurrentTask().Create("Alg\\a2.vac");
    const QString File = Dir.filePath("Sav/d.ksv");
    ASSERT_TRUE(M.SaveTaskFileAs(File));
    M.CurrentTask().Close();
    M.CurrentTask().Create("Alg\\a1.vac");

    QMimeData Data;
    // The drag carries a text file and the task file; the enter is accepted, while the text file
    // alone is refused below.
    Data.setUrls({QUrl::fromLocalFile(Dir.filePath("Sav/other.txt")), QUrl::fromLocalFile(File)});
    QDragEnterEvent Enter(QPoint(5, 5), Qt::CopyAction, &Data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&M, &Enter);
    EXPECT_TRUE(Enter.isAccepted());
    QDropEvent Drop(QPointF(5, 5), Qt::CopyAction, &Data, Qt::LeftButton, Qt::NoModifier);
    // The drop opens the .ksv and passes over the other URL, so the task becomes "Друга".
    QApplication::sendEvent(&M, &Drop);
    ASSERT_TRUE(M.Task());
    EXPECT_EQ(M.Task()->Name(), "Друга");

    QMimeData Text;
    Text.setUrls({QUrl::fromLocalFile(Dir.filePath("Sav/other.txt"))});
    QDragEnterEvent Refused(QPoint(5, 5), Qt::CopyAction, &Text, Qt::LeftButton, Qt::NoModifier);
    // The event is ignored first, so an accepted result could only come from the window; a drag
    // with just the text file must stay refused.
    Refused.ignore();
    QApplication::sendEvent(&M, &Refused);
    EXPECT_FALSE(Refused.isAccepted());
}

TEST_F(TMainWindowTest, AnUnreadableSettingsFileStopsTheStart)
{
    // A folder named Kalcet.ini cannot be read as the settings file.
    ASSERT_TRUE(QDir(Dir.path()).mkdir("Kalcet.ini"));
    // Building the main window throws EStreamError instead of starting.
    EXPECT_THROW(TMainForm(), EStreamError);
}

} // namespace
