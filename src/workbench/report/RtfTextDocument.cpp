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

// Text layout looks for line breaks word by word: one word of a megabyte (a
// comment with no spaces) takes a minute to lay out. Words longer than any
// line get a break opportunity every so many characters; the report that is
// saved, copied or exported keeps its text as written.
constexpr qsizetype LongWord = 120;

QString WithBreaksInLongWords(const QString &AText)
{
    qsizetype Run = 0;
    bool Long = false;
    for (QChar C : AText) {
        Run = C.isSpace() ? 0 : Run + 1;
        if (Run > LongWord) {
            Long = true;
            break;
        }
    }
    if (!Long)
        return AText;
    QString Out;
    Out.reserve(AText.size() + AText.size() / LongWord + 1);
    Run = 0;
    for (QChar C : AText) {
        if (C.isSpace()) {
            Run = 0;
        } else if (++Run > LongWord) {
            Out += QChar(0x200B); // zero width space
            Run = 1;
        }
        Out += C;
    }
    return Out;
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
                C.insertText(WithBreaksInLongWords(R.Text), FormatOf(R));
    }
    C.endEditBlock();
}

void LoadRtfIntoDocument(QTextDocument &ADoc, const QByteArray &ARtf)
{
    LoadRtfIntoDocument(ADoc, ParseRtf(ARtf));
}
