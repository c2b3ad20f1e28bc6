#include "RtfTextDocument.h"

#include <QTextCursor>
#include <QTextDocument>

namespace {

QTextCharFormat RunFormat(const TRtfRun &R)
{
    QTextCharFormat F;
    F.setFontFamilies({R.Font.isEmpty() ? QStringLiteral("Arial") : R.Font});
    F.setFontPointSize(R.HalfPoints > 0 ? R.HalfPoints / 2.0 : 12);
    F.setFontWeight(R.Bold ? QFont::Bold : QFont::Normal);
    F.setFontItalic(R.Italic);
    F.setFontUnderline(R.Underline);
    if (R.HasColor)
        F.setForeground(QColor(R.R, R.G, R.B));
    return F;
}

} // namespace

void LoadRtfIntoDocument(QTextDocument &ADoc, const TRtfDocument &ARtf)
{
    ADoc.clear();
    ADoc.setDefaultFont(QFont(QStringLiteral("Arial"), 12));
    QTextCursor C(&ADoc);
    C.beginEditBlock();
    bool First = true;
    for (const TRtfParagraph &P : ARtf.Paragraphs) {
        if (!First)
            C.insertBlock();
        First = false;
        for (const TRtfRun &R : P.Runs)
            if (!R.Text.isEmpty())
                C.insertText(R.Text, RunFormat(R));
    }
    C.endEditBlock();
}

void LoadRtfIntoDocument(QTextDocument &ADoc, const QByteArray &ARtf)
{
    LoadRtfIntoDocument(ADoc, ParseRtf(ARtf));
}
