#pragma once

// The questions and file dialogs the editor asks through, in one place, so
// tests can answer them without a person.

#include <QMessageBox>
#include <QString>
#include <functional>

class QDialog;
class QWidget;

struct TEditorDialogs {
    // A question with the buttons given; the answer.
    std::function<QMessageBox::StandardButton(QWidget *AParent, const QString &AText,
                                              QMessageBox::StandardButtons AButtons)>
        Ask;
    // A file to open (must exist) or to write; empty when cancelled.
    std::function<QString(QWidget *AParent, const QString &ATitle, const QString &AFilter)>
        OpenFile;
    std::function<QString(QWidget *AParent, const QString &ATitle, const QString &AFilter,
                          const QString &ADefaultSuffix)>
        SaveFile;
    // Shows a modal dialog; its result.
    std::function<int(QDialog &ADialog)> Exec;
};

// The dialogs in use; the real ones unless replaced.
TEditorDialogs &EditorDialogs();
// The real dialogs.
TEditorDialogs DefaultEditorDialogs();

// The filter of algorithm files in every file dialog of the editor.
QString AlgorithmFileFilter();
