#pragma once

// A run's report as one standalone HTML page, the same for every program
// that writes one: the report's text with its fonts and colours, then each
// result table under its heading with its charts, then, when asked, the
// table of checks (those that fail in red). The charts are inline SVG, so
// the page needs no other file, unless the caller draws them itself.

#include "RunReport.h"

#include <QByteArray>
#include <QSizeF>
#include <functional>

class TTask;

// The size of a chart on the page, in CSS pixels.
inline constexpr QSizeF ReportChartSize{560, 320};

struct TReportHtmlOptions {
    bool WithChecks = true; // the table of checks after the rest
    // The picture of a chart as HTML (an <svg> or an <img> of
    // ReportChartSize); ChartSvg's when not given.
    std::function<QString(const TChartViewData &)> ChartPicture;
};

QByteArray RunReportHtml(const TRunReport &AReport, const TReportHtmlOptions &AOptions = {});
// The page of the task's last run (TakeRunReport).
QByteArray TaskReportHtml(TTask &ATask);
