/*
 * Maps a value type to the inspector's category name, icon index and font colour through three
 * separate switches, and draws the six row icons. Icons() builds them with MakeIcons on its first
 * call and keeps them in a function-local static, so every later call returns the same vector. The
 * numbers IconIndexByType returns are places in that vector, so they follow the order in which
 * MakeIcons pushes the pictures.
 */
#include "InspectorStyle.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <functional>

namespace InspectorStyle {

// Any type not listed, coefficients among them, falls into the last category. Volume counts as
// geometry here, yet IconIndexByType sends it to its default of -1.
QString CategoryByType(TValType AType)
{
    switch (AType) {
    case _vtLinear:
    case vtCrossSection:
    case vtArea:
    case vtDisplasment:
    case vtVolume:
    case vtArmArea:
        return QStringLiteral("Геометрія");
    case vtForse:
    case vtPresser:
    case vtMoment:
    case vtDestrebutedForse:
        return QStringLiteral("Навантаження");
    default:
        return QStringLiteral("Інші");
    }
}

// Each index must match MakeIcons' push order: 0 ruler, 1 force arrow, 2 hatched block, 3 curved
// arrow, 4 distributed load, 5 letter k. Every geometry type listed here shares the ruler.
int IconIndexByType(TValType AType)
{
    switch (AType) {
    case _vtLinear:
    case vtCrossSection:
    case vtArea:
    case vtDisplasment:
    case vtArmArea:
        return 0;
    case vtForse:
        return 1;
    case vtPresser:
        return 2;
    case vtMoment:
        return 3;
    case vtDestrebutedForse:
        return 4;
    case vtCof:
        return 5;
    default:
        return -1;
    }
}

namespace {

// Drawn at twice the size for sharp edges on high-density screens.
QIcon Draw(const std::function<void(QPainter &)> &APaint)
{
    // Pictures are drawn in 16-unit coordinates, scaled 2 onto a 32-pixel map; a device pixel
    // ratio of 2 then makes Qt treat it as 16 x 16.
    QPixmap Pix(32, 32);
    Pix.fill(Qt::transparent);
    {
        // The inner block ends the painter before the pixmap gets its ratio and is copied into the
        // icon.
        QPainter P(&Pix);
        P.setRenderHint(QPainter::Antialiasing);
        P.scale(2, 2);
        APaint(P);
    }
    Pix.setDevicePixelRatio(2);
    return QIcon(Pix);
}

void Arrow(QPainter &P, QPointF AFrom, QPointF ATo)
{
    P.drawLine(AFrom, ATo);
    const QPointF D = ATo - AFrom;
    const double Len = std::hypot(D.x(), D.y());
    // A zero-length arrow has no direction to divide by, so only the line is drawn.
    if (Len <= 0)
        return;
    const QPointF U = D / Len, N(-U.y(), U.x());
    QPolygonF Head;
    // Tip at ATo, base 4 units back along the direction U, half-width 2.2 along its normal N; from
    // (8, 1) to (8, 13) gives U (0, 1), N (-1, 0) and base corners (5.8, 9) and (10.2, 9).
    Head << ATo << ATo - U * 4 + N * 2.2 << ATo - U * 4 - N * 2.2;
    // The head is filled in the pen's colour; the brush is cleared after, so later shapes stay
    // hollow.
    P.setBrush(P.pen().color());
    P.drawPolygon(Head);
    P.setBrush(Qt::NoBrush);
}

std::vector<QIcon> MakeIcons()
{
    std::vector<QIcon> L;
    // A ruler: sizes and areas.
    L.push_back(Draw([](QPainter &P) {
        P.setPen(QPen(QColor(0, 0, 160), 1));
        P.setBrush(QColor(250, 230, 150));
        P.drawRect(QRectF(1.5, 5.5, 13, 5));
        // Six ticks 2 units apart, even ones reaching 8.5 and odd ones 7.5, so the marks alternate
        // long and short.
        for (int I = 0; I < 6; ++I)
            P.drawLine(QPointF(3.5 + I * 2, 5.5), QPointF(3.5 + I * 2, I % 2 ? 7.5 : 8.5));
    }));
    // A force: an arrow onto a point.
    L.push_back(Draw([](QPainter &P) {
        P.setPen(QPen(QColor(128, 0, 128), 1.6));
        Arrow(P, QPointF(8, 1), QPointF(8, 13));
        P.drawLine(QPointF(3, 14.5), QPointF(13, 14.5));
    }));
    // A stress: a hatched block.
    L.push_back(Draw([](QPainter &P) {
        P.setPen(QPen(QColor(96, 96, 96), 1));
        P.drawRect(QRectF(2.5, 2.5, 11, 11));
        // The clip keeps the 45-degree hatch lines, started 4 units apart from 12 left of the
        // block, inside its square.
        P.setClipRect(QRectF(2.5, 2.5, 11, 11));
        for (int I = -12; I < 14; I += 4)
            P.drawLine(QPointF(2.5 + I, 13.5), QPointF(13.5 + I, 2.5));
    }));
    // A moment: a curved arrow.
    L.push_back(Draw([](QPainter &P) {
        P.setPen(QPen(QColor(128, 0, 0), 1.6));
        QPainterPath Arc;
        // The arc starts at 200 degrees and sweeps 250 clockwise; currentPosition is its end,
        // where the arrow head goes.
        Arc.arcMoveTo(QRectF(2, 2, 12, 12), 200);
        Arc.arcTo(QRectF(2, 2, 12, 12), 200, -250);
        P.drawPath(Arc);
        const QPointF End = Arc.currentPosition();
        Arrow(P, End + QPointF(-2.5, -1.5), End + QPointF(0.5, 0.8));
        P.setBrush(QColor(128, 0, 0));
        P.drawEllipse(QPointF(8, 8), 1.2, 1.2);
    }));
    // A distributed load: arrows under a line.
    L.push_back(Draw([](QPainter &P) {
        P.setPen(QPen(QColor(128, 128, 0), 1.2));
        P.drawLine(QPointF(1.5, 2.5), QPointF(14.5, 2.5));
        for (double X : {3.0, 8.0, 13.0})
            Arrow(P, QPointF(X, 2.5), QPointF(X, 12));
        P.drawLine(QPointF(1.5, 14.5), QPointF(14.5, 14.5));
    }));
    // A coefficient: the letter k.
    L.push_back(Draw([](QPainter &P) {
        P.setPen(QColor(0, 128, 0));
        QFont F(QStringLiteral("Tahoma"));
        F.setPixelSize(13);
        F.setBold(true);
        F.setItalic(true);
        P.setFont(F);
        P.drawText(QRectF(0, 0, 16, 16), Qt::AlignCenter, QStringLiteral("k"));
    }));
    return L;
}

} // namespace

const std::vector<QIcon> &Icons()
{
    // Built once, on the first call, and shared by all later callers.
    static const std::vector<QIcon> L = MakeIcons();
    return L;
}

QColor FontColorByType(TValType AType)
{
    // Length-like types, unit weight and the untyped value share blue; any type outside the table
    // gets an invalid colour.
    switch (AType) {
    case _vtLinear:
    case vtCrossSection:
    case vtDisplasment:
    case vtUnitWeight:
    case vtUnType:
        return QColor(0, 0, 255);
    case vtArea:
        return QColor(197, 74, 16);
    case vtForse:
        return QColor(128, 0, 128);
    case vtPresser:
        return QColor(128, 128, 128);
    case vtMoment:
        return QColor(128, 0, 0);
    case vtDestrebutedForse:
        return QColor(128, 128, 0);
    case vtCof:
        return QColor(0, 128, 0);
    case vtArmArea:
        return QColor(0, 0, 0);
    // Geometry of the section beside the areas, curvature apart from both.
    case vtIMoment:
        return QColor(0, 96, 128);
    case vtVolume:
        return QColor(160, 82, 45);
    case vtCurvature:
        return QColor(96, 0, 160);
    default:
        return QColor();
    }
}

} // namespace InspectorStyle
