// Draws the pictures the workbench shows beside each shipped algorithm (the
// member's cross-section or scheme) and its default picture, as PNG files:
//
//     alg_pictures OUT_DIR
//
// tools/make_pictures.sh builds this and writes into data/program/Alg.

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <functional>
#include <map>

namespace {

// Every picture is drawn on a canvas of this size, and the drawing code places shapes in absolute
// pixels inside it. Title and Default centre their text at Width / 2, so changing the size moves
// only the titles unless the coordinates change too.
constexpr int Width = 400, Height = 300;

const QColor Ink(20, 20, 20);
const QColor DimInk(40, 70, 140);
const QColor Concrete(215, 215, 210);
const QColor Steel(150, 165, 185);
const QColor Wood(232, 200, 150);
const QColor Brick(200, 110, 80);
const QColor Soil(205, 180, 135);
const QColor Load(190, 40, 40);
// The alpha of 90 lets stress, moment and pressure diagrams show the axis lines and hatching under
// them.
const QColor Diagram(60, 130, 200, 90);

// Labels use a pixel size rather than a point size, so a label is the same number of image pixels
// whatever the screen's resolution. Names are italic by default; signs and subscripts pass false.
QFont LabelFont(int APixels, bool AItalic = true)
{
    QFont F(QStringLiteral("Liberation Serif"));
    F.setPixelSize(APixels);
    F.setItalic(AItalic);
    return F;
}

// Labels are set as the report sets names: "h_0" is h with a subscript 0.
// A label may hold several names with signs between them ("R_s·A_s").
struct TPiece {
    // Main is the name or the run of sign characters. Sub is the subscript written after '_'. Sign
    // marks a non-letter run, which is set upright.
    QString Main, Sub;
    bool Sign;
};

// Splits a label into alternating runs of letters (names) and non-letters (signs). For "R_s·A_s",
// 'R' is a name, '_' starts its subscript "s", and the subscript stops at '·' because that is not
// a letter or digit. '·' becomes a sign piece, then "A" with "s" follows: three pieces in all.
// Digits not after '_' land in sign runs, so "h0" gives "h" and the sign "0". The '_' itself is
// consumed and never drawn, and an empty label gives no pieces.
QList<TPiece> Pieces(const QString &ALabel)
{
    QList<TPiece> Result;
    qsizetype I = 0;
    while (I < ALabel.size()) {
        qsizetype J = I;
        if (ALabel.at(I).isLetter()) {
            while (J < ALabel.size() && ALabel.at(J).isLetter())
                ++J;
            TPiece Piece{ALabel.mid(I, J - I), QString(), false};
            if (J < ALabel.size() && ALabel.at(J) == QLatin1Char('_')) {
                const qsizetype K = ++J;
                while (J < ALabel.size() && ALabel.at(J).isLetterOrNumber())
                    ++J;
                Piece.Sub = ALabel.mid(K, J - K);
            }
            Result << Piece;
        } else {
            while (J < ALabel.size() && !ALabel.at(J).isLetter())
                ++J;
            Result << TPiece{ALabel.mid(I, J - I), QString(), true};
        }
        I = J;
    }
    return Result;
}

// The main text's advance, plus the subscript's advance at two thirds of the size (17 * 2 / 3 = 11
// px with integer division), plus 1 px. That extra pixel is the same gap DrawName leaves before a
// subscript, so measured and drawn widths agree.
qreal PieceWidth(const TPiece &APiece, int APixels)
{
    const QFontMetricsF Main(LabelFont(APixels, !APiece.Sign)),
        Sub(LabelFont(APixels * 2 / 3, false));
    return Main.horizontalAdvance(APiece.Main) +
           (APiece.Sub.isEmpty() ? 0 : Sub.horizontalAdvance(APiece.Sub) + 1);
}

// The default of 17 px matches DrawName's default. Dimension measures with it to size the label's
// white box and its sideways shift.
qreal NameWidth(const QString &AName, int APixels = 17)
{
    qreal W = 0;
    for (const TPiece &Piece : Pieces(AName))
        W += PieceWidth(Piece, APixels);
    return W;
}

// Centres the whole name on ACentre. It starts half the measured width to the left and puts the
// baseline ascent / 2 below the centre, so the letters sit about evenly around ACentre.y().
void DrawName(QPainter &P, QPointF ACentre, const QString &AName, const QColor &AColor = DimInk,
              int APixels = 17)
{
    P.save();
    P.setPen(AColor);
    const QFontMetricsF MM(LabelFont(APixels));
    qreal X = ACentre.x() - NameWidth(AName, APixels) / 2;
    // The ascent comes from the italic name font even when the label starts with a sign, so every
    // label of one size shares the same baseline rule.
    const qreal Y = ACentre.y() + MM.ascent() / 2 - 1;
    for (const TPiece &Piece : Pieces(AName)) {
        const QFont MF = LabelFont(APixels, !Piece.Sign);
        P.setFont(MF);
        P.drawText(QPointF(X, Y), Piece.Main);
        if (!Piece.Sub.isEmpty()) {
            P.setFont(LabelFont(APixels * 2 / 3, false));
            // The subscript starts just past the main text, 1 px further, and sits APixels / 4
            // lower: 4.25 px at 17 px.
            P.drawText(
                QPointF(X + QFontMetricsF(MF).horizontalAdvance(Piece.Main) + 1, Y + APixels / 4.0),
                Piece.Sub);
        }
        // The advance includes the subscript, so the next piece starts after it.
        X += PieceWidth(Piece, APixels);
    }
    // The saved pen and font come back, so callers' later drawing is unaffected.
    P.restore();
}

// Plain upright sans text in Ink, centred on ACentre by the same rule DrawName uses. It is used
// for titles and the default picture's captions.
void Text(QPainter &P, QPointF ACentre, const QString &AText, int APixels = 13)
{
    P.save();
    P.setPen(Ink);
    QFont F(QStringLiteral("Liberation Sans"));
    F.setPixelSize(APixels);
    P.setFont(F);
    const QFontMetricsF M(F);
    P.drawText(
        QPointF(ACentre.x() - M.horizontalAdvance(AText) / 2, ACentre.y() + M.ascent() / 2 - 1),
        AText);
    P.restore();
}

// The head is a filled triangle with its tip at ATo. Its two back corners lie AHead pixels back
// along the shaft, 0.4 rad to either side. The angle comes from atan2, so arrows in any direction
// work.
void Arrow(QPainter &P, QPointF AFrom, QPointF ATo, const QColor &AColor, qreal AHead = 8)
{
    P.save();
    P.setPen(QPen(AColor, 2));
    P.setBrush(AColor);
    P.drawLine(AFrom, ATo);
    const qreal A = std::atan2(ATo.y() - AFrom.y(), ATo.x() - AFrom.x());
    QPolygonF Head;
    Head << ATo << ATo - QPointF(AHead * std::cos(A - 0.4), AHead * std::sin(A - 0.4))
         << ATo - QPointF(AHead * std::cos(A + 0.4), AHead * std::sin(A + 0.4));
    P.drawPolygon(Head);
    P.restore();
}

// A dimension between two points along a line offset to one side; the label
// stands beside its middle.
void Dimension(QPainter &P, QPointF A, QPointF B, QPointF AOffset, const QString &AName)
{
    P.save();
    P.setPen(QPen(DimInk, 1));
    const QPointF A1 = A + AOffset, B1 = B + AOffset;
    // Extension lines from the member to just beyond the dimension line.
    const qreal L = std::hypot(AOffset.x(), AOffset.y());
    // U is the unit vector of the offset. It points the extension lines and picks the label's
    // side. An offset of zero leaves U zero, and the extension lines then shrink to points.
    const QPointF U = L > 0 ? AOffset / L : QPointF();
    // Each extension line starts 3 px off the member and runs 4 px past the dimension line.
    P.drawLine(A + U * 3, A1 + U * 4);
    P.drawLine(B + U * 3, B1 + U * 4);
    P.drawLine(A1, B1);
    // Slashes at the ends, as on drawings.
    for (const QPointF &E : {A1, B1})
        P.drawLine(E + QPointF(-4, 4), E + QPointF(4, -4));
    const QPointF Mid = (A1 + B1) / 2;
    // The dimension counts as horizontal when the run from A to B is wider than it is tall. Ties
    // go to vertical.
    const bool Horizontal = std::abs(B.x() - A.x()) > std::abs(B.y() - A.y());
    QPointF LabelAt = Mid;
    const qreal W = NameWidth(AName);
    if (Horizontal) {
        // The label of a horizontal dimension goes 11 px further out, below when the offset points
        // down and above otherwise. For RectSection's "b" with offset (0, -16), the line is 16 px
        // above the top face and the label centre 27 px above it. The white box clears what lies
        // under the label.
        LabelAt += QPointF(0, U.y() >= 0 ? 11 : -11);
        P.fillRect(QRectF(LabelAt.x() - W / 2 - 2, LabelAt.y() - 8, W + 4, 16), Qt::white);
    } else {
        // The label of a vertical dimension is shifted by half its width plus 6 px, so its near
        // edge clears the line.
        LabelAt += QPointF(U.x() >= 0 ? W / 2 + 6 : -W / 2 - 6, 0);
    }
    // The pen is restored before DrawName, which sets its own pen and font.
    P.restore();
    DrawName(P, LabelAt, AName);
}

void Outline(QPainter &P, const QPolygonF &AShape, const QColor &AFill)
{
    P.save();
    // Square caps and mitre joins keep the corners of sections sharp, not rounded.
    P.setPen(QPen(Ink, 2, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    P.setBrush(AFill);
    P.drawPolygon(AShape);
    P.restore();
}

void Hatch(QPainter &P, const QRectF &ARect, const QColor &AColor, qreal AStep = 8)
{
    P.save();
    P.setClipRect(ARect);
    P.setPen(QPen(AColor, 1));
    // The lines rise at 45° because each spans the rectangle's height both across and up. Starting
    // one height left of the rectangle covers its lower left corner. The clip trims what
    // overhangs.
    for (qreal X = ARect.left() - ARect.height(); X < ARect.right(); X += AStep)
        P.drawLine(QPointF(X, ARect.bottom()), QPointF(X + ARect.height(), ARect.top()));
    P.restore();
}

void Bars(QPainter &P, qreal ALeft, qreal ARight, qreal AY, int ACount, qreal ARadius = 6)
{
    P.save();
    P.setPen(QPen(Ink, 1.5));
    P.setBrush(QColor(60, 60, 60));
    for (int I = 0; I < ACount; ++I) {
        // The bars are spread evenly from ALeft to ARight inclusive. A single bar goes in the
        // middle, which also avoids dividing by ACount - 1 = 0.
        const qreal X =
            ACount == 1 ? (ALeft + ARight) / 2 : ALeft + (ARight - ALeft) * I / (ACount - 1);
        P.drawEllipse(QPointF(X, AY), ARadius, ARadius);
    }
    P.restore();
}

// Pinned support below a point, or a roller when ARoller.
void Support(QPainter &P, QPointF AAt, bool ARoller)
{
    P.save();
    P.setPen(QPen(Ink, 1.5));
    P.setBrush(Qt::white);
    QPolygonF T;
    // The triangle has its apex at the given point and is 18 px wide and 14 px deep. A roller adds
    // two wheels under it and lowers the ground line from 14 to 19 px.
    T << AAt << AAt + QPointF(-9, 14) << AAt + QPointF(9, 14);
    P.drawPolygon(T);
    const qreal Y = AAt.y() + (ARoller ? 19 : 14);
    if (ARoller) {
        P.drawEllipse(AAt + QPointF(-5, 16.5), 2.5, 2.5);
        P.drawEllipse(AAt + QPointF(5, 16.5), 2.5, 2.5);
    }
    P.drawLine(QPointF(AAt.x() - 13, Y), QPointF(AAt.x() + 13, Y));
    // The ground hatching has short slanted strokes every 5 px across the 26 px ground line.
    for (qreal X = AAt.x() - 12; X < AAt.x() + 13; X += 5)
        P.drawLine(QPointF(X, Y), QPointF(X - 4, Y + 5));
    P.restore();
}

// Evenly spread load arrows on [AX0, AX1] ending at AY, with its name above.
void UniformLoad(QPainter &P, qreal AX0, qreal AX1, qreal AY, qreal AHeight, const QString &AName)
{
    P.save();
    P.setPen(QPen(Load, 1.5));
    P.drawLine(QPointF(AX0, AY - AHeight), QPointF(AX1, AY - AHeight));
    P.restore();
    // About one arrow every 22 px, but never fewer than 4 gaps. A span of 60..340 gives int(280 /
    // 22) = 12 gaps, so 13 arrows, both ends included.
    const int N = std::max(4, int((AX1 - AX0) / 22));
    for (int I = 0; I <= N; ++I) {
        const qreal X = AX0 + (AX1 - AX0) * I / N;
        // The arrows stop 1 px above AY, so their heads do not cover the member's top line.
        Arrow(P, QPointF(X, AY - AHeight), QPointF(X, AY - 1), Load, 6);
    }
    DrawName(P, QPointF((AX0 + AX1) / 2, AY - AHeight - 14), AName, Load);
}

// A simply supported beam drawn as a bar from AX0 to AX1 at AY, with its span.
void SimpleBeam(QPainter &P, qreal AX0, qreal AX1, qreal AY, qreal ADepth, const QColor &AFill)
{
    // The bar overhangs each support by 8 px. The pinned support goes at the left, the roller at
    // the right, both under the bottom face.
    Outline(P, QPolygonF(QRectF(AX0 - 8, AY, AX1 - AX0 + 16, ADepth)), AFill);
    Support(P, QPointF(AX0, AY + ADepth), false);
    Support(P, QPointF(AX1, AY + ADepth), true);
}

void Title(QPainter &P, const QString &AText)
{
    Text(P, QPointF(Width / 2.0, 16), AText, 14);
}

// ---------------------------------------------------------------- pictures

// Rectangular section: b, h, a, h_0 (or d), bars at the bottom and, when
// ACompressed, at the top with a_c. Returns the section's rectangle.
QRectF RectSection(QPainter &P, QPointF ATopLeft, qreal AW, qreal AH, qreal AA, const QString &AH0,
                   bool ACompressed)
{
    // The tension bars sit AA above the bottom face and 20 px in from each side. h_0 runs from the
    // top to the bar line and a from the bar line to the bottom, both 22 px to the right.
    const QRectF R(ATopLeft, QSizeF(AW, AH));
    Outline(P, QPolygonF(R), Concrete);
    Bars(P, R.left() + 20, R.right() - 20, R.bottom() - AA, 3);
    if (ACompressed)
        Bars(P, R.left() + 20, R.right() - 20, R.top() + AA, 2, 5);
    Dimension(P, R.topLeft(), R.topRight(), QPointF(0, -16), QStringLiteral("b"));
    Dimension(P, R.topLeft(), R.bottomLeft(), QPointF(-18, 0), QStringLiteral("h"));
    Dimension(P, R.topRight(), QPointF(R.right(), R.bottom() - AA), QPointF(22, 0), AH0);
    Dimension(P, QPointF(R.right(), R.bottom() - AA), R.bottomRight(), QPointF(22, 0),
              QStringLiteral("a"));
    DrawName(P, QPointF(R.center().x(), R.bottom() - AA - 16), QStringLiteral("A_s"), Ink);
    if (ACompressed) {
        // a_c is set 52 px out, so its line does not cross h_0's at 22 px.
        Dimension(P, R.topRight(), QPointF(R.right(), R.top() + AA), QPointF(52, 0),
                  QStringLiteral("a_c"));
        DrawName(P, QPointF(R.center().x(), R.top() + AA + 16), QStringLiteral("A_sc"), Ink);
    }
    // The rectangle is returned so StressBlock can place its diagram against the section.
    return R;
}

// Stress diagram beside a section: a compressed block of depth AX at the top
// and the force of the tension bars.
void StressBlock(QPainter &P, const QRectF &ASection, qreal AX, qreal AA, const QString &ABlock,
                 const QString &AForce, const QString &ADepth)
{
    // The diagram's axis stands 90 px right of the section, leaving room for the section's
    // right-hand dimensions. The block is 40 px wide and AX deep.
    const qreal X0 = ASection.right() + 90;
    const QRectF Block(X0, ASection.top(), 40, AX);
    P.save();
    P.setPen(QPen(Ink, 1.5));
    P.drawLine(QPointF(X0, ASection.top()), QPointF(X0, ASection.bottom()));
    P.setBrush(Diagram);
    P.drawRect(Block);
    P.restore();
    // The same depth AX is hatched on the section itself to mark the compressed zone.
    Hatch(P, QRectF(ASection.left(), ASection.top(), ASection.width(), AX), QColor(120, 120, 120),
          7);
    P.save();
    P.setPen(QPen(Ink, 1, Qt::DashLine));
    // The dashed line at depth AX joins the section's compressed zone to the block across the gap.
    P.drawLine(QPointF(ASection.left() - 4, ASection.top() + AX),
               QPointF(X0 + 50, ASection.top() + AX));
    P.restore();
    DrawName(P, QPointF(X0 + 20, ASection.top() - 11), ABlock, Ink);
    Dimension(P, QPointF(X0 + 40, ASection.top()), QPointF(X0 + 40, ASection.top() + AX),
              QPointF(16, 0), ADepth);
    // The tension force arrow is level with the bars, AA above the bottom face, and runs 50 px
    // right from the axis.
    const qreal Y = ASection.bottom() - AA;
    Arrow(P, QPointF(X0, Y), QPointF(X0 + 50, Y), Load);
    DrawName(P, QPointF(X0 + 40, Y + 14), AForce, Load);
}

void SnipBending(QPainter &P)
{
    Title(P, QStringLiteral("Прямокутний переріз, розтягнута арматура"));
    const QRectF R = RectSection(P, QPointF(90, 60), 130, 200, 24, QStringLiteral("h_0"), false);
    StressBlock(P, R, 60, 24, QStringLiteral("R_b"), QStringLiteral("R_s·A_s"),
                QStringLiteral("x"));
}

void SnipCheck(QPainter &P)
{
    Title(P, QStringLiteral("Перевірка прямокутного перерізу"));
    const QRectF R = RectSection(P, QPointF(90, 60), 130, 200, 24, QStringLiteral("h_0"), false);
    StressBlock(P, R, 60, 24, QStringLiteral("R_b"), QStringLiteral("R_s·A_s"),
                QStringLiteral("x"));
    DrawName(P, QPointF(R.right() + 60, R.center().y() + 30), QStringLiteral("M_u"), Ink, 19);
}

void DstuBending(QPainter &P)
{
    Title(P, QStringLiteral("Прямокутний переріз [ДСТУ Б В.2.6-156:2010]"));
    const QRectF R = RectSection(P, QPointF(90, 60), 130, 200, 24, QStringLiteral("d"), false);
    // This block is 56 px deep, against 60 in the other two bending pictures.
    StressBlock(P, R, 56, 24, QStringLiteral("η·f_cd"), QStringLiteral("f_yd·A_s"),
                QStringLiteral("λx"));
}

void SnipTBeam(QPainter &P)
{
    Title(P, QStringLiteral("Тавровий переріз з полицею в стиснутій зоні"));
    const qreal L = 60, T = 62, BF = 220, HF = 40, BW = 80, H = 200, A = 24;
    // WL is the web's left edge, chosen so the web is centred under the flange: 60 + (220 - 80) /
    // 2 = 130.
    const qreal WL = L + (BF - BW) / 2;
    QPolygonF S;
    // The outline is traced around from the flange's top left corner. Each point is one corner of
    // the T.
    S << QPointF(L, T) << QPointF(L + BF, T) << QPointF(L + BF, T + HF) << QPointF(WL + BW, T + HF)
      << QPointF(WL + BW, T + H) << QPointF(WL, T + H) << QPointF(WL, T + HF) << QPointF(L, T + HF);
    Outline(P, S, Concrete);
    Bars(P, WL + 18, WL + BW - 18, T + H - A, 2);
    Dimension(P, QPointF(L, T), QPointF(L + BF, T), QPointF(0, -16), QStringLiteral("b_f"));
    Dimension(P, QPointF(WL, T + H), QPointF(WL + BW, T + H), QPointF(0, 16), QStringLiteral("b"));
    Dimension(P, QPointF(L, T), QPointF(L, T + HF), QPointF(-16, 0), QStringLiteral("h_f"));
    // h is offset 40 px, outside h_f at 16 px. Its lower end lies under the flange overhang, in
    // empty space.
    Dimension(P, QPointF(L, T), QPointF(L, T + H), QPointF(-40, 0), QStringLiteral("h"));
    Dimension(P, QPointF(L + BF, T), QPointF(L + BF, T + H - A), QPointF(24, 0),
              QStringLiteral("h_0"));
    Dimension(P, QPointF(WL + BW, T + H - A), QPointF(WL + BW, T + H), QPointF(24, 0),
              QStringLiteral("a"));
    P.save();
    P.setPen(QPen(QColor(150, 150, 150), 1, Qt::DashLine));
    // Dashed lines carry the web's bar level and bottom out to the flange's right edge, where h_0
    // is measured, and its bottom left to h's line.
    P.drawLine(QPointF(L + BF, T + H - A), QPointF(WL + BW, T + H - A));
    P.drawLine(QPointF(L + BF, T + H), QPointF(WL + BW, T + H));
    P.drawLine(QPointF(L - 37, T + H), QPointF(WL, T + H));
    P.restore();
    DrawName(P, QPointF(WL + BW / 2, T + H - A - 18), QStringLiteral("A_s"), Ink);
}

void SnipCompressed(QPainter &P)
{
    Title(P, QStringLiteral("Прямокутний переріз зі стиснутою арматурою"));
    RectSection(P, QPointF(135, 60), 130, 200, 24, QStringLiteral("h_0"), true);
}

// Part of a beam in elevation with an inclined crack of projection c from
// the support face; AStirrups adds stirrups at spacing s.
void ShearElevation(QPainter &P, bool AStirrups)
{
    // X0 and X1 bound the beam in elevation. T is its top and H its depth. A is the depth of the
    // bottom bars' line above the bottom face.
    const qreal X0 = 45, X1 = 340, T = 90, H = 110, A = 16;
    Outline(P, QPolygonF(QRectF(X0, T, X1 - X0, H)), Concrete);
    // Longitudinal bars.
    P.save();
    P.setPen(QPen(QColor(60, 60, 60), 3));
    P.drawLine(QPointF(X0 + 6, T + H - A), QPointF(X1 - 6, T + H - A));
    if (AStirrups)
        P.drawLine(QPointF(X0 + 6, T + 12), QPointF(X1 - 6, T + 12));
    P.restore();
    if (AStirrups) {
        P.save();
        P.setPen(QPen(QColor(60, 60, 60), 2));
        // Stirrups run every 40 px from X0 + 30 to X0 + 270. The s dimension below spans the two
        // at X0 + 230 and X0 + 270.
        for (qreal X = X0 + 30; X < X1 - 10; X += 40)
            P.drawLine(QPointF(X, T + 8), QPointF(X, T + H - 8));
        P.restore();
        // The 40 px offset puts s below the support and the c dimension, which is 18 px down.
        Dimension(P, QPointF(X0 + 230, T + H), QPointF(X0 + 270, T + H), QPointF(0, 40),
                  QStringLiteral("s"));
    }
    Support(P, QPointF(X0 + 22, T + H), false);
    // The inclined crack from the support's face up to the compressed zone.
    const qreal CX0 = X0 + 40, CX1 = X0 + 210;
    P.save();
    P.setPen(QPen(Load, 2.5, Qt::SolidLine, Qt::RoundCap));
    QPainterPath Crack(QPointF(CX0, T + H));
    // The crack climbs from the bottom face at CX0 and ends 22 px below the top at CX1. Its
    // horizontal run of 170 px is the c dimensioned below.
    Crack.cubicTo(QPointF(CX0 + 50, T + H - 40), QPointF(CX1 - 70, T + 40), QPointF(CX1, T + 22));
    P.drawPath(Crack);
    P.restore();
    Dimension(P, QPointF(CX0, T + H), QPointF(CX1, T + H), QPointF(0, 18), QStringLiteral("c"));
    Dimension(P, QPointF(X1, T), QPointF(X1, T + H - A), QPointF(18, 0), QStringLiteral("h_0"));
    Dimension(P, QPointF(X0, T), QPointF(X0, T + H), QPointF(-16, 0), QStringLiteral("h"));
    Arrow(P, QPointF(CX1 + 40, T - 50), QPointF(CX1 + 40, T - 2), Load);
    DrawName(P, QPointF(CX1 + 56, T - 34), QStringLiteral("Q"), Load, 19);
}

void SnipShear(QPainter &P)
{
    Title(P, QStringLiteral("Похилий переріз без поперечної арматури"));
    ShearElevation(P, false);
}

void SnipStirrups(QPainter &P)
{
    Title(P, QStringLiteral("Похилий переріз з хомутами"));
    ShearElevation(P, true);
    DrawName(P, QPointF(72, 272), QStringLiteral("A_sw"), Ink);
    // The leader ends 2 px short of the stirrup at X0 + 70.
    Arrow(P, QPointF(78, 260), QPointF(113, 165), Ink, 6);
}

void BeamScheme(QPainter &P, bool ADiagrams, const QString &ALoad)
{
    const qreal X0 = 60, X1 = 340, Y = 90;
    UniformLoad(P, X0, X1, Y, 30, ALoad);
    SimpleBeam(P, X0, X1, Y, 10, Concrete);
    // The span line at Y + 40 falls below the supports' ground hatching, which ends about Y + 29.
    Dimension(P, QPointF(X0, Y + 30), QPointF(X1, Y + 30), QPointF(0, 10), QStringLiteral("l"));
    if (!ADiagrams)
        return;
    // Bending moments below the axis, shear forces in the last band.
    const qreal MY = 165, QY = 250;
    QPainterPath M(QPointF(X0, MY));
    for (int I = 0; I <= 40; ++I) {
        const qreal T = I / 40.0;
        // The parabola 4·38·T·(1 - T) is 0 at both supports and peaks at midspan. At T = 0.5 it
        // gives 4·38·0.25 = 38 px below MY.
        M.lineTo(X0 + (X1 - X0) * T, MY + 4 * 38 * T * (1 - T));
    }
    M.closeSubpath();
    QPainterPath Q;
    // The shear diagram falls linearly from 24 px above its axis at the left support to 24 px
    // below at the right, crossing zero at midspan.
    Q.moveTo(X0, QY);
    Q.lineTo(X0, QY - 24);
    Q.lineTo(X1, QY + 24);
    Q.lineTo(X1, QY);
    Q.closeSubpath();
    P.save();
    P.setPen(QPen(DimInk, 1.5));
    P.setBrush(Diagram);
    P.drawPath(M);
    P.drawPath(Q);
    P.setPen(QPen(Ink, 1));
    P.drawLine(QPointF(X0, MY), QPointF(X1, MY));
    P.drawLine(QPointF(X0, QY), QPointF(X1, QY));
    P.restore();
    DrawName(P, QPointF(X0 - 24, MY + 12), QStringLiteral("M"), Ink);
    DrawName(P, QPointF(X0 - 24, QY), QStringLiteral("Q"), Ink);
    DrawName(P, QPointF((X0 + X1) / 2, MY + 50), QStringLiteral("M_max"), DimInk);
    DrawName(P, QPointF(X0 + 28, QY - 34), QStringLiteral("Q_max"), DimInk);
}

void Beam(QPainter &P)
{
    Title(P, QStringLiteral("Однопрогонова балка: епюри M і Q"));
    BeamScheme(P, true, QStringLiteral("q"));
}

void BeamLoad(QPainter &P)
{
    Title(P, QStringLiteral("Розрахункове навантаження"));
    BeamScheme(P, false, QStringLiteral("q"));
    DrawName(P, QPointF(Width / 2.0, 205), QStringLiteral("q = q_g · γ_fg + q_v · γ_fv"), Ink, 20);
}

// Scheme of a simply supported beam with its deflection, on the right half.
void DeflectionScheme(QPainter &P, qreal AX0, qreal AX1, qreal AY, const QColor &AFill)
{
    UniformLoad(P, AX0, AX1, AY, 26, QStringLiteral("q_n"));
    SimpleBeam(P, AX0, AX1, AY, 8, AFill);
    P.save();
    P.setPen(QPen(DimInk, 1.5, Qt::DashLine));
    QPainterPath D(QPointF(AX0, AY + 4));
    // A quadratic curve reaches half its control point's offset at the middle, so the dashed line
    // sags 30 px at midspan. It starts on the beam's mid-depth, AY + 4 for an 8 px beam.
    D.quadTo(QPointF((AX0 + AX1) / 2, AY + 4 + 60), QPointF(AX1, AY + 4));
    P.drawPath(D);
    P.restore();
    Arrow(P, QPointF((AX0 + AX1) / 2, AY + 12), QPointF((AX0 + AX1) / 2, AY + 32), DimInk, 6);
    DrawName(P, QPointF((AX0 + AX1) / 2 + 12, AY + 24), QStringLiteral("f"));
    // The span dimension sits at AY + 56, below the sag and the f arrow.
    Dimension(P, QPointF(AX0, AY + 30), QPointF(AX1, AY + 30), QPointF(0, 26), QStringLiteral("l"));
}

void SteelBeam(QPainter &P)
{
    Title(P, QStringLiteral("Сталева балка: міцність і прогин"));
    // I-section on the left.
    const qreal C = 100, T = 70, H = 180, BF = 110, TF = 14, TW = 8;
    QPolygonF I;
    I << QPointF(C - BF / 2, T) << QPointF(C + BF / 2, T) << QPointF(C + BF / 2, T + TF)
      << QPointF(C + TW / 2, T + TF) << QPointF(C + TW / 2, T + H - TF)
      << QPointF(C + BF / 2, T + H - TF) << QPointF(C + BF / 2, T + H) << QPointF(C - BF / 2, T + H)
      << QPointF(C - BF / 2, T + H - TF) << QPointF(C - TW / 2, T + H - TF)
      << QPointF(C - TW / 2, T + TF) << QPointF(C - BF / 2, T + TF);
    Outline(P, I, Steel);
    P.save();
    P.setPen(QPen(DimInk, 1, Qt::DashDotLine));
    P.drawLine(QPointF(C - BF / 2 - 14, T + H / 2), QPointF(C + BF / 2 + 14, T + H / 2));
    P.restore();
    DrawName(P, QPointF(C + BF / 2 + 22, T + H / 2), QStringLiteral("x"));
    // The leader ends 1 px right of the web's face.
    Arrow(P, QPointF(C + 42, T + H / 2 - 40), QPointF(C + TW / 2 + 1, T + H / 2 - 28), DimInk, 6);
    DrawName(P, QPointF(C + 52, T + H / 2 - 48), QStringLiteral("t_w"));
    DrawName(P, QPointF(C, T + H + 22), QStringLiteral("W_x, S_x, I_x"), DimInk, 15);
    DeflectionScheme(P, 210, 370, 110, Steel);
}

void TimberBeam(QPainter &P)
{
    Title(P, QStringLiteral("Дерев'яна балка: міцність і прогин"));
    const QRectF R(55, 75, 90, 150);
    Outline(P, QPolygonF(R), Wood);
    // Growth rings of the sawn section.
    P.save();
    P.setClipRect(R.adjusted(1, 1, -1, -1));
    P.setPen(QPen(QColor(170, 120, 70), 1));
    P.setBrush(Qt::NoBrush);
    for (int K = 1; K <= 9; ++K)
        P.drawEllipse(QPointF(R.center().x() + 20, R.bottom() + 20), K * 17.0, K * 21.0);
    P.restore();
    Dimension(P, R.topLeft(), R.topRight(), QPointF(0, -16), QStringLiteral("b"));
    Dimension(P, R.topLeft(), R.bottomLeft(), QPointF(-18, 0), QStringLiteral("h"));
    DeflectionScheme(P, 210, 370, 110, Wood);
}

void MasonryPier(QPainter &P)
{
    Title(P, QStringLiteral("Кам'яний стовп при центральному стиску"));
    // Cross-section with brick joints on the left.
    const QRectF R(40, 110, 140, 110);
    Outline(P, QPolygonF(R), Brick);
    P.save();
    P.setClipRect(R);
    P.setPen(QPen(QColor(245, 235, 225), 2));
    // Bed joints fall every 27.5 px: at 27.5, 55 and 82.5 within the 110 px height, making four
    // courses.
    for (qreal Y = R.top() + 27.5; Y < R.bottom(); Y += 27.5)
        P.drawLine(QPointF(R.left(), Y), QPointF(R.right(), Y));
    int Row = 0;
    for (qreal Y = R.top(); Y < R.bottom(); Y += 27.5, ++Row)
        for (qreal X = R.left() + (Row % 2 ? 35 : 70); X < R.right(); X += 70)
            P.drawLine(QPointF(X, Y), QPointF(X, Y + 27.5));
    P.restore();
    // The border is drawn again with no fill because the joint lines were painted over it.
    Outline(P, QPolygonF(R), Qt::transparent);
    Dimension(P, R.topLeft(), R.topRight(), QPointF(0, -16), QStringLiteral("b"));
    Dimension(P, R.topLeft(), R.bottomLeft(), QPointF(-18, 0), QStringLiteral("h"));
    DrawName(P, QPointF(R.center().x(), R.bottom() + 24), QStringLiteral("A = b·h"), DimInk, 15);
    // Elevation on the right: pinned at both ends, effective height l_0.
    const qreal X = 290, T = 70, B = 260, W = 40;
    Outline(P, QPolygonF(QRectF(X - W / 2, T, W, B - T)), Brick);
    Arrow(P, QPointF(X, T - 38), QPointF(X, T - 2), Load);
    DrawName(P, QPointF(X + 14, T - 26), QStringLiteral("N"), Load, 19);
    P.save();
    P.setPen(QPen(Ink, 2));
    P.drawLine(QPointF(X - 40, B), QPointF(X + 40, B));
    for (qreal XX = X - 38; XX < X + 40; XX += 7)
        P.drawLine(QPointF(XX, B), QPointF(XX - 5, B + 6));
    P.restore();
    Dimension(P, QPointF(X + W / 2, T), QPointF(X + W / 2, B), QPointF(22, 0),
              QStringLiteral("l_0"));
}

void PadFoundation(QPainter &P)
{
    Title(P, QStringLiteral("Окремий фундамент: тиск під підошвою"));
    const qreal C = 200, G = 120, BaseY = 205, L = 220, StepH = 35, ColW = 40;
    // Ground line and soil.
    P.fillRect(QRectF(20, G, 360, BaseY - G), QColor(Soil.red(), Soil.green(), Soil.blue(), 70));
    P.save();
    P.setPen(QPen(Ink, 1.5));
    P.drawLine(QPointF(20, G), QPointF(380, G));
    for (qreal X = 24; X < 380; X += 9)
        if (X < C - ColW / 2 - 2 || X > C + ColW / 2 + 2)
            P.drawLine(QPointF(X, G), QPointF(X - 6, G + 6));
    P.restore();
    QPolygonF F;
    // The outline goes up the column and down two steps of StepH. With BaseY = 205 the upper
    // step's top is at 135 and the lower step's at 170. The upper step is L / 2 wide and the base
    // L.
    F << QPointF(C - ColW / 2, G - 30) << QPointF(C + ColW / 2, G - 30)
      << QPointF(C + ColW / 2, BaseY - 2 * StepH) << QPointF(C + L / 4, BaseY - 2 * StepH)
      << QPointF(C + L / 4, BaseY - StepH) << QPointF(C + L / 2, BaseY - StepH)
      << QPointF(C + L / 2, BaseY) << QPointF(C - L / 2, BaseY) << QPointF(C - L / 2, BaseY - StepH)
      << QPointF(C - L / 4, BaseY - StepH) << QPointF(C - L / 4, BaseY - 2 * StepH)
      << QPointF(C - ColW / 2, BaseY - 2 * StepH);
    Outline(P, F, Concrete);
    Arrow(P, QPointF(C, G - 88), QPointF(C, G - 32), Load);
    DrawName(P, QPointF(C - 14, G - 82), QStringLiteral("N"), Load, 19);
    // Moment as a curved arrow about the column.
    P.save();
    P.setPen(QPen(Load, 2));
    // The angles are in sixteenths of a degree. The arc starts at 200° and sweeps 220° clockwise.
    // The arrowhead below is placed by hand near the arc's end.
    P.drawArc(QRectF(C - 34, G - 74, 68, 40), 200 * 16, -220 * 16);
    P.restore();
    Arrow(P, QPointF(C + 31, G - 46), QPointF(C + 33, G - 41), Load, 7);
    DrawName(P, QPointF(C + 50, G - 62), QStringLiteral("M"), Load, 19);
    // Soil pressure under the base: a trapezoid from p_min to p_max.
    const qreal PMin = 14, PMax = 46;
    QPolygonF Pr;
    // The pressure trapezoid is drawn downward below the base: 14 px deep at the left edge and 46
    // px at the right.
    Pr << QPointF(C - L / 2, BaseY + 4) << QPointF(C + L / 2, BaseY + 4)
       << QPointF(C + L / 2, BaseY + 4 + PMax) << QPointF(C - L / 2, BaseY + 4 + PMin);
    P.save();
    P.setPen(QPen(DimInk, 1.5));
    P.setBrush(Diagram);
    P.drawPolygon(Pr);
    P.restore();
    DrawName(P, QPointF(C - L / 2 - 26, BaseY + 12), QStringLiteral("p_min"));
    DrawName(P, QPointF(C + L / 2 + 28, BaseY + 30), QStringLiteral("p_max"));
    DrawName(P, QPointF(C, BaseY + 30), QStringLiteral("p"));
    // The l dimension's line sits at BaseY + 64, below the trapezoid's deepest point at BaseY +
    // 50.
    Dimension(P, QPointF(C - L / 2, BaseY + 50), QPointF(C + L / 2, BaseY + 50), QPointF(0, 14),
              QStringLiteral("l"));
    Dimension(P, QPointF(C + L / 2, G), QPointF(C + L / 2, BaseY), QPointF(46, 0),
              QStringLiteral("d"));
    DrawName(P, QPointF(54, G + 26), QStringLiteral("γ_mt"), Ink);
    DrawName(P, QPointF(54, BaseY - 16), QStringLiteral("R"), Ink);
}

void Default(QPainter &P)
{
    // The program's own picture, shown when an algorithm has none.
    Text(P, QPointF(Width / 2.0, 40), QStringLiteral("Kalcet"), 40);
    Text(P, QPointF(Width / 2.0, 76), QStringLiteral("розрахунок будівельних конструкцій"), 15);
    const qreal X0 = 60, X1 = 340, Y = 140;
    UniformLoad(P, X0, X1, Y, 26, QStringLiteral("q"));
    SimpleBeam(P, X0, X1, Y, 10, Concrete);
    const QRectF S(170, 200, 60, 80);
    Outline(P, QPolygonF(S), Concrete);
    Bars(P, S.left() + 14, S.right() - 14, S.bottom() - 12, 3, 4);
}

} // namespace

int main(int argc, char *argv[])
{
    // A QGuiApplication is needed before fonts and font metrics can be used on images.
    QGuiApplication App(argc, argv);
    if (argc != 2) {
        fprintf(stderr, "usage: alg_pictures OUT_DIR\n");
        return 2;
    }
    const QDir Out(QString::fromLocal8Bit(argv[1]));
    // The folder is created with any missing parents. A failure ends the run before any picture is
    // drawn.
    if (!Out.exists() && !QDir().mkpath(Out.path())) {
        fprintf(stderr, "cannot create %s\n", argv[1]);
        return 2;
    }
    // File names follow the algorithms' files: beam.vac shows beam.png.
    const std::map<QString, std::function<void(QPainter &)>> Pictures = {
        {QStringLiteral("snip_bending"), SnipBending},
        {QStringLiteral("snip_check"), SnipCheck},
        {QStringLiteral("snip_tbeam"), SnipTBeam},
        {QStringLiteral("snip_compressed"), SnipCompressed},
        {QStringLiteral("snip_shear"), SnipShear},
        {QStringLiteral("snip_stirrups"), SnipStirrups},
        {QStringLiteral("dstu_bending"), DstuBending},
        {QStringLiteral("beam"), Beam},
        {QStringLiteral("beam_load"), BeamLoad},
        {QStringLiteral("steel_beam"), SteelBeam},
        {QStringLiteral("timber_beam"), TimberBeam},
        {QStringLiteral("masonry_pier"), MasonryPier},
        {QStringLiteral("pad_foundation"), PadFoundation},
        {QStringLiteral("Kalcet"), Default},
    };
    // A file that cannot be written is reported and counted, and the remaining pictures are still
    // drawn. The exit status is 1 if any failed.
    int Failed = 0;
    for (const auto &[Name, Draw] : Pictures) {
        // Each picture gets a new white canvas, so no drawing carries over from the one before.
        QImage Image(Width, Height, QImage::Format_RGB32);
        Image.fill(Qt::white);
        {
            // The painter is scoped so it finishes painting before the image is saved.
            QPainter P(&Image);
            P.setRenderHint(QPainter::Antialiasing);
            P.setRenderHint(QPainter::TextAntialiasing);
            Draw(P);
        }
        // The map's key plus ".png" names the file, and std::map writes the files in key order.
        const QString File = Out.filePath(Name + QStringLiteral(".png"));
        if (!Image.save(File, "PNG")) {
            fprintf(stderr, "cannot write %s\n", qPrintable(File));
            ++Failed;
        }
    }
    return Failed ? 1 : 0;
}
