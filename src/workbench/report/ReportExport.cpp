/*
 * Turns a run's report into files, paper and clipboard data. BuildPrintDocument loads the run's
 * RTF into a QTextDocument and appends, for each table, a heading, a grid and that table's charts,
 * then the checks when asked. Each chart is an object-replacement character whose format carries
 * an index into TChartTextObject::Charts, and the chart painter draws it at layout time.
 * PrintReport and ReportPdf print that one document. ReportHtml hands RunReportHtml a callback
 * that embeds each chart as a base64 PNG. SaveReport and SaveChartPicture build all the bytes
 * first and only then write them with WriteFileAtomically.
 */
#include "ReportExport.h"

#include "RtfTextDocument.h"
#include "flowchart/QtChartSurface.h"
#include "model/SafeFile.h"
#include "tasks/ChartSvg.h"
#include "tasks/ReportHtml.h"
#include "tasks/RtfToHtml.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QFileInfo>
#include <QMimeData>
#include <QPainter>
#include <QPdfWriter>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextObjectInterface>
#include <QTextTable>

namespace {

// The size a chart is drawn at on paper, in the document's pixels (a 96th
// of an inch), and a picture's resolution over the size it is shown at.
constexpr QSizeF PrintChartSize{480, 300};
// Used for the chart pictures embedded in HTML pages.
constexpr double ChartPixelRatio = 3;

QString TableCaption(const TResGridData &T)
{
    return QStringLiteral("Таблиця ") + T.Name;
}

// The charts of a printed document, drawn where the text has them as lines
// and text on the printer or PDF writer, not as pictures.
constexpr int ChartObjectType = QTextFormat::UserObject + 1;
// The format property that holds a chart's index into TChartTextObject::Charts.
constexpr int ChartIndexProperty = QTextFormat::UserProperty + 1;

// Registered for ChartObjectType and owned by the document as its child. Charts is filled in
// insertion order, so index n is the n-th chart inserted.
class TChartTextObject : public QObject, public QTextObjectInterface {
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)

public:
    explicit TChartTextObject(QObject *AParent) : QObject(AParent) {}
    std::vector<TChartViewData> Charts;

    QSizeF intrinsicSize(QTextDocument *ADoc, int, const QTextFormat &) override
    {
        // The document's pixels on the device it is laid out for, as its
        // pictures are.
        const QPaintDevice *D = ADoc->documentLayout()->paintDevice();
        // For a layout at 300 dpi the factor is 3.125, giving 1500 by 937.5; with no paint device
        // the size stays 480 by 300.
        return D ? PrintChartSize * (D->logicalDpiY() / 96.0) : PrintChartSize;
    }

    void drawObject(QPainter *APainter, const QRectF &ARect, QTextDocument *, int,
                    const QTextFormat &AFormat) override
    {
        // An index outside Charts draws nothing.
        const size_t I = size_t(AFormat.property(ChartIndexProperty).toInt());
        if (I >= Charts.size())
            return;
        // Maps the 480 by 300 chart onto the given rectangle. A rectangle 1500 wide gives 3.125,
        // which is also passed to the surface as its pixel ratio.
        const double Scale = ARect.width() / PrintChartSize.width();
        APainter->save();
        APainter->translate(ARect.topLeft());
        APainter->scale(Scale, ARect.height() / PrintChartSize.height());
        APainter->setRenderHint(QPainter::Antialiasing);
        APainter->setRenderHint(QPainter::TextAntialiasing);
        TQtChartSurface S(APainter, Scale);
        PaintChart(Charts[I], S, PrintChartSize);
        APainter->restore();
    }
};

QString ChartCaption(const TChartViewData &AChart, int ANumber)
{
    // ANumber is the 1-based position of the chart in the whole document, not within its table.
    return QStringLiteral("Графік %1: %2 — %3").arg(ANumber).arg(AChart.YTitle, AChart.TabelName);
}

// Charts appear under their own table only, as in the window.
std::vector<const TChartViewData *> ChartsOf(const TRunReport &AReport, const TResGridData &ATabel)
{
    std::vector<const TChartViewData *> Result;
    // A chart with an empty table name matches no table and never appears.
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
    // With no headers nothing is inserted, and the rows are dropped too.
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
    // One row more for the header. Cells past the header count are dropped, and short rows leave
    // the remaining cells empty.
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
        // ARed may be shorter than ARows; rows with no entry use the normal colour.
        const bool Red = size_t(R) < ARed.size() && ARed[size_t(R)];
        for (int Col = 0; Col < AHeaders.size() && Col < ARows[size_t(R)].size(); ++Col)
            T->cellAt(R + 1, Col)
                .firstCursorPosition()
                .insertText(ARows[size_t(R)][Col], Red ? RedCell : Cell);
    }
    // insertTable leaves the cursor inside the table; moving to the end puts the next insertion
    // after it.
    C.movePosition(QTextCursor::End);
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
    // Takes the text after the last dot, with case ignored: "Report.PDF" gives Pdf and "a.htm"
    // gives Html. AFormat is left untouched when false is returned.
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

QImage RenderChartImage(const TChartViewData &AChart, QSizeF ASize, double APixelRatio)
{
    // A 480 by 300 chart at ratio 3 gives 1440 by 900 pixels. expandedTo keeps the image at least
    // 1 by 1 even for an empty size.
    const QSize Pixels = (ASize * APixelRatio).toSize();
    QImage Image(Pixels.expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    Image.setDevicePixelRatio(APixelRatio);
    // The fill gives the picture a white background, so it never has transparent areas.
    Image.fill(Qt::white);
    QPainter P(&Image);
    P.setRenderHint(QPainter::Antialiasing);
    P.setRenderHint(QPainter::TextAntialiasing);
    TQtChartSurface S(&P, APixelRatio);
    PaintChart(AChart, S, ASize);
    // Painting is ended before the image is returned.
    P.end();
    return Image;
}

bool SaveChartPicture(const TChartViewData &AChart, const QString &AFileName, QSizeF ASize)
{
    const QString Ext = QFileInfo(AFileName).suffix().toLower();
    QByteArray Bytes;
    if (Ext == QLatin1String("png")) {
        Bytes = PngBytes(RenderChartImage(AChart, ASize, 2));
    } else if (Ext == QLatin1String("svg")) {
        // The SVG the HTML pages have, a file of its own.
        Bytes = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + ChartSvg(AChart, ASize).toUtf8();
    } else if (Ext == QLatin1String("pdf")) {
        QBuffer B(&Bytes);
        B.open(QIODevice::WriteOnly);
        QPdfWriter W(&B);
        W.setCreator(QStringLiteral("Kalcet"));
        // 384 dpi is 4 device pixels per 96th of an inch, which matches scale(4, 4), so the chart
        // is drawn in its own pixels. A 480 by 300 chart gets a page of 360 by 225 points.
        W.setResolution(96 * 4);
        // A page the chart's size, its pixels a 96th of an inch.
        W.setPageSize(QPageSize(ASize / 96 * 72, QPageSize::Point));
        W.setPageMargins(QMarginsF());
        QPainter P(&W);
        P.scale(4, 4);
        P.setRenderHint(QPainter::Antialiasing);
        TQtChartSurface S(&P, 4);
        PaintChart(AChart, S, ASize);
        P.end();
    } else {
        return false;
    }
    // Reached only once the whole content is built; an unknown ending returns false above without
    // writing anything.
    WriteFileAtomically(AFileName, Bytes);
    return true;
}

std::unique_ptr<QTextDocument> BuildPrintDocument(const TRunReport &AReport,
                                                  const TReportExportOptions &AOptions)
{
    auto Doc = std::make_unique<QTextDocument>();
    // The run's RTF text comes first, and the cursor then moves to its end for the tables.
    LoadRtfIntoDocument(*Doc, AReport.Rtf);
    auto *Charts = new TChartTextObject(Doc.get());
    Doc->documentLayout()->registerHandler(ChartObjectType, Charts);
    QTextCursor C(Doc.get());
    C.movePosition(QTextCursor::End);
    QTextCharFormat CaptionFormat;
    CaptionFormat.setFontFamilies({QStringLiteral("Arial")});
    CaptionFormat.setFontPointSize(9);
    for (const TResGridData &T : AReport.Tables) {
        InsertHeading(C, TableCaption(T));
        InsertGrid(C, T.Headers, T.Rows);
        for (const TChartViewData *Chart : ChartsOf(AReport, T)) {
            QTextCharFormat F;
            F.setObjectType(ChartObjectType);
            // The index is taken before push_back, so it is the chart's position in Charts.
            F.setProperty(ChartIndexProperty, int(Charts->Charts.size()));
            Charts->Charts.push_back(*Chart);
            QTextBlockFormat B;
            B.setTopMargin(6);
            C.insertBlock(B);
            // This character, carrying the chart's object type, is what the registered handler
            // sizes and draws.
            C.insertText(QString(QChar::ObjectReplacementCharacter), F);
            C.insertBlock(QTextBlockFormat(), CaptionFormat);
            // The count after push_back gives 1-based chart numbers running through the whole
            // document.
            C.insertText(ChartCaption(*Chart, int(Charts->Charts.size())), CaptionFormat);
        }
    }
    if (AOptions.WithChecks && !AReport.Checks.empty()) {
        InsertHeading(C, QStringLiteral("Перевірки"));
        std::vector<QStringList> Rows;
        std::vector<bool> Red;
        for (const TCheckInfo &Check : AReport.Checks) {
            Rows.push_back(CheckCells(Check));
            // A check whose verdict is false gets its row in red.
            Red.push_back(!Check.Verdict);
        }
        InsertGrid(C, CheckHeaders(), Rows, Red);
    }
    return Doc;
}

void PrintReport(const TRunReport &AReport, const TReportExportOptions &AOptions,
                 QPagedPaintDevice &ADevice)
{
    // The temporary document lives until print returns and is then destroyed together with its
    // chart handler.
    BuildPrintDocument(AReport, AOptions)->print(&ADevice);
}

QByteArray ReportHtml(const TRunReport &AReport, const TReportExportOptions &AOptions)
{
    TReportHtmlOptions O;
    O.WithChecks = AOptions.WithChecks;
    // Draws the chart it is given at ReportChartSize, ChartPixelRatio times as fine, and gives the
    // img tag the width and height of ReportChartSize so the picture shows at the window's size.
    O.ChartPicture = [](const TChartViewData &AChart) {
        return QStringLiteral("<img alt=\"%1\" width=\"%2\" height=\"%3\" "
                              "src=\"data:image/png;base64,%4\">\n")
            .arg(HtmlEscape(ChartAltText(AChart)), QString::number(ReportChartSize.width()),
                 QString::number(ReportChartSize.height()),
                 QString::fromLatin1(
                     PngBytes(RenderChartImage(AChart, ReportChartSize, ChartPixelRatio))
                         .toBase64()));
    };
    return RunReportHtml(AReport, O);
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
        // The document is laid out at this resolution, and intrinsicSize scales the charts by it:
        // 300 over 96.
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
    // Parsed once for the HTML and plain-text forms; the raw RTF goes out under both RTF MIME
    // types.
    const TRtfDocument Doc = ParseRtf(AReport.Rtf);
    M->setData(QStringLiteral("text/rtf"), AReport.Rtf);
    M->setData(QStringLiteral("application/rtf"), AReport.Rtf);
    M->setHtml(QString::fromUtf8(RtfDocumentToHtml(Doc, AReport.TaskName)));
    M->setText(Doc.PlainText());
    // The caller owns the returned object; the clipboard takes ownership when it is handed over.
    return M;
}

#include "ReportExport.moc"
