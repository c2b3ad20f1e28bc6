#include "ReportExport.h"

#include "ResultWidgets.h"
#include "RtfTextDocument.h"
#include "model/SafeFile.h"
#include "tasks/RtfToHtml.h"

#include <QBuffer>
#include <QChart>
#include <QChartView>
#include <QFileInfo>
#include <QGraphicsScene>
#include <QMimeData>
#include <QPainter>
#include <QPdfWriter>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>
#include <QUrl>

namespace {

// The size a chart is drawn at for a page, in points, and its picture's
// resolution over that.
constexpr int ChartWidth = 480;
constexpr int ChartHeight = 300;
constexpr int ChartPixelRatio = 3;

QString TableCaption(const TResGridData &T)
{
    return QStringLiteral("Таблиця ") + T.Name;
}

QStringList CheckHeaders()
{
    return {QStringLiteral("Перевірка"), QStringLiteral("Ліва частина"),
            QStringLiteral("Права частина"), QStringLiteral("Висновок"),
            QStringLiteral("Частка граничного значення")};
}

QStringList CheckCells(const TCheckInfo &C)
{
    return {C.Expr, C.Left, C.Right, VerdictText(C.Verdict), PercentText(C.Percent)};
}

// Charts appear under their own table only, as in the window.
std::vector<const TChartViewData *> ChartsOf(const TRunReport &AReport, const TResGridData &ATabel)
{
    std::vector<const TChartViewData *> Result;
    for (const TChartViewData &C : AReport.Charts)
        if (!C.TabelName.isEmpty() && C.TabelName == ATabel.Name)
            Result.push_back(&C);
    return Result;
}

void InsertHeading(QTextCursor &C, const QString &AText)
{
    QTextBlockFormat B;
    B.setTopMargin(12);
    B.setBottomMargin(4);
    QTextCharFormat F;
    F.setFontFamilies({QStringLiteral("Arial")});
    F.setFontPointSize(12);
    F.setFontWeight(QFont::Bold);
    C.insertBlock(B, F);
    C.insertText(AText, F);
}

void InsertGrid(QTextCursor &C, const QStringList &AHeaders, const std::vector<QStringList> &ARows,
                const std::vector<bool> &ARed = {})
{
    if (AHeaders.isEmpty())
        return;
    QTextTableFormat TF;
    TF.setBorder(1);
    TF.setBorderBrush(QColor(128, 128, 128));
    TF.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    TF.setBorderCollapse(true);
    TF.setCellPadding(2);
    TF.setCellSpacing(0);
    TF.setHeaderRowCount(1);
    QTextTable *T = C.insertTable(int(ARows.size()) + 1, int(AHeaders.size()), TF);
    QTextCharFormat Head;
    Head.setFontFamilies({QStringLiteral("Arial")});
    Head.setFontPointSize(9);
    Head.setFontWeight(QFont::Bold);
    QTextCharFormat Cell = Head;
    Cell.setFontWeight(QFont::Normal);
    QTextCharFormat RedCell = Cell;
    RedCell.setForeground(QColor(200, 0, 0));
    for (int Col = 0; Col < AHeaders.size(); ++Col)
        T->cellAt(0, Col).firstCursorPosition().insertText(AHeaders[Col], Head);
    for (int R = 0; R < int(ARows.size()); ++R) {
        const bool Red = size_t(R) < ARed.size() && ARed[size_t(R)];
        for (int Col = 0; Col < AHeaders.size() && Col < ARows[size_t(R)].size(); ++Col)
            T->cellAt(R + 1, Col)
                .firstCursorPosition()
                .insertText(ARows[size_t(R)][Col], Red ? RedCell : Cell);
    }
    C.movePosition(QTextCursor::End);
}

QString HtmlGrid(const QStringList &AHeaders, const std::vector<QStringList> &ARows,
                 const std::vector<bool> &ARed = {})
{
    QString H = QStringLiteral("<table>\n<tr>");
    for (const QString &S : AHeaders)
        H += QStringLiteral("<th>") + HtmlEscape(S) + QStringLiteral("</th>");
    H += QStringLiteral("</tr>\n");
    for (size_t R = 0; R < ARows.size(); ++R) {
        H += R < ARed.size() && ARed[R] ? QStringLiteral("<tr class=\"fail\">")
                                        : QStringLiteral("<tr>");
        for (const QString &S : ARows[R])
            H += QStringLiteral("<td>") + HtmlEscape(S) + QStringLiteral("</td>");
        H += QStringLiteral("</tr>\n");
    }
    return H + QStringLiteral("</table>\n");
}

QByteArray PngBytes(const QImage &AImage)
{
    QByteArray Bytes;
    QBuffer B(&Bytes);
    B.open(QIODevice::WriteOnly);
    AImage.save(&B, "PNG");
    return Bytes;
}

} // namespace

bool ReportFormatOfFile(const QString &AFileName, TReportFormat &AFormat)
{
    const QString Ext = QFileInfo(AFileName).suffix().toLower();
    if (Ext == QLatin1String("rtf"))
        AFormat = TReportFormat::Rtf;
    else if (Ext == QLatin1String("htm") || Ext == QLatin1String("html"))
        AFormat = TReportFormat::Html;
    else if (Ext == QLatin1String("pdf"))
        AFormat = TReportFormat::Pdf;
    else
        return false;
    return true;
}

QImage RenderChartImage(const TChartViewData &AChart, const QSize &ASize)
{
    auto *Chart = new QChart;
    DrawCharts(*Chart, AChart);
    QChartView View(Chart); // owns the chart
    View.resize(ASize);
    View.setAttribute(Qt::WA_DontShowOnScreen);
    View.show(); // lays the chart out at that size; never on the screen
    // The scene drawn scaled up, so the picture stays sharp on paper.
    QImage Image(ASize * ChartPixelRatio, QImage::Format_ARGB32_Premultiplied);
    Image.fill(Qt::white);
    QPainter P(&Image);
    P.setRenderHint(QPainter::Antialiasing);
    P.setRenderHint(QPainter::TextAntialiasing);
    View.scene()->render(&P, QRectF(QPointF(0, 0), QSizeF(Image.size())),
                         QRectF(QPointF(0, 0), QSizeF(ASize)));
    P.end();
    return Image;
}

std::unique_ptr<QTextDocument> BuildPrintDocument(const TRunReport &AReport,
                                                  const TReportExportOptions &AOptions)
{
    auto Doc = std::make_unique<QTextDocument>();
    LoadRtfIntoDocument(*Doc, AReport.Rtf);
    QTextCursor C(Doc.get());
    C.movePosition(QTextCursor::End);
    int ChartNo = 0;
    for (const TResGridData &T : AReport.Tables) {
        InsertHeading(C, TableCaption(T));
        InsertGrid(C, T.Headers, T.Rows);
        for (const TChartViewData *Chart : ChartsOf(AReport, T)) {
            const QUrl Name(QStringLiteral("chart:%1").arg(ChartNo++));
            Doc->addResource(QTextDocument::ImageResource, Name,
                             RenderChartImage(*Chart, QSize(ChartWidth, ChartHeight)));
            QTextImageFormat F;
            F.setName(Name.toString());
            F.setWidth(ChartWidth);
            F.setHeight(ChartHeight);
            C.insertBlock();
            C.insertImage(F);
        }
    }
    if (AOptions.WithChecks && !AReport.Checks.empty()) {
        InsertHeading(C, QStringLiteral("Перевірки"));
        std::vector<QStringList> Rows;
        std::vector<bool> Red;
        for (const TCheckInfo &Check : AReport.Checks) {
            Rows.push_back(CheckCells(Check));
            Red.push_back(!Check.Verdict);
        }
        InsertGrid(C, CheckHeaders(), Rows, Red);
    }
    return Doc;
}

void PrintReport(const TRunReport &AReport, const TReportExportOptions &AOptions,
                 QPagedPaintDevice &ADevice)
{
    BuildPrintDocument(AReport, AOptions)->print(&ADevice);
}

QByteArray ReportHtml(const TRunReport &AReport, const TReportExportOptions &AOptions)
{
    QString A =
        QStringLiteral("<style>\ntable{border-collapse:collapse;margin:0.5em 0;font-size:10pt}\n"
                       "th,td{border:1px solid #888;padding:2px 6px}\ntd{text-align:right}\n"
                       "td:first-child{text-align:left}\ntr.fail td{color:#c80000}\n"
                       "img{display:block;margin:0.5em 0}\n</style>\n");
    for (const TResGridData &T : AReport.Tables) {
        A += QStringLiteral("<h3>") + HtmlEscape(TableCaption(T)) + QStringLiteral("</h3>\n");
        A += HtmlGrid(T.Headers, T.Rows);
        for (const TChartViewData *Chart : ChartsOf(AReport, T))
            A += QStringLiteral(
                     "<img alt=\"\" width=\"%1\" height=\"%2\" src=\"data:image/png;base64,%3\">\n")
                     .arg(ChartWidth)
                     .arg(ChartHeight)
                     .arg(QString::fromLatin1(
                         PngBytes(RenderChartImage(*Chart, QSize(ChartWidth, ChartHeight)))
                             .toBase64()));
    }
    if (AOptions.WithChecks && !AReport.Checks.empty()) {
        A += QStringLiteral("<h3>Перевірки</h3>\n");
        std::vector<QStringList> Rows;
        std::vector<bool> Red;
        for (const TCheckInfo &Check : AReport.Checks) {
            Rows.push_back(CheckCells(Check));
            Red.push_back(!Check.Verdict);
        }
        A += HtmlGrid(CheckHeaders(), Rows, Red);
    }
    return RtfDocumentToHtml(ParseRtf(AReport.Rtf), AReport.TaskName, A);
}

QByteArray ReportPdf(const TRunReport &AReport, const TReportExportOptions &AOptions)
{
    QByteArray Bytes;
    QBuffer B(&Bytes);
    B.open(QIODevice::WriteOnly);
    {
        QPdfWriter W(&B);
        W.setTitle(AReport.TaskName);
        W.setCreator(QStringLiteral("Kalcet"));
        W.setPageSize(QPageSize(QPageSize::A4));
        W.setPageMargins(QMarginsF(20, 15, 15, 15), QPageLayout::Millimeter);
        W.setResolution(300);
        PrintReport(AReport, AOptions, W);
    }
    return Bytes;
}

void SaveReport(const TRunReport &AReport, const QString &AFileName, TReportFormat AFormat,
                const TReportExportOptions &AOptions)
{
    switch (AFormat) {
    case TReportFormat::Rtf:
        WriteFileAtomically(AFileName, AReport.Rtf);
        break;
    case TReportFormat::Html:
        WriteFileAtomically(AFileName, ReportHtml(AReport, AOptions));
        break;
    case TReportFormat::Pdf:
        WriteFileAtomically(AFileName, ReportPdf(AReport, AOptions));
        break;
    }
}

QMimeData *ReportMimeData(const TRunReport &AReport)
{
    auto *M = new QMimeData;
    const TRtfDocument Doc = ParseRtf(AReport.Rtf);
    M->setData(QStringLiteral("text/rtf"), AReport.Rtf);
    M->setData(QStringLiteral("application/rtf"), AReport.Rtf);
    M->setHtml(QString::fromUtf8(RtfDocumentToHtml(Doc, AReport.TaskName)));
    M->setText(Doc.PlainText());
    return M;
}
