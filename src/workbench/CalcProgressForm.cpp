/*
 * A modal progress window driven by three calls in order: StartTimer shows it in the calculating
 * state, LoadReportBegin switches it to building the report with stopping disabled, and StopTimer
 * returns it to no state and closes it. While calculating, the stop button, the close box and
 * Escape all go through AskStop. AskStop emits StopRequested once per run and changes the label,
 * and the window stays open. Retranslate rebuilds every text from FState and FStopAsked, so each
 * state change calls it.
 */
#include "CalcProgressForm.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

TCalcProgressForm::TCalcProgressForm(QWidget *AParent)
    : QDialog(AParent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint),
      bStop(new QPushButton(this)), FBar(new QProgressBar(this)), lCarentCalcState(new QLabel(this))
{
    setObjectName(QStringLiteral("CalcProgressForm"));
    // Modal, so that nothing else is started or changed while a run lets
    // the window process its events.
    setModal(true);
    FBar->setRange(0, 0); // a marquee
    FBar->setTextVisible(false);
    bStop->setObjectName(QStringLiteral("bStop"));
    // Not auto-default, so Enter in the dialog does not press Stop by accident.
    bStop->setAutoDefault(false);
    auto *L = new QGridLayout(this);
    L->addWidget(FBar, 0, 0, 1, 2);
    L->addWidget(lCarentCalcState, 1, 0);
    L->addWidget(bStop, 1, 1);
    L->setColumnStretch(0, 1);
    connect(bStop, &QPushButton::clicked, this, &TCalcProgressForm::AskStop);
    resize(257, 54);
    Retranslate();
}

void TCalcProgressForm::StartTimer()
{
    FState = stCalc;
    FStopAsked = false;
    bStop->setEnabled(true);
    Retranslate();
    show();
    // Lets the window appear and paint before the caller goes on with the run.
    QCoreApplication::processEvents();
}

void TCalcProgressForm::LoadReportBegin()
{
    FState = stReport;
    bStop->setEnabled(false);
    Retranslate();
}

void TCalcProgressForm::StopTimer()
{
    FState = stNone;
    // Cleared here as well as in StartTimer, so a request from one run cannot carry into the next.
    FStopAsked = false;
    close();
}

QString TCalcProgressForm::StateText() const
{
    return lCarentCalcState->text();
}

void TCalcProgressForm::AskStop()
{
    // Only one request per run, and none once the report is being built or the window is idle.
    if (FState != stCalc || FStopAsked)
        return;
    FStopAsked = true;
    bStop->setEnabled(false);
    Retranslate();
    Q_EMIT StopRequested();
}

void TCalcProgressForm::closeEvent(QCloseEvent *AEvent)
{
    // The window goes when the run has ended; until then closing it is a
    // request to stop.
    if (FState == stCalc) {
        AskStop();
        // Ignored, so the window stays until StopTimer closes it in the stNone state.
        AEvent->ignore();
        return;
    }
    QDialog::closeEvent(AEvent);
}

void TCalcProgressForm::reject()
{
    // Escape lands here; during a run it asks to stop instead of hiding the dialog.
    if (FState == stCalc) {
        AskStop();
        return;
    }
    QDialog::reject();
}

void TCalcProgressForm::changeEvent(QEvent *AEvent)
{
    if (AEvent->type() == QEvent::LanguageChange)
        Retranslate();
    QDialog::changeEvent(AEvent);
}

void TCalcProgressForm::Retranslate()
{
    setWindowTitle(tr("Розрахунок"));
    bStop->setText(tr("Зупинити"));
    switch (FState) {
    case stCalc:
        lCarentCalcState->setText(FStopAsked ? tr("Зупинка розрахунку...")
                                             : tr("Розрахунок задачі..."));
        break;
    case stReport:
        lCarentCalcState->setText(tr("Створення звіту..."));
        break;
    case stNone:
        lCarentCalcState->clear();
        break;
    }
}
