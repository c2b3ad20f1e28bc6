#pragma once

// The small window shown during a run: a moving bar, what is being done, and
// a button that stops the run before its next block. Closing the window
// during the run asks the same.

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

class TCalcProgressForm : public QDialog {
    Q_OBJECT

public:
    explicit TCalcProgressForm(QWidget *AParent = nullptr);

    // "Розрахунок задачі...", shown at once, the stop button ready.
    void StartTimer();
    // "Створення звіту..."; nothing is left to stop.
    void LoadReportBegin();
    void StopTimer();
    QString StateText() const;
    // The user asked to stop and the run has not yet ended.
    bool StopAsked() const { return FStopAsked; }

    QPushButton *bStop;

Q_SIGNALS:
    void StopRequested();

protected:
    void changeEvent(QEvent *AEvent) override;
    void closeEvent(QCloseEvent *AEvent) override;
    void reject() override;

private:
    void AskStop();
    QProgressBar *FBar;
    QLabel *lCarentCalcState;
    enum { stNone, stCalc, stReport } FState = stNone;
    bool FStopAsked = false;
    void Retranslate();
};
