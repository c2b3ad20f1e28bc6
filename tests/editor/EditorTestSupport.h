#pragma once

// The editor's questions and file dialogs answered by the test: answers are
// taken from queues, every question asked is recorded. Messages are recorded
// instead of shown. Restores the real dialogs when it goes.

#include "editor/EditorClipboard.h"
#include "editor/EditorDialogs.h"
#include "editor/RedagBlocksForm.h"
#include "flowchart/VisualContainer.h"
#include "model/ComonProcedures.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>
#include <deque>
#include <gtest/gtest.h>

struct TScriptedDialogs {
    std::deque<QMessageBox::StandardButton> Answers;
    std::deque<QString> Files;
    std::function<int(QDialog &)> OnExec;
    QStringList Questions;
    QStringList FileTitles;
    TMessageRecorder Messages;

    TScriptedDialogs()
    {
        InstallEditorClipboard();
        TEditorDialogs &D = EditorDialogs();
        D.Ask = [this](QWidget *, const QString &AText, QMessageBox::StandardButtons) {
            Questions << AText;
            if (Answers.empty()) {
                ADD_FAILURE() << "unexpected question: " << AText.toStdString();
                return QMessageBox::Cancel;
            }
            const QMessageBox::StandardButton B = Answers.front();
            Answers.pop_front();
            return B;
        };
        const auto File = [this](const QString &ATitle) {
            FileTitles << ATitle;
            if (Files.empty())
                return QString();
            const QString F = Files.front();
            Files.pop_front();
            return F;
        };
        D.OpenFile = [File](QWidget *, const QString &ATitle, const QString &) {
            return File(ATitle);
        };
        D.SaveFile = [File](QWidget *, const QString &ATitle, const QString &, const QString &) {
            return File(ATitle);
        };
        D.Exec = [this](QDialog &ADialog) {
            return OnExec ? OnExec(ADialog) : int(QDialog::Rejected);
        };
    }
    ~TScriptedDialogs() { EditorDialogs() = DefaultEditorDialogs(); }
};

// Gives the flowchart of a window the keyboard focus, as a click would.
inline bool FocusFlowchart(TRedagBlocksForm &AForm)
{
    QWidget *Top = AForm.window();
    Top->show();
    Top->activateWindow();
    QApplication::setActiveWindow(Top);
    AForm.LiveContainer->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    return AForm.LiveContainer->hasFocus();
}

// An action block after the input-condition block, selected.
inline TLiveBlock *AddAction(TRedagBlocksForm &AForm, const QString &AFormula)
{
    TLiveDocument &C = AForm.Document();
    C.SetObjectType(VisualObjectClassOf<TLiveActionBlock>());
    TLiveBlock *B = C.AddBlock(C.Block(3));
    {
        TEditScope Scope(C, QStringLiteral("test"));
        B->SetText(AFormula);
    }
    C.SetSelected(C.IndexOf(B));
    return B;
}

// Lets the window's check that runs aside finish and report; false when it
// did not within a minute.
inline bool WaitForCheck(TRedagBlocksForm &AForm)
{
    QElapsedTimer T;
    T.start();
    while (AForm.CheckRunning() && T.elapsed() < 60000) {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(2);
    }
    QApplication::processEvents();
    return !AForm.CheckRunning();
}
