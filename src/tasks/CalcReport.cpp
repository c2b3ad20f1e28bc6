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

TCalcReport *GCurrentReport = nullptr;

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

// A text a run reports: its lexemes, and the variables its names found in
// the store the last time (valid while the store's layout stamp stands).
struct TCalcReport::TKeptText {
    QString Text;
    std::shared_ptr<const TLexicalAnalyzer> Lexemes;
    std::vector<TVar *> Found;
    const TVars *FoundIn = nullptr;
    quint64 FoundStamp = 0;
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

TCalcReport *CurrentCalcReport()
{
    return GCurrentReport;
}

void SetCurrentCalcReport(TCalcReport *AReport)
{
    GCurrentReport = AReport;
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

TCalcReport::TCalcReport() = default;
TCalcReport::~TCalcReport() = default;

TCalcReport::TKeptText &TCalcReport::Kept(const QString &AText)
{
    // Numbers are cut with the separator in force, so the texts kept belong
    // to one. A run reports a few dozen texts; a short list searched from
    // the latest beats hashing them on every line.
    if (FLexemesSeparator != DecimalSeparator()) {
        FLexemes.clear();
        FLexemesSeparator = DecimalSeparator();
    }
    for (auto It = FLexemes.rbegin(); It != FLexemes.rend(); ++It)
        if ((*It)->Text == AText)
            return **It;
    constexpr size_t KeptTexts = 256;
    if (FLexemes.size() >= KeptTexts)
        FLexemes.erase(FLexemes.begin());
    auto K = std::make_unique<TKeptText>();
    K->Text = AText;
    K->Lexemes = std::make_shared<const TLexicalAnalyzer>(AText);
    FLexemes.push_back(std::move(K));
    return *FLexemes.back();
}

std::shared_ptr<const TLexicalAnalyzer> TCalcReport::Lexemes(const QString &AText)
{
    return Kept(AText).Lexemes;
}

const std::vector<TVar *> &TCalcReport::NamedVars(const QString &AText)
{
    TKeptText &K = Kept(AText);
    const quint64 Stamp = VarsLayoutStamp();
    if (K.FoundIn != FVars || K.FoundStamp != Stamp || !FVars) {
        K.FoundIn = nullptr;
        K.Found.clear();
        const TLexicalAnalyzer &Lex = *K.Lexemes;
        for (int I = 0; I < Lex.Count(); ++I)
            if (Lex.Item(I).LexemeType == ltIdentifier)
                K.Found.push_back(FVars->GetVar(Lex.Item(I).Lexeme));
        K.FoundIn = FVars;
        K.FoundStamp = Stamp;
    }
    return K.Found;
}

TCalcReport::TConditionText &TCalcReport::KeptCondition(const QString &AText)
{
    for (auto It = FConditionNames.rbegin(); It != FConditionNames.rend(); ++It)
        if (It->Text == AText)
            return *It;
    constexpr size_t KeptTexts = 256;
    if (FConditionNames.size() >= KeptTexts)
        FConditionNames.erase(FConditionNames.begin());
    TConditionText K;
    K.Text = AText;
    GetVarsNames(AText, K.Names);
    FConditionNames.push_back(std::move(K));
    return FConditionNames.back();
}

const QStringList &TCalcReport::ConditionNames(const QString &AText)
{
    return KeptCondition(AText).Names;
}

bool TCalcReport::IsTextCondition(const QString &AText)
{
    TConditionText &K = KeptCondition(AText);
    const quint64 Stamp = VarsLayoutStamp();
    if (K.AnsweredFor == FVars && K.AnswerStamp == Stamp && FVars)
        return K.ComparesTexts;
    // The pieces keep the spaces around a sign ("Kl = 'A400'"); the
    // operands are what lies between them.
    bool Texts = false;
    for (const QString &Piece : K.Names) {
        const QString N = Piece.trimmed();
        if (N.startsWith(QLatin1Char('\''))) {
            Texts = true;
            break;
        }
        if (const TVar *V = FVars->FindVar(N); V && V->DataType() == dtString) {
            Texts = true;
            break;
        }
    }
    K.AnsweredFor = FVars;
    K.AnswerStamp = Stamp;
    K.ComparesTexts = Texts;
    return Texts;
}

void TCalcReport::Append(std::unique_ptr<TReportItem> AItem)
{
    // Inside a loop that keeps only its last pass most lines are removed
    // again with the next pass: they render only when asked for, from what
    // they kept. Elsewhere they render at once and keep nothing.
    if (FBeginLoopItemIndex.empty())
        AItem->Render();
    Push(std::move(AItem));
}

namespace {

// What an item costs beside its text (the object, its pointer, the array's
// header), and what one still waiting to render keeps (the names and values
// of its line).
constexpr qint64 ItemOverhead = 128;
constexpr qint64 PendingItemSize = 1024;

} // namespace

void TCalcReport::Push(std::unique_ptr<TReportItem> AItem)
{
    const qint64 Counted =
        ItemOverhead + (AItem->Pending() ? PendingItemSize : AItem->GetRTFText().size());
    AItem->SetCountedSize(Counted);
    Items.push_back(std::move(AItem));
    FSize += Counted;
    if (FSizeLimit > 0 && FSize > FSizeLimit) [[unlikely]]
        throw EExecutionStopped(
            QStringLiteral("Розрахунок зупинено: звіт перевищив дозволені %1 МБ (%2 рядків). "
                           "Можливо, цикл алгоритму не закінчується.")
                .arg(double(FSizeLimit) / (1024 * 1024), 0, 'g', 4)
                .arg(Items.size()));
}

void TCalcReport::AddText(const QString &AText)
{
    Push(std::make_unique<TTextItem>(ToCP1251(AText)));
}

void TCalcReport::AddText(const QByteArray &ARtf)
{
    Push(std::make_unique<TTextItem>(ARtf));
}

void TCalcReport::AddAlert(const QString &AText)
{
    TTextElement E;
    E.FFont = QStringLiteral("Arial");
    E.FColor = RGBToTColor(255, 0, 0);
    E.FStyle = fsBold;
    Items.push_back(
        std::make_unique<TTextItem>(GetFormatText(FRTFGenerator, E, RtfEscapeText(AText))));
}

std::vector<TCheckInfo> TCalcReport::Checks() const
{
    std::vector<TCheckInfo> Result;
    for (const auto &I : Items)
        if (auto *C = dynamic_cast<const TConditionItem *>(I.get()))
            if (C->Check().HasPercent || C->Check().NoShare)
                Result.push_back(C->Check());
    return Result;
}

template <typename T> std::unique_ptr<T> TCalcReport::TakeSpare()
{
    constexpr int Kind = std::is_same_v<T, TCommentItem>   ? 0
                         : std::is_same_v<T, TFormulaItem> ? 1
                                                           : 2;
    static_assert(Kind != 2 || std::is_same_v<T, TConditionItem>);
    auto &Spare = FSpare[Kind];
    if (Spare.empty())
        return nullptr;
    std::unique_ptr<T> Item(static_cast<T *>(Spare.back().release()));
    Spare.pop_back();
    return Item;
}

void TCalcReport::AddComment(const QString &AComment)
{
    if (auto Item = TakeSpare<TCommentItem>()) {
        Item->Reuse(AComment);
        Append(std::move(Item));
        return;
    }
    Append(std::make_unique<TCommentItem>(*this, AComment));
}

void TCalcReport::AddInComment(const TVar &AVar)
{
    Push(std::make_unique<TInCommentItem>(*this, AVar));
}

void TCalcReport::AddFormula(const QString &AExpr, const TVar &ARes)
{
    if (auto Item = TakeSpare<TFormulaItem>()) {
        Item->Reuse(AExpr, ARes);
        Append(std::move(Item));
        return;
    }
    Append(std::make_unique<TFormulaItem>(*this, AExpr, ARes));
}

void TCalcReport::AddCondition(const QString &AExpr, bool ARes, const TVar *LRes, const TVar *RRes,
                               bool AShowOverloadCof, bool ABlockVerdict, bool AStatement)
{
    AddCondition(AExpr, ARes, TConditionSide(LRes), TConditionSide(RRes), AShowOverloadCof,
                 ABlockVerdict, AStatement);
}

void TCalcReport::AddCondition(const QString &AExpr, bool ARes, TConditionSide &&ALeft,
                               TConditionSide &&ARight, bool AShowOverloadCof, bool ABlockVerdict,
                               bool AStatement)
{
    if (auto Item = TakeSpare<TConditionItem>()) {
        Item->Reuse(AExpr, ARes, std::move(ALeft), std::move(ARight), AShowOverloadCof,
                    ABlockVerdict, AStatement);
        Append(std::move(Item));
        return;
    }
    Append(std::make_unique<TConditionItem>(*this, AExpr, ARes, std::move(ALeft), std::move(ARight),
                                            AShowOverloadCof, ABlockVerdict, AStatement));
}

QByteArray TCalcReport::GetRTFText()
{
    qsizetype Size = 0;
    for (const auto &I : Items)
        Size += I->GetRTFText().size();
    QByteArray Body;
    Body.reserve(Size);
    for (const auto &I : Items)
        Body += I->GetRTFText();
    // The body is rebuilt from the items each time, so asking twice gives
    // the same document.
    FRTFGenerator.Claer();
    FRTFGenerator.InsertText(Body);
    return FRTFGenerator.GetText();
}

void TCalcReport::Clear()
{
    for (auto &Spare : FSpare)
        Spare.clear();
    Items.clear();
    FSize = 0;
    FBeginLoopItemIndex.clear();
    FRTFGenerator.Claer();
}

void TCalcReport::SaveCurIndex()
{
    FBeginLoopItemIndex.push_back(int(Items.size()) - 1);
}

void TCalcReport::RemoveItemsOfLastLoop()
{
    if (FBeginLoopItemIndex.empty() || FBeginLoopItemIndex.back() >= int(Items.size()) - 1) {
        SoftError(QStringLiteral(
            "Внутрішня помилка. Перевірити використання функції RemoveItemsOfLastLoop"));
        return;
    }
    const int Keep = FBeginLoopItemIndex.back() + 1;
    for (size_t I = size_t(Keep); I < Items.size(); ++I)
        FSize -= Items[I]->CountedSize();
    // The pass's lines are kept aside: the next pass makes the same lines.
    for (auto &Spare : FSpare)
        Spare.clear();
    for (size_t I = Items.size(); I-- > size_t(Keep);) {
        const std::type_info &Type = typeid(*Items[I]);
        const int Kind = Type == typeid(TCommentItem)     ? 0
                         : Type == typeid(TFormulaItem)   ? 1
                         : Type == typeid(TConditionItem) ? 2
                                                          : -1;
        if (Kind >= 0)
            FSpare[Kind].push_back(std::move(Items[I]));
    }
    Items.resize(size_t(Keep));
}

void TCalcReport::DeleteLastSavedIndex()
{
    if (FBeginLoopItemIndex.empty()) {
        SoftError(QStringLiteral(
            "Внутрішня помилка. Перевірити використання функції DeleteLastSavedIndex"));
        return;
    }
    const int From = FBeginLoopItemIndex.back() + 1;
    FBeginLoopItemIndex.pop_back();
    // The last pass of the outermost shortened loop stays: its lines render
    // now, so what they kept does not pile up over the passes of loops
    // around it.
    if (FBeginLoopItemIndex.empty())
        for (size_t I = size_t(std::max(From, 0)); I < Items.size(); ++I)
            Items[I]->Render();
}

namespace {

TCalcReport &ConditionReport()
{
    TCalcReport *R = CurrentCalcReport();
    if (!R || !R->Vars())
        throw ECalcError(QStringLiteral("Внутрішня помилка: умову неможливо обчислити без "
                                        "поточної задачі"));
    return *R;
}

// A side that is infinite or no number at all compares at random ("nan<>0"
// holds): such a condition is no pass. With fReport the report says so
// instead of showing a comparison, and the run stops at it.
bool CheckFiniteSides(TCalcReport &R, const QString &Expresion, const TBoolExpresion &E,
                      bool fReport)
{
    if (E.SideFinite(0) && E.SideFinite(1))
        return true;
    if (!fReport)
        return false;
    const bool LeftBad = !E.SideFinite(0);
    const TVar *Side = LeftBad ? E.LeftResult() : E.RightResult();
    const QString Message =
        QStringLiteral("Умову \"%1\" не перевірено: %2 частина дорівнює %3, а не скінченному "
                       "числу. Розрахунок зупинено.")
            .arg(Expresion.trimmed(), LeftBad ? QStringLiteral("ліва") : QStringLiteral("права"),
                 Side ? QString::number(double(Side->ValueCi())) : QStringLiteral("nan"));
    R.AddText(QStringLiteral("\\b ") + RtfEscapeText(Message));
    throw ECalcError(Message);
}

} // namespace

bool CalcAndReportBoolLine(const QString &Expresion, TLiveBlock *ALiveBlock, bool fReport)
{
    TCalcReport &R = ConditionReport();
    std::unique_ptr<TBoolExpresion> E;
    const bool ComparesTexts = R.IsTextCondition(Expresion);
    if (ComparesTexts)
        E = std::make_unique<TStrBoolExpresion>(Expresion, &USU, R.Vars(), ALiveBlock);
    else
        E = std::make_unique<TBoolExpresion>(Expresion, &USU, R.Vars(), ALiveBlock);
    if (!CheckFiniteSides(R, Expresion, *E, fReport))
        return false;
    const bool Result = E->Result();
    if (fReport) {
        // A result-table cell's condition comes here with its action block.
        const auto *Cond = dynamic_cast<const TLiveConditionBlock *>(ALiveBlock);
        const bool IsCondition = Cond && Cond->GetTypeIndex() == btCondition;
        const bool ShowOverload = IsCondition && Cond->ShowOverloadCof();
        // A branch without blocks has no link of its own (or one straight to
        // where both branches join): the flow goes on past the condition.
        const TLiveBlock *Branch =
            IsCondition ? (Result ? Cond->NextTrue() : Cond->NextFalse()) : nullptr;
        const bool Statement = IsCondition && (!Branch || Branch == Cond->Next());
        R.AddCondition(Expresion, Result, E->Side(0), E->Side(1), ShowOverload,
                       IsCondition && !ComparesTexts, Statement);
    }
    return Result;
}

bool CalcAndReportLoopBoolLine(const QString &Expresion, bool fCalcFromDown, TLiveBlock *ALiveBlock,
                               bool fReport)
{
    TCalcReport &R = ConditionReport();
    TBoolExpresion E(Expresion, &USU, R.Vars(), ALiveBlock);
    if (!CheckFiniteSides(R, Expresion, E, fReport))
        return false;
    const bool Result = E.Result();
    if (!fReport)
        return Result;
    const auto *Loop = dynamic_cast<const TLiveLoopBlock *>(ALiveBlock);
    if (ReportOptions().fGlobalMakeReducedReport && Loop && Loop->MakeRedusedReport()) {
        // Only the last pass stays: the report position before the first
        // pass is kept, and every later pass first removes what the one
        // before it added.
        if (!Result) {
            if (fCalcFromDown)
                R.RemoveItemsOfLastLoop();
            else
                R.SaveCurIndex();
            R.AddCondition(Expresion, Result, E.Side(0), E.Side(1), false);
        } else if (fCalcFromDown) {
            R.DeleteLastSavedIndex();
        }
    } else {
        R.AddCondition(Expresion, Result, E.Side(0), E.Side(1), false);
    }
    return Result;
}
