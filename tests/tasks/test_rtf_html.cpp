/*
 * Checks that RtfDocumentToHtml escapes the page title and the text, turns runs into styled spans,
 * tabs into tab spans and paragraphs into p elements.
 */
#include "tasks/RtfToHtml.h"

#include <gtest/gtest.h>

TEST(RtfToHtml, RunsKeepTheirStylesAndTextIsEscaped)
{
    const QByteArray Rtf = "{\\rtf1\\ansi\\ansicpg1251{\\fonttbl{\\f0\\fnil\\fcharset204Arial;}}"
                           "{\\colortbl ;\\red128\\green0\\blue0;}\\fs20"
                           "\\f0\\cf1\\b M\\cf0\\b0\\tab <a&b>\\par second}";
    const QString Html = QString::fromUtf8(RtfDocumentToHtml(ParseRtf(Rtf), "Звіт <1>"));
    EXPECT_TRUE(Html.contains("<title>Звіт &lt;1&gt;</title>"));
    // "\fs20" is 20 half-points, written as 10pt; colour 1 of the table, red 128, gives #800000.
    EXPECT_TRUE(
        Html.contains("<span style=\"font-family:'Arial',sans-serif;color:#800000;font-weight:bold;"
                      "font-size:10pt\">M</span>"))
        << Html.toStdString();
    EXPECT_TRUE(Html.contains("<span class=\"tab\"></span>&lt;a&amp;b&gt;"));
    EXPECT_EQ(Html.count("<p>"), 2);
}
