#include "CalcProgressForm.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

TCalcProgressForm::TCalcProgressForm(QWidget *AParent)
    : QDialog(AParent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint),
      FBar(new QProgressBar(this)), lCarentCalcState(new QLabel(this))
{
    setObjectName(QStringLiteral("CalcProgressForm"));
    // Modal, so that nothing else is started or changed while a run lets
    // the window process its events.
    setModal(true);
    FBar->setRange(0, 0); // a marquee
    FBar->setTextVisible(false);
    auto *L = new QVBoxLayout(this);
    L->addWidget(FBar);
    L->addWidget(lCarentCalcState);
    resize(257, 54);
    Retranslate();
}

void TCalcProgressForm::StartTimer()
{
    FState = stCalc;
    Retranslate();
    show();
    QCoreApplication::processEvents();
}

void TCalcProgressForm::LoadReportBegin()
{
    FState = stReport;
    Retranslate();
}

void TCalcProgressForm::StopTimer()
{
    FState = stNone;
    close();
}

QString TCalcProgressForm::StateText() const
{
    return lCarentCalcState->text();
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
    switch (FState) {
    case stCalc: lCarentCalcState->setText(tr("Розрахунок задачі...")); break;
    case stReport: lCarentCalcState->setText(tr("Створення звіту...")); break;
    case stNone: lCarentCalcState->clear(); break;
    }
}
