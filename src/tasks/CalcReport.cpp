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

} // namespace

// A text a run reports: its lexemes, and the variables its names found in
// the store the last time (valid while the store's layout stamp stands).
struct TCalcReport::TKeptText {
    QString Text;
    std::shared_ptr<const TLexicalAnalyzer> Lexemes;
    std::vector<TVar *> Found;
    const TVars *FoundIn = nullptr;
    quint64 FoundStamp = 0;
};

TCalcReport *CurrentCalcReport()
{
    return GCurrentReport;
}

void SetCurrentCalcReport(TCalcReport *AReport)
{
    GCurrentReport = AReport;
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
