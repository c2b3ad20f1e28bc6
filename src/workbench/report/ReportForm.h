#pragma once

// The report window: a page per run (captioned "0", "1", … at the bottom),
// a tool bar with the flowchart scale of the active page, the reinforcement
// selection table, and saving, printing and copying the active page's
// report. Pages stay until closed; the last one cannot be. Closing the
// window hands over to OnClose (the workbench resets the task there) and
// keeps the pages for the next run.

#include <QWidget>
#include <functional>

class QAction;
class QComboBox;
class QPrinter;
class QPushButton;
class QTabWidget;
class QTextEdit;
class QToolBar;
class TAlgorithmTask;
class TArmCalcForm;
class TLiveVisualContainer;
class TReportPage;
struct TReportExportOptions;

class TReportForm : public QWidget {
    Q_OBJECT

public:
    explicit TReportForm(QWidget *ACentreOn = nullptr);
    ~TReportForm() override;

    // A page for the task's last run, made active.
    void AddPage(TAlgorithmTask &ATask);
    // Shown (centred on the main window the first time) and raised.
    void ShowWindow();

    int PageCount() const;
    TReportPage *Page(int AIndex) const;
    TReportPage *CurrentPage() const;
    // The report text of a page as shown.
    QString PageText(int AIndex) const;

    // The active page's text and a page's flowchart; null, with an internal
    // error message, when the page has none.
    QTextEdit *GetCurentRichEdit() const;
    TLiveVisualContainer *GetCurentVisualContainer(int APageIndex) const;

    // Closes a page; refused (false) while it is the only one.
    bool ClosePage(int AIndex);
    // The scale list's entry AIndex ("25%" … "300%") for the active page.
    void ChooseScale(int AIndex);
    static const QList<int> &Scales();

    // The active page's report to a file, the format by the file's ending;
    // a failure is shown and gives false.
    bool SaveReportAs(const QString &AFileName);
    void PrintReport(QPrinter &APrinter) const;
    void CopyReport() const;
    // Whether exports end with the table of checks.
    bool ChecksInExports() const;
    void SetChecksInExports(bool AValue);

    void SetOnClose(std::function<void()> AEvent) { FOnClose = std::move(AEvent); }

    QComboBox *cbScale;
    QPushButton *bFindArmCount;
    QTabWidget *PageControl;
    QAction *aSaveAs;
    QAction *aPrint;
    QAction *aCopy;
    QAction *aChecksInExports;

protected:
    void closeEvent(QCloseEvent *AEvent) override;
    void showEvent(QShowEvent *AEvent) override;
    void changeEvent(QEvent *AEvent) override;

private:
    void Retranslate();
    void SaveAsExecute();
    void PrintExecute();
    void ShowArmCalc();
    void PageChanged();
    TReportExportOptions ExportOptions() const;

    QToolBar *ControlBar1;
    QWidget *FCentreOn;
    TArmCalcForm *FArmCalc = nullptr;
    bool FPlaced = false;
    std::function<void()> FOnClose;
};
