/*
 * Paints the editor's icons in code on a 24-unit grid. Draw scales the painter to the requested
 * pixel size, sets a shared outline pen, fill and bold font, and then draws the shape or letter of
 * one icon. EditorIcon collects four sizes of each picture into one QIcon.
 */
#include "EditorIcons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

QPixmap Draw(TEditorIcon AIcon, int ASize)
{
    QPixmap Pix(ASize, ASize);
    Pix.fill(Qt::transparent);
    QPainter P(&Pix);
    P.setRenderHint(QPainter::Antialiasing);
    // Scaling lets every shape use 24-unit coordinates: at 48 pixels each unit is 2 pixels, and at
    // 16 pixels it is two thirds of one.
    P.scale(ASize / 24.0, ASize / 24.0);
    const QColor Ink(30, 50, 110), Fill(225, 235, 250);
    P.setPen(QPen(Ink, 1.6));
    P.setBrush(Fill);
    QFont F(QStringLiteral("Arial"));
    // The pixel size is in grid units too, so the letter grows with the icon.
    F.setPixelSize(10);
    F.setBold(true);
    P.setFont(F);
    // Sets the pen to the letter's colour before drawing and leaves it so for anything drawn later
    // in the same icon.
    const auto Letter = [&P](const QString &AText, const QColor &AColor) {
        P.setPen(AColor);
        P.drawText(QRectF(2, 4, 20, 16), Qt::AlignCenter, AText);
    };
    switch (AIcon) {
    case eiAction:
        P.drawRect(QRectF(3, 6, 18, 12));
        P.drawText(QRectF(3, 6, 18, 12), Qt::AlignCenter, QStringLiteral("="));
        break;
    case eiCondition:
        P.drawPolygon(QPolygonF({{12, 3}, {21, 12}, {12, 21}, {3, 12}}));
        break;
    case eiComment:
        P.setBrush(Qt::NoBrush);
        P.drawPolyline(QPolygonF({{9, 4}, {4, 4}, {4, 20}, {9, 20}}));
        for (int Y : {9, 13, 17})
            P.drawLine(QLineF(8, Y, 20, Y));
        break;
    case eiLoop:
        P.drawPolygon(QPolygonF({{7, 5}, {17, 5}, {21, 12}, {17, 19}, {7, 19}, {3, 12}}));
        break;
    case eiAlgorithm:
        P.drawRect(QRectF(3, 6, 18, 12));
        P.drawLine(QLineF(6, 6, 6, 18));
        P.drawLine(QLineF(18, 6, 18, 18));
        break;
    case eiChart:
        P.setBrush(Qt::white);
        P.drawRect(QRectF(3, 3, 18, 18));
        P.setPen(QPen(QColor(200, 40, 40), 1.8));
        P.drawPolyline(QPolygonF({{5, 18}, {10, 11}, {14, 14}, {19, 6}}));
        break;
    case eiConcrete:
        Letter(QStringLiteral("Б"), QColor(90, 90, 90));
        break;
    case eiArmature:
        Letter(QStringLiteral("A"), QColor(150, 60, 20));
        break;
    case eiConcreteDSTU:
        Letter(QStringLiteral("C"), QColor(60, 60, 60));
        break;
    case eiArmatureDSTU:
        Letter(QStringLiteral("As"), QColor(150, 60, 20));
        break;
    case eiInCondition:
        P.drawRect(QRectF(3, 5, 18, 14));
        // The frame is drawn with the shared pen before Letter changes it.
        Letter(QStringLiteral("≤"), Ink);
        break;
    case eiCheck:
        P.setPen(QPen(QColor(20, 130, 40), 2.6));
        P.drawPolyline(QPolygonF({{4, 13}, {10, 19}, {20, 5}}));
        break;
    case eiSkemator: {
        P.setBrush(QColor(250, 250, 240));
        // A small flowchart: a box on top, a diamond in the middle and a box below, joined by two
        // short lines.
        P.drawRect(QRectF(8, 1, 8, 5));
        P.drawPolygon(QPolygonF({{12, 8}, {18, 12}, {12, 16}, {6, 12}}));
        P.drawRect(QRectF(8, 18, 8, 5));
        P.drawLine(QLineF(12, 6, 12, 8));
        P.drawLine(QLineF(12, 16, 12, 18));
        break;
    }
    }
    return Pix;
}

} // namespace

QIcon EditorIcon(TEditorIcon AIcon)
{
    QIcon I;
    // With four pixmaps, Qt can pick the nearest size instead of scaling one image.
    for (int S : {16, 24, 32, 48})
        I.addPixmap(Draw(AIcon, S));
    return I;
}
