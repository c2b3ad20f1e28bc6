#pragma once

// The small window shown during a run: a moving bar and what is being done.

#include <QDialog>

class QLabel;
class QProgressBar;

class TCalcProgressForm : public QDialog {
    Q_OBJECT

public:
    explicit TCalcProgressForm(QWidget *AParent = nullptr);

    // "Розрахунок задачі...", shown at once.
    void StartTimer();
    // "Створення звіту...".
    void LoadReportBegin();
    void StopTimer();
    QString StateText() const;

protected:
    void changeEvent(QEvent *AEvent) override;

private:
    QProgressBar *FBar;
    QLabel *lCarentCalcState;
    enum { stNone, stCalc, stReport } FState = stNone;
    void Retranslate();
};
