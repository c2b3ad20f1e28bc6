#pragma once

// Where the run command puts each run's report: one page per run, the
// report's rich text as our reader shows it. The report window with the
// flowchart, tables and charts replaces this window behind the same two
// calls (AddPage, ShowWindow).

#include <QWidget>

class QTabWidget;
class TAlgorithmTask;

class TReportPages : public QWidget {
    Q_OBJECT

public:
    explicit TReportPages(QWidget *AParent = nullptr);

    // A page for the task's last run, made current.
    void AddPage(TAlgorithmTask &ATask);
    void ShowWindow();
    int PageCount() const;
    QString PageText(int AIndex) const;

protected:
    void changeEvent(QEvent *AEvent) override;

private:
    QTabWidget *FPages;
};
