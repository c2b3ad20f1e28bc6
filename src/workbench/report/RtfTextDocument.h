#pragma once

// The report's rich text on the screen: the paragraphs and styled runs our
// RTF reader gives, put into a QTextDocument (fonts, sizes, colours, bold,
// italic, underline, tabs).

#include "tasks/RtfReader.h"

class QTextDocument;

// Replaces the document's content. Runs without a font of their own take
// "Arial", the report's font. A word longer than any line may break every
// 120 characters (a zero-width space there), for display and print only.
void LoadRtfIntoDocument(QTextDocument &ADoc, const TRtfDocument &ARtf);
void LoadRtfIntoDocument(QTextDocument &ADoc, const QByteArray &ARtf);
