#pragma once

#include "RtfReader.h"

#include <QByteArray>
#include <QString>

// A standalone HTML page (UTF-8) with the report's fonts, colours, bold,
// italic and underlined runs; tabs become a wide space, paragraphs <p>.
// AAppendix, HTML of the caller's own, follows the report's text; AStyle,
// CSS rules of the caller's own, follow the page's in its head.
QByteArray RtfDocumentToHtml(const TRtfDocument &ADoc, const QString &ATitle,
                             const QString &AAppendix = QString(),
                             const QString &AStyle = QString());
// The text with the characters HTML reserves escaped.
QString HtmlEscape(const QString &AText);
