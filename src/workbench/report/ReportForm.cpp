/*
 * A top-level report window with one tab per run. AddPage builds a TReportPage from the task's run
 * report and makes it the current tab. Each toolbar action works on the current page. The scale
 * list sets that page's visual container and is updated to match it when the page changes. Save,
 * print and copy pass that page's report to the export functions, with the checks toggle feeding
 * ExportOptions. Closing calls FOnClose and repaints the window the form was centred on.
 */
#include "ReportForm.h"

#include "ReportExport.h"
#include "ReportPage.h"
#include "flowchart/VisualContainer.h"
#include "model/ComonProcedures.h"
#include "model/Errors.h"
#include "tasks/TaskTypes.h"
#include "widgets/ArmCalcForm.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolBar>
#include <QVBoxLayout>

TReportForm::TReportForm(QWidget *ACentreOn)
    : QWidget(nullptr, Qt::Window), cbScale(new QComboBox), bFindArmCount(new QPushButton),
      PageControl(new QTabWidget(this)), aSaveAs(new QAction(this)), aPrint(new QAction(this)),
      aCopy(new QAction(this)), aChecksInExports(new QAction(this)),
      ControlBar1(new QToolBar(this)), FCentreOn(ACentreOn)
{
    setObjectName(QStringLiteral("ReportForm"));
    auto *L = new QVBoxLayout(this);
    L->setContentsMargins(0, 0, 0, 0);
    L->setSpacing(0);
    L->addWidget(ControlBar1);
    L->addWidget(PageControl, 1);

    for (int S : Scales())
        cbScale->addItem(QString::number(S) + QLatin1Char('%'));
    // Starts at 50%, the second entry of Scales().
    cbScale->setCurrentIndex(Scales().indexOf(50));
    cbScale->setObjectName(QStringLiteral("cbScale"));
    ControlBar1->addWidget(cbScale);
    ControlBar1->addWidget(bFindArmCount);
    ControlBar1->addSeparator();
    aSaveAs->setShortcut(QKeySequence::SaveAs);
    aPrint->setShortcut(QKeySequence::Print);
    aChecksInExports->setCheckable(true);
    aChecksInExports->setChecked(true);
    ControlBar1->addAction(aSaveAs);
    ControlBar1->addAction(aPrint);
    ControlBar1->addAction(aCopy);
    ControlBar1->addAction(aChecksInExports);

    PageControl->setTabPosition(QTabWidget::South);
    PageControl->setTabsClosable(true);
    PageControl->setDocumentMode(true);

    connect(cbScale, &QComboBox::activated, this, &TReportForm::ChooseScale);
    connect(bFindArmCount, &QPushButton::clicked, this, &TReportForm::ShowArmCalc);
    connect(PageControl, &QTabWidget::tabCloseRequested, this, &TReportForm::ClosePage);
    connect(PageControl, &QTabWidget::currentChanged, this, &TReportForm::PageChanged);
    connect(aSaveAs, &QAction::triggered, this, &TReportForm::SaveAsExecute);
    connect(aPrint, &QAction::triggered, this, &TReportForm::PrintExecute);
    connect(aCopy, &QAction::triggered, this, &TReportForm::CopyReport);

    // The toolbar's height is added so the page area itself is 529 high.
    resize(924, 529 + ControlBar1->sizeHint().height());
    Retranslate();
}

TReportForm::~TReportForm() = default;

const QList<int> &TReportForm::Scales()
{
    // The combo box items follow this order, so an item's index is also its index here.
    static const QList<int> S{25, 50, 75, 100, 200, 300};
    return S;
}

void TReportForm::AddPage(TAlgorithmTask &ATask)
{
    // Tabs are titled by the count before adding: "0", "1", "2". After closing "1", the next page
    // is titled "2" again.
    auto *P = new TReportPage(TakeRunReport(ATask), ATask.Algorithm());
    const int Index = PageControl->addTab(P, QString::number(PageControl->count()));
    PageControl->setTabToolTip(Index, ATask.Name());
    PageControl->setCurrentIndex(Index);
}

void TReportForm::ShowWindow()
{
    // Centred only the first time it is shown, so a position the user chooses later is kept.
    if (!FPlaced && FCentreOn) {
        move(FCentreOn->geometry().center() - rect().center());
        FPlaced = true;
    }
    show();
    raise();
    activateWindow();
}

int TReportForm::PageCount() const
{
    return PageControl->count();
}

TReportPage *TReportForm::Page(int AIndex) const
{
    // Null when the index has no widget or the widget is not a report page.
    return qobject_cast<TReportPage *>(PageControl->widget(AIndex));
}

TReportPage *TReportForm::CurrentPage() const
{
    return qobject_cast<TReportPage *>(PageControl->currentWidget());
}

QString TReportForm::PageText(int AIndex) const
{
    const TReportPage *P = Page(AIndex);
    return P ? P->RichEdit()->toPlainText() : QString();
}

QTextEdit *TReportForm::GetCurentRichEdit() const
{
    const TReportPage *P = CurrentPage();
    if (!P || !P->RichEdit()) {
        // Warns, then returns null; callers must check the result.
        SoftError(
            QStringLiteral("Внутрішня помилка формування форми. Компонент TRichEdit не знайдено"));
        return nullptr;
    }
    return P->RichEdit();
}

TLiveVisualContainer *TReportForm::GetCurentVisualContainer(int APageIndex) const
{
    const TReportPage *P = Page(APageIndex);
    if (!P || !P->VisualContainer()) {
        SoftError(QStringLiteral("Внутрішня помилка формування форми. Компонент "
                                 "TLiveVisualContainer не знайдено"));
        return nullptr;
    }
    return P->VisualContainer();
}

bool TReportForm::ClosePage(int AIndex)
{
    // The last remaining page cannot be closed, and an out-of-range index is refused. The widget
    // is deleted because removeTab only takes it out of the tab widget.
    if (PageControl->count() <= 1 || AIndex < 0 || AIndex >= PageControl->count())
        return false;
    QWidget *W = PageControl->widget(AIndex);
    PageControl->removeTab(AIndex);
    delete W;
    return true;
}

void TReportForm::ChooseScale(int AIndex)
{
    // Also guards direct calls with an index outside the list.
    if (AIndex < 0 || AIndex >= Scales().size())
        return;
    cbScale->setCurrentIndex(AIndex);
    if (TLiveVisualContainer *V = GetCurentVisualContainer(PageControl->currentIndex()))
        V->SetScale(Scales()[AIndex]);
}

void TReportForm::PageChanged()
{
    // The list shows the scale of the page in front.
    if (const TReportPage *P = CurrentPage()) {
        // The scale is truncated to int, so 75.0 matches 75. A scale not in the list leaves the
        // box showing the previous value.
        const int I = Scales().indexOf(int(P->VisualContainer()->Scale()));
        if (I >= 0)
            cbScale->setCurrentIndex(I);
        P->RichEdit()->setFocus();
    }
}

TReportExportOptions TReportForm::ExportOptions() const
{
    TReportExportOptions O;
    O.WithChecks = aChecksInExports->isChecked();
    return O;
}

bool TReportForm::ChecksInExports() const
{
    return aChecksInExports->isChecked();
}

void TReportForm::SetChecksInExports(bool AValue)
{
    aChecksInExports->setChecked(AValue);
}

// True only when the file was written. It returns false with no current page, for an unknown
// ending (after an error box), or when the save raised EKalcetError.
bool TReportForm::SaveReportAs(const QString &AFileName)
{
    const TReportPage *P = CurrentPage();
    if (!P)
        return false;
    TReportFormat Format;
    if (!ReportFormatOfFile(AFileName, Format)) {
        ErrorBox(tr("Звіт можна зберегти у форматах RTF, HTML і PDF: назва файлу \"%1\" не "
                    "закінчується на .rtf, .html чи .pdf.")
                     .arg(AFileName));
        return false;
    }
    try {
        SaveReport(P->Report(), AFileName, Format, ExportOptions());
        return true;
    } catch (const EKalcetError &E) {
        ErrorBox(tr("Звіт не вдалося зберегти: %1").arg(E.Message()));
    }
    return false;
}

void TReportForm::SaveAsExecute()
{
    const TReportPage *P = CurrentPage();
    if (!P)
        return;
    QFileDialog D(this, tr("Зберегти звіт як"));
    D.setAcceptMode(QFileDialog::AcceptSave);
    const QStringList Filters{tr("Документ RTF (*.rtf)"), tr("Сторінка HTML (*.html *.htm)"),
                              tr("Документ PDF (*.pdf)")};
    D.setNameFilters(Filters);
    D.setDefaultSuffix(QStringLiteral("rtf"));
    // Keeps the default ending in step with the chosen filter; the suffix list follows the filter
    // order, and a filter not found falls back to "rtf".
    connect(&D, &QFileDialog::filterSelected, &D, [&D, Filters](const QString &F) {
        static const QStringList Suffixes{QStringLiteral("rtf"), QStringLiteral("html"),
                                          QStringLiteral("pdf")};
        D.setDefaultSuffix(Suffixes.value(Filters.indexOf(F), QStringLiteral("rtf")));
    });
    if (D.exec() != QDialog::Accepted || D.selectedFiles().isEmpty())
        return;
    SaveReportAs(D.selectedFiles().constFirst());
}

void TReportForm::PrintReport(QPrinter &APrinter) const
{
    if (const TReportPage *P = CurrentPage())
        ::PrintReport(P->Report(), ExportOptions(), APrinter);
}

void TReportForm::PrintExecute()
{
    if (!CurrentPage())
        return;
    QPrinter Printer(QPrinter::HighResolution);
    Printer.setDocName(CurrentPage()->Report().TaskName);
    QPrintPreviewDialog D(&Printer, this);
    // The preview asks for pages each time it redraws, and each time the current page is printed
    // with the options of that moment.
    connect(&D, &QPrintPreviewDialog::paintRequested, this,
            [this](QPrinter *APrinter) { PrintReport(*APrinter); });
    D.exec();
}

void TReportForm::CopyReport() const
{
    if (const TReportPage *P = CurrentPage())
        QApplication::clipboard()->setMimeData(ReportMimeData(P->Report()));
}

void TReportForm::ShowArmCalc()
{
    // Created once, as a child of this window, and reused on later clicks.
    if (!FArmCalc)
        FArmCalc = new TArmCalcForm(this);
    FArmCalc->show();
    FArmCalc->raise();
    FArmCalc->activateWindow();
}

void TReportForm::closeEvent(QCloseEvent *AEvent)
{
    AEvent->accept();
    // The close is always accepted; FOnClose is called only when one is set.
    if (FOnClose)
        FOnClose();
    if (FCentreOn)
        FCentreOn->update();
}

void TReportForm::showEvent(QShowEvent *AEvent)
{
    QWidget::showEvent(AEvent);
    if (const TReportPage *P = CurrentPage())
        P->RichEdit()->setFocus();
}

void TReportForm::changeEvent(QEvent *AEvent)
{
    // Relabels the controls when the application's language changes.
    if (AEvent->type() == QEvent::LanguageChange)
        Retranslate();
    QWidget::changeEvent(AEvent);
}

void TReportForm::Retranslate()
{
    // Called from the constructor and on each language change; every visible text is set here
    // through tr.
    setWindowTitle(tr("Звіт"));
    bFindArmCount->setText(tr("Підбір армування"));
    aSaveAs->setText(tr("Зберегти звіт як..."));
    aPrint->setText(tr("Друк..."));
    aCopy->setText(tr("Копіювати"));
    aChecksInExports->setText(tr("Перевірки в експорті"));
    aChecksInExports->setToolTip(
        tr("Додавати таблицю перевірок у кінець звіту у форматах HTML і PDF та при друці"));
}
