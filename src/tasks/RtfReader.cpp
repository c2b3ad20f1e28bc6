#include "RtfReader.h"

#include "model/ComonProcedures.h"

#include <QHash>

namespace {

enum class TDest { Text, FontTable, ColorTable, Skip };

// The state that '{' saves and '}' restores. A style or destination set inside a group therefore
// ends with that group.
struct TState {
    TDest Dest = TDest::Text;
    int Font = -1;
    int Color = 0; // 0: the default colour
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    int HalfPoints = 24;
    int UnicodeSkip = 1; // \ucN: characters that stand in for a \u character
};

// Deeper nesting than this is read as if flat: the text stays, no state is kept.
constexpr int MaxDepth = 512;

class TRtfParser {
public:
    explicit TRtfParser(const QByteArray &ARtf) : FIn(ARtf) {}

    TRtfDocument Parse()
    {
        // Starts with one paragraph so that Flush can always append to the last one.
        FDoc.Paragraphs.emplace_back();
        while (FPos < FIn.size()) {
            const char C = FIn[FPos];
            if (C == '{') {
                ++FPos;
                OpenGroup();
            } else if (C == '}') {
                ++FPos;
                CloseGroup();
            } else if (C == '\\') {
                ++FPos;
                ControlWord();
            } else if (C == '\r' || C == '\n') {
                ++FPos;
            } else {
                ++FPos;
                Byte(static_cast<unsigned char>(C));
            }
        }
        Flush();
        // A document ends its last paragraph without \par; drop an empty tail.
        if (FDoc.Paragraphs.size() > 1 && FDoc.Paragraphs.back().Runs.empty())
            FDoc.Paragraphs.pop_back();
        return std::move(FDoc);
    }

private:
    void OpenGroup()
    {
        // Past MaxDepth a brace only increments FOverflow. CloseGroup then absorbs as many closing
        // braces without popping, so the stack stays matched to the real nesting.
        if (int(FStack.size()) >= MaxDepth) {
            ++FOverflow;
            return;
        }
        FStack.push_back(FState);
        // Apply treats a destination word as one only when it comes first in its group. For
        // example, "{\info ...}" is skipped.
        FGroupStart = true;
    }

    void CloseGroup()
    {
        if (FOverflow > 0) {
            --FOverflow;
            return;
        }
        if (FStack.empty())
            return; // an unbalanced brace
        // Flushing before the restore gives the group's text the group's own style, not the outer
        // style.
        Flush();
        // A font entry with no closing ';' is stored when its group ends.
        if (FState.Dest == TDest::FontTable)
            EndFontEntry();
        FState = FStack.back();
        FStack.pop_back();
        FGroupStart = false;
    }

    void ControlWord()
    {
        if (FPos >= FIn.size())
            return;
        const char C = FIn[FPos];
        if (!IsLetter(C)) {
            ++FPos;
            ControlSymbol(C);
            return;
        }
        const qsizetype Start = FPos;
        // A control word is taken to be at most 32 letters.
        while (FPos < FIn.size() && IsLetter(FIn[FPos]) && FPos - Start < 32)
            ++FPos;
        const QByteArray Word = FIn.mid(Start, FPos - Start);
        bool HasParam = false;
        long long Param = 0;
        bool Negative = false;
        // A minus sign belongs to the parameter only when a digit follows it.
        if (FPos < FIn.size() && FIn[FPos] == '-' && FPos + 1 < FIn.size() &&
            IsDigit(FIn[FPos + 1])) {
            Negative = true;
            ++FPos;
        }
        int Digits = 0;
        while (FPos < FIn.size() && IsDigit(FIn[FPos])) {
            // Only the first ten digits are counted, which keeps Param well inside long long.
            // Further digits are consumed but ignored, so \fs12345678901 keeps 1234567890.
            if (Digits++ < 10)
                Param = Param * 10 + (FIn[FPos] - '0');
            ++FPos;
            HasParam = true;
        }
        if (Negative)
            Param = -Param;
        // One space after the word is its delimiter and is not text.
        if (FPos < FIn.size() && FIn[FPos] == ' ')
            ++FPos; // the delimiter belongs to the control word
        const bool WasGroupStart = FGroupStart;
        FGroupStart = false;
        Apply(Word, HasParam, Param, WasGroupStart);
    }

    void ControlSymbol(char C)
    {
        FGroupStart = false;
        switch (C) {
        case '\\':
        case '{':
        case '}':
            Byte(static_cast<unsigned char>(C));
            break;
        case '~':
            Char(QChar(0x00A0));
            break;
        case '_':
            Char(QChar(0x2011));
            break;
        case '-': // optional hyphen: invisible
            break;
        case '*':
            FState.Dest = TDest::Skip;
            break;
        case '\'': {
            // \'hh needs two hex digits. Without them nothing is emitted, and the characters that
            // follow are read normally.
            if (FPos + 1 < FIn.size() && IsHex(FIn[FPos]) && IsHex(FIn[FPos + 1])) {
                const int V = HexValue(FIn[FPos]) * 16 + HexValue(FIn[FPos + 1]);
                FPos += 2;
                Byte(static_cast<unsigned char>(V));
            }
            break;
        }
        case '\r':
        case '\n':
            Paragraph();
            break;
        default: // an unknown control symbol: skipped
            break;
        }
    }

    void Apply(const QByteArray &W, bool HasParam, long long P, bool AtGroupStart)
    {
        // Clamping to ±1,000,000 makes the conversion to int safe from overflow.
        const int Param = int(qBound(-1000000LL, P, 1000000LL));
        if (W == "par" || W == "line") {
            Paragraph();
        } else if (W == "tab") {
            Char(QLatin1Char('\t'));
        } else if (W == "u") {
            int Code = Param;
            if (Code < 0)
                Code += 65536;
            Char(QChar(char16_t(Code & 0xFFFF)));
            // The next UnicodeSkip bytes are the fallback for readers without Unicode support, and
            // Byte drops them.
            FSkip = FState.UnicodeSkip;
        } else if (W == "uc") {
            FState.UnicodeSkip = qBound(0, Param, 8);
        } else if (W == "f") {
            // Inside the font table, \f closes the previous entry and opens a new one. In text it
            // changes the font, flushing first only when the font actually differs.
            if (FState.Dest == TDest::FontTable) {
                EndFontEntry();
                FFontEntry = Param;
                FFontName.clear();
            } else if (FState.Font != Param) {
                Flush();
                FState.Font = Param;
            }
        } else if (W == "deff") {
            FDefaultFont = Param;
        } else if (W == "fs") {
            SetStyle([&] { FState.HalfPoints = HasParam ? Param : 24; });
        } else if (W == "cf") {
            SetStyle([&] { FState.Color = Param; });
        } else if (W == "b") {
            SetStyle([&] { FState.Bold = !HasParam || Param != 0; });
        } else if (W == "i") {
            SetStyle([&] { FState.Italic = !HasParam || Param != 0; });
        } else if (W == "ul") {
            SetStyle([&] { FState.Underline = !HasParam || Param != 0; });
        } else if (W == "ulnone") {
            SetStyle([&] { FState.Underline = false; });
        } else if (W == "plain") {
            SetStyle([&] {
                FState.Bold = FState.Italic = FState.Underline = false;
                FState.HalfPoints = 24;
                FState.Font = -1;
            });
        } else if (W == "fonttbl") {
            FState.Dest = TDest::FontTable;
            // -1 means no entry is open, so EndFontEntry discards name bytes that come before the
            // first \f.
            FFontEntry = -1;
        } else if (W == "colortbl") {
            FState.Dest = TDest::ColorTable;
            FColors.clear();
            // Entry 0 is the default colour. In "{\colortbl;\red255\green0\blue0;}", the first ';'
            // opens entry 1, which takes the red, and \cf1 then selects it.
            FColors.push_back(TColorEntry{});
        } else if (W == "red" || W == "green" || W == "blue") {
            if (FState.Dest == TDest::ColorTable) {
                TColorEntry &E = FColors.back();
                const quint8 V = quint8(qBound(0, Param, 255));
                (W == "red" ? E.R : W == "green" ? E.G : E.B) = V;
                E.Defined = true;
            }
        } else if (AtGroupStart && IsDestinationWord(W)) {
            FState.Dest = TDest::Skip;
        }
        // Anything else is a word this reader does not need: skipped.
    }

    template <typename F> void SetStyle(F AChange)
    {
        // Text gathered so far keeps the old style because the flush happens before the change.
        Flush();
        AChange();
    }

    static bool IsDestinationWord(const QByteArray &W)
    {
        static const char *const Words[] = {
            "info",   "stylesheet", "header",    "footer",  "pict",     "object",    "title",
            "author", "operator",   "listtable", "rsidtbl", "xmlnstbl", "themedata", "generator"};
        for (const char *X : Words)
            if (W == X)
                return true;
        return false;
    }

    // One byte of text in the document's code page.
    void Byte(unsigned char AByte)
    {
        // Skip bytes are consumed here only, one per byte, including a byte that came from \'hh.
        if (FSkip > 0) {
            --FSkip;
            return;
        }
        switch (FState.Dest) {
        case TDest::Skip:
            return;
        case TDest::FontTable:
            if (AByte == ';')
                EndFontEntry();
            else
                FFontName.append(char(AByte));
            return;
        case TDest::ColorTable:
            // Each ';' closes the current colour entry and opens the next one.
            if (AByte == ';')
                FColors.push_back(TColorEntry{});
            return;
        case TDest::Text:
            FPending.append(char(AByte));
            return;
        }
    }

    void Char(QChar AChar)
    {
        if (FState.Dest != TDest::Text)
            return;
        // Pending code-page bytes are decoded first, so the Unicode character lands after them.
        FlushBytes();
        FRunText.append(AChar);
    }

    void EndFontEntry()
    {
        if (FFontEntry >= 0) {
            // The name is trimmed of surrounding spaces. A repeated font number replaces the
            // earlier name.
            FFonts.insert(FFontEntry, FromCP1251(FFontName).trimmed());
            FFontEntry = -1;
        }
        FFontName.clear();
    }

    void FlushBytes()
    {
        if (!FPending.isEmpty()) {
            FRunText += FromCP1251(FPending);
            FPending.clear();
        }
    }

    // Ends the current run with the style it was written in.
    void Flush()
    {
        FlushBytes();
        if (FRunText.isEmpty())
            return;
        TRtfRun Run;
        Run.Text = FRunText;
        // A font of -1 falls back to \deff. A number absent from the table gives an empty name,
        // which TRtfRun reads as the default font.
        Run.Font = FFonts.value(FState.Font >= 0 ? FState.Font : FDefaultFont);
        // Colour 0, an index past the table, or an entry without red, green or blue gives a run
        // with no colour.
        if (FState.Color > 0 && FState.Color < int(FColors.size()) &&
            FColors[size_t(FState.Color)].Defined) {
            const TColorEntry &E = FColors[size_t(FState.Color)];
            Run.HasColor = true;
            Run.R = E.R;
            Run.G = E.G;
            Run.B = E.B;
        }
        Run.Bold = FState.Bold;
        Run.Italic = FState.Italic;
        Run.Underline = FState.Underline;
        Run.HalfPoints = FState.HalfPoints;
        FDoc.Paragraphs.back().Runs.push_back(std::move(Run));
        FRunText.clear();
    }

    void Paragraph()
    {
        // A \par inside a table or a skipped destination does not start a paragraph.
        if (FState.Dest != TDest::Text)
            return;
        Flush();
        FDoc.Paragraphs.emplace_back();
    }

    static bool IsLetter(char C) { return (C >= 'a' && C <= 'z') || (C >= 'A' && C <= 'Z'); }
    static bool IsDigit(char C) { return C >= '0' && C <= '9'; }
    static bool IsHex(char C)
    {
        return IsDigit(C) || (C >= 'a' && C <= 'f') || (C >= 'A' && C <= 'F');
    }
    static int HexValue(char C)
    {
        return IsDigit(C) ? C - '0' : (C >= 'a' ? C - 'a' + 10 : C - 'A' + 10);
    }

    struct TColorEntry {
        quint8 R = 0, G = 0, B = 0;
        bool Defined = false;
    };

    // FIn is only a reference, so the byte array must outlive the parser. ParseRtf uses the parser
    // within one expression.
    const QByteArray &FIn;
    qsizetype FPos = 0;
    TRtfDocument FDoc;
    TState FState;
    std::vector<TState> FStack;
    int FOverflow = 0;
    bool FGroupStart = false;
    int FSkip = 0;
    QByteArray FPending;
    QString FRunText;
    QHash<int, QString> FFonts;
    int FFontEntry = -1;
    QByteArray FFontName;
    // Starting with the default entry makes \cf safe to resolve even when the document has no
    // colour table.
    std::vector<TColorEntry> FColors{TColorEntry{}};
    int FDefaultFont = -1;
};

} // namespace

QString TRtfParagraph::PlainText() const
{
    QString S;
    for (const TRtfRun &R : Runs)
        S += R.Text;
    return S;
}

QString TRtfDocument::PlainText() const
{
    QString S;
    for (size_t I = 0; I < Paragraphs.size(); ++I) {
        if (I > 0)
            S += QLatin1Char('\n');
        S += Paragraphs[I].PlainText();
    }
    return S;
}

TRtfDocument ParseRtf(const QByteArray &ARtf)
{
    return TRtfParser(ARtf).Parse();
}

QString RtfToPlainText(const QByteArray &ARtf)
{
    return ParseRtf(ARtf).PlainText();
}
