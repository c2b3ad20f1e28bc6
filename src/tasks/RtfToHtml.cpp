/*
 * Turns a parsed RTF document into one standalone HTML page. Each paragraph becomes a <p>, and
 * each run becomes a span whose inline style carries its font, colour, weight, slant, underline
 * and size. Run text, font names and the title are escaped. The caller's appendix and CSS are
 * inserted as given.
 */
#include "RtfToHtml.h"

#include <QStringList>

namespace {

QString Escape(const QString &AText)
{
    QString S;
    S.reserve(AText.size());
    for (QChar C : AText) {
        switch (C.unicode()) {
        case u'&':
            S += QLatin1String("&amp;");
            break;
        case u'<':
            S += QLatin1String("&lt;");
            break;
        case u'>':
            S += QLatin1String("&gt;");
            break;
        case u'"':
            // Quotes are escaped because font names end up inside a double-quoted style attribute.
            S += QLatin1String("&quot;");
            break;
        case u'\t':
            // A tab becomes an empty span, which the page's .tab rule widens to 2em.
            S += QLatin1String("<span class=\"tab\"></span>");
            break;
        default:
            S += C;
        }
    }
    return S;
}

QString RunHtml(const TRtfRun &R)
{
    QStringList Style;
    if (!R.Font.isEmpty())
        Style << QStringLiteral("font-family:'%1',sans-serif").arg(Escape(R.Font));
    if (R.HasColor)
        Style << QStringLiteral("color:#%1%2%3")
                     .arg(R.R, 2, 16, QLatin1Char('0'))
                     .arg(R.G, 2, 16, QLatin1Char('0'))
                     .arg(R.B, 2, 16, QLatin1Char('0'));
    if (R.Bold)
        Style << QStringLiteral("font-weight:bold");
    if (R.Italic)
        Style << QStringLiteral("font-style:italic");
    if (R.Underline)
        Style << QStringLiteral("text-decoration:underline");
    // Half-points are divided by 2.0, so \fs21 gives 10.5pt.
    Style << QStringLiteral("font-size:%1pt").arg(R.HalfPoints / 2.0);
    return QStringLiteral("<span style=\"%1\">%2</span>")
        .arg(Style.join(QLatin1Char(';')), Escape(R.Text));
}

} // namespace

QString HtmlEscape(const QString &AText)
{
    return Escape(AText);
}

QByteArray RtfDocumentToHtml(const TRtfDocument &ADoc, const QString &ATitle,
                             const QString &AAppendix, const QString &AStyle)
{
    QString H =
        QStringLiteral("<!DOCTYPE html>\n<html lang=\"uk\">\n<head>\n<meta charset=\"utf-8\">\n"
                       "<title>%1</title>\n<style>\n"
                       "body{font-family:Arial,'Liberation Sans',sans-serif;margin:2em}\n"
                       "p{margin:0.2em 0;white-space:pre-wrap}\n"
                       ".tab{display:inline-block;width:2em}\n"
                       "%2</style>\n</head>\n<body>\n")
            .arg(Escape(ATitle), AStyle);
    for (const TRtfParagraph &P : ADoc.Paragraphs) {
        H += QLatin1String("<p>");
        for (const TRtfRun &R : P.Runs)
            H += RunHtml(R);
        H += QLatin1String("</p>\n");
    }
    H += AAppendix;
    H += QLatin1String("</body>\n</html>\n");
    // The page is encoded as UTF-8 to match its meta charset.
    return H.toUtf8();
}
