/*
 * Renders a chart as SVG markup. TSvgChartSurface is the drawing surface PaintChart draws through:
 * each call appends one SVG element to FBody, so the call order is the stacking order, with later
 * elements painting over earlier ones. Text widths are estimated from fixed per-character em
 * widths rather than measured, and PaintChart lays out ticks and labels with these estimates.
 * ChartSvg runs the whole sequence: a fresh surface, one PaintChart call, then Svg to wrap the
 * body in the root element.
 */
#include "ChartSvg.h"

#include <QStringList>

const char *const ChartSvgFontFamily = "Arial,'Liberation Sans',Helvetica,sans-serif";

namespace {

// Widths in em of a character in the widest of Arial, Liberation Sans and
// DejaVu Sans (the face a Linux reader falls back to), by kind.
double CharWidth(QChar C)
{
    // Summed per character by TextWidth. For example, "12.5" is 0.64 + 0.64 + 0.34 + 0.64 = 2.26
    // em.
    const char16_t U = C.unicode();
    if (C.isDigit())
        return 0.64;
    switch (U) {
    case u' ':
    case u'.':
    case u',':
    case u':':
    case u';':
    case u'!':
    case u'|':
    case u'\'':
    case u'i':
    case u'j':
    case u'l':
    case u'і':
    case u'ї':
        return 0.34;
    case u'(':
    case u')':
    case u'[':
    case u']':
    case u'-':
    case u'/':
    case u'f':
    case u't':
    case u'r':
        return 0.42;
    case u'*':
    case u'^':
    case u'"':
        return 0.52;
    case u'+':
    case u'=':
    case u'<':
    case u'>':
    case u'~':
    case u'×':
        return 0.84;
    case u'%':
    case u'…':
    case u'—':
    case u'@':
        return 1.0;
    case u'm':
    case u'w':
    case u'M':
    case u'W':
    case u'ш':
    case u'щ':
    case u'ж':
    case u'ю':
    case u'м':
    case u'ы':
    case u'Ш':
    case u'Щ':
    case u'Ж':
    case u'Ю':
    case u'М':
    case u'Ы':
        return 1.0;
    default:
        break;
    }
    // Unlisted letters fall back by case. Anything that is neither upper nor lower case gets 0.8,
    // the wider guess.
    if (C.isUpper())
        return 0.8;
    if (C.isLower())
        return 0.64;
    return 0.8;
}

// For example, -0.04 formats as "-0.0", chops to "-0" and returns "0"; 12.0 becomes "12".
QString Num(double AValue)
{
    // Tenths of a unit are finer than any screen shows; no "-0".
    QString S = QString::number(AValue, 'f', 1);
    if (S.endsWith(QLatin1String(".0")))
        S.chop(2);
    return S == QLatin1String("-0") ? QStringLiteral("0") : S;
}

QString Color(TRgba C)
{
    // Writes each channel as two lowercase hex digits padded with 0, so {31, 78, 156} gives
    // "#1f4e9c". Alpha is dropped here; Paint adds it.
    return QStringLiteral("#%1%2%3")
        .arg(C.R, 2, 16, QLatin1Char('0'))
        .arg(C.G, 2, 16, QLatin1Char('0'))
        .arg(C.B, 2, 16, QLatin1Char('0'));
}

// ' stroke="#rrggbb"' and its opacity where it has one.
QString Paint(const char *AWhat, TRgba C)
{
    QString S = QStringLiteral(" %1=\"%2\"").arg(QLatin1String(AWhat), Color(C));
    // An opacity attribute is written only for translucent colours. LabelColor's alpha of 166
    // gives 166 / 255 ≈ 0.65, written as "0.65".
    if (C.A != 255)
        S += QStringLiteral(" %1-opacity=\"%2\"")
                 .arg(QLatin1String(AWhat))
                 .arg(QString::number(C.A / 255.0, 'f', 2));
    return S;
}

} // namespace

double TSvgChartSurface::TextWidth(const QString &AText, double ASize, bool ABold)
{
    double Em = 0;
    for (QChar C : AText)
        Em += CharWidth(C);
    // Bold adds a tenth. "12.5" at size 12 is 2.26 × 12 = 27.12 units, or 29.83 bold.
    return Em * ASize * (ABold ? 1.1 : 1.0);
}

void TSvgChartSurface::FillRect(const QRectF &ARect, TRgba AColor)
{
    FBody += QStringLiteral("<rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\"%5/>\n")
                 .arg(Num(ARect.x()), Num(ARect.y()), Num(ARect.width()), Num(ARect.height()),
                      Paint("fill", AColor));
}

void TSvgChartSurface::StrokeRect(const QRectF &ARect, TRgba AColor, double AWidth)
{
    FBody += QStringLiteral("<rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\" fill=\"none\"%5 "
                            "stroke-width=\"%6\"/>\n")
                 .arg(Num(ARect.x()), Num(ARect.y()), Num(ARect.width()), Num(ARect.height()),
                      Paint("stroke", AColor), Num(AWidth));
}

void TSvgChartSurface::Line(QPointF A, QPointF B, TRgba AColor, double AWidth, bool ADashed)
{
    // A dashed line is drawn as 4 units on and 3 off.
    FBody +=
        QStringLiteral("<line x1=\"%1\" y1=\"%2\" x2=\"%3\" y2=\"%4\"%5 stroke-width=\"%6\"%7/>\n")
            .arg(Num(A.x()), Num(A.y()), Num(B.x()), Num(B.y()), Paint("stroke", AColor),
                 Num(AWidth), ADashed ? QStringLiteral(" stroke-dasharray=\"4 3\"") : QString());
}

void TSvgChartSurface::Polyline(const std::vector<QPointF> &APoints, TRgba AColor, double AWidth)
{
    QString Points;
    Points.reserve(qsizetype(APoints.size()) * 12);
    for (const QPointF &P : APoints) {
        // The separating space goes only between pairs, giving "x,y x,y".
        if (!Points.isEmpty())
            Points += QLatin1Char(' ');
        Points += Num(P.x()) + QLatin1Char(',') + Num(P.y());
    }
    // Round joins and caps keep the sharp turns of a decimated line from showing spikes.
    FBody +=
        QStringLiteral("<polyline fill=\"none\"%1 stroke-width=\"%2\" stroke-linejoin=\"round\" "
                       "stroke-linecap=\"round\" points=\"%3\"/>\n")
            .arg(Paint("stroke", AColor), Num(AWidth), Points);
}

void TSvgChartSurface::Text(QPointF AAt, const QString &AText, const TTextStyle &AStyle)
{
    // The baseline from the alignment: a line's ascent is about 0.93 em of
    // LineHeight's 1.25, its middle 0.35 em above the baseline.
    double Down = 0;
    // SVG places text by its baseline, so each vertical alignment becomes a shift of the baseline.
    // Bottom is negative and moves it up.
    switch (AStyle.VAlign) {
    case TVAlign::Top:
        Down = AStyle.Size * 0.93;
        break;
    case TVAlign::Middle:
        Down = AStyle.Size * 0.35;
        break;
    case TVAlign::Bottom:
        Down = -AStyle.Size * 0.32;
        break;
    }
    const char *Anchor = AStyle.HAlign == THAlign::Left     ? "start"
                         : AStyle.HAlign == THAlign::Center ? "middle"
                                                            : "end";
    QString Attrs =
        QStringLiteral(" font-size=\"%1\"%2").arg(Num(AStyle.Size), Paint("fill", AStyle.Color));
    // "start" is SVG's default anchor, so left-aligned text omits the attribute.
    if (AStyle.HAlign != THAlign::Left)
        Attrs += QStringLiteral(" text-anchor=\"%1\"").arg(QLatin1String(Anchor));
    if (AStyle.Bold)
        Attrs += QStringLiteral(" font-weight=\"bold\"");
    QPointF At = AAt + QPointF(0, Down);
    if (AStyle.Vertical) {
        // Turned about the point given: "down" across the text is to the right.
        Attrs += QStringLiteral(" transform=\"rotate(-90 %1 %2)\"").arg(Num(AAt.x()), Num(AAt.y()));
    }
    // toHtmlEscaped turns &, <, > and " into entities, so titles and values holding them stay
    // well-formed.
    FBody += QStringLiteral("<text x=\"%1\" y=\"%2\"%3>%4</text>\n")
                 .arg(Num(At.x()), Num(At.y()), Attrs, AText.toHtmlEscaped());
}

QString TSvgChartSurface::Svg(QSizeF ASize, const QString &ALabel) const
{
    // Width, height and viewBox use the same numbers, so one picture unit is one SVG user unit.
    // The font family is set once here and inherited by every text element.
    return QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%1\" height=\"%2\" "
                          "viewBox=\"0 0 %1 %2\" role=\"img\" aria-label=\"%3\" "
                          "font-family=\"%4\">\n%5</svg>\n")
        .arg(Num(ASize.width()), Num(ASize.height()), ALabel.toHtmlEscaped(),
             QString::fromLatin1(ChartSvgFontFamily).toHtmlEscaped(), FBody);
}

QString ChartSvg(const TChartViewData &AChart, QSizeF ASize, const TChartStyle &AStyle)
{
    // A new surface starts with an empty FBody. Svg is const and never clears the body, so reusing
    // a surface would stack two charts.
    TSvgChartSurface S;
    PaintChart(AChart, S, ASize, AStyle);
    return S.Svg(ASize, ChartAltText(AChart));
}

QString ChartAltText(const TChartViewData &AChart)
{
    // Without an X title the label is the Y title alone, possibly empty. Otherwise the two titles
    // are joined as "<Y> від <X>".
    if (AChart.XTitle.isEmpty())
        return AChart.YTitle;
    return QStringLiteral("%1 від %2").arg(AChart.YTitle, AChart.XTitle);
}
