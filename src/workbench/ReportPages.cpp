/*
 * Shows run reports as closable tabs in a separate top-level window. AddPage turns the task's
 * report into HTML: ParseRtf reads the RTF text, and RtfDocumentToHtml converts the result for a
 * new QTextBrowser tab. PageText reads a tab's plain text back.
 */
#include "ReportPages.h"

#include "tasks/RtfReader.h"
#include "tasks/RtfToHtml.h"
#include "tasks/TaskTypes.h"

#include <QEvent>
#include <QTabWidget>
#include <QTextBrowser>
#include <QVBoxLayout>

TReportPages::TReportPages(QWidget *AParent) : QWidget(AParent, Qt::Window), FPages(new QTabWidget(this))
{
    setObjectName(QStringLiteral("ReportForm"));
    FPages->setTabsClosable(true);
    // removeTab only detaches the browser, so it is deleted here as well.
    connect(FPages, &QTabWidget::tabCloseRequested, this, [this](int AIndex) {
        QWidget *Page = FPages->widget(AIndex);
        FPages->removeTab(AIndex);
        delete Page;
    });
    auto *L = new QVBoxLayout(this);
    L->setContentsMargins(0, 0, 0, 0);
    L->addWidget(FPages);
    resize(760, 560);
    setWindowTitle(tr("Звіт"));
}

void TReportPages::AddPage(TAlgorithmTask &ATask)
{
    auto *View = new QTextBrowser(FPages);
    View->setHtml(QString::fromUtf8(
        RtfDocumentToHtml(ParseRtf(ATask.CalcReport().GetRTFText()), ATask.Name())));
    QString Caption = ATask.Name();
    // Long names are cut to 38 characters plus an ellipsis; for example, a 45-character name
    // becomes 39 characters. The tooltip keeps the full name.
    if (Caption.size() > 40)
        Caption = Caption.left(38) + QStringLiteral("…");
    FPages->setCurrentIndex(FPages->addTab(View, Caption));
    FPages->setTabToolTip(FPages->currentIndex(), ATask.Name());
}

void TReportPages::ShowWindow()
{
    show();
    // raise and activateWindow bring an already open window to the front.
    raise();
    activateWindow();
}

int TReportPages::PageCount() const
{
    return FPages->count();
}

QString TReportPages::PageText(int AIndex) const
{
    auto *View = qobject_cast<QTextBrowser *>(FPages->widget(AIndex));
    return View ? View->toPlainText() : QString();
}

void TReportPages::changeEvent(QEvent *AEvent)
{
    // Rebuilds the title when the language changes.
    if (AEvent->type() == QEvent::LanguageChange)
        setWindowTitle(tr("Звіт"));
    QWidget::changeEvent(AEvent);
}
