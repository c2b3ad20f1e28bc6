// How each line of a report is written: comments, formulas with their
// names, substituted values and result, and conditions with both sides,
// the verdict and the share of the limit.

#include "CalcReport.h"

#include "calc/Expresion.h"
#include "calc/Lexer.h"
#include "calc/UnitSet.h"
#include "calc/Vars.h"
#include "model/ComonProcedures.h"
#include "model/Errors.h"
#include "model/VisualObjects.h"

#include <cmath>
#include <limits>
#include <type_traits>
#include <typeinfo>

namespace {

const QByteArray ParEnd = "\\cf0\\b0\\i0\\ul0\\par\\ ";
const QByteArray EqualsText = "\\cf0\\b0\\i0\\ul0 =";

const TTextElement &Style(TTextElementType AType)
{
    return ReportSetUser().at(size_t(AType));
}

QByteArray FunctionText(TLexemeType AType)
{
    switch (AType) {
    case ltSin:
        return "sin";
    case ltCos:
        return "cos";
    case ltTan:
        return "tg";
    case ltCot:
        return "ctg";
    case ltAbs:
        return "abs";
    default:
        return QByteArray();
    }
}

QByteArray SignText(TLexemeType AType)
{
    switch (AType) {
    case ltEqual:
        return "=";
    case ltLess:
        return "<";
    case ltGreater:
        return ">";
    case ltLessOrEqual:
        return "<=";
    case ltGreaterOrEqual:
        return ">=";
    case ltNotEqual:
        return "<>";
    case ltPlus:
        return "+";
    case ltMinus:
        return "-";
    case ltAsterisk:
        return "*";
    case ltSlash:
        return "/";
    case ltCap:
        return "^";
    case ltLeftBracket:
        return "(";
    case ltRightBracket:
        return ")";
    default:
        return QByteArray();
    }
}

// The sign that states what holds when the comparison failed: the negation
// of a strict sign (a failed "i>n" with i = n reads i<=n, not the false
// i<n), the mirror of the others, which holds as well.
TLexemeType Mirror(TLexemeType AType)
{
    switch (AType) {
    case ltEqual:
        return ltNotEqual;
    case ltLess:
        return ltGreaterOrEqual;
    case ltGreater:
        return ltLessOrEqual;
    case ltLessOrEqual:
        return ltGreaterOrEqual;
    case ltGreaterOrEqual:
        return ltLessOrEqual;
    case ltNotEqual:
        return ltEqual;
    default:
        return AType;
    }
}

bool IsFunction(TLexemeType AType)
{
    return AType >= ltSin && AType <= ltAbs;
}

// A text variable (a choice from its list) shows the chosen text, not its
// index.
bool IsChoice(const TVar &V)
{
    return V.DataType() == dtString && V.PosibleVal();
}

QString ChosenText(const TVar &V)
{
    const double Index = std::trunc(V.GetValue());
    const QStringList &List = *V.PosibleVal();
    if (!(Index >= 0) || Index >= List.size())
        return V.ValueStr();
    return List.at(qsizetype(Index));
}

QByteArray ChosenTextRun(TRTFText &W, const TVar &V)
{
    return GetFormatText(W, Style(etVal), RtfEscapeText(ChosenText(V)));
}

// A line's result shows at least MinResultDigits significant digits, and
// each value substituted into it two more than the result shows, at least
// MinSubstitutedDigits: the result recomputed from the printed values then
// reads as printed (a value cut to the display precision, W=0.001562 for
// 0.0015625, made 10/W read 6.402 where the line said 6.4).
constexpr int MinResultDigits = 4;
constexpr int MinSubstitutedDigits = 6;

int SubstitutedDigits(const QString &AResultText)
{
    return std::max(MinSubstitutedDigits, SignificantDigits(AResultText) + 2);
}

bool IsArithmeticSign(TLexemeType AType)
{
    return AType == ltPlus || AType == ltMinus || AType == ltAsterisk || AType == ltSlash ||
           AType == ltCap;
}

// An identifier in the value pass: the input value with its conversion
// coefficient where the units differ (with the option on), else the value.
// A negative value right after a sign is bracketed: "-M" with M = -12.5 reads
// -(-12.5), not --12.5.
QByteArray ValueOfVar(TRTFText &W, const TVar &V, const TReportOptions &AOptions,
                      bool AUnitForCoefficients, int ADigits, bool AAfterSign)
{
    QByteArray S;
    if (AOptions.fShowConvertCof && V.InRozStr() != V.RozStr()) {
        S = "\\cf0\\b0 (" + RTFInValue(W, V, ADigits) + RTFConvertCof(W, V) + "\\cf0\\b0 )";
    } else {
        S = RTFValue(W, V, ADigits);
        if (AAfterSign && V.GetValue() < 0 && V.ValueStr(ADigits).startsWith(QLatin1Char('-')))
            S = "\\cf0\\b0 (" + S + "\\cf0\\b0 )";
    }
    if (AOptions.fShowRozInFormula && (AUnitForCoefficients || V.ValType() != vtCof))
        S += RTFRoz(V);
    return S;
}

} // namespace

// The variables a line names, copied in the order its lexemes name them, the
// line's own results, and the options in force when the line was made.
struct TLineSnapshot {
    std::shared_ptr<const TLexicalAnalyzer> Lexemes;
    // The first NameCount are the line's; any after them are storage kept
    // from a longer line made before in this snapshot.
    std::vector<TVar> Names;
    size_t NameCount = 0;
    std::unique_ptr<TVar> Res;
    TConditionSide LSide, RSide;
    TReportOptions Options;
    QChar Separator = DecimalSeparator(); // numbers read as they did then
    bool Verdict = false;
    bool ShowOverload = false;

    // The lexemes of AText and a copy of every variable they name; a
    // missing one raises the store's error, as rendering the line at once
    // would.
    void Take(TCalcReport &AReport, const QString &AText)
    {
        Lexemes = AReport.Lexemes(AText);
        const std::vector<TVar *> &Found = AReport.NamedVars(AText);
        Names.reserve(Found.size());
        size_t I = 0;
        for (; I < Found.size() && I < Names.size(); ++I)
            Names[I].AssignCopy(*Found[I]);
        for (; I < Found.size(); ++I)
            Names.emplace_back(*Found[I]);
        NameCount = Found.size();
    }
};

namespace {

// One pass over a formula: names or values, these with at least ADigits
// significant digits.
QByteArray FormulaPass(TRTFText &W, const TLineSnapshot &ALine, bool AValues, int ADigits = 0)
{
    const TLexicalAnalyzer &Lex = *ALine.Lexemes;
    QByteArray S;
    size_t Name = 0;
    for (int I = 0; I < Lex.Count(); ++I) {
        const TLexeme &L = Lex.Item(I);
        if (L.LexemeType == ltEnd)
            break;
        const bool AfterSign = I > 0 && IsArithmeticSign(Lex.Item(I - 1).LexemeType);
        if (L.LexemeType == ltPlus)
            S += "\\cf0\\b0+";
        else if (IsComparison(L.LexemeType) ||
                 (L.LexemeType >= ltMinus && L.LexemeType <= ltRightBracket))
            S += "\\cf0\\b0 " + SignText(L.LexemeType);
        else if (IsFunction(L.LexemeType))
            S += "\\cf0\\b0 " + FunctionText(L.LexemeType);
        else if (L.LexemeType == ltIdentifier) {
            const TVar &V = ALine.Names[Name++];
            S +=
                AValues ? ValueOfVar(W, V, ALine.Options, true, ADigits, AfterSign) : RTFName(W, V);
        } else if (L.LexemeType == ltNumber)
            S += GetFormatText(W, Style(etComment), L.Lexeme);
    }
    return S;
}

bool NamesAVariable(const TLexicalAnalyzer &Lex)
{
    for (int I = 0; I < Lex.Count() && Lex.Item(I).LexemeType != ltEnd; ++I)
        if (Lex.Item(I).LexemeType == ltIdentifier)
            return true;
    return false;
}

// The text of a formula without names as the names pass shows it.
QString ConstantText(const TLexicalAnalyzer &Lex)
{
    QString S;
    for (int I = 0; I < Lex.Count(); ++I) {
        const TLexeme &L = Lex.Item(I);
        if (L.LexemeType == ltEnd)
            break;
        if (L.LexemeType == ltNumber)
            S += L.Lexeme;
        else if (IsFunction(L.LexemeType))
            S += QString::fromLatin1(FunctionText(L.LexemeType));
        else
            S += QString::fromLatin1(SignText(L.LexemeType));
    }
    return S;
}

// The lexemes a formula line cannot show: told once for each pass, when the
// line is made.
void CheckFormulaLexemes(const TLexicalAnalyzer &Lex)
{
    for (int Pass = 0; Pass < 2; ++Pass)
        for (int I = 0; I < Lex.Count(); ++I) {
            const TLexemeType T = Lex.Item(I).LexemeType;
            if (T == ltEnd)
                break;
            if (T == ltString)
                SoftError(
                    QStringLiteral("Внутрішня помилка створеня звіту. Не передбачено лекскми") +
                    Lex.Item(I).Lexeme);
        }
}

// One side of a condition, from AIndex to a comparison sign or the end;
// AIndex is left on that sign, AName counts the identifiers met. Values are
// substituted with at least ADigits significant digits.
QByteArray ConditionSide(TRTFText &W, const TLineSnapshot &ALine, int &AIndex, size_t &AName,
                         int ADigits)
{
    const TLexicalAnalyzer &Lex = *ALine.Lexemes;
    const TTextElement NumberStyle = GetTextElStyle(vtUnType, ReportSetUser(), false, false);
    QByteArray Names, Values = EqualsText, Chosen;
    int Count = 0;
    bool FirstIsNumber = false, FirstIsText = false, HasName = false;
    const int From = AIndex;
    for (; Lex.Item(AIndex).LexemeType != ltEnd && !IsComparison(Lex.Item(AIndex).LexemeType);
         ++AIndex) {
        const TLexeme &L = Lex.Item(AIndex);
        const bool AfterSign = AIndex > From && IsArithmeticSign(Lex.Item(AIndex - 1).LexemeType);
        if (L.LexemeType >= ltPlus && L.LexemeType <= ltRightBracket) {
            Names += "\\cf0\\b0" + SignText(L.LexemeType);
            Values += "\\cf0\\b0" + SignText(L.LexemeType);
        } else if (IsFunction(L.LexemeType)) {
            Names += "\\cf0\\b0 " + FunctionText(L.LexemeType);
            Values += "\\cf0\\b0 " + FunctionText(L.LexemeType);
        } else if (L.LexemeType == ltIdentifier) {
            const TVar &V = ALine.Names[AName++];
            HasName = true;
            Names += RTFName(W, V);
            if (IsChoice(V)) {
                Chosen = ChosenTextRun(W, V);
                Values += Chosen;
            } else {
                Values += ValueOfVar(W, V, ALine.Options, false, ADigits, AfterSign);
            }
        } else if (L.LexemeType == ltNumber || L.LexemeType == ltString) {
            const QString Text = L.LexemeType == ltString ? RtfEscapeText(L.Lexeme) : L.Lexeme;
            const QByteArray Run = GetFormatText(W, NumberStyle, Text);
            Names += Run;
            Values += Run;
            if (Count == 0) {
                FirstIsNumber = L.LexemeType == ltNumber;
                FirstIsText = L.LexemeType == ltString;
            }
        }
        ++Count;
    }
    // A lone number follows from the side value; a lone text is what it
    // says. A text comparison has no side values: its variable shows the
    // text it compared.
    if (Count == 1) {
        if (FirstIsNumber)
            return QByteArray();
        if (FirstIsText)
            return Names;
        return Names + EqualsText + Chosen;
    }
    // Numbers alone have nothing to substitute.
    if (!HasName)
        return Names + EqualsText;
    return Names + Values + EqualsText;
}

QByteArray SideValue(TRTFText &W, const TVar *ARes)
{
    if (!ARes)
        return QByteArray();
    QByteArray S = RTFValue(W, *ARes, MinResultDigits);
    if (!ARes->RozStr().isEmpty())
        S += "\\cf0\\b0 (" + RTFRoz(*ARes) + ")";
    return S;
}

// Rounds to two decimals, halves away from zero.
double RoundPercent(double P)
{
    return std::round(P * 100.0) / 100.0;
}

} // namespace

TReportOptions &ReportOptions()
{
    static TReportOptions Options;
    return Options;
}

QString RtfEscapeText(const QString &AText)
{
    QString S;
    S.reserve(AText.size());
    for (QChar C : AText) {
        const char16_t U = C.unicode();
        if (U == u'\\' || U == u'{' || U == u'}') {
            S += QLatin1Char('\\');
            S += C;
        } else if (!IsCP1251Char(C))
            S += QStringLiteral("\\u%1?").arg(qint16(U));
        else
            S += C;
    }
    return S;
}

namespace {

// "\", "{" and "}" escaped only: the text is narrowed afterwards, and the
// Greek names turned into escapes of their own.
QString RtfEscapeSpecials(const QString &AText)
{
    QString S;
    S.reserve(AText.size());
    for (QChar C : AText) {
        if (C == QLatin1Char('\\') || C == QLatin1Char('{') || C == QLatin1Char('}'))
            S += QLatin1Char('\\');
        S += C;
    }
    return S;
}

QByteArray FormatBytes(TRTFText &AWriter, const TTextElement &TextElement, const QByteArray &ABytes)
{
    const QByteArray &Prefix =
        AWriter.RunPrefix(TextElement.FFont, TextElement.FColor, TextElement.FStyle);
    QByteArray Result;
    Result.reserve(Prefix.size() + 1 + ABytes.size());
    Result += Prefix;
    Result += ' ';
    Result += ABytes;
    return Result;
}

// A name with its Greek letters as escapes, single-byte; the report names
// the same few variables on every line, so each name is converted once.
const QByteArray &ReportName(const QString &AName)
{
    thread_local std::vector<std::pair<QString, QByteArray>> Kept;
    for (auto It = Kept.rbegin(); It != Kept.rend(); ++It)
        if (It->first == AName)
            return It->second;
    constexpr size_t KeptNames = 512;
    if (Kept.size() >= KeptNames)
        Kept.erase(Kept.begin());
    Kept.emplace_back(AName, ToCP1251(ConvertToUnicodeSymbols_(RtfEscapeSpecials(AName))));
    return Kept.back().second;
}

} // namespace

QByteArray GetFormatText(TRTFText &AWriter, const TTextElement &TextElement, const QString &AText)
{
    return FormatBytes(AWriter, TextElement, ToCP1251(AText));
}

QByteArray RTFName(TRTFText &AWriter, const TVar &AVar)
{
    return FormatBytes(AWriter, Style(AVar.ValType() == vtCof ? etCofNVal : etCalcNVal),
                       ReportName(AVar.Name()));
}

QByteArray RTFValue(TRTFText &AWriter, const TVar &AVar)
{
    return GetFormatText(AWriter, Style(AVar.ValType() == vtCof ? etCof : etVal), AVar.ValueStr());
}

QByteArray RTFInValue(TRTFText &AWriter, const TVar &AVar)
{
    return GetFormatText(AWriter, Style(AVar.ValType() == vtCof ? etCof : etVal),
                         AVar.InValueStr());
}

QByteArray RTFValue(TRTFText &AWriter, const TVar &AVar, int AMinDigits)
{
    return GetFormatText(AWriter, Style(AVar.ValType() == vtCof ? etCof : etVal),
                         AVar.ValueStr(AMinDigits));
}

QByteArray RTFInValue(TRTFText &AWriter, const TVar &AVar, int AMinDigits)
{
    return GetFormatText(AWriter, Style(AVar.ValType() == vtCof ? etCof : etVal),
                         AVar.InValueStr(AMinDigits));
}

QByteArray RTFRoz(const TVar &AVar)
{
    // A space, not a backslash, ends the control words before the unit:
    // readers would take "\т" for a control symbol and drop the letter.
    if (AVar.ValType() == vtCof)
        return ToCP1251(RtfEscapeText(AVar.RozStr()));
    return "\\cf0\\b0 " + ToCP1251(RtfEscapeText(AVar.RozStr()));
}

QByteArray RTFConvertCof(TRTFText &AWriter, const TVar &AVar)
{
    return GetFormatText(AWriter, Style(etConvertCof), AVar.ConvertCofStr());
}

QByteArray TTextItem::GetRTFText() const
{
    return "\\f0\\b0 " + FText + ParEnd;
}

namespace {

// A comment's text escaped, its line breaks kept: a reader takes a bare line
// end in rich text for nothing, which glued the two lines together.
QString CommentText(const QString &AText)
{
    QString S = RtfEscapeText(AText);
    S.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    S.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    S.replace(QLatin1Char('\n'), QLatin1String("\\line "));
    return S;
}

} // namespace

TCommentItem::TCommentItem(TCalcReport &AReport, const QString &AComment) : FReport(&AReport)
{
    Reuse(AComment);
}

void TCommentItem::Reuse(const QString &AComment)
{
    FDone = false;
    FRendered.clear();
    FText.clear();
    if (FParsed && AComment == FSource)
        return;
    FParsed = true;
    FSource = AComment;
    FSNiP.clear();
    // The norm reference: from the last "[" before the last "]" up to that "]".
    const qsizetype Close = AComment.lastIndexOf(QLatin1Char(']'));
    const qsizetype Open = Close > 0 ? AComment.lastIndexOf(QLatin1Char('['), Close - 1) : -1;
    FComment = AComment;
    if (Open >= 0) {
        FSNiP = AComment.mid(Open, Close - Open + 1);
        FComment.remove(FComment.indexOf(FSNiP), FSNiP.size());
    }
}

void TCommentItem::Render() const
{
    if (FDone)
        return;
    FDone = true;
    FText = ToCP1251(FComment);
    TRTFText &W = FReport->RTFGenerator();
    if (!FSNiP.isEmpty())
        FRendered = GetFormatText(W, Style(etComment), CommentText(FComment)) +
                    "\\cf0\\b0\\i0\\ul0\\ " + GetFormatText(W, Style(etSNiP), CommentText(FSNiP)) +
                    ParEnd;
    else if (!FComment.isEmpty())
        FRendered = GetFormatText(W, Style(etComment), CommentText(FComment)) + ParEnd;
}

QByteArray TCommentItem::GetRTFText() const
{
    Render();
    return FRendered;
}

TInCommentItem::TInCommentItem(TCalcReport &AReport, const TVar &AVar)
    : FVarName(AVar.Name()),
      FVarInValue(ToCP1251(IsChoice(AVar) ? ChosenText(AVar) : AVar.InValueStr())),
      FVarInRoz(ToCP1251(AVar.InRozStr())), FVarDescript(AVar.Descript())
{
    TRTFText &W = AReport.RTFGenerator();
    FRendered = GetFormatText(W, Style(etComment), RtfEscapeText(FVarDescript) + ": ") +
                GetFormatText(W, Style(etInNVal), RtfEscapeText(FVarName) + "=") +
                (IsChoice(AVar) ? ChosenTextRun(W, AVar)
                                : GetFormatText(W, Style(etVal), AVar.InValueStr()));
    if (!FVarInRoz.isEmpty())
        FRendered +=
            GetFormatText(W, Style(etComment), " (" + RtfEscapeText(AVar.InRozStr()) + ")");
    FRendered += ParEnd;
}

TFormulaItem::TFormulaItem(TCalcReport &AReport, const QString &AExpr, const TVar &ARes)
    : FReport(&AReport)
{
    Reuse(AExpr, ARes);
}

void TFormulaItem::Reuse(const QString &AExpr, const TVar &ARes)
{
    FText.clear();
    if (!FSnapshot)
        FSnapshot = std::make_unique<TLineSnapshot>();
    TLineSnapshot &S = *FSnapshot;
    S.Take(*FReport, AExpr);
    if (S.Res)
        S.Res->AssignCopy(ARes);
    else
        S.Res = std::make_unique<TVar>(ARes);
    S.Options = ReportOptions();
    S.Separator = DecimalSeparator();
    CheckFormulaLexemes(*S.Lexemes);
}

TFormulaItem::~TFormulaItem() = default;

void TFormulaItem::Render() const
{
    if (!FSnapshot)
        return;
    const TLineSnapshot &S = *FSnapshot;
    const TDecimalSeparatorScope Separator(S.Separator);
    TRTFText &W = FReport->RTFGenerator();
    const QByteArray Eq = GetFormatText(W, Style(etComment), QStringLiteral("="));
    const QString Result = S.Res->ValueStr(MinResultDigits);
    QByteArray T = RTFName(W, *S.Res) + Eq;
    // A constant has no values to substitute, and "x=2" needs no result
    // beside it either: "mu_min=0.0005;", "x=2*3=6".
    if (NamesAVariable(*S.Lexemes)) {
        T += FormulaPass(W, S, false) + Eq;
        T += FormulaPass(W, S, true, SubstitutedDigits(Result)) + Eq;
    } else if (ConstantText(*S.Lexemes) != Result) {
        T += FormulaPass(W, S, false) + Eq;
    }
    T += RTFValue(W, *S.Res, MinResultDigits);
    // A result without a unit (a coefficient, an untyped plain number) has no
    // brackets to show: "6;", not "6();".
    if (S.Res->ValType() == vtCof || S.Res->RozStr().isEmpty())
        T += ";";
    else
        T += GetFormatText(W, Style(etComment),
                           QStringLiteral("\\cf0\\b0 (") + FromCP1251(RTFRoz(*S.Res)) +
                               QStringLiteral(");"));
    FText = T;
    FSnapshot.reset();
}

QByteArray TFormulaItem::GetRTFText() const
{
    Render();
    return "\\tab " + FText + ParEnd;
}

TConditionItem::TConditionItem(TCalcReport &AReport, const QString &AExpr, bool ARes,
                               TConditionSide &&ALeft, TConditionSide &&ARight,
                               bool AShowOverloadCof, bool ABlockVerdict, bool AStatement)
    : FReport(&AReport)
{
    Reuse(AExpr, ARes, std::move(ALeft), std::move(ARight), AShowOverloadCof, ABlockVerdict,
          AStatement);
}

void TConditionItem::Reuse(const QString &AExpr, bool ARes, TConditionSide &&ALeft,
                           TConditionSide &&ARight, bool AShowOverloadCof, bool ABlockVerdict,
                           bool AStatement)
{
    FStatement = AStatement;
    FText.clear();
    FOverloadText.clear();
    FCheck = TCheckInfo();
    FCheck.Expr = AExpr;
    FCheck.BlockVerdict = ABlockVerdict;
    if (!FSnapshot)
        FSnapshot = std::make_unique<TLineSnapshot>();
    TLineSnapshot &S = *FSnapshot;
    S.Take(*FReport, AExpr);
    S.Verdict = ARes;
    S.Options = ReportOptions();
    S.Separator = DecimalSeparator();
    S.LSide = std::move(ALeft);
    S.RSide = std::move(ARight);
    S.ShowOverload = AShowOverloadCof;
}

TConditionItem::~TConditionItem() = default;

void TConditionItem::Render() const
{
    if (!FSnapshot)
        return;
    const TLineSnapshot &S = *FSnapshot;
    const TDecimalSeparatorScope Separator(S.Separator);
    const std::unique_ptr<TVar> LRes = S.LSide.Make(), RRes = S.RSide.Make();
    double Percent = 0;
    bool HasPercent = false, NoShare = false;
    if (S.ShowOverload && LRes && RRes) {
        int I = 0;
        while (S.Lexemes->Item(I).LexemeType != ltEnd &&
               !IsComparison(S.Lexemes->Item(I).LexemeType))
            ++I;
        // The values as compared and shown: sides of different types are
        // kept in the condition's units, where base values would mix units.
        const double L = LRes->GetValue(), R = RRes->GetValue();
        double P = 0;
        switch (S.Lexemes->Item(I).LexemeType) {
        case ltLess:
        case ltLessOrEqual:
            P = L / R * 100;
            break;
        case ltGreater:
        case ltGreaterOrEqual:
            P = R / L * 100;
            break;
        case ltEqual:
        case ltNotEqual:
            P = std::max(L, R) / std::min(L, R) * 100;
            break;
        default:
            SoftError(QStringLiteral(
                "Внутрішня помилка. Неправильно присвоєна лексема при виводі звіту"));
            break;
        }
        // A limit of nought (a capacity the norm's table does not give) has
        // no share: "inf%" would read as a number.
        if (std::isfinite(P)) {
            Percent = RoundPercent(P);
            HasPercent = true;
        } else {
            NoShare = true;
        }
    }
    TRTFText &W = FReport->RTFGenerator();
    const auto Digits = [](const TVar *V) {
        return V ? SubstitutedDigits(V->ValueStr(MinResultDigits)) : MinSubstitutedDigits;
    };
    int Index = 0;
    size_t Name = 0;
    QByteArray Left =
        ConditionSide(W, S, Index, Name, Digits(LRes.get())) + SideValue(W, LRes.get());
    const TLexemeType Sign = S.Lexemes->Item(Index).LexemeType;
    QByteArray SignRtf;
    if (IsComparison(Sign)) {
        SignRtf = "\\cf0\\b0 " + SignText(S.Verdict ? Sign : Mirror(Sign));
        ++Index;
    }
    QByteArray Right =
        ConditionSide(W, S, Index, Name, Digits(RRes.get())) + SideValue(W, RRes.get());
    FText = Left + SignRtf + Right;

    const auto SideText = [](const TVar *V) {
        if (!V)
            return QString();
        QString T = V->ValueStr(MinResultDigits);
        if (!V->RozStr().isEmpty())
            T += QLatin1Char(' ') + V->RozStr();
        return T;
    };
    // Only the lines with a share (or a limit of nought) are checks; the
    // others spare the texts.
    if (HasPercent || NoShare) {
        FCheck.Left = SideText(LRes.get());
        FCheck.Right = SideText(RRes.get());
    }
    FCheck.Verdict = S.Verdict;
    FCheck.HasPercent = HasPercent;
    FCheck.Percent = NoShare ? std::numeric_limits<double>::quiet_NaN() : Percent;
    FCheck.NoShare = NoShare;

    if (HasPercent) {
        QString PText = QString::number(Percent, 'g', 15);
        PText.replace(QLatin1Char('.'), S.Separator);
        FOverloadText =
            W.GetColorName(Percent > 100 ? RGBToTColor(255, 0, 0) : RGBToTColor(0, 0, 255)) + " " +
            ToCP1251(PText) + ToCP1251(QStringLiteral("% від граничного значення")) + "\\cf0";
    } else if (NoShare) {
        FOverloadText =
            W.GetColorName(S.Verdict ? RGBToTColor(0, 0, 255) : RGBToTColor(255, 0, 0)) + " " +
            ToCP1251(QStringLiteral("частку від граничного значення не визначено")) + "\\cf0";
    }
    FSnapshot.reset();
}

QByteArray TConditionItem::GetRTFText() const
{
    Render();
    if (!FOverloadText.isEmpty())
        return "\\cf0\\b1\\i0\\ul0 " + ToCP1251(QStringLiteral("Умова: ")) + FText +
               "\\cf0\\b1\\i0\\ul0  ( " + FOverloadText + ") \\cf0\\b0\\i0\\ul0\\par\\ ";
    // Nothing follows from a condition whose branch is empty: "тоді:" would
    // lead into the next line as if it depended on it.
    if (FStatement)
        return "\\cf0\\b1\\i0\\ul0 " + ToCP1251(QStringLiteral("Перевірка: ")) + FText +
               "\\cf0\\b1\\i0\\ul0 .\\cf0\\b0\\i0\\ul0\\par\\ ";
    return "\\cf0\\b1\\i0\\ul0 " + ToCP1251(QStringLiteral("Оскільки ")) + FText +
           "\\cf0\\b1\\i0\\ul0  " + ToCP1251(QStringLiteral("тоді: ")) +
           "\\cf0\\b0\\i0\\ul0\\par\\ ";
}
