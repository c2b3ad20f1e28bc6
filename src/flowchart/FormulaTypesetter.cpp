/*
 * Turns formula text into a typeset drawing. Tokenize splits the text into names (with subscripts
 * and primes), numbers, quoted strings, brackets and operators. TParser builds a TExprClass tree
 * of rows, names, upright text, operators, punctuation, scripts, fractions, radicals and fences,
 * and reports each error as EIncorrectExpr with a 1-based position. Layout turns the tree into
 * nested boxes, each holding baseline metrics and a list of drawing operations. TExprChain keeps
 * the root, lays it out again on each SetFontHeight, and replays the operations on the canvas
 * given by SetCanvas. TFormulaCache keeps parsed chains by text and height, and rendered images by
 * colour and pixel ratio.
 */
#include "FormulaTypesetter.h"

#include "model/ComonProcedures.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>
#include <cmath>

// ---------------------------------------------------------------- names

namespace {

// A Greek name in Latin letters and its two letters; GreekOf picks one of them by the case of the
// word's first character.
struct TGreek {
    const char *Name;
    char16_t Small;
    char16_t Capital;
};

// "mju", "nju" and "xsi" are the algorithms' own spellings of mu, nu and xi.
constexpr TGreek GreekLetters[] = {
    {"alpha", u'α', u'Α'}, {"beta", u'β', u'Β'},    {"gamma", u'γ', u'Γ'},
    {"delta", u'δ', u'Δ'}, {"epsilon", u'ε', u'Ε'}, {"zeta", u'ζ', u'Ζ'},
    {"eta", u'η', u'Η'},   {"theta", u'θ', u'Θ'},   {"iota", u'ι', u'Ι'},
    {"kappa", u'κ', u'Κ'}, {"lambda", u'λ', u'Λ'},  {"mu", u'μ', u'Μ'},
    {"mju", u'μ', u'Μ'},   {"nu", u'ν', u'Ν'},      {"nju", u'ν', u'Ν'},
    {"xi", u'ξ', u'Ξ'},    {"xsi", u'ξ', u'Ξ'},     {"omicron", u'ο', u'Ο'},
    {"pi", u'π', u'Π'},    {"rho", u'ρ', u'Ρ'},     {"sigma", u'σ', u'Σ'},
    {"tau", u'τ', u'Τ'},   {"upsilon", u'υ', u'Υ'}, {"phi", u'φ', u'Φ'},
    {"chi", u'χ', u'Χ'},   {"psi", u'ψ', u'Ψ'},     {"omega", u'ω', u'Ω'},
};

// The letter a Greek name stands for, with any digits that follow it
// ("phi2" -> "φ2"); empty when the word is no Greek name.
QString GreekOf(const QString &AWord)
{
    // Scans back over trailing digits, so "phi2" splits into "phi" and "2"; a word made only of
    // digits leaves Name empty and gives no letter.
    int DigitsFrom = int(AWord.size());
    while (DigitsFrom > 0 && AWord[DigitsFrom - 1].isDigit())
        --DigitsFrom;
    const QString Name = AWord.left(DigitsFrom);
    if (Name.isEmpty())
        return QString();
    // The name matches in any case, but the first character picks the form: "Phi" and "PHI" give
    // the capital, "phi" the small letter.
    const QString Lower = Name.toLower();
    for (const TGreek &G : GreekLetters)
        if (Lower == QLatin1String(G.Name))
            return QString(QChar(Name[0].isLower() ? G.Small : G.Capital)) + AWord.mid(DigitsFrom);
    return QString();
}

// Functions shown as upright names before their bracketed arguments.
bool IsUprightFunction(const QString &ALower)
{
    // Exact matches only, so callers pass the name already lowercased.
    static const QStringList Names = {
        "sin",   "cos",    "tan",    "tg",    "ctg",    "cot",  "cotg",  "asin", "acos",
        "atan",  "arcsin", "arccos", "arctg", "arctan", "sinh", "cosh",  "tanh", "sh",
        "ch",    "th",     "ln",     "lg",    "log",    "exp",  "max",   "min",  "round",
        "trunc", "int",    "frac",   "sign",  "sgn",    "ceil", "floor", "if",   "iff"};
    return Names.contains(ALower);
}

const QString MinusSign = QStringLiteral("\u2212");
const QString DotSign = QStringLiteral("\u00B7");

// ---------------------------------------------------------------- lexer

struct TToken {
    // A single tEnd token closes every token list, so Peek always has a token to return at the end
    // of input.
    enum TType { tEnd, tName, tNumber, tString, tOp, tOpen, tClose, tComma, tSemicolon };
    TType Type = tEnd;
    QString Text;         // the name's base, the number, the string, the operator
    QStringList SubParts; // a name's subscript
    int Primes = 0;       // a' a''
    int Pos = 0;          // 1-based
};

// Every lexing and parsing error comes through here; being noreturn, it lets the callers below
// skip a return after it.
[[noreturn]] void Fail(const char *AWhat, int APos)
{
    throw EIncorrectExpr(QStringLiteral("%1 у позиції %2").arg(QString::fromUtf8(AWhat)).arg(APos));
}

std::vector<TToken> Tokenize(const QString &S)
{
    std::vector<TToken> Tokens;
    const int N = int(S.size());
    int I = 0;
    // Letters and digits both continue a name, so "x1" is one name; an underscore stops it and
    // starts a subscript.
    const auto IsNameChar = [](QChar C) { return C.isLetterOrNumber(); };
    // A comma continues a subscript when a word of two or more letters
    // follows it directly, as in the norms' R_b,ser and e_s,tot (with the
    // material's number: R_b,ser1); a single letter or a name with its own
    // index is the next item (max(a_1,b), x_1,x_2).
    const auto ContinuesSubscript = [&](int AComma) {
        // Counts the letters after the comma, then skips any digits. "R_b,ser" gives 3 letters and
        // the end of text, so it continues. "x_1,x_2" gives 1 letter, so it does not. "a_1,bc_2"
        // gives 2 letters, but an underscore follows, so it does not.
        int L = AComma + 1;
        while (L < N && S[L].isLetter())
            ++L;
        const int Letters = L - AComma - 1;
        while (L < N && S[L].isDigit())
            ++L;
        return Letters >= 2 && (L >= N || (S[L] != QLatin1Char('_') && S[L] != QLatin1Char('(')));
    };
    while (I < N) {
        const QChar C = S[I];
        if (C.isSpace()) {
            ++I;
            continue;
        }
        TToken T;
        // Positions are 1-based and refer to the token's first character, which is what the error
        // messages show.
        T.Pos = I + 1;
        if (C.isLetter()) {
            int J = I;
            while (J < N && IsNameChar(S[J]))
                ++J;
            T.Type = TToken::tName;
            T.Text = S.mid(I, J - I);
            // Primes may come before the subscript as well as after it; both counts add into one
            // total.
            while (J < N && S[J] == QLatin1Char('\'')) // A'_s as well as A_s'
                ++T.Primes, ++J;
            // The subscript runs over further "_" parts ("epsilon_c_1_ck"),
            // decimals ("f_ctk_0.05"), and commas or dots between words
            // ("R_b,ser"; a condition loaded on a system with a decimal
            // point has its commas turned into dots: "a_crc.ult").
            while (J < N && S[J] == QLatin1Char('_')) {
                // A dot or a comma is taken only between characters of the part, never first (K >
                // J) or last (K + 1 < N). A dot also needs name characters on both sides, so
                // "f_ctk_0.05" keeps "0.05" whole.
                int K = ++J;
                for (;;) {
                    if (K < N && IsNameChar(S[K])) {
                        ++K;
                    } else if (K + 1 < N && K > J && S[K] == QLatin1Char('.') &&
                               IsNameChar(S[K - 1]) && IsNameChar(S[K + 1])) {
                        ++K;
                    } else if (K + 1 < N && K > J && S[K] == QLatin1Char(',') &&
                               ContinuesSubscript(K)) {
                        ++K;
                    } else {
                        break;
                    }
                }
                // An underscore with nothing usable after it, as in "x_" or "x_+", fails at the
                // position just past the underscore.
                if (K == J)
                    Fail("Очікується індекс", J + 1);
                T.SubParts << S.mid(J, K - J);
                J = K;
            }
            while (J < N && S[J] == QLatin1Char('\''))
                ++T.Primes, ++J;
            I = J;
        } else if (C.isDigit() || (C == QLatin1Char('.') && I + 1 < N && S[I + 1].isDigit())) {
            int J = I;
            while (J < N && S[J].isDigit())
                ++J;
            // Both separators are decimal: a formula keeps the one it was
            // written with, and a comma between digits reads the same either way.
            if (J + 1 < N && (S[J] == QLatin1Char('.') || S[J] == QLatin1Char(',')) &&
                S[J + 1].isDigit()) {
                ++J;
                while (J < N && S[J].isDigit())
                    ++J;
            }
            // The exponent is taken only when digits follow the optional sign: "1e-3" is one
            // number, while "2e" gives the number "2" and then the name "e".
            if (J < N && (S[J] == QLatin1Char('e') || S[J] == QLatin1Char('E'))) {
                int K = J + 1;
                if (K < N && (S[K] == QLatin1Char('+') || S[K] == QLatin1Char('-')))
                    ++K;
                if (K < N && S[K].isDigit()) {
                    while (K < N && S[K].isDigit())
                        ++K;
                    J = K;
                }
            }
            T.Type = TToken::tNumber;
            T.Text = S.mid(I, J - I);
            I = J;
        } else if (C == QLatin1Char('\'')) {
            // A string runs to the next quote and keeps both quotes in its text; there is no
            // escape for a quote inside it.
            const int Close = int(S.indexOf(QLatin1Char('\''), I + 1));
            if (Close < 0)
                Fail("Незакритий рядок", I + 1);
            T.Type = TToken::tString;
            T.Text = S.mid(I, Close - I + 1);
            I = Close + 1;
        } else if (C == QLatin1Char('(') || C == QLatin1Char('[')) {
            T.Type = TToken::tOpen;
            T.Text = C;
            ++I;
        } else if (C == QLatin1Char(')') || C == QLatin1Char(']')) {
            T.Type = TToken::tClose;
            T.Text = C;
            ++I;
        } else if (C == QLatin1Char(',')) {
            T.Type = TToken::tComma;
            ++I;
        } else if (C == QLatin1Char(';')) {
            T.Type = TToken::tSemicolon;
            ++I;
        } else {
            // Two- and three-character operators are tried first and in order, and the isEmpty
            // test keeps the first match, so "<=" is not split into "<" and "=".
            static const QString Pairs[] = {"...", "<=", ">=", "<>", "!=", "=="};
            static const QString Singles = QStringLiteral("+-*/^=<>:");
            T.Type = TToken::tOp;
            for (const QString &P : Pairs)
                if (T.Text.isEmpty() && S.mid(I, P.size()) == P)
                    T.Text = P;
            if (T.Text.isEmpty() && Singles.contains(C))
                T.Text = C;
            // Any other character, such as a lone "!" or "&", ends tokenizing with an error at its
            // position.
            if (T.Text.isEmpty())
                Fail("Недопустимий символ", I + 1);
            I += int(T.Text.size());
        }
        Tokens.push_back(T);
    }
    TToken End;
    // The end token sits one past the last character, so "unexpected end" points just after the
    // text.
    End.Pos = N + 1;
    Tokens.push_back(End);
    return Tokens;
}

// ---------------------------------------------------------------- parser

using TNode = std::unique_ptr<TExprClass>;

TNode Make(TExprClass::TKind AKind, const QString &AText = QString())
{
    return std::make_unique<TExprClass>(AKind, AText);
}

// Null arguments are skipped, so leaving out the third one builds a two-child row.
TNode Row(TNode A, TNode B, TNode C = nullptr)
{
    TNode R = Make(TExprClass::ekRow);
    for (TNode *N : {&A, &B, &C})
        if (*N)
            R->Children.push_back(std::move(*N));
    return R;
}

// Brackets that only group an operand of a fraction or a power go away: the
// layout shows the grouping.
TNode StripGrouping(TNode ANode)
{
    // Only round brackets are removed, and only one level, so "((a))" keeps its inner pair. Square
    // brackets and "||" fences from abs stay as they are.
    if (ANode->Kind == TExprClass::ekFence && ANode->Text == QLatin1String("()"))
        return std::move(ANode->Children[0]);
    return ANode;
}

// A recursive-descent parser. From the lowest precedence up: lists, and/or/xor, relations, + and
// -, products and fractions, unary signs, powers, primaries. Each binary level loops to the left,
// except power, which recurses to the right.
class TParser {
public:
    explicit TParser(std::vector<TToken> ATokens) : FTokens(std::move(ATokens)) {}

    TNode ParseAll()
    {
        // The whole input must be used up; a leftover ")" gets its own message, and any other
        // leftover token a general syntax error.
        TNode R = ParseList();
        if (Peek().Type != TToken::tEnd)
            Fail(Peek().Type == TToken::tClose ? "Зайва закривна дужка" : "Синтаксична помилка",
                 Peek().Pos);
        return R;
    }

private:
    const TToken &Peek() const { return FTokens[FPos]; }
    const TToken &Take() { return FTokens[FPos++]; }
    bool IsOp(const char *AOp) const
    {
        return Peek().Type == TToken::tOp && Peek().Text == QLatin1String(AOp);
    }
    // Only bare names without subscripts count as keywords, in any case, so "and_1" stays an
    // ordinary name.
    bool IsWord(const char *AWord) const
    {
        return Peek().Type == TToken::tName && Peek().SubParts.isEmpty() &&
               Peek().Text.compare(QLatin1String(AWord), Qt::CaseInsensitive) == 0;
    }
    bool StartsOperand() const
    {
        const TToken &T = Peek();
        return T.Type == TToken::tName || T.Type == TToken::tNumber || T.Type == TToken::tString ||
               T.Type == TToken::tOpen || IsOp("-") || IsOp("+");
    }

    // Items separated by "," or ";"; an item may be empty ("a, b;").
    TNode ParseList()
    {
        // "a, b;" gives a row of a, ",", b, ";". Empty input gives an empty row, and ",," gives
        // two punctuation children with nothing between them.
        TNode R = Make(TExprClass::ekRow);
        for (;;) {
            if (StartsOperand())
                R->Children.push_back(ParseLogic());
            if (Peek().Type == TToken::tComma || Peek().Type == TToken::tSemicolon) {
                R->Children.push_back(
                    Make(TExprClass::ekPunct, Take().Type == TToken::tComma ? "," : ";"));
                continue;
            }
            // A single item is returned on its own rather than wrapped in a one-child row.
            return R->Children.size() == 1 ? std::move(R->Children[0]) : std::move(R);
        }
    }

    TNode ParseLogic()
    {
        TNode L = ParseRelation();
        while (IsWord("and") || IsWord("or") || IsWord("xor")) {
            // Keywords are lowercased for display, so "A AND B" shows "and".
            const QString Word = Take().Text.toLower();
            L = Row(std::move(L), Make(TExprClass::ekOperator, Word), ParseRelation());
        }
        return L;
    }

    TNode ParseRelation()
    {
        TNode L = ParseAdditive();
        for (;;) {
            QString Sign;
            if (IsOp("=") || IsOp("=="))
                Sign = QStringLiteral("=");
            else if (IsOp("<"))
                Sign = QStringLiteral("<");
            else if (IsOp(">"))
                Sign = QStringLiteral(">");
            else if (IsOp("<="))
                Sign = QStringLiteral("\u2264");
            else if (IsOp(">="))
                Sign = QStringLiteral("\u2265");
            else if (IsOp("<>") || IsOp("!="))
                Sign = QStringLiteral("\u2260");
            else if (IsOp("..."))
                Sign = QStringLiteral("\u2026"); // a range: i=1...5
            else
                return L;
            Take();
            // Relations nest to the left: "a<b<=c" becomes a row holding the row for "a<b", then
            // "≤", then c.
            L = Row(std::move(L), Make(TExprClass::ekOperator, Sign),
                    Operand(&TParser::ParseAdditive));
        }
    }

    TNode ParseAdditive()
    {
        TNode L = ParseMultiplicative();
        while (IsOp("+") || IsOp("-")) {
            const QString Sign =
                Take().Text == QLatin1String("+") ? QStringLiteral("+") : MinusSign;
            L = Row(std::move(L), Make(TExprClass::ekOperator, Sign),
                    Operand(&TParser::ParseMultiplicative));
        }
        return L;
    }

    TNode ParseMultiplicative()
    {
        TNode L = ParseUnary();
        for (;;) {
            // Division nests to the left, so "a/b/c" puts the fraction a/b in the numerator. The
            // denominator is parsed by ParseUnary, so "a/b^2" puts b^2 below the bar, while
            // "a/b*c" gives (a/b)·c.
            if (IsOp("/")) {
                Take();
                TNode F = Make(TExprClass::ekFraction);
                // Grouping brackets vanish here: "(a+b)/(c+d)" draws a+b over c+d with no
                // brackets.
                F->Children.push_back(StripGrouping(std::move(L)));
                F->Children.push_back(StripGrouping(Operand(&TParser::ParseUnary)));
                L = std::move(F);
            } else if (IsOp("*") || IsOp(":") || IsWord("div") || IsWord("mod")) {
                const QString T = Take().Text;
                // "*" is shown as the middle dot; "div" and "mod" are lowercased and laid out as
                // word operators.
                const QString Sign = T == QLatin1String("*")   ? DotSign
                                     : T == QLatin1String(":") ? QStringLiteral(":")
                                                               : T.toLower();
                L = Row(std::move(L), Make(TExprClass::ekOperator, Sign),
                        Operand(&TParser::ParseUnary));
            } else {
                return L;
            }
        }
    }

    TNode ParseUnary()
    {
        // Signs nest ("--x") and sit below power in precedence, so "-x^2" is the minus of x^2.
        if (IsOp("-") || IsOp("+")) {
            const QString Sign =
                Take().Text == QLatin1String("+") ? QStringLiteral("+") : MinusSign;
            // The sign is upright text rather than an operator, so it gets no spacing around it.
            return Row(Make(TExprClass::ekUpright, Sign), Operand(&TParser::ParseUnary));
        }
        if (IsWord("not")) {
            Take();
            return Row(Make(TExprClass::ekOperator, QStringLiteral("not")),
                       Operand(&TParser::ParseUnary));
        }
        return ParsePower();
    }

    TNode ParsePower()
    {
        // The exponent goes through ParseUnary, which comes back to ParsePower, so "a^b^c" is
        // a^(b^c) and "a^-1" is accepted.
        TNode Base = ParsePrimary();
        if (!IsOp("^"))
            return Base;
        Take();
        TNode Exp = StripGrouping(Operand(&TParser::ParseUnary));
        // A script always has three children: base, subscript, superscript, with nullptr for a
        // missing one. An indexed name with no superscript takes the exponent into the same node,
        // so "x_1^2" stacks both scripts on x; otherwise a new script wraps the base.
        if (Base->Kind == TExprClass::ekScript && !Base->Children[2]) {
            Base->Children[2] = std::move(Exp); // x_1^2
            return Base;
        }
        TNode S = Make(TExprClass::ekScript);
        S->Children.push_back(std::move(Base));
        S->Children.push_back(nullptr);
        S->Children.push_back(std::move(Exp));
        return S;
    }

    TNode Operand(TNode (TParser::*AParse)())
    {
        // Every right-hand operand is checked here first, so a missing one is reported at the
        // token that stands in its place, or as an unexpected end.
        if (!StartsOperand())
            Fail(Peek().Type == TToken::tEnd ? "Несподіваний кінець виразу" : "Очікується операнд",
                 Peek().Pos);
        return (this->*AParse)();
    }

    TNode ParseBracketed(const QString &AOpen)
    {
        // The opening bracket is the token the caller has just taken.
        const int OpenPos = FTokens[FPos - 1].Pos;
        // Empty brackets, as in "f()", give an empty row; a list may also begin with a separator,
        // as in "(,a)".
        TNode Inner =
            StartsOperand() || Peek().Type == TToken::tComma || Peek().Type == TToken::tSemicolon
                ? ParseList()
                : Make(TExprClass::ekRow);
        if (Peek().Type != TToken::tClose)
            Fail(Peek().Type == TToken::tEnd ? "Незакрита дужка" : "Синтаксична помилка",
                 Peek().Type == TToken::tEnd ? OpenPos : Peek().Pos);
        const QString Close = Take().Text;
        // "(" must close with ")" and "[" with "]"; a mismatch is reported at the closing bracket.
        if ((AOpen == QLatin1String("(")) != (Close == QLatin1String(")")))
            Fail("Невідповідність дужок", FTokens[FPos - 1].Pos);
        TNode F = Make(TExprClass::ekFence, AOpen + Close);
        F->Children.push_back(std::move(Inner));
        return F;
    }

    TNode NameNode(const TToken &T)
    {
        TNode N = IndexedName(T);
        if (T.Primes == 0)
            return N;
        // The prime marks follow the whole indexed name, so "A'_s" and "A_s'" are drawn the same
        // way.
        return Row(std::move(N), Make(TExprClass::ekUpright, QString(T.Primes, QChar(0x2032))));
    }

    // A Greek base becomes upright text and any other name italic. Each subscript part is mapped
    // to Greek separately, and the parts are joined with commas into one upright subscript, so
    // "epsilon_c_1" shows ε with "c,1" below.
    TNode IndexedName(const TToken &T)
    {
        const QString Greek = GreekOf(T.Text);
        TNode Base =
            Greek.isEmpty() ? Make(TExprClass::ekName, T.Text) : Make(TExprClass::ekUpright, Greek);
        if (T.SubParts.isEmpty())
            return Base;
        QStringList Parts;
        for (const QString &P : T.SubParts) {
            const QString G = GreekOf(P);
            Parts << (G.isEmpty() ? P : G);
        }
        TNode S = Make(TExprClass::ekScript);
        S->Children.push_back(std::move(Base));
        S->Children.push_back(Make(TExprClass::ekUpright, Parts.join(QLatin1Char(','))));
        S->Children.push_back(nullptr);
        return S;
    }

    TNode ParsePrimary()
    {
        // Take returns a reference into FTokens, which stays valid because the vector never
        // changes after construction.
        const TToken &T = Take();
        switch (T.Type) {
        case TToken::tNumber:
        case TToken::tString:
            return Make(TExprClass::ekUpright, T.Text);
        case TToken::tOpen:
            return ParseBracketed(T.Text);
        case TToken::tName: {
            // Only a round bracket makes a call; a name before "[" stays a plain name.
            if (Peek().Type != TToken::tOpen || Peek().Text != QLatin1String("("))
                return NameNode(T);
            const QString Lower = T.Text.toLower();
            Take();
            TNode Args = ParseBracketed(QStringLiteral("("));
            // The bracket is dropped and its contents go under the root sign, so "sqrt(a, b)" puts
            // the whole list under it.
            if (T.SubParts.isEmpty() && Lower == QLatin1String("sqrt")) {
                TNode R = Make(TExprClass::ekRadical);
                R->Children.push_back(std::move(Args->Children[0]));
                return R;
            }
            if (T.SubParts.isEmpty() && Lower == QLatin1String("abs")) {
                // The argument fence is kept but its text becomes "||", which makes LayoutFence
                // draw vertical bars instead of brackets.
                Args->Text = QStringLiteral("||");
                return Args;
            }
            // Known function names without subscripts are set upright; any other name, such as "f"
            // in "f(x)", goes through NameNode as italic or Greek.
            TNode Name = T.SubParts.isEmpty() && IsUprightFunction(Lower)
                             ? Make(TExprClass::ekUpright, T.Text)
                             : NameNode(T);
            return Row(std::move(Name), std::move(Args));
        }
        default:
            Fail(T.Type == TToken::tEnd ? "Несподіваний кінець виразу" : "Синтаксична помилка",
                 T.Pos);
        }
    }

    std::vector<TToken> FTokens;
    size_t FPos = 0;
};

} // namespace

std::unique_ptr<TExprClass> TExprBuilder::SafeBuildExpr(const QString &AText)
{
    // The whole text is tokenized before parsing starts, so a lexical error anywhere is reported
    // ahead of any syntax error.
    TParser Parser(Tokenize(AText));
    return Parser.ParseAll();
}

// ---------------------------------------------------------------- layout

QString FormulaFontFamily()
{
    return QStringLiteral("Times New Roman");
}

namespace {

using TBox = TExprChain::TBox;
using TOp = TExprChain::TOp;

QFont FormulaFont(double ASize, bool AItalic)
{
    QFont F(FormulaFontFamily());
    // The pixel size is rounded and kept at 1 or more, so tiny script sizes still make a valid
    // font.
    F.setPixelSize(std::max(1, int(std::lround(ASize))));
    F.setItalic(AItalic);
    return F;
}

// Puts B's drawing into A at (AX, AY) from A's origin.
void Place(TBox &A, const TBox &B, double AX, double AY)
{
    // Boxes measure from the left end of their baseline, with y growing downward, so ascent lies
    // at negative y. Each operation is copied and its point, line and path are all moved, whatever
    // its kind.
    for (TOp Op : B.Ops) {
        Op.At += QPointF(AX, AY);
        Op.L.translate(AX, AY);
        Op.Shape.translate(AX, AY);
        A.Ops.push_back(std::move(Op));
    }
}

TBox TextBox(const QString &AText, double ASize, bool AItalic)
{
    const QFont F = FormulaFont(ASize, AItalic);
    const QFontMetricsF M(F);
    TBox B;
    // The extra width is kept as ItalicCorrection, so that a subscript can tuck back under the
    // slant.
    B.ItalicCorrection = AItalic ? 0.08 * ASize : 0; // room for the slant
    B.W = M.horizontalAdvance(AText) + B.ItalicCorrection;
    B.Asc = M.ascent();
    B.Desc = M.descent();
    TOp Op;
    Op.Kind = TOp::Text;
    Op.Str = AText;
    Op.Size = ASize;
    Op.Italic = AItalic;
    B.Ops.push_back(std::move(Op));
    return B;
}

TBox Space(double AWidth)
{
    TBox B;
    B.W = AWidth;
    return B;
}

void Append(TBox &ARow, const TBox &B)
{
    // Boxes in a row share one baseline. The row's italic correction becomes the last box's, so a
    // script after the row tucks under its final letter.
    Place(ARow, B, ARow.W, 0);
    ARow.W += B.W;
    ARow.ItalicCorrection = B.ItalicCorrection;
    ARow.Asc = std::max(ARow.Asc, B.Asc);
    ARow.Desc = std::max(ARow.Desc, B.Desc);
}

constexpr double MinSize = 7; // pixels: smaller scripts are unreadable

double ScriptSize(double ASize)
{
    // A script is 70% of its base but never below MinSize, unless the base itself is smaller. For
    // example, 20 gives 14, 8 gives 7, and 5 stays 5.
    return std::max(ASize * 0.7, std::min(ASize, MinSize));
}

TBox Layout(const TExprClass &N, double S, int AFractionDepth);

TBox LayoutFence(const TExprClass &N, double S, int AFractionDepth)
{
    const TBox Body = Layout(*N.Children[0], S, AFractionDepth);
    const QFontMetricsF M(FormulaFont(S, false));
    const QChar Open = N.Text[0], Close = N.Text[1];
    TBox R;
    const bool Bars = Open == QLatin1Char('|');
    // A body no taller than the font's own glyphs (ascent within 1.1 times, descent within 1.8
    // times) uses font brackets; bars are always drawn as paths.
    if (!Bars && Body.Asc <= M.ascent() * 1.1 && Body.Desc <= M.descent() * 1.8) {
        // Body of one line: the font's own brackets.
        Append(R, TextBox(Open, S, false));
        Append(R, Body);
        Append(R, TextBox(Close, S, false));
        return R;
    }
    // Brackets drawn to the height of the body.
    const double Pen = std::max(1.0, S / 16);
    // Drawn brackets reach 0.06 S beyond the body at both top and bottom.
    const double Top = -Body.Asc - 0.06 * S, Bottom = Body.Desc + 0.06 * S;
    const double H = Bottom - Top;
    const double BW = Bars ? 0.25 * S : 0.32 * S;
    const auto Bracket = [&](bool ALeft, QChar AKind) {
        TBox B;
        B.W = BW;
        B.Asc = -Top;
        B.Desc = Bottom;
        TOp Op;
        Op.Kind = TOp::Path;
        Op.Width = Pen;
        // Out is the bracket's spine and In its tips: on the left the spine sits at 0.2 of the
        // width and the tips at 0.85, mirrored for the right-hand bracket.
        const double In = ALeft ? BW * 0.85 : BW * 0.15, Out = ALeft ? BW * 0.2 : BW * 0.8;
        if (AKind == QLatin1Char('|')) {
            Op.Shape.moveTo(BW / 2, Top);
            Op.Shape.lineTo(BW / 2, Bottom);
        } else if (AKind == QLatin1Char('[') || AKind == QLatin1Char(']')) {
            Op.Shape.moveTo(In, Top);
            Op.Shape.lineTo(Out, Top);
            Op.Shape.lineTo(Out, Bottom);
            Op.Shape.lineTo(In, Bottom);
        } else {
            Op.Shape.moveTo(In, Top);
            // A round bracket is one cubic curve from the top tip to the bottom tip, bowing out
            // toward the spine.
            Op.Shape.cubicTo(Out, Top + H * 0.22, Out, Bottom - H * 0.22, In, Bottom);
        }
        B.Ops.push_back(std::move(Op));
        return B;
    };
    Append(R, Bracket(true, Open));
    Append(R, Body);
    Append(R, Bracket(false, Close));
    return R;
}

TBox LayoutFraction(const TExprClass &N, double S, int AFractionDepth)
{
    // A fraction inside a fraction is set smaller, as in print.
    const double CS = AFractionDepth == 0 ? S : std::max(S * 0.8, std::min(S, MinSize));
    const TBox Num = Layout(*N.Children[0], CS, AFractionDepth + 1);
    const TBox Den = Layout(*N.Children[1], CS, AFractionDepth + 1);
    // The bar is raised 0.27 S above the baseline, in the outer size S. At S = 20: axis 5.4, bar
    // 1, gap 2, side padding 2.4.
    const double Axis = 0.27 * S;
    const double Bar = std::max(1.0, S / 20);
    const double Gap = std::max(1.5, S * 0.1);
    const double Pad = 0.12 * S;
    TBox R;
    R.W = std::max(Num.W, Den.W) + 2 * Pad;
    // The numerator's lowest point sits Gap above the bar and the denominator's top Gap below it;
    // both are centred in the widest part plus padding.
    const double NumBase = -Axis - Bar / 2 - Gap - Num.Desc;
    const double DenBase = -Axis + Bar / 2 + Gap + Den.Asc;
    Place(R, Num, (R.W - Num.W) / 2, NumBase);
    Place(R, Den, (R.W - Den.W) / 2, DenBase);
    TOp Line;
    Line.Kind = TOp::Line;
    Line.L = QLineF(Pad * 0.5, -Axis, R.W - Pad * 0.5, -Axis);
    Line.Width = Bar;
    R.Ops.push_back(std::move(Line));
    // Ascent and descent come from the placed parts, so a tall numerator raises the whole
    // fraction.
    R.Asc = -(NumBase - Num.Asc);
    R.Desc = DenBase + Den.Desc;
    return R;
}

TBox LayoutRadical(const TExprClass &N, double S, int AFractionDepth)
{
    const TBox Body = Layout(*N.Children[0], S, AFractionDepth);
    const double Pen = std::max(1.0, S / 20);
    const double Gap = 0.12 * S;
    const double SignW = 0.55 * S;
    const double Top = -Body.Asc - Gap - Pen / 2;
    const double Bottom = Body.Desc + 0.04 * S;
    // The sign's tick sits 42% of the way up from the bottom of the sign.
    const double Tick = Bottom - (Bottom - Top) * 0.42;
    TBox R;
    R.W = SignW + Body.W + 0.15 * S;
    R.Asc = -Top + Pen;
    R.Desc = Bottom + Pen;
    TOp Op;
    Op.Kind = TOp::Path;
    Op.Width = Pen;
    // A short rising stroke, then down to the bottom, up to the top just left of the body, and
    // along the overbar to the box's right edge.
    Op.Shape.moveTo(0.02 * S, Tick + 0.05 * S);
    Op.Shape.lineTo(0.14 * S, Tick - 0.02 * S);
    Op.Shape.lineTo(0.3 * S, Bottom);
    Op.Shape.lineTo(SignW - 0.04 * S, Top);
    Op.Shape.lineTo(R.W, Top);
    R.Ops.push_back(std::move(Op));
    Place(R, Body, SignW + 0.05 * S, 0);
    return R;
}

TBox LayoutScript(const TExprClass &N, double S, int AFractionDepth)
{
    const TBox Base = Layout(*N.Children[0], S, AFractionDepth);
    const double SS = ScriptSize(S);
    TBox R;
    Append(R, Base);
    const bool HasSub = N.Children[1] != nullptr, HasSup = N.Children[2] != nullptr;
    TBox Sub, Sup;
    double SubShift = 0, SupRaise = 0;
    if (HasSub) {
        Sub = Layout(*N.Children[1], SS, AFractionDepth);
        // Scripts move by a fixed minimum or follow a deep or tall base. At S = 20 with a short
        // base: the subscript drops 4 and the superscript rises 7.6.
        SubShift = std::max(0.2 * S, Base.Desc - 0.1 * S);
    }
    if (HasSup) {
        Sup = Layout(*N.Children[2], SS, AFractionDepth);
        SupRaise = std::max(0.38 * S, Base.Asc - 0.52 * S);
    }
    if (HasSub && HasSup) {
        // Keep the two apart.
        const double Clash = (-SupRaise + Sup.Desc) - (SubShift - Sub.Asc) + 0.1 * S;
        if (Clash > 0)
            SubShift += Clash;
    }
    // A subscript tucks in under a slanted letter; a superscript clears it.
    const double SubX = R.W - Base.ItalicCorrection + 0.02 * S;
    const double SupX = R.W + 0.03 * S;
    double End = R.W;
    if (HasSub) {
        Place(R, Sub, SubX, SubShift);
        R.Desc = std::max(R.Desc, SubShift + Sub.Desc);
        R.Asc = std::max(R.Asc, Sub.Asc - SubShift);
        End = std::max(End, SubX + Sub.W);
    }
    if (HasSup) {
        Place(R, Sup, SupX, -SupRaise);
        R.Asc = std::max(R.Asc, SupRaise + Sup.Asc);
        End = std::max(End, SupX + Sup.W);
    }
    // The italic correction is cleared, so anything that follows starts after the scripts instead
    // of tucking under them.
    R.W = End + 0.04 * S;
    R.ItalicCorrection = 0;
    return R;
}

// Only fractions change AFractionDepth, so scripts and brackets inside a numerator keep the depth
// of that fraction.
TBox Layout(const TExprClass &N, double S, int AFractionDepth)
{
    switch (N.Kind) {
    case TExprClass::ekRow: {
        TBox R;
        for (const auto &C : N.Children)
            Append(R, Layout(*C, S, AFractionDepth));
        // An empty row has zero height, so "f()" still draws its brackets around nothing.
        if (N.Children.empty()) {
            R.Asc = 0;
            R.Desc = 0;
        }
        return R;
    }
    case TExprClass::ekName:
        return TextBox(N.Text, S, true);
    case TExprClass::ekUpright:
        return TextBox(N.Text, S, false);
    case TExprClass::ekOperator: {
        // Relations stand further apart than + and -, the product dot closest.
        const bool Word = N.Text.size() > 1;
        const bool Relation = QStringLiteral("=<>\u2264\u2265\u2260").contains(N.Text);
        const double Gap = (Word || Relation) ? 0.28 * S : N.Text == DotSign ? 0.1 * S : 0.2 * S;
        TBox R;
        Append(R, Space(Gap));
        Append(R, TextBox(N.Text, S, false));
        Append(R, Space(Gap));
        return R;
    }
    case TExprClass::ekPunct: {
        TBox R;
        Append(R, TextBox(N.Text, S, false));
        // Separators carry their space after them; SetFontHeight takes it off again for a trailing
        // separator at the root.
        Append(R, Space(0.35 * S));
        return R;
    }
    case TExprClass::ekScript:
        return LayoutScript(N, S, AFractionDepth);
    case TExprClass::ekFraction:
        return LayoutFraction(N, S, AFractionDepth);
    case TExprClass::ekRadical:
        return LayoutRadical(N, S, AFractionDepth);
    case TExprClass::ekFence:
        return LayoutFence(N, S, AFractionDepth);
    }
    return TBox();
}

} // namespace

TExprChain::TExprChain(std::unique_ptr<TExprClass> ARoot) : FRoot(std::move(ARoot))
{
    // The layout is built at once with the stored height, so the size is valid before any call
    // that sets another height.
    SetFontHeight(FFontHeight);
}

TExprChain::~TExprChain() = default;

void TExprChain::SetFontHeight(int APixels)
{
    FFontHeight = std::max(1, APixels);
    // Each change of height lays the whole tree out again from scratch; a null root gives an empty
    // box.
    FBox = FRoot ? Layout(*FRoot, FFontHeight, 0) : TBox();
    // A trailing list separator leaves its space out of the size.
    if (FRoot && FRoot->Kind == TExprClass::ekRow && !FRoot->Children.empty() &&
        FRoot->Children.back()->Kind == TExprClass::ekPunct)
        FBox.W -= 0.35 * FFontHeight;
    // A little air at both ends, so that slanted letters keep off the
    // block's sides, which are fitted to this width.
    FPad = FBox.W > 0 ? 0.1 * FFontHeight : 0;
}

int TExprChain::GetWidth() const
{
    // The padding goes on both sides and is rounded up: width 50.3 at height 20 gives ceil(50.3 +
    // 4) = 55.
    return int(std::ceil(FBox.W + 2 * FPad));
}

int TExprChain::GetHeight() const
{
    // The height has no padding; it is the box's ascent plus descent, rounded up.
    return int(std::ceil(FBox.Asc + FBox.Desc));
}

double TExprChain::Ascent() const
{
    return FBox.Asc;
}

void TExprChain::Draw(double AX, double AY, TExprHorzAlign AHorz, TExprVertAlign AVert) const
{
    // Draw does nothing until a canvas has been set with SetCanvas.
    if (!FPainter)
        return;
    // Left alignment starts the padded box at AX; centring puts the middle of the drawn width at
    // AX.
    const double X = (AHorz == ehCenter ? AX - FBox.W / 2 - FPad : AX) + FPad;
    // evTop takes AY as the top edge and moves down by the ascent to the baseline; any other
    // vertical alignment takes AY as the baseline itself.
    const double Y = AVert == evTop ? AY + FBox.Asc : AY;
    // The colour is read from the caller's pen before save and set again for each operation, since
    // the loop replaces the pen.
    const QColor Color = FPainter->pen().color();
    FPainter->save();
    for (const TOp &Op : FBox.Ops) {
        switch (Op.Kind) {
        case TOp::Text:
            FPainter->setFont(FormulaFont(Op.Size, Op.Italic));
            FPainter->setPen(Color);
            FPainter->drawText(Op.At + QPointF(X, Y), Op.Str);
            break;
        case TOp::Line:
            // Flat caps keep fraction bars exactly to their length; paths use round caps and joins
            // and no fill.
            FPainter->setPen(QPen(Color, Op.Width, Qt::SolidLine, Qt::FlatCap));
            FPainter->drawLine(Op.L.translated(X, Y));
            break;
        case TOp::Path:
            FPainter->setPen(QPen(Color, Op.Width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            FPainter->setBrush(Qt::NoBrush);
            FPainter->drawPath(Op.Shape.translated(X, Y));
            break;
        }
    }
    FPainter->restore();
}

// ---------------------------------------------------------------- cache

TFormulaCache &TFormulaCache::Instance()
{
    static TFormulaCache Cache;
    return Cache;
}

void TFormulaCache::Clear()
{
    FEntries.clear();
    FBytes = 0;
}

// A lookup key is the text together with the font height, so each height has its own layout.
TFormulaCache::TEntry &TFormulaCache::Find(const QString &AText, int AFontHeight)
{
    const QPair<QString, int> Key(AText, AFontHeight);
    auto It = FEntries.find(Key);
    if (It == FEntries.end()) {
        // Pictures of texts long edited away must not pile up.
        if (FBytes > 256ll * 1024 * 1024 || FEntries.size() > 50000)
            Clear();
        auto E = std::make_shared<TEntry>();
        // A parse error is stored in the entry, so bad text is parsed only once and the same error
        // is thrown on every later lookup.
        try {
            TExprBuilder Builder;
            E->Chain = std::make_unique<TExprChain>(Builder.SafeBuildExpr(AText));
            E->Chain->SetFontHeight(AFontHeight);
            E->Size = QSize(E->Chain->GetWidth(), E->Chain->GetHeight());
        } catch (const EIncorrectExpr &Err) {
            E->Error = Err.Message();
        }
        It = FEntries.insert(Key, E);
    }
    TEntry &E = **It;
    if (!E.Error.isEmpty())
        throw EIncorrectExpr(E.Error);
    return E;
}

QSize TFormulaCache::Size(const QString &AText, int AFontHeight)
{
    return Find(AText, AFontHeight).Size;
}

const QImage &TFormulaCache::Picture(const QString &AText, int AFontHeight, const QColor &AColor,
                                     qreal ADpr)
{
    TEntry &E = Find(AText, AFontHeight);
    // The colour's RGBA fills the high 32 bits and the pixel ratio times 100 the low bits: a ratio
    // of 1.5 gives 150.
    const quint64 Key = (quint64(AColor.rgba()) << 32) | quint64(std::lround(ADpr * 100));
    for (const auto &P : E.Pictures)
        if (P.first == Key)
            return P.second;
    // One pixel of room round the box for antialiased edges and slanted letters.
    QImage Img(int(std::ceil((E.Size.width() + 2) * ADpr)),
               int(std::ceil((E.Size.height() + 2) * ADpr)), QImage::Format_ARGB32_Premultiplied);
    Img.setDevicePixelRatio(ADpr);
    Img.fill(Qt::transparent);
    {
        QPainter P(&Img);
        P.setRenderHint(QPainter::Antialiasing);
        P.setRenderHint(QPainter::TextAntialiasing);
        P.setPen(AColor);
        // The chain points at this painter only while it exists, and is cleared before the painter
        // goes out of scope.
        E.Chain->SetCanvas(&P);
        E.Chain->Draw(1, 1, ehLeft, evTop);
        E.Chain->SetCanvas(nullptr);
    }
    // FBytes counts only rendered images, which is what the 256 MiB limit in Find is checked
    // against.
    FBytes += Img.sizeInBytes();
    E.Pictures.emplace_back(Key, std::move(Img));
    return E.Pictures.back().second;
}
