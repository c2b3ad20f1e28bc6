#pragma once

// Our own small formula typesetter. The blocks' texts are read in the notation
// of the algorithm's formulas: "_" starts a subscript, "^" a superscript, "/"
// makes a fraction, Greek letter names become letters (small when the name
// starts with a small letter, capital otherwise; "MJU", "NJU" and "XSI" stand
// for mu, nu and xi), and function names become signs (SQRT a radical, ABS
// bars, the others upright names). Text it cannot read raises EIncorrectExpr
// with the position of the fault, and the block then shows the plain text.

#include "model/LogicalCanvas.h"

#include <QColor>
#include <QHash>
#include <QImage>
#include <QPainterPath>
#include <QString>
#include <memory>
#include <vector>

class QPainter;

// A node of the expression tree the builder reads from a text.
class TExprClass {
public:
    enum TKind {
        ekRow,      // children side by side
        ekName,     // a variable's name (italic)
        ekUpright,  // numbers, Greek letters, function names, texts
        ekOperator, // binary operators and relations, spaced
        ekPunct,    // "," and ";" of lists, space after
        ekScript,   // Children[0] with subscript Children[1] and/or superscript Children[2]
        ekFraction, // Children[0] over Children[1]
        ekRadical,  // square root of Children[0]
        ekFence,    // Children[0] between Text[0] and Text[1]: "()", "[]", "||"
    };

    explicit TExprClass(TKind AKind, QString AText = QString())
        : Kind(AKind), Text(std::move(AText))
    {}

    TKind Kind;
    QString Text;
    std::vector<std::unique_ptr<TExprClass>> Children; // null entries: no sub/superscript
};

// Reads the notation into a tree.
class TExprBuilder {
public:
    // Checks the text and returns the root of its tree; raises EIncorrectExpr
    // ("Недопустимий символ у позиції N" and the like, N 1-based) when it
    // cannot be read. An empty text gives an empty row.
    std::unique_ptr<TExprClass> SafeBuildExpr(const QString &AText);
};

// Where Draw's point lies on the formula.
enum TExprHorzAlign { ehLeft, ehCenter };
enum TExprVertAlign { evTop, evBaseline };

// A laid-out formula at one font height, drawn on a painter.
class TExprChain {
public:
    explicit TExprChain(std::unique_ptr<TExprClass> ARoot);
    ~TExprChain();

    void SetCanvas(QPainter *APainter) { FPainter = APainter; }
    // The font height in pixels; lays the formula out again.
    void SetFontHeight(int APixels);
    int FontHeight() const { return FFontHeight; }
    // Draws with the painter's pen colour.
    void Draw(double AX, double AY, TExprHorzAlign AHorz, TExprVertAlign AVert) const;
    // Size in whole pixels.
    int GetWidth() const;
    int GetHeight() const;
    double Ascent() const;

    // One drawing step of the laid-out formula, relative to its left end on
    // the baseline.
    struct TOp {
        enum { Text, Line, Path } Kind = Text;
        QPointF At;
        QString Str;
        double Size = 0;
        bool Italic = false;
        QLineF L;
        double Width = 1;
        QPainterPath Shape;
    };
    struct TBox {
        double W = 0, Asc = 0, Desc = 0;
        double ItalicCorrection = 0; // of a box ending in a slanted letter
        std::vector<TOp> Ops;
    };

private:
    std::unique_ptr<TExprClass> FRoot;
    QPainter *FPainter = nullptr;
    int FFontHeight = 16;
    TBox FBox;
    double FPad = 0;
};

// The font the formulas are set in.
QString FormulaFontFamily();

// Typeset formulas by text and height, each with its picture per colour, so a
// paint only blits what earlier paints typeset. Failures are remembered too.
class TFormulaCache {
public:
    static TFormulaCache &Instance();

    // Size of the formula in pixels; raises EIncorrectExpr.
    QSize Size(const QString &AText, int AFontHeight);
    // The formula drawn in AColor (device pixel ratio ADpr) on a transparent
    // image; raises EIncorrectExpr.
    const QImage &Picture(const QString &AText, int AFontHeight, const QColor &AColor, qreal ADpr);
    void Clear();
    int Count() const { return int(FEntries.size()); }

private:
    struct TEntry {
        std::unique_ptr<TExprChain> Chain;
        QString Error;
        QSize Size;
        std::vector<std::pair<quint64, QImage>> Pictures; // by colour and ratio
    };
    TEntry &Find(const QString &AText, int AFontHeight);

    QHash<QPair<QString, int>, std::shared_ptr<TEntry>> FEntries;
    qint64 FBytes = 0;
};
