/*
 * Gives the editor's questions, file choosers and modal runs as replaceable function members, with
 * real Qt dialogs as the defaults, all kept in one lazily built instance.
 */
#include "EditorDialogs.h"

#include <QDialog>
#include <QFileDialog>

TEditorDialogs DefaultEditorDialogs()
{
    TEditorDialogs D;
    D.Ask = [](QWidget *AParent, const QString &AText, QMessageBox::StandardButtons AButtons) {
        return QMessageBox::question(AParent, QStringLiteral("Skemator"), AText, AButtons);
    };
    D.OpenFile = [](QWidget *AParent, const QString &ATitle, const QString &AFilter) {
        return QFileDialog::getOpenFileName(AParent, ATitle, QString(), AFilter);
    };
    D.SaveFile = [](QWidget *AParent, const QString &ATitle, const QString &AFilter,
                    const QString &ADefaultSuffix) {
        // A dialog object is used because the static save chooser takes no default suffix.
        QFileDialog Dlg(AParent, ATitle, QString(), AFilter);
        Dlg.setAcceptMode(QFileDialog::AcceptSave);
        Dlg.setFileMode(QFileDialog::AnyFile);
        Dlg.setDefaultSuffix(ADefaultSuffix);
        Dlg.setOption(QFileDialog::ReadOnly, false);
        // Cancel or an empty selection yields an empty string.
        return Dlg.exec() == QDialog::Accepted && !Dlg.selectedFiles().isEmpty()
                   ? Dlg.selectedFiles().first()
                   : QString();
    };
    D.Exec = [](QDialog &ADialog) { return ADialog.exec(); };
    return D;
}

TEditorDialogs &EditorDialogs()
{
    // Built on first use, and the same instance is returned on every call, so replaced members
    // stay in force.
    static TEditorDialogs D = DefaultEditorDialogs();
    return D;
}

QString AlgorithmFileFilter()
{
    return QStringLiteral("Алготитм задачі (*.vac)");
}
