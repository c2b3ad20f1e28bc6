#include "AlgorithmCheck.h"

#include "ProgramFolder.h"
#include "TaskTypes.h"
#include "calc/Lexer.h"
#include "calc/Roz.h"
#include "calc/TypesUnit.h"
#include "calc/UnitSet.h"
#include "calc/Vars.h"
#include "materials/ConClass.h"
#include "materials/MarkedMaterial.h"
#include "model/ComonProcedures.h"
#include "model/Errors.h"
#include "model/VisualObjects.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QHash>
#include <QPointer>
#include <QPromise>
#include <QRegularExpression>
#include <QSet>
#include <QThreadPool>
#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

namespace {

// A quantity's dimension as powers of length and force (time never comes
// from a unit text). Unknown where the check cannot tell: an untyped value,
// a text, a power with a variable exponent.
struct TDim {
    bool Known = false;
    double L = 0, F = 0;

    static TDim Of(double AL, double AF) { return TDim{true, AL, AF}; }
    static TDim One() { return Of(0, 0); }
    bool IsOne() const { return Known && L == 0 && F == 0; }
    bool Dimensioned() const { return Known && !IsOne(); }
    bool Same(const TDim &A) const
    {
        return Known && A.Known && std::abs(L - A.L) < 1e-9 && std::abs(F - A.F) < 1e-9;
    }
};

// The dimension of a value type (the unit texts of a type always share it).
TDim DimOfType(TValType AType)
{
    switch (AType) {
    case _vtLinear:
    case vtCrossSection:
    case vtDisplasment:
        return TDim::Of(1, 0);
    case vtArea:
    case vtArmArea:
        return TDim::Of(2, 0);
    case vtVolume:
        return TDim::Of(3, 0);
    case vtIMoment:
        return TDim::Of(4, 0);
    case vtCurvature:
        return TDim::Of(-1, 0);
    case vtForse:
        return TDim::Of(0, 1);
    case vtPresser:
        return TDim::Of(-2, 1);
    case vtMoment:
        return TDim::Of(1, 1);
    case vtDestrebutedForse:
        return TDim::Of(-1, 1);
    case vtUnitWeight:
        return TDim::Of(-3, 1);
    case vtCof:
        return TDim::One();
    default:
        return TDim{};
    }
}

TDim DimOfTypeName(const QString &ATypeName)
{
    return DimOfType(GetVarType(ATypeName));
}

TDim DimOfRoz(const TRoz &ARoz)
{
    TDim D = TDim::One();
    for (int I = 0; I < ARoz.ItemCount(); ++I) {
        const TSimpleRoz &R = *ARoz.GetItem(I);
        if (R.FType == srtLength)
            D.L += double(R.Pow);
        else if (R.FType == srtForse)
            D.F += double(R.Pow);
        else if (R.FType == srtTime)
            return TDim{};
    }
    return D;
}

// A dimension in words and units: the first value type that has it, in the
// editor's order ("Площа, см^2"), or its units alone ("кН/м^4").
QString DimText(const TDim &D)
{
    if (!D.Known)
        return QStringLiteral("невідома");
    if (D.IsOne())
        return QStringLiteral("безрозмірна");
    for (const QString &Name : VarTypeNamesForEditor()) {
        const TValType T = GetVarType(Name);
        if (DimOfType(T).Same(D))
            return QStringLiteral("%1, %2").arg(Name, USU.GetRozByType(T));
    }
    const auto Power = [](const QString &AUnit, double APow) {
        const double A = std::abs(APow);
        return A == 1 ? AUnit : AUnit + QLatin1Char('^') + QString::number(A);
    };
    QStringList Top, Bottom;
    if (D.F > 0)
        Top << Power(QStringLiteral("кН"), D.F);
    if (D.L > 0)
        Top << Power(QStringLiteral("м"), D.L);
    if (D.F < 0)
        Bottom << Power(QStringLiteral("кН"), D.F);
    if (D.L < 0)
        Bottom << Power(QStringLiteral("м"), D.L);
    const QString Num = Top.isEmpty() ? QStringLiteral("1") : Top.join(QLatin1Char('*'));
    return Bottom.isEmpty() ? Num : Num + QLatin1Char('/') + Bottom.join(QLatin1Char('*'));
}

// A name and its value's dimension.
using TNames = QHash<QString, TDim>;

// The lexemes of a text, or false when it does not read.
bool Lex(const QString &AText, std::vector<TLexeme> &ALexemes)
{
    try {
        TLexicalAnalyzer L(AText);
        for (int I = 0; I < L.Count(); ++I)
            ALexemes.push_back(L.Item(I));
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

// Whether the lexemes from AFrom form one expression up to the end:
// sums of products of powers of signed numbers, names, strings, functions
// and bracketed expressions.
class TExprShape {
public:
    TExprShape(const std::vector<TLexeme> &L, size_t AFrom) : FL(L), FI(AFrom) {}
    bool Whole() { return Sum() && Type() == ltEnd; }
    // Brackets, powers and signs nested deeper than a person writes: the
    // look stops there rather than use up the stack.
    bool TooDeep() const { return FTooDeep; }

private:
    static constexpr int MaxDepth = 2000;
    struct TLevel {
        explicit TLevel(TExprShape &AShape) : FShape(AShape)
        {
            if (++FShape.FDepth > MaxDepth)
                FShape.FTooDeep = true;
        }
        ~TLevel() { --FShape.FDepth; }
        TExprShape &FShape;
    };

    TLexemeType Type() const { return FI < FL.size() ? FL[FI].LexemeType : ltEnd; }
    bool Sum()
    {
        const TLevel Level(*this);
        if (FTooDeep)
            return false;
        if (!Product())
            return false;
        while (Type() == ltPlus || Type() == ltMinus) {
            ++FI;
            if (!Product())
                return false;
        }
        return true;
    }
    bool Product()
    {
        if (!Power())
            return false;
        while (Type() == ltAsterisk || Type() == ltSlash) {
            ++FI;
            if (!Power())
                return false;
        }
        return true;
    }
    bool Power()
    {
        const TLevel Level(*this);
        if (FTooDeep || !Unary())
            return false;
        if (Type() == ltCap) {
            ++FI;
            return Power();
        }
        return true;
    }
    bool Unary()
    {
        const TLevel Level(*this);
        if (FTooDeep)
            return false;
        if (Type() == ltMinus || Type() == ltPlus)
            ++FI;
        switch (Type()) {
        case ltNumber:
        case ltIdentifier:
        case ltString:
            ++FI;
            return true;
        case ltSin:
        case ltCos:
        case ltTan:
        case ltCot:
        case ltAbs:
            ++FI;
            return Unary();
        case ltLeftBracket:
            ++FI;
            if (!Sum() || Type() != ltRightBracket)
                return false;
            ++FI;
            return true;
        default:
            return false;
        }
    }

    const std::vector<TLexeme> &FL;
    size_t FI;
    int FDepth = 0;
    bool FTooDeep = false;
};

// An operand while a formula's dimensions are read: its dimension, whether
// it is made of numbers alone (and then its value), and its text.
struct TOperand {
    TDim Dim;
    bool Bare = false;
    double Value = std::nan("");
    QString Text;
};

// Reads the dimensions of a formula or a condition in the evaluators'
// grammar and tells where they do not fit: a sum or a comparison of
// different dimensions, a number without units added to or compared with a
// dimensioned value (a run reads it in base units), a function or an
// exponent of a dimensioned value.
class TDimReader {
public:
    using TFind = std::function<void(const QString &)>;

    TDimReader(const std::vector<TLexeme> &L, size_t AFrom, const TNames &ANames, TFind AFind)
        : FL(L), FI(AFrom), FNames(ANames), FFind(std::move(AFind))
    {}

    TLexemeType Type() const { return FI < FL.size() ? FL[FI].LexemeType : ltEnd; }
    void Skip() { ++FI; }
    bool TooDeep() const { return FTooDeep; }

    TOperand Sum()
    {
        const TLevel Level(*this);
        if (FTooDeep)
            return {};
        TOperand A = Product();
        while (Type() == ltPlus || Type() == ltMinus) {
            const bool Plus = Type() == ltPlus;
            Skip();
            TOperand B = Product();
            Fit(A, B, false);
            TOperand R;
            R.Bare = A.Bare && B.Bare;
            R.Value = Plus ? A.Value + B.Value : A.Value - B.Value;
            // As a run does: the sum keeps the units of the first operand
            // that has any.
            R.Dim = A.Bare ? B.Dim : B.Bare || (A.Dim.Known && B.Dim.Known) ? A.Dim : TDim{};
            R.Text = A.Text + (Plus ? QLatin1Char('+') : QLatin1Char('-')) + B.Text;
            A = R;
        }
        return A;
    }

    // Both sides of a comparison, after its sign was read.
    void Compare(const TOperand &ALeft, const TOperand &ARight) { Fit(ALeft, ARight, true); }

private:
    static constexpr int MaxDepth = 2000;
    struct TLevel {
        explicit TLevel(TDimReader &AReader) : FReader(AReader)
        {
            if (++FReader.FDepth > MaxDepth)
                FReader.FTooDeep = true;
        }
        ~TLevel() { --FReader.FDepth; }
        TDimReader &FReader;
    };

    void Fit(const TOperand &A, const TOperand &B, bool AComparison)
    {
        const auto Bare = [&](const TOperand &ANumber, const TOperand &AOther) {
            if (!ANumber.Bare || AOther.Bare || !AOther.Dim.Dimensioned() || ANumber.Value == 0)
                return false;
            if (AComparison)
                FFind(QStringLiteral("\"%1\" має розмірність (%2), а число %3 її не має: одиницю "
                                     "числа легко прочитати не так")
                          .arg(AOther.Text, DimText(AOther.Dim), ANumber.Text));
            else
                FFind(QStringLiteral("число %1 без одиниць додано до \"%2\" (%3): розрахунок "
                                     "прочитає його в основних одиницях; напишіть одиницю явно")
                          .arg(ANumber.Text, AOther.Text, DimText(AOther.Dim)));
            return true;
        };
        if (Bare(A, B) || Bare(B, A))
            return;
        if (!A.Bare && !B.Bare && A.Dim.Known && B.Dim.Known && !A.Dim.Same(B.Dim))
            FFind((AComparison ? QStringLiteral("порівнюються різні розмірності: \"%1\" (%2) і "
                                                "\"%3\" (%4)")
                               : QStringLiteral("додаються різні розмірності: \"%1\" (%2) і "
                                                "\"%3\" (%4)"))
                      .arg(A.Text, DimText(A.Dim), B.Text, DimText(B.Dim)));
    }

    TOperand Product()
    {
        TOperand A = Factor();
        while (Type() == ltAsterisk || Type() == ltSlash) {
            const bool Times = Type() == ltAsterisk;
            Skip();
            const TOperand B = Factor();
            A.Bare = A.Bare && B.Bare;
            A.Value = Times ? A.Value * B.Value : A.Value / B.Value;
            if (A.Dim.Known && B.Dim.Known) {
                A.Dim.L += Times ? B.Dim.L : -B.Dim.L;
                A.Dim.F += Times ? B.Dim.F : -B.Dim.F;
            } else {
                A.Dim = TDim{};
            }
            A.Text += (Times ? QLatin1Char('*') : QLatin1Char('/')) + B.Text;
        }
        return A;
    }

    TOperand Factor()
    {
        const TLevel Level(*this);
        if (FTooDeep)
            return {};
        if (Type() == ltMinus || Type() == ltPlus) {
            const bool Minus = Type() == ltMinus;
            Skip();
            TOperand A = Factor();
            if (Minus)
                A.Value = -A.Value;
            A.Text.prepend(Minus ? QLatin1Char('-') : QLatin1Char('+'));
            return A;
        }
        TOperand A = Base();
        if (Type() != ltCap)
            return A;
        Skip();
        const TOperand E = Factor();
        if (E.Dim.Dimensioned())
            FFind(QStringLiteral("показник степеня \"%1\" має розмірність (%2)")
                      .arg(E.Text, DimText(E.Dim)));
        TOperand R;
        R.Bare = A.Bare && E.Bare;
        R.Value = std::pow(A.Value, E.Value);
        if (A.Dim.IsOne())
            R.Dim = TDim::One();
        else if (A.Dim.Known && E.Bare && std::isfinite(E.Value))
            R.Dim = TDim::Of(A.Dim.L * E.Value, A.Dim.F * E.Value);
        R.Text = A.Text + QLatin1Char('^') + E.Text;
        return R;
    }

    TOperand Base()
    {
        TOperand A;
        if (FI >= FL.size())
            return A;
        const TLexeme &Lex = FL[FI];
        switch (Lex.LexemeType) {
        case ltNumber: {
            Skip();
            QString N = Lex.Lexeme;
            N.replace(QLatin1Char(','), QLatin1Char('.'));
            bool Ok = false;
            A.Value = N.toDouble(&Ok);
            if (!Ok)
                A.Value = std::nan("");
            A.Bare = true;
            A.Dim = TDim::One();
            A.Text = Lex.Lexeme;
            return A;
        }
        case ltIdentifier:
            Skip();
            A.Dim = FNames.value(Lex.Lexeme);
            A.Text = Lex.Lexeme;
            return A;
        case ltString:
            Skip();
            A.Text = QLatin1Char('\'') + Lex.Lexeme + QLatin1Char('\'');
            return A;
        case ltSin:
        case ltCos:
        case ltTan:
        case ltCot:
        case ltAbs: {
            Skip();
            const TOperand X = Factor();
            const QString Name = Lex.LexemeType == ltSin   ? QStringLiteral("sin")
                                 : Lex.LexemeType == ltCos ? QStringLiteral("cos")
                                 : Lex.LexemeType == ltTan ? QStringLiteral("tan")
                                 : Lex.LexemeType == ltCot ? QStringLiteral("cot")
                                                           : QStringLiteral("Abs");
            A.Text = Name + X.Text;
            A.Bare = X.Bare;
            if (Lex.LexemeType == ltAbs) {
                A.Dim = X.Dim;
                A.Value = std::abs(X.Value);
                return A;
            }
            if (X.Dim.Dimensioned())
                FFind(QStringLiteral("аргумент %1 \"%2\" має розмірність (%3), а має бути "
                                     "безрозмірним (кут у радіанах)")
                          .arg(Name, X.Text, DimText(X.Dim)));
            A.Dim = TDim::One();
            return A;
        }
        case ltLeftBracket: {
            Skip();
            A = Sum();
            if (Type() == ltRightBracket)
                Skip();
            A.Text = QLatin1Char('(') + A.Text + QLatin1Char(')');
            return A;
        }
        default:
            return A;
        }
    }

    const std::vector<TLexeme> &FL;
    size_t FI;
    const TNames &FNames;
    TFind FFind;
    int FDepth = 0;
    bool FTooDeep = false;
};

// The table a cell text names: "Епюри[1,i]" -> "Епюри".
QString TableOf(const QString &ACell)
{
    const qsizetype B = ACell.indexOf(QLatin1Char('['));
    return (B < 0 ? ACell : ACell.left(B)).trimmed();
}

// The variables a material block supplies at a run: those of its material
// with the class a run starts with, "_" and the number for the second and
// later materials of a kind.
void AddMaterialNames(const TLiveMaterialBlock &AMat, int ANumber, TNames &ANames)
{
    TVars Vars;
    TMaterial *M = nullptr;
    try {
        switch (AMat.GetMaterial()) {
        case mtConcrete:
            M = Vars.AddConClass(QStringLiteral("B25"), ctHavy, htNatural, -1);
            break;
        case mtArmature:
            M = Vars.AddArmClass(QStringLiteral("A-III"));
            break;
        case mtDSTUConcrete:
            M = Vars.AddDSTUConClass(QStringLiteral("C20/25"));
            break;
        case mtDSTUArmature:
            M = Vars.AddDSTUArmClass(QStringLiteral("A400C"));
            break;
        default:
            break;
        }
    } catch (const std::exception &) {
        M = nullptr;
    }
    const QString Suffix = ANumber > 0 ? QStringLiteral("_%1").arg(ANumber) : QString();
    for (const QString &N : MaterialVarNames(AMat.GetMaterial()))
        ANames.insert(N + Suffix, TDim{});
    if (M)
        for (int I = 0; I < M->VarCount(); ++I)
            ANames.insert(M->GetVar(I)->Name() + Suffix, DimOfRoz(M->GetVar(I)->Roz()));
}

class TChecker {
public:
    TChecker(const TBlockRefs &ABlocks, bool AReadsCallersNames)
        : FBlocks(ABlocks), FUnknownDefinitions(AReadsCallersNames)
    {}

    std::vector<TCheckFinding> Run()
    {
        // Inputs and materials are declared before the flow starts; the
        // unit variables are always there.
        for (const QString &U : RunUnitVarNames())
            FNames.insert(U, DimOfType(RunUnitVarType(U)));
        for (const TLiveBlock *B : FBlocks)
            Declare(B, FNames);
        for (const TLiveBlock *B : FBlocks)
            if (auto *A = dynamic_cast<const TLiveActionBlock *>(B); A && A->HasTabelVarFormula())
                FTables.insert(TableOf(A->TabelVarFormula()));
        if (!FBlocks.empty())
            Walk(FBlocks.front(), nullptr);
        for (const TLiveBlock *B : FBlocks)
            if (auto *C = dynamic_cast<const TChartBlock *>(B)) {
                if (C->TabelName().trimmed().isEmpty())
                    Find(B, QStringLiteral("блок графіку не називає таблиці"));
                else if (!FTables.contains(C->TabelName().trimmed()))
                    Find(B, QStringLiteral("таблицю \"%1\" не заповнює жоден блок")
                                .arg(C->TabelName()));
            }
        std::sort(FFindings.begin(), FFindings.end(),
                  [](const TCheckFinding &A, const TCheckFinding &B) {
                      return A.BlockIndex < B.BlockIndex;
                  });
        return FFindings;
    }

private:
    int IndexOf(const TLiveBlock *B)
    {
        if (FIndex.isEmpty())
            for (size_t I = 0; I < FBlocks.size(); ++I)
                FIndex.insert(FBlocks[I], int(I));
        return FIndex.value(B, -1);
    }
    void Find(const TLiveBlock *B, const QString &AText)
    {
        FFindings.push_back({IndexOf(B), AText});
    }

    void Declare(const TLiveBlock *B, TNames &ANames)
    {
        if (auto *In = dynamic_cast<const TLiveInBlock *>(B))
            for (int I = 0; I < In->Count(); ++I) {
                const AStringVars *V = In->GetStringVarsByIndex(I);
                ANames.insert(V->Name, V->DataType == 1 ? TDim::One() : DimOfTypeName(V->FType));
            }
        else if (auto *M = dynamic_cast<const TLiveMaterialBlock *>(B))
            AddMaterialNames(*M, FMaterialsOfKind[M->GetMaterial()]++, ANames);
    }

    // What one sub-algorithm file gives the check, read once per check.
    struct TSubFile {
        bool Ok = false;
        TNames Names;
        QStringList Calls; // the files its sub-algorithm blocks name, resolved
    };

    const TSubFile &ReadSub(const QString &AKey)
    {
        if (auto It = FSubFiles.constFind(AKey); It != FSubFiles.cend())
            return *It;
        TSubFile F;
        TBlockList Blocks;
        QString Name;
        try {
            LoadAllBlocks(AKey, Blocks, nullptr, Name, nullptr);
            F.Ok = true;
        } catch (const std::exception &) {
            F.Ok = false;
        }
        for (const auto &B : Blocks) {
            Declare(B.get(), F.Names);
            if (auto *A = dynamic_cast<const TLiveActionBlock *>(B.get())) {
                std::vector<TLexeme> L;
                if (Lex(A->Text(), L) && L.size() > 2 && L[0].LexemeType == ltIdentifier &&
                    L[1].LexemeType == ltEqual)
                    F.Names.insert(L[0].Lexeme, DimOfTypeName(A->VarType()));
            } else if (B->GetTypeIndex() == btAlgorithm) {
                const QString Call = ResolveProgramPath(B->Text());
                if (!F.Calls.contains(Call))
                    F.Calls << Call;
            }
        }
        return *FSubFiles.insert(AKey, std::move(F));
    }

    // The names a sub-algorithm file and those it calls define, each file
    // read once. False when one cannot be read; ACycle gets the chain of
    // files when one calls itself (a run refuses that).
    bool SubNames(const QString &AFile, TNames &ANames, QStringList &ACycle)
    {
        bool Ok = true;
        // A walk in depth with its own stack: the path from AFile is what a
        // call back into it closes.
        struct TStep {
            QString Key;
            qsizetype Next = 0;
        };
        std::vector<TStep> Path{{ResolveProgramPath(AFile)}};
        QSet<QString> Done, OnPath{Path.front().Key};
        while (!Path.empty()) {
            TStep &Top = Path.back();
            const TSubFile &F = ReadSub(Top.Key);
            if (Top.Next == 0) {
                Ok = Ok && F.Ok;
                for (auto It = F.Names.cbegin(); It != F.Names.cend(); ++It)
                    ANames.insert(It.key(), It.value());
            }
            if (Top.Next < F.Calls.size()) {
                const QString Call = F.Calls[Top.Next++];
                if (OnPath.contains(Call)) {
                    if (ACycle.isEmpty()) {
                        for (const TStep &S : Path)
                            ACycle << QFileInfo(S.Key).fileName();
                        ACycle << QFileInfo(Call).fileName();
                    }
                } else if (!Done.contains(Call)) {
                    OnPath.insert(Call);
                    Path.push_back({Call});
                }
                continue;
            }
            OnPath.remove(Top.Key);
            Done.insert(Top.Key);
            Path.pop_back();
        }
        return Ok;
    }

    void Uses(const TLiveBlock *B, const std::vector<TLexeme> &L, size_t AFrom,
              const QString &AWhat = QString())
    {
        QSet<QString> Told;
        for (size_t I = AFrom; I < L.size(); ++I)
            if (L[I].LexemeType == ltIdentifier && !FNames.contains(L[I].Lexeme) &&
                !Told.contains(L[I].Lexeme) && !FUnknownDefinitions) {
                Told.insert(L[I].Lexeme);
                const QString Text =
                    QStringLiteral("\"%1\" не визначено до цього блоку").arg(L[I].Lexeme);
                Find(B, AWhat.isEmpty() ? Text : QStringLiteral("\"%1\": %2").arg(AWhat, Text));
            }
    }

    // A condition's text: the names it reads and the dimensions of its two
    // sides. AWhat names the text in a finding where the block holds more
    // than one.
    void CheckCondition(const TLiveBlock *B, const QString &AText, const QString &AWhat = QString())
    {
        const auto Say = [&](const QString &AFinding) {
            Find(B, AWhat.isEmpty() ? AFinding : QStringLiteral("\"%1\": %2").arg(AWhat, AFinding));
        };
        std::vector<TLexeme> L;
        if (!Lex(AText, L)) {
            Say(QStringLiteral("умова не читається"));
            return;
        }
        Uses(B, L, 0, AWhat);
        TDimReader Reader(L, 0, FNames, Say);
        const TOperand Left = Reader.Sum();
        if (Reader.TooDeep() || !IsComparison(Reader.Type()))
            return;
        Reader.Skip();
        const TOperand Right = Reader.Sum();
        if (!Reader.TooDeep())
            Reader.Compare(Left, Right);
    }

    void Visit(const TLiveBlock *B)
    {
        if (auto *A = dynamic_cast<const TLiveActionBlock *>(B)) {
            std::vector<TLexeme> L;
            const bool Reads = Lex(A->Text(), L) && L.size() >= 3 &&
                               L[0].LexemeType == ltIdentifier && L[1].LexemeType == ltEqual;
            TExprShape Shape(L, 2);
            if (!Reads || !Shape.Whole()) {
                Find(B, Reads && Shape.TooDeep()
                            ? QStringLiteral("формула вкладена надто глибоко, щоб її перевірити")
                            : QStringLiteral("формула не читається: \"%1\"").arg(A->Text()));
                return;
            }
            Uses(B, L, 2);
            TDimReader Reader(L, 2, FNames, [&](const QString &AFinding) { Find(B, AFinding); });
            const TOperand Result = Reader.Sum();
            const TDim Declared = DimOfTypeName(A->VarType());
            if (!Reader.TooDeep() && !Result.Bare && Result.Dim.Known && Declared.Known &&
                !Result.Dim.Same(Declared))
                Find(B, QStringLiteral("результат %1 оголошено як %2, а формула дає %3")
                            .arg(L[0].Lexeme, DimText(Declared), DimText(Result.Dim)));
            FNames.insert(L[0].Lexeme, Declared);
            if (A->HasTabelCondition()) {
                std::vector<TLexeme> C;
                if (!Lex(A->TabelCondition(), C))
                    Find(B, QStringLiteral("умова запису в таблицю не читається"));
                else
                    CheckCondition(B, A->TabelCondition(), A->TabelCondition());
            }
        } else if (B->GetTypeIndex() == btCondition || B->GetTypeIndex() == btLoop) {
            CheckCondition(B, B->Text());
        } else if (B->GetTypeIndex() == btInCondition) {
            const QStringList Conditions = B->Text().split(QLatin1Char(';'));
            for (const QString &C : Conditions)
                if (!C.trimmed().isEmpty())
                    CheckCondition(B, C, Conditions.size() > 2 ? C.trimmed() : QString());
        } else if (B->GetTypeIndex() == btAlgorithm) {
            const QString File = ResolveProgramPath(B->Text());
            if (B->Text().trimmed().isEmpty() || !QFileInfo(File).isFile())
                Find(B, QStringLiteral("файлу підалгоритму \"%1\" немає").arg(B->Text()));
            else {
                QStringList Cycle;
                const bool Ok = SubNames(File, FNames, Cycle);
                if (!Cycle.isEmpty())
                    Find(B, QStringLiteral("підалгоритм \"%1\" викликає сам себе (%2): розрахунок "
                                           "буде зупинено")
                                .arg(B->Text(), Cycle.join(QStringLiteral(" → "))));
                if (Ok)
                    return;
                Find(B, QStringLiteral("файл підалгоритму \"%1\" не читається").arg(B->Text()));
            }
            // What a missing sub-algorithm defines is unknown: no more guesses.
            FUnknownDefinitions = true;
        }
    }

    // The flow from ABlock up to AStop: a condition's branches one after the
    // other (a name either defines counts after it), a loop's body after its
    // condition. Its own stack of pieces still to walk, so conditions nested
    // however deep cannot use up the program's stack.
    void Walk(const TLiveBlock *ABlock, const TLiveBlock *AStop)
    {
        struct TPiece {
            const TLiveBlock *From, *Stop;
        };
        std::vector<TPiece> Pieces{{ABlock, AStop}};
        while (!Pieces.empty()) {
            const TPiece P = Pieces.back();
            Pieces.pop_back();
            for (const TLiveBlock *B = P.From; B && B != P.Stop && !FVisited.contains(B);
                 B = B->Next()) {
                FVisited.insert(B);
                Visit(B);
                if (auto *L = dynamic_cast<const TLiveLoopBlock *>(B)) {
                    Pieces.push_back({L->Next(), P.Stop});
                    Pieces.push_back({L->NextFalse(), L});
                    break;
                }
                if (auto *C = dynamic_cast<const TLiveConditionBlock *>(B)) {
                    Pieces.push_back({C->Next(), P.Stop});
                    Pieces.push_back({C->NextFalse(), C->Next()});
                    Pieces.push_back({C->NextTrue(), C->Next()});
                    break;
                }
            }
        }
    }

    const TBlockRefs &FBlocks;
    TNames FNames;
    QSet<QString> FTables;
    QHash<qint32, int> FMaterialsOfKind;
    QSet<const TLiveBlock *> FVisited;
    QHash<QString, TSubFile> FSubFiles;
    QHash<const TLiveBlock *, int> FIndex;
    bool FUnknownDefinitions = false;
    std::vector<TCheckFinding> FFindings;
};

} // namespace

std::vector<TCheckFinding> CheckAlgorithm(const TBlockRefs &ABlocks, bool AReadsCallersNames)
{
    // The look helps; it never stands in the way of what asked for it (a
    // save goes on whatever happens here).
    try {
        return TChecker(ABlocks, AReadsCallersNames).Run();
    } catch (const std::exception &E) {
        return {{ABlocks.empty() ? -1 : 0, QStringLiteral("перевірку алгоритму не завершено (%1)")
                                               .arg(QString::fromLocal8Bit(E.what()))}};
    }
}

TCheckReport CheckAlgorithmCopy(const QByteArray &ABlockBytes)
{
    TCheckReport R;
    TBlockList Copy;
    try {
        // The texts as the editor holds them, not adapted again.
        TRawTextLoading Raw;
        ReadLinkedBlocks(ABlockBytes, Copy, nullptr);
    } catch (const std::exception &E) {
        R.Findings.push_back({-1, QStringLiteral("перевірку алгоритму не завершено (%1)")
                                      .arg(QString::fromLocal8Bit(E.what()))});
        return R;
    }
    TBlockRefs Refs;
    Refs.reserve(Copy.size());
    for (const auto &B : Copy)
        Refs.push_back(B.get());
    R.Findings = CheckAlgorithm(Refs);
    for (const TLiveBlock *B : Refs)
        R.BlockTexts << B->Text();
    return R;
}

namespace {

// The checks' own threads. Made a child of the application object when there
// is one, so the program waits for a running check while everything the
// check reads is still there, not after.
QThreadPool &CheckThreads()
{
    static QPointer<QThreadPool> Pool;
    if (!Pool) {
        Pool = new QThreadPool(QCoreApplication::instance());
        // One at a time: a check that a newer one replaced is dropped unrun.
        Pool->setMaxThreadCount(1);
    }
    return *Pool;
}

} // namespace

QFuture<TCheckReport> StartAlgorithmCheck(const QByteArray &ABlockBytes)
{
    auto Promise = std::make_shared<QPromise<TCheckReport>>();
    QFuture<TCheckReport> Future = Promise->future();
    Promise->start();
    CheckThreads().start([Promise, ABlockBytes] {
        const TMessagesToStderr Quiet;
        if (!Promise->isCanceled())
            Promise->addResult(CheckAlgorithmCopy(ABlockBytes));
        Promise->finish();
    });
    return Future;
}
