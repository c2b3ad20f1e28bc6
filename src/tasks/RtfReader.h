#pragma once

// Reads the rich text our report writer produces (and plain RTF of the same
// kind) into paragraphs of styled runs. It reads as word processors do: an
// unknown control word or symbol is skipped, destinations it does not know
// ("{\*...}") are dropped, and damaged input never stops it.

#include <QByteArray>
#include <QString>
#include <vector>

struct TRtfRun {
    QString Text;
    QString Font; // empty: the document's default font
    bool HasColor = false;
    quint8 R = 0, G = 0, B = 0;
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    int HalfPoints = 24; // font size in half-points (\fs)
};

struct TRtfParagraph {
    std::vector<TRtfRun> Runs;
    QString PlainText() const;
};

struct TRtfDocument {
    std::vector<TRtfParagraph> Paragraphs;
    // Paragraphs joined by line feeds.
    QString PlainText() const;
};

TRtfDocument ParseRtf(const QByteArray &ARtf);
QString RtfToPlainText(const QByteArray &ARtf);
