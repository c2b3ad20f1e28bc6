#pragma once

// The findings of "Перевірити алгоритм", one a line with its block; a double
// click selects the block in the flowchart.

#include "tasks/AlgorithmCheck.h"

#include <QDialog>
#include <functional>

class QLabel;
class QListWidget;

class TCheckResultsForm : public QDialog {
    Q_OBJECT

public:
    explicit TCheckResultsForm(QWidget *AParent = nullptr);

    void SetFindings(const std::vector<TCheckFinding> &AFindings, const QStringList &ABlockNames);
    // Called with the block index of a finding chosen by a double click.
    void SetOnChoose(std::function<void(int)> AOnChoose) { FOnChoose = std::move(AOnChoose); }
    QListWidget *List() const { return FList; }
    // Chooses the finding in row ARow, as a double click does.
    void Choose(int ARow);

private:
    QLabel *FSummary;
    QListWidget *FList;
    std::function<void(int)> FOnChoose;
};
