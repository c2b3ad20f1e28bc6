#pragma once

// A page's report out of the program: the RTF document exactly as the run
// built it, an HTML page, a PDF or paper (the text, then the result tables
// and charts, then, when asked, the table of checks), and the clipboard.
// Printer and PDF share one document (BuildPrintDocument), its charts drawn
// as lines and text, not pictures; the HTML page is the one every program
// writes (tasks/ReportHtml.h), its charts pictures as in the window.

#include "tasks/RunReport.h"

#include <QImage>
#include <memory>

class QMimeData;
class QPagedPaintDevice;
class QTextDocument;

enum class TReportFormat { Rtf, Html, Pdf };

struct TReportExportOptions {
    bool WithChecks = true; // the table of checks after the rest
};

// The format a file name's ending asks for ("rtf", "htm"/"html", "pdf");
// false for any other.
bool ReportFormatOfFile(const QString &AFileName, TReportFormat &AFormat);

// A chart drawn as in the report window, as a picture of that size (in
// the window's pixels) drawn APixelRatio times as fine.
QImage RenderChartImage(const TChartViewData &AChart, QSizeF ASize, double APixelRatio = 3);
// A chart of that size alone in a file: a PNG, an SVG or a PDF page, by the
// name's ending (false, nothing written, for any other); written whole or
// not at all, raises EStreamError.
bool SaveChartPicture(const TChartViewData &AChart, const QString &AFileName, QSizeF ASize);

// The text, the tables with their charts and, when asked, the checks in one
// document.
std::unique_ptr<QTextDocument> BuildPrintDocument(const TRunReport &AReport,
                                                  const TReportExportOptions &AOptions);
// The same document printed on a printer or a PDF writer.
void PrintReport(const TRunReport &AReport, const TReportExportOptions &AOptions,
                 QPagedPaintDevice &ADevice);

// RunReportHtml with the charts as PNG pictures drawn as in the window.
QByteArray ReportHtml(const TRunReport &AReport, const TReportExportOptions &AOptions);
QByteArray ReportPdf(const TRunReport &AReport, const TReportExportOptions &AOptions);

// Writes the file whole or not at all; raises EStreamError.
void SaveReport(const TRunReport &AReport, const QString &AFileName, TReportFormat AFormat,
                const TReportExportOptions &AOptions);

// The report as rich text (RTF and HTML) and as plain text, for the clipboard.
QMimeData *ReportMimeData(const TRunReport &AReport);
