#include "RtfTextDocument.h"

#include <QHash>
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
    // A report is read, not edited: no undo history of its building.
    ADoc.setUndoRedoEnabled(false);
    ADoc.clear();
    ADoc.setDefaultFont(QFont(QStringLiteral("Arial"), 12));
    // A report uses a handful of styles over thousands of runs: each format
    // is made once.
    QHash<QString, QTextCharFormat> Formats;
    const auto FormatOf = [&Formats](const TRtfRun &R) -> const QTextCharFormat & {
        const QString Key = R.Font + QLatin1Char('|') +
                            QString::number(R.HalfPoints | R.Bold << 16 | R.Italic << 17 |
                                            R.Underline << 18 | R.HasColor << 19) +
                            QLatin1Char('|') + QString::number(R.R << 16 | R.G << 8 | R.B);
        auto It = Formats.find(Key);
        if (It == Formats.end())
            It = Formats.insert(Key, RunFormat(R));
        return *It;
    };
    QTextCursor C(&ADoc);
    C.beginEditBlock();
    bool First = true;
    for (const TRtfParagraph &P : ARtf.Paragraphs) {
        if (!First)
            C.insertBlock();
        First = false;
        for (const TRtfRun &R : P.Runs)
            if (!R.Text.isEmpty())
                C.insertText(R.Text, FormatOf(R));
    }
    C.endEditBlock();
}

void LoadRtfIntoDocument(QTextDocument &ADoc, const QByteArray &ARtf)
{
    LoadRtfIntoDocument(ADoc, ParseRtf(ARtf));
}
