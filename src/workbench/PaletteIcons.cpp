/*
 * Builds the palette's icon list and its placeholder. Each built-in pictogram is a drawing
 * function in BuiltIns; Draw renders it once onto a transparent 32 x 32 pixmap when TPaletteIcons
 * is constructed. LoadTaskImages then appends the extra bitmaps read from files after the
 * built-ins. An icon's index is its position in the list: the built-ins first, in the order of
 * BuiltIns, then the files in the order of the paths given. Add accepts only bitmaps of exactly
 * IconSize on both sides, and Icon gives a null pixmap for an index outside the list.
 */
#include "PaletteIcons.h"

#include <QFileInfo>
#include <QPainter>
#include <QPainterPath>
#include <functional>

namespace {

// Fill colours shared by the pictograms; Steel is also the colour Bars uses for reinforcement.
const QColor Concrete(176, 176, 168);
const QColor Steel(52, 72, 120);
const QColor Ground(150, 112, 70);
const QColor Wood(200, 150, 90);
const QColor Brick(182, 84, 60);

using TDraw = std::function<void(QPainter &)>;

// Renders one pictogram. The pixmap starts transparent, so only what ADraw paints shows. The
// painter starts antialiased with a 1-pixel black pen, which each drawing inherits unless it sets
// its own. The painter is ended when Pt goes out of scope.
QPixmap Draw(const TDraw &ADraw)
{
    QPixmap P(TPaletteIcons::IconSize, TPaletteIcons::IconSize);
    P.fill(Qt::transparent);
    QPainter Pt(&P);
    Pt.setRenderHint(QPainter::Antialiasing);
    Pt.setPen(QPen(Qt::black, 1));
    ADraw(Pt);
    return P;
}

// Draws each point as a filled steel circle of radius 2.2 with no outline. save and restore give
// the caller back its pen and brush, so a drawing can go on after the bars with its own settings.
void Bars(QPainter &P, std::initializer_list<QPointF> APoints)
{
    P.save();
    P.setPen(Qt::NoPen);
    P.setBrush(Steel);
    for (const QPointF &C : APoints)
        P.drawEllipse(C, 2.2, 2.2);
    P.restore();
}

// Pictograms of the members the shipped algorithms deal with.
const std::vector<TDraw> &BuiltIns()
{
    // A function-local static, built on the first call and shared by the constructor and
    // BuiltInCount. Buttons keep their icon by index, so the order of this list fixes which
    // picture a stored built-in index shows.
    static const std::vector<TDraw> List = {
        // Rectangular section with bottom bars (bending).
        [](QPainter &P) {
            P.setBrush(Concrete);
            // The .5 offsets put the 1-pixel outline on pixel centres, so it stays sharp under
            // antialiasing. This rectangle spans x 8.5 to 23.5 and y 3.5 to 28.5.
            P.drawRect(QRectF(8.5, 3.5, 15, 25));
            Bars(P, {{12, 24.5}, {16, 24.5}, {20, 24.5}});
        },
        // Section with bars top and bottom (checking a given section).
        [](QPainter &P) {
            P.setBrush(Concrete);
            P.drawRect(QRectF(8.5, 3.5, 15, 25));
            Bars(P, {{12, 7.5}, {20, 7.5}, {12, 24.5}, {16, 24.5}, {20, 24.5}});
        },
        // T-section.
        [](QPainter &P) {
            P.setBrush(Concrete);
            QPainterPath T;
            T.addPolygon(QPolygonF({{2.5, 3.5},
                                    {29.5, 3.5},
                                    {29.5, 10.5},
                                    {20.5, 10.5},
                                    {20.5, 28.5},
                                    {11.5, 28.5},
                                    {11.5, 10.5},
                                    {2.5, 10.5}}));
            // Closing joins the last corner back to the first, so the outline runs along every
            // edge of the shape.
            T.closeSubpath();
            P.drawPath(T);
            Bars(P, {{14, 24.5}, {18, 24.5}});
        },
        // Beam with stirrups (shear).
        [](QPainter &P) {
            P.setBrush(Concrete);
            P.drawRect(QRectF(2.5, 9.5, 27, 13));
            P.setPen(QPen(Steel, 1.4));
            // Stirrups at x = 6, 11, 16, 21 and 26, each drawn from y 11 to 21 inside the beam's
            // height.
            for (int X = 6; X <= 26; X += 5)
                P.drawLine(QPointF(X, 11), QPointF(X, 21));
        },
        // Simply supported beam under a distributed load.
        [](QPainter &P) {
            P.setPen(QPen(Steel, 1));
            // Load lines at x = 5, 9, 13, 17, 21 and 25; the next value, 29, exceeds 27, so there
            // are six lines hanging from the bar at y = 4.
            for (int X = 5; X <= 27; X += 4)
                P.drawLine(QPointF(X, 4), QPointF(X, 12));
            P.drawLine(QPointF(4, 4), QPointF(28, 4));
            // Returns to the black pen that Draw set, before drawing the beam and its supports.
            P.setPen(QPen(Qt::black, 1));
            P.setBrush(Concrete);
            P.drawRect(QRectF(2.5, 13.5, 27, 5));
            // The supports are white triangles under the two beam ends.
            P.setBrush(Qt::white);
            P.drawPolygon(QPolygonF({{5, 18.5}, {2, 25}, {8, 25}}));
            P.drawPolygon(QPolygonF({{27, 18.5}, {24, 25}, {30, 25}}));
        },
        // Column.
        [](QPainter &P) {
            P.setBrush(Concrete);
            P.drawRect(QRectF(11.5, 2.5, 9, 27));
            P.setPen(QPen(Steel, 1.2));
            P.drawLine(QPointF(14, 4), QPointF(14, 28));
            P.drawLine(QPointF(18, 4), QPointF(18, 28));
        },
        // Pad foundation.
        [](QPainter &P) {
            P.setBrush(Ground);
            // The ground is filled without an outline; the pen is restored for the footing and the
            // column drawn over it.
            P.setPen(Qt::NoPen);
            P.drawRect(QRectF(0, 20, 32, 12));
            P.setPen(QPen(Qt::black, 1));
            P.setBrush(Concrete);
            P.drawRect(QRectF(3.5, 17.5, 25, 8));
            P.drawRect(QRectF(12.5, 3.5, 7, 14));
        },
        // Steel I-section.
        [](QPainter &P) {
            P.setBrush(Steel);
            QPainterPath I;
            I.addPolygon(QPolygonF({{5.5, 3.5},
                                    {26.5, 3.5},
                                    {26.5, 7.5},
                                    {17.5, 7.5},
                                    {17.5, 24.5},
                                    {26.5, 24.5},
                                    {26.5, 28.5},
                                    {5.5, 28.5},
                                    {5.5, 24.5},
                                    {14.5, 24.5},
                                    {14.5, 7.5},
                                    {5.5, 7.5}}));
            I.closeSubpath();
            P.drawPath(I);
        },
        // Masonry.
        [](QPainter &P) {
            P.setBrush(Brick);
            for (int Row = 0; Row < 4; ++Row)
                for (int Col = -1; Col < 3; ++Col) {
                    // Every other row shifts by half a brick (5). Starting at column -1 gives the
                    // shifted rows a partial first brick. Example, row 1: X = -2.5, 7.5, 17.5,
                    // 27.5. Clipping to the wall turns the first brick into 2.5..7.5 and the last
                    // into 27.5..29.5.
                    const qreal X = 2.5 + Col * 10 + (Row % 2) * 5;
                    QRectF R(X, 4.5 + Row * 6, 10, 6);
                    P.drawRect(R.intersected(QRectF(2.5, 4.5, 27, 24)));
                }
        },
        // Timber beam.
        [](QPainter &P) {
            P.setBrush(Wood);
            P.drawRect(QRectF(9.5, 3.5, 13, 25));
            // The knot is two outlined ellipses in a darker brown with no fill.
            P.setPen(QPen(QColor(140, 96, 50), 1));
            P.setBrush(Qt::NoBrush);
            P.drawEllipse(QPointF(16, 16), 3, 5);
            P.drawEllipse(QPointF(16, 16), 1, 2);
        },
    };
    return List;
}

} // namespace

TPaletteIcons::TPaletteIcons()
{
    for (const TDraw &D : BuiltIns())
        FIcons.push_back(Draw(D));
}

// Static, so the count is known without rendering or owning any pixmaps.
int TPaletteIcons::BuiltInCount()
{
    return int(BuiltIns().size());
}

QPixmap TPaletteIcons::Icon(int AIndex) const
{
    // Bounds check: any negative index, or one at or past Count, gives an empty pixmap.
    return AIndex >= 0 && AIndex < Count() ? FIcons[size_t(AIndex)] : QPixmap();
}

bool TPaletteIcons::Add(const QPixmap &ABitmap)
{
    // The size check makes every stored icon exactly IconSize square; a rejected bitmap takes no
    // index.
    if (ABitmap.width() != IconSize || ABitmap.height() != IconSize)
        return false;
    FIcons.push_back(ABitmap);
    return true;
}

// Unlike the built-ins, the background is opaque white. The question mark is drawn at 20 points
// from x 10. The clip keeps it inside the 28 x 28 square inset by 2 pixels.
QPixmap MissingIconPlaceholder()
{
    QPixmap P(TPaletteIcons::IconSize, TPaletteIcons::IconSize);
    P.fill(Qt::white);
    QPainter Pt(&P);
    QFont F = Pt.font();
    F.setPointSize(20);
    Pt.setFont(F);
    Pt.setClipRect(QRect(2, 2, 28, 28));
    Pt.drawText(QRect(10, 0, 22, 32), Qt::AlignLeft | Qt::AlignTop, QStringLiteral("?"));
    return P;
}

void LoadTaskImages(TPaletteIcons &AIcons, const QStringList &APaths)
{
    // The placeholder always passes Add's size check. A bitmap loaded from a file is added only if
    // it is 32 x 32.
    for (const QString &Path : APaths) {
        QPixmap Bitmap;
        // A file that is gone or cannot be read keeps its index as "?".
        if (!QFileInfo(Path).isFile() || !Bitmap.load(Path))
            Bitmap = MissingIconPlaceholder();
        AIcons.Add(Bitmap);
    }
}
