#pragma once

// A run's report as one standalone HTML page: the report's text with its
// fonts and colours, then every result table and every chart, the charts as
// inline SVG, so the page needs no other file.

#include <QByteArray>

class TTask;

QByteArray TaskReportHtml(TTask &ATask);
