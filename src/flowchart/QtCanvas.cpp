/*
 * Carries the logical canvas's drawing calls onto a QPainter, or, with a null painter, only
 * measures. Colours set through the setters are kept as QColors and read by UsePen at each shape
 * call, so they must be set before the shape is drawn; UsePen also returns the half-pixel offset
 * the shape's coordinates are shifted by. Wrapped texts and formulas are not drawn glyph by glyph.
 * Each is made once as a transparent picture at the painter's device pixel ratio, kept in a
 * process-wide cache (TTextCache here, TFormulaCache for formulas) and blitted on later paints.
 */
#include "QtCanvas.h"

#include "FormulaTypesetter.h"

#include <QFontMetrics>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QPolygonF>
#include <cmath>

namespace {

// Shared by the measuring in Height and the drawing in Picture, so both wrap the text by the same
// rules.
constexpr int TextFlags = Qt::TextWordWrap | Qt::AlignHCenter | Qt::AlignTop;

// Wrapped plain texts by text, width, font and colour: the labels and the
// terminators' words repeat on every paint and laying text out is the slow part.
class TTextCache {
public:
    // Height keys carry 0 for Color and Dpr, so one measured height serves every colour and ratio.
    // Height holds the font's pixel size, and Dpr holds the ratio times 100, rounded, so 1.25 and
    // 1.249 share a picture.
    struct TKey {
        QString Text, Font;
        int Width, Height;
        QRgb Color;
        int Dpr;
        bool operator==(const TKey &) const = default;
    };

    // Measures in a box AWidth wide (at least 1) and 2^20 pixels tall, so only the width makes
    // lines wrap. Once the table passes 20000 entries it is dropped whole.
    int Height(const QString &AText, int AWidth, const QFont &AFont)
    {
        const TKey K{AText, AFont.family(), AWidth, AFont.pixelSize(), 0, 0};
        auto It = FHeights.find(K);
        if (It == FHeights.end()) {
            if (FHeights.size() > 20000)
                FHeights.clear();
            const QFontMetrics M(AFont);
            It = FHeights.insert(
                K, M.boundingRect(QRect(0, 0, std::max(1, AWidth), 1 << 20), TextFlags, AText)
                       .height());
        }
        return *It;
    }

    const QImage &Picture(const QString &AText, int AWidth, int AHeight, const QFont &AFont,
                          const QColor &AColor, qreal ADpr)
    {
        const TKey K{AText,         AFont.family(),
                     AWidth,        AFont.pixelSize(),
                     AColor.rgba(), int(std::lround(ADpr * 100))};
        auto It = FPictures.find(K);
        if (It == FPictures.end()) {
            // Past 64 MiB of pictures the whole table is dropped and the byte count starts again,
            // so the picture being made becomes the first entry.
            if (FBytes > 64ll * 1024 * 1024) {
                FPictures.clear();
                FBytes = 0;
            }
            // Wide enough for words longer than the box: they stick out on
            // both sides, centred, as the platform's text output does.
            const QFontMetrics M(AFont);
            // Example: a box 100 wide and a text whose advance is 130 give an overhang of 30 and
            // an image 132 wide. The text box is then placed from x 16 to 116, leaving 16 pixels
            // on each side.
            const int Overhang = std::max(0, M.horizontalAdvance(AText) - AWidth);
            const int W = std::max(1, AWidth) + Overhang + 2;
            // The height gets a 1-pixel margin above and below. Both sizes are scaled by the ratio
            // and rounded up, so the device image covers the whole logical size.
            QImage Img(int(std::ceil(W * ADpr)), int(std::ceil((AHeight + 2) * ADpr)),
                       QImage::Format_ARGB32_Premultiplied);
            Img.setDevicePixelRatio(ADpr);
            Img.fill(Qt::transparent);
            {
                QPainter P(&Img);
                P.setFont(AFont);
                P.setPen(AColor);
                P.drawText(QRect(Overhang / 2 + 1, 1, std::max(1, AWidth), AHeight),
                           TextFlags | Qt::TextDontClip, AText);
            }
            FBytes += Img.sizeInBytes();
            It = FPictures.insert(K, std::move(Img));
        }
        return *It;
    }

private:
    QHash<TKey, int> FHeights;
    QHash<TKey, QImage> FPictures;
    qint64 FBytes = 0;
};

// Found by QHash through argument lookup. It hashes every field that operator== compares, so equal
// keys hash alike.
size_t qHash(const TTextCache::TKey &K, size_t Seed = 0)
{
    return qHashMulti(Seed, K.Text, K.Font, K.Width, K.Height, K.Color, K.Dpr);
}

TTextCache &TextCache()
{
    static TTextCache Cache;
    return Cache;
}

QRect ToQRect(const TPixelRect &R)
{
    // Built from two corners, the QRect includes both of them: Left 0 and Right 10 give a
    // rectangle 11 pixels wide.
    return QRect(QPoint(R.Left, R.Top), QPoint(R.Right, R.Bottom));
}

QPolygonF ToQPolygon(const std::vector<TPixelPoint> &APoints, double AOffset)
{
    QPolygonF P;
    P.reserve(int(APoints.size()));
    for (const TPixelPoint &Pt : APoints)
        P << QPointF(Pt.X + AOffset, Pt.Y + AOffset);
    return P;
}

QRectF ToQRectF(const TPixelRect &R, double AOffset)
{
    return QRectF(R.Left + AOffset, R.Top + AOffset, R.Right - R.Left, R.Bottom - R.Top);
}

// Device pixels per painter pixel: pictures of text are made at this ratio so
// that they stay sharp on high-density screens and in magnified pictures.
qreal DevicePixelRatio(QPainter *APainter)
{
    if (!APainter || !APainter->device())
        return 1.0;
    // Below one the text would be laid out at a smaller pixel size, whose
    // hinted glyphs are wider than the measured layout and get cut off: such
    // pictures are made at full size and the painter shrinks them.
    const qreal Scale = std::abs(APainter->worldTransform().m11());
    // Examples: a 2x screen at world scale 1 gives 2, and a 1x image drawn at scale 3 gives 3. A
    // 1x device at scale 0.5 gives 1. A zero m11, as under a quarter turn, counts as scale 1.
    return std::max<qreal>(1.0,
                           APainter->device()->devicePixelRatioF() * (Scale > 0 ? Scale : 1.0));
}

} // namespace

QColor ToQColor(TColor AColor)
{
    // TColor keeps red in the low byte, then green, then blue: 0x0000FF is pure red and 0xFF0000
    // pure blue. Any higher bits are ignored.
    return QColor(int(AColor & 0xFF), int((AColor >> 8) & 0xFF), int((AColor >> 16) & 0xFF));
}

TQtPlatformCanvas::TQtPlatformCanvas(QPainter *APainter) : FPainter(APainter)
{}

void TQtPlatformCanvas::SetPenColor(TColor AColor)
{
    FPen = ToQColor(AColor);
}

void TQtPlatformCanvas::SetBrushColor(TColor AColor)
{
    FBrush = ToQColor(AColor);
}

void TQtPlatformCanvas::SetFontColor(TColor AColor)
{
    FFont = ToQColor(AColor);
}

void TQtPlatformCanvas::SetFontName(const QString &AName)
{
    FFontName = AName;
}

QFont TQtPlatformCanvas::TextFont(int AFontHeight) const
{
    QFont F(FFontName);
    // The size is set in pixels, not points, so text keeps its pixel size whatever the device's
    // dpi. A height below 1 is raised to 1.
    F.setPixelSize(std::max(1, AFontHeight));
    return F;
}

double TQtPlatformCanvas::UsePen(int APenWidth, bool AFill, Qt::PenJoinStyle AJoin)
{
    const int W = std::max(1, APenWidth);
    FPainter->setPen(QPen(FPen, W, Qt::SolidLine, Qt::SquareCap, AJoin));
    FPainter->setBrush(AFill ? QBrush(FBrush) : QBrush(Qt::NoBrush));
    // Example: a 1-pixel line at y 10 is drawn at 10.5 and covers exactly pixel row 10. A 2-pixel
    // line stays at 10.0 and covers rows 9 and 10.
    return W % 2 ? 0.5 : 0.0;
}

void TQtPlatformCanvas::FillRect(const TPixelRect &ARect, TColor AColor)
{
    if (FPainter)
        FPainter->fillRect(ToQRect(ARect), ToQColor(AColor));
}

void TQtPlatformCanvas::Line(TPixelPoint A, TPixelPoint B, int APenWidth)
{
    if (!FPainter)
        return;
    const double D = UsePen(APenWidth, false);
    FPainter->drawLine(QPointF(A.X + D, A.Y + D), QPointF(B.X + D, B.Y + D));
}

void TQtPlatformCanvas::Rectangle(const TPixelRect &ARect, int APenWidth)
{
    if (!FPainter)
        return;
    const double D = UsePen(APenWidth, true, Qt::MiterJoin);
    FPainter->drawRect(ToQRectF(ARect, D));
}

void TQtPlatformCanvas::RoundRect(const TPixelRect &ARect, int AEllipseW, int AEllipseH,
                                  int APenWidth)
{
    if (!FPainter)
        return;
    const double D = UsePen(APenWidth, true, Qt::MiterJoin);
    FPainter->drawRoundedRect(ToQRectF(ARect, D), AEllipseW / 2.0, AEllipseH / 2.0);
}

void TQtPlatformCanvas::Polygon(const std::vector<TPixelPoint> &APoints, int APenWidth)
{
    if (!FPainter)
        return;
    const double D = UsePen(APenWidth, true);
    FPainter->drawPolygon(ToQPolygon(APoints, D));
}

void TQtPlatformCanvas::Polyline(const std::vector<TPixelPoint> &APoints, int APenWidth)
{
    if (!FPainter)
        return;
    const double D = UsePen(APenWidth, false, Qt::MiterJoin); // its corners are right angles
    FPainter->drawPolyline(ToQPolygon(APoints, D));
}

void TQtPlatformCanvas::Ellipse(const TPixelRect &ARect, int APenWidth)
{
    if (!FPainter)
        return;
    const double D = UsePen(APenWidth, true);
    FPainter->drawEllipse(ToQRectF(ARect, D));
}

TTextMeasure ScreenTextMeasure()
{
    // The model works in millimetres, but measuring is done in pixels. A 50 mm width becomes 189
    // px and a 4 mm font 15 px, and the pixel height is divided by 96/25.4 to get millimetres
    // back. The canvas has no painter, so only the cache's measuring runs.
    return [](const QString &AText, long double AFontHeight, long double AWidth) {
        constexpr long double PxPerMm = 96 / 25.4L;
        TQtPlatformCanvas Measure(nullptr);
        const int Px =
            Measure.WrappedTextHeight(int(std::lround(double(AWidth * PxPerMm))),
                                      int(std::lround(double(AFontHeight * PxPerMm))), AText);
        return Px / PxPerMm;
    };
}

int TQtPlatformCanvas::WrappedTextHeight(int AWidth, int AFontHeight, const QString &AText)
{
    return TextCache().Height(AText, AWidth, TextFont(AFontHeight));
}

void TQtPlatformCanvas::WrappedText(const TPixelRect &ARect, int AFontHeight, const QString &AText)
{
    if (!FPainter || AText.isEmpty())
        return;
    const QFont F = TextFont(AFontHeight);
    const int W = ARect.Right - ARect.Left;
    const QImage &Img = TextCache().Picture(AText, W, ARect.Bottom - ARect.Top, F, FFont,
                                            DevicePixelRatio(FPainter));
    // Recovers the overhang the picture was made with from the picture's own width. The wrap box
    // then lands at ARect.Left, and words wider than the box stick out equally on both sides.
    const int Overhang = int(Img.width() / Img.devicePixelRatio()) - std::max(1, W) - 2;
    FPainter->drawImage(QPoint(ARect.Left - Overhang / 2 - 1, ARect.Top - 1), Img);
}

TPixelPoint TQtPlatformCanvas::Formula(int AX, int AY, int AFontHeight, const QString &AText)
{
    TFormulaCache &Cache = TFormulaCache::Instance();
    // Size is asked for first, even with no painter. This is the measuring pass, and it raises
    // EIncorrectExpr for an unreadable text before anything is drawn.
    const QSize Size = Cache.Size(AText, AFontHeight);
    if (FPainter && !Size.isEmpty()) {
        const QImage &Img = Cache.Picture(AText, AFontHeight, FFont, DevicePixelRatio(FPainter));
        // AX is the formula's horizontal centre and AY its top edge.
        FPainter->drawImage(QPoint(AX - Size.width() / 2 - 1, AY - 1), Img);
    }
    // The size is returned even when nothing is drawn, so blocks can be fitted with a measure-only
    // canvas.
    return TPixelPoint{Size.width(), Size.height()};
}
