#include "ReportHtml.h"

#include "ResTabel.h"
#include "RtfReader.h"
#include "RtfToHtml.h"
#include "TaskTypes.h"

#include <QStringList>
#include <cmath>
#include <vector>

namespace {

QString Escape(const QString &AText)
{
    return AText.toHtmlEscaped();
}

// A column's heading: the name and unit of its first filled cell.
QString Heading(const TResTabel &T, int ACol)
{
    for (int R = 0; R < T.RowCouunt(); ++R)
        if (const TVar *V = T.GetVar(ACol, R))
            return V->RozStr().isEmpty() ? V->Name()
                                         : QStringLiteral("%1, %2").arg(V->Name(), V->RozStr());
    return QStringLiteral("[%1]").arg(ACol);
}

QString TableHtml(const TResTabel &T)
{
    if (T.ColCouunt() == 0)
        return QString();
    QString H = QStringLiteral("<table>\n<caption>%1</caption>\n<tr>").arg(Escape(T.Name()));
    for (int C = 0; C < T.ColCouunt(); ++C)
        H += QStringLiteral("<th>%1</th>").arg(Escape(Heading(T, C)));
    H += QLatin1String("</tr>\n");
    for (int R = 0; R < T.RowCouunt(); ++R) {
        H += QLatin1String("<tr>");
        for (int C = 0; C < T.ColCouunt(); ++C) {
            const TVar *V = T.GetVar(C, R);
            H += QStringLiteral("<td>%1</td>").arg(V ? Escape(V->ValueStr()) : QString());
        }
        H += QLatin1String("</tr>\n");
    }
    return H + QLatin1String("</table>\n");
}

QString Number(double AValue)
{
    return QString::number(AValue, 'g', 6);
}

// A line chart of column Y over column X: the points of the rows where both
// cells are filled, in row order, with the axes and their end values.
QString ChartSvg(const TChartData &AChart, int AIndex)
{
    const TResTabel *T = AChart.ResTabel();
    if (!T || AChart.YColCount() == 0)
        return QString();
    const int X = AChart.XCol(), Y = AChart.GetFYCol(0);
    if (X < 0 || Y < 0 || X >= T->ColCouunt() || Y >= T->ColCouunt())
        return QString();
    std::vector<std::pair<double, double>> Points;
    for (int R = 0; R < T->RowCouunt(); ++R) {
        const TVar *VX = T->GetVar(X, R), *VY = T->GetVar(Y, R);
        if (VX && VY && std::isfinite(VX->GetValue()) && std::isfinite(VY->GetValue()))
            Points.emplace_back(VX->GetValue(), VY->GetValue());
    }
    if (Points.empty())
        return QString();
    double X0 = Points[0].first, X1 = X0, Y0 = std::min(0.0, Points[0].second),
           Y1 = std::max(0.0, Points[0].second);
    for (const auto &[PX, PY] : Points) {
        X0 = std::min(X0, PX);
        X1 = std::max(X1, PX);
        Y0 = std::min(Y0, PY);
        Y1 = std::max(Y1, PY);
    }
    if (X1 == X0)
        X1 = X0 + 1;
    if (Y1 == Y0)
        Y1 = Y0 + 1;
    // Plot area inside a 560 x 300 picture; y grows downwards in SVG.
    const double L = 70, Top = 30, W = 470, Hh = 230;
    const auto SX = [&](double V) { return L + (V - X0) / (X1 - X0) * W; };
    const auto SY = [&](double V) { return Top + (Y1 - V) / (Y1 - Y0) * Hh; };
    QStringList Coords;
    for (const auto &[PX, PY] : Points)
        Coords << QStringLiteral("%1,%2").arg(SX(PX), 0, 'f', 1).arg(SY(PY), 0, 'f', 1);
    const QString XName = Heading(*T, X), YName = Heading(*T, Y);
    QString S = QStringLiteral("<figure>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"560\" "
                               "height=\"300\" viewBox=\"0 0 560 300\" role=\"img\" "
                               "aria-label=\"%1\">\n")
                    .arg(Escape(QStringLiteral("%1 (%2)").arg(YName, XName)));
    S += QStringLiteral("<rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\" fill=\"none\" "
                        "stroke=\"#999\"/>\n")
             .arg(L)
             .arg(Top)
             .arg(W)
             .arg(Hh);
    // The zero line, where the values cross it.
    if (Y0 < 0 && Y1 > 0)
        S += QStringLiteral("<line x1=\"%1\" y1=\"%2\" x2=\"%3\" y2=\"%2\" stroke=\"#999\" "
                            "stroke-dasharray=\"4 3\"/>\n")
                 .arg(L)
                 .arg(SY(0), 0, 'f', 1)
                 .arg(L + W);
    S += QStringLiteral("<polyline fill=\"none\" stroke=\"#1f4e9c\" stroke-width=\"2\" "
                        "points=\"%1\"/>\n")
             .arg(Coords.join(QLatin1Char(' ')));
    const QString Text = QStringLiteral("<text x=\"%1\" y=\"%2\" font-size=\"12\" "
                                        "text-anchor=\"%3\">%4</text>\n");
    S += Text.arg(L - 4).arg(Top + 4).arg(QStringLiteral("end"), Number(Y1));
    S += Text.arg(L - 4).arg(Top + Hh).arg(QStringLiteral("end"), Number(Y0));
    S += Text.arg(L).arg(Top + Hh + 16).arg(QStringLiteral("start"), Number(X0));
    S += Text.arg(L + W).arg(Top + Hh + 16).arg(QStringLiteral("end"), Number(X1));
    S += Text.arg(L + W / 2).arg(Top + Hh + 34).arg(QStringLiteral("middle"), Escape(XName));
    S += Text.arg(L).arg(Top - 10).arg(QStringLiteral("start"), Escape(YName));
    return S + QStringLiteral("</svg>\n<figcaption>Графік %1: %2 — %3</figcaption>\n</figure>\n")
                   .arg(AIndex + 1)
                   .arg(Escape(YName), Escape(T->Name()));
}

} // namespace

QByteArray TaskReportHtml(TTask &ATask)
{
    QString Extra;
    for (int I = 0; I < ATask.TabelsCount(); ++I)
        Extra += TableHtml(*ATask.GetTabel(I));
    for (int I = 0; I < ATask.ChartCount(); ++I)
        Extra += ChartSvg(*ATask.GetChart(I), I);
    return RtfDocumentToHtml(ParseRtf(ATask.CalcReport().GetRTFText()), ATask.Name(), Extra);
}
