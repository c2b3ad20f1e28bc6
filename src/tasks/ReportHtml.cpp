/*
 * Builds the HTML page of a run's report. Each result table becomes an escaped HTML table under a
 * heading, followed by the charts whose table name matches it. An optional table of checks comes
 * last, with failing rows marked. That markup and the stylesheet go, with the parsed report text,
 * to RtfDocumentToHtml, which returns the page bytes.
 */
#include "ReportHtml.h"

#include "ChartSvg.h"
#include "RtfReader.h"
#include "RtfToHtml.h"

namespace {

const char *const Style =
    "table{border-collapse:collapse;margin:0.5em 0;font-size:10pt}\n"
    "th,td{border:1px solid #888;padding:2px 6px}\n"
    "td{text-align:right}\n"
    "td:first-child{text-align:left}\n"
    "tr.fail td{color:#c80000}\n"
    // The heading above names the table; its caption is there for readers
    // that do not see the page.
    "caption{position:absolute;width:1px;height:1px;overflow:hidden;clip:rect(0 0 0 0)}\n"
    "figure{margin:0.5em 0}\n"
    "figure svg,figure img{display:block}\n"
    "figcaption{font-size:10pt;margin-top:0.2em}\n";

// Escapes every caption, header and cell. A row gets the fail class only where AFail has a true
// entry at its index, so a shorter or empty AFail leaves the remaining rows plain. An empty
// caption leaves out the caption element.
QString Grid(const QString &ACaption, const QStringList &AHeaders,
             const std::vector<QStringList> &ARows, const std::vector<bool> &AFail = {})
{
    QString H = QStringLiteral("<table>\n");
    if (!ACaption.isEmpty())
        H += QStringLiteral("<caption>") + HtmlEscape(ACaption) + QStringLiteral("</caption>\n");
    H += QStringLiteral("<tr>");
    for (const QString &S : AHeaders)
        H += QStringLiteral("<th>") + HtmlEscape(S) + QStringLiteral("</th>");
    H += QStringLiteral("</tr>\n");
    for (size_t R = 0; R < ARows.size(); ++R) {
        H += R < AFail.size() && AFail[R] ? QStringLiteral("<tr class=\"fail\">")
                                          : QStringLiteral("<tr>");
        for (const QString &S : ARows[R])
            H += QStringLiteral("<td>") + HtmlEscape(S) + QStringLiteral("</td>");
        H += QStringLiteral("</tr>\n");
    }
    return H + QStringLiteral("</table>\n");
}

} // namespace

QByteArray RunReportHtml(const TRunReport &AReport, const TReportHtmlOptions &AOptions)
{
    QString A;
    // Numbering runs across the whole report: with one chart under each of two tables, their
    // captions read 1 and 2.
    int ChartNo = 0;
    for (const TResGridData &T : AReport.Tables) {
        A += QStringLiteral("<h3>") + HtmlEscape(QStringLiteral("Таблиця ") + T.Name) +
             QStringLiteral("</h3>\n");
        // A table without headers gets its heading only, no grid.
        if (!T.Headers.isEmpty())
            A += Grid(T.Name, T.Headers, T.Rows);
        // Charts appear under their own table only, as in the window.
        for (const TChartViewData &C : AReport.Charts) {
            // A chart with an empty table name matches no table and is never shown.
            if (C.TabelName.isEmpty() || C.TabelName != T.Name)
                continue;
            A += QStringLiteral("<figure>\n");
            // The caller's ChartPicture, when set, replaces the inline SVG entirely.
            A += AOptions.ChartPicture ? AOptions.ChartPicture(C) : ChartSvg(C, ReportChartSize);
            A +=
                QStringLiteral("<figcaption>%1</figcaption>\n</figure>\n")
                    .arg(HtmlEscape(
                        QStringLiteral("Графік %1: %2 — %3").arg(++ChartNo).arg(C.YTitle, T.Name)));
        }
    }
    if (AOptions.WithChecks && !AReport.Checks.empty()) {
        A += QStringLiteral("<h3>Перевірки</h3>\n");
        std::vector<QStringList> Rows;
        std::vector<bool> Fail;
        for (const TCheckInfo &Check : AReport.Checks) {
            Rows.push_back(CheckCells(Check));
            // A false verdict marks the row, which the stylesheet colours red.
            Fail.push_back(!Check.Verdict);
        }
        // No caption here: the heading just added names this table.
        A += Grid(QString(), CheckHeaders(), Rows, Fail);
    }
    return RtfDocumentToHtml(ParseRtf(AReport.Rtf), AReport.TaskName, A,
                             QString::fromLatin1(Style));
}

QByteArray TaskReportHtml(TTask &ATask)
{
    // Uses the default options: the checks table is included and charts are inline SVG.
    return RunReportHtml(TakeRunReport(ATask));
}
