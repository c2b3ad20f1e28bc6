#include "CalcReport.h"

#include "calc/Expresion.h"
#include "calc/Lexer.h"
#include "calc/UnitSet.h"
#include "calc/Vars.h"
#include "model/ComonProcedures.h"

#include <cmath>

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

// The sign that states what holds when the comparison failed.
TLexemeType Mirror(TLexemeType AType)
{
    switch (AType) {
    case ltEqual:
        return ltNotEqual;
    case ltLess:
        return ltGreater;
    case ltGreater:
        return ltLess;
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

// An identifier in the value pass: the input value with its conversion
// coefficient where the units differ (with the option on), else the value.
QByteArray ValueOfVar(TRTFText &W, const TVar &V, bool AUnitForCoefficients)
{
    QByteArray S;
    if (V.InRozStr() != V.RozStr() && ReportOptions().fShowConvertCof)
        S = "\\cf0\\b0 (" + RTFInValue(W, V) + RTFConvertCof(W, V) + "\\cf0\\b0 )";
    else
        S = RTFValue(W, V);
    if (ReportOptions().fShowRozInFormula && (AUnitForCoefficients || V.ValType() != vtCof))
        S += RTFRoz(V);
    return S;
}

// One pass over a formula: names or values.
QByteArray FormulaPass(TCalcReport &R, const QString &AExpr, bool AValues)
{
    TRTFText &W = R.RTFGenerator();
    TLexicalAnalyzer Lex(AExpr);
    QByteArray S;
    for (int I = 0; I < Lex.Count(); ++I) {
        const TLexeme &L = Lex.Item(I);
        if (L.LexemeType == ltEnd)
            break;
        if (L.LexemeType == ltPlus)
            S += "\\cf0\\b0+";
        else if (IsComparison(L.LexemeType) || (L.LexemeType >= ltMinus && L.LexemeType <= ltRightBracket))
            S += "\\cf0\\b0 " + SignText(L.LexemeType);
        else if (IsFunction(L.LexemeType))
            S += "\\cf0\\b0 " + FunctionText(L.LexemeType);
        else if (L.LexemeType == ltIdentifier) {
            const TVar &V = *R.Vars()->GetVar(L.Lexeme);
            S += AValues ? ValueOfVar(W, V, true) : RTFName(W, V);
        } else if (L.LexemeType == ltNumber)
            S += GetFormatText(W, Style(etComment), L.Lexeme);
        else
            SoftError(QStringLiteral("Внутрішня помилка створеня звіту. Не передбачено лекскми") +
                      L.Lexeme);
    }
    return S;
}

// One side of a condition, from the cursor to a comparison sign or the end.
QByteArray ConditionSide(TCalcReport &R, TLexicalAnalyzer &Lex)
{
    TRTFText &W = R.RTFGenerator();
    const TTextElement NumberStyle = GetTextElStyle(vtUnType, ReportSetUser(), false, false);
    QByteArray Names, Values = EqualsText;
    int Count = 0;
    bool FirstIsNumber = false;
    for (; Lex.Lexeme().LexemeType != ltEnd && !IsComparison(Lex.Lexeme().LexemeType);
         Lex.Next()) {
        const TLexeme &L = Lex.Lexeme();
        if (L.LexemeType >= ltPlus && L.LexemeType <= ltRightBracket) {
            Names += "\\cf0\\b0" + SignText(L.LexemeType);
            Values += "\\cf0\\b0" + SignText(L.LexemeType);
        } else if (IsFunction(L.LexemeType)) {
            Names += "\\cf0\\b0 " + FunctionText(L.LexemeType);
            Values += "\\cf0\\b0 " + FunctionText(L.LexemeType);
        } else if (L.LexemeType == ltIdentifier) {
            const TVar &V = *R.Vars()->GetVar(L.Lexeme);
            Names += RTFName(W, V);
            Values += ValueOfVar(W, V, false);
        } else if (L.LexemeType == ltNumber || L.LexemeType == ltString) {
            const QString Text =
                L.LexemeType == ltString ? RtfEscapeText(L.Lexeme) : L.Lexeme;
            const QByteArray Run = GetFormatText(W, NumberStyle, Text);
            Names += Run;
            Values += Run;
            if (Count == 0 && L.LexemeType == ltNumber)
                FirstIsNumber = true;
        } else
            SoftError(QStringLiteral(
                          "Помилка створеня звіту для елементу умови. Не передбачено лекскми") +
                      L.Lexeme);
        ++Count;
    }
    if (Count == 1)
        return FirstIsNumber ? QByteArray() : Names + EqualsText;
    return Names + Values + EqualsText;
}

QByteArray SideValue(TRTFText &W, const TVar *ARes)
{
    if (!ARes)
        return QByteArray();
    QByteArray S = RTFValue(W, *ARes);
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
        } else if (U >= 0x80 && ToCP1251(QString(C)) == "?")
            S += QStringLiteral("\\u%1?").arg(qint16(U));
        else
            S += C;
    }
    return S;
}

QByteArray GetFormatText(TRTFText &AWriter, const TTextElement &TextElement, const QString &AText)
{
    return AWriter.GetFontName(TextElement.FFont) + AWriter.GetColorName(TextElement.FColor) +
           AWriter.GetStyleText(TextElement.FStyle) + " " + ToCP1251(AText);
}

QByteArray RTFName(TRTFText &AWriter, const TVar &AVar)
{
    return GetFormatText(AWriter, Style(AVar.ValType() == vtCof ? etCofNVal : etCalcNVal),
                         ConvertToUnicodeSymbols_(AVar.Name()));
}

QByteArray RTFValue(TRTFText &AWriter, const TVar &AVar)
{
    return GetFormatText(AWriter, Style(AVar.ValType() == vtCof ? etCof : etVal),
                         AVar.ValueStr());
}

QByteArray RTFInValue(TRTFText &AWriter, const TVar &AVar)
{
    return GetFormatText(AWriter, Style(AVar.ValType() == vtCof ? etCof : etVal),
                         AVar.InValueStr());
}

QByteArray RTFRoz(const TVar &AVar)
{
    // A space, not a backslash, ends the control words before the unit:
    // readers would take "\т" for a control symbol and drop the letter.
    if (AVar.ValType() == vtCof)
        return ToCP1251(AVar.RozStr());
    return "\\cf0\\b0 " + ToCP1251(AVar.RozStr());
}

QByteArray RTFConvertCof(TRTFText &AWriter, const TVar &AVar)
{
    return GetFormatText(AWriter, Style(etConvertCof), AVar.ConvertCofStr());
}

QByteArray TTextItem::GetRTFText() const
{
    return "\\f0\\b0 " + FText + ParEnd;
}

TCommentItem::TCommentItem(TCalcReport &AReport, const QString &AComment)
{
    // The norm reference: from the last "[" before the last "]" up to that "]".
    const qsizetype Close = AComment.lastIndexOf(QLatin1Char(']'));
    const qsizetype Open = Close > 0 ? AComment.lastIndexOf(QLatin1Char('['), Close - 1) : -1;
    FComment = AComment;
    if (Open >= 0) {
        FSNiP = AComment.mid(Open, Close - Open + 1);
        FComment.remove(FComment.indexOf(FSNiP), FSNiP.size());
    }
    FText = ToCP1251(FComment);
    TRTFText &W = AReport.RTFGenerator();
    if (!FSNiP.isEmpty())
        FRendered = GetFormatText(W, Style(etComment), RtfEscapeText(FComment)) +
                    "\\cf0\\b0\\i0\\ul0\\ " +
                    GetFormatText(W, Style(etSNiP), RtfEscapeText(FSNiP)) + ParEnd;
    else if (!FComment.isEmpty())
        FRendered = GetFormatText(W, Style(etComment), RtfEscapeText(FComment)) + ParEnd;
}

TInCommentItem::TInCommentItem(TCalcReport &AReport, const TVar &AVar)
    : FVarName(AVar.Name()), FVarInValue(ToCP1251(AVar.InValueStr())),
      FVarInRoz(ToCP1251(AVar.InRozStr())), FVarDescript(AVar.Descript())
{
    TRTFText &W = AReport.RTFGenerator();
    FRendered = GetFormatText(W, Style(etComment), RtfEscapeText(FVarDescript) + ": ") +
                GetFormatText(W, Style(etInNVal), RtfEscapeText(FVarName) + "=") +
                GetFormatText(W, Style(etVal), AVar.InValueStr());
    if (!FVarInRoz.isEmpty())
        FRendered += GetFormatText(W, Style(etComment), " (" + AVar.InRozStr() + ")");
    FRendered += ParEnd;
}

TFormulaItem::TFormulaItem(TCalcReport &AReport, const QString &AExpr, const TVar &ARes)
{
    TRTFText &W = AReport.RTFGenerator();
    const QByteArray Eq = GetFormatText(W, Style(etComment), QStringLiteral("="));
    FText = RTFName(W, ARes) + Eq;
    FText += FormulaPass(AReport, AExpr, false);
    FText += Eq;
    FText += FormulaPass(AReport, AExpr, true);
    FText += Eq + RTFValue(W, ARes);
    if (ARes.ValType() == vtCof)
        FText += ";";
    else
        FText += GetFormatText(W, Style(etComment),
                               QStringLiteral("\\cf0\\b0 (") + FromCP1251(RTFRoz(ARes)) +
                                   QStringLiteral(");"));
}

QByteArray TFormulaItem::GetRTFText() const
{
    return "\\tab " + FText + ParEnd;
}

TConditionItem::TConditionItem(TCalcReport &AReport, const QString &AExpr, bool ARes,
                               const TVar *LRes, const TVar *RRes, bool AShowOverloadCof)
{
    TRTFText &W = AReport.RTFGenerator();
    TLexicalAnalyzer Lex(AExpr);
    QByteArray Left = ConditionSide(AReport, Lex) + SideValue(W, LRes);
    const TLexemeType Sign = Lex.Lexeme().LexemeType;
    QByteArray SignRtf;
    if (IsComparison(Sign)) {
        SignRtf = "\\cf0\\b0 " + SignText(ARes ? Sign : Mirror(Sign));
        Lex.Next();
    }
    QByteArray Right = ConditionSide(AReport, Lex) + SideValue(W, RRes);
    FText = Left + SignRtf + Right;

    if (AShowOverloadCof && LRes && RRes) {
        const double L = LRes->ValueCi(), R = RRes->ValueCi();
        double P = 0;
        switch (Sign) {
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
        P = RoundPercent(P);
        QString PText = QString::number(P, 'g', 15);
        PText.replace(QLatin1Char('.'), DecimalSeparator());
        FOverloadText = W.GetColorName(P > 100 ? RGBToTColor(255, 0, 0) : RGBToTColor(0, 0, 255)) +
                        " " + ToCP1251(PText) + ToCP1251(QStringLiteral("% від граничного значення")) +
                        "\\cf0";
    }
}

QByteArray TConditionItem::GetRTFText() const
{
    if (!FOverloadText.isEmpty())
        return "\\cf0\\b1\\i0\\ul0 " + ToCP1251(QStringLiteral("Умова: ")) + FText +
               "\\cf0\\b1\\i0\\ul0  ( " + FOverloadText + ") \\cf0\\b0\\i0\\ul0\\par\\ ";
    return "\\cf0\\b1\\i0\\ul0 " + ToCP1251(QStringLiteral("Оскільки ")) + FText +
           "\\cf0\\b1\\i0\\ul0  " + ToCP1251(QStringLiteral("тоді: ")) +
           "\\cf0\\b0\\i0\\ul0\\par\\ ";
}

void TCalcReport::AddText(const QString &AText)
{
    Items.push_back(std::make_unique<TTextItem>(ToCP1251(AText)));
}

void TCalcReport::AddText(const QByteArray &ARtf)
{
    Items.push_back(std::make_unique<TTextItem>(ARtf));
}

void TCalcReport::AddComment(const QString &AComment)
{
    Items.push_back(std::make_unique<TCommentItem>(*this, AComment));
}

void TCalcReport::AddInComment(const TVar &AVar)
{
    Items.push_back(std::make_unique<TInCommentItem>(*this, AVar));
}

void TCalcReport::AddFormula(const QString &AExpr, const TVar &ARes)
{
    Items.push_back(std::make_unique<TFormulaItem>(*this, AExpr, ARes));
}

void TCalcReport::AddCondition(const QString &AExpr, bool ARes, const TVar *LRes,
                               const TVar *RRes, bool AShowOverloadCof)
{
    Items.push_back(
        std::make_unique<TConditionItem>(*this, AExpr, ARes, LRes, RRes, AShowOverloadCof));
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
    Items.clear();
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
    Items.resize(size_t(Keep));
}

void TCalcReport::DeleteLastSavedIndex()
{
    if (FBeginLoopItemIndex.empty()) {
        SoftError(QStringLiteral(
            "Внутрішня помилка. Перевірити використання функції DeleteLastSavedIndex"));
        return;
    }
    FBeginLoopItemIndex.pop_back();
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

// A text comparison when an operand is a quoted text or names a text variable.
bool IsTextCondition(const QString &Expresion, const TVars &AVars)
{
    QStringList Names;
    GetVarsNames(Expresion, Names);
    for (const QString &N : std::as_const(Names)) {
        if (N.startsWith(QLatin1Char('\'')))
            return true;
        if (const TVar *V = AVars.FindVar(N); V && V->DataType() == dtString)
            return true;
    }
    return false;
}

} // namespace

bool CalcAndReportBoolLine(const QString &Expresion, TLiveBlock *ALiveBlock, bool fReport)
{
    TCalcReport &R = ConditionReport();
    std::unique_ptr<TBoolExpresion> E;
    if (IsTextCondition(Expresion, *R.Vars()))
        E = std::make_unique<TStrBoolExpresion>(Expresion, &USU, R.Vars(), ALiveBlock);
    else
        E = std::make_unique<TBoolExpresion>(Expresion, &USU, R.Vars(), ALiveBlock);
    const bool Result = E->Result();
    if (fReport) {
        const auto *Cond = dynamic_cast<const TLiveConditionBlock *>(ALiveBlock);
        const bool ShowOverload =
            Cond && Cond->GetTypeIndex() == btCondition && Cond->ShowOverloadCof();
        R.AddCondition(Expresion, Result, E->LeftResult(), E->RightResult(), ShowOverload);
    }
    return Result;
}

bool CalcAndReportLoopBoolLine(const QString &Expresion, bool fCalcFromDown,
                               TLiveBlock *ALiveBlock, bool fReport)
{
    TCalcReport &R = ConditionReport();
    TBoolExpresion E(Expresion, &USU, R.Vars(), ALiveBlock);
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
            R.AddCondition(Expresion, Result, E.LeftResult(), E.RightResult(), false);
        } else if (fCalcFromDown) {
            R.DeleteLastSavedIndex();
        }
    } else {
        R.AddCondition(Expresion, Result, E.LeftResult(), E.RightResult(), false);
    }
    return Result;
}
