#include "AlgorithmCheck.h"

#include "ProgramFolder.h"
#include "TaskTypes.h"
#include "calc/Lexer.h"
#include "calc/TypesUnit.h"
#include "calc/Vars.h"
#include "materials/ConClass.h"
#include "materials/MarkedMaterial.h"
#include "model/Errors.h"
#include "model/VisualObjects.h"

#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <functional>

namespace {

// A name and whether its value has a dimension (a unit a bare number hides).
using TNames = QHash<QString, bool>;

bool Dimensioned(const QString &ATypeName)
{
    const TValType T = GetVarType(ATypeName);
    return IsValType(int(T)) && T != vtCof && T != vtUnType;
}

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
    if (M)
        for (int I = 0; I < M->VarCount(); ++I)
            ANames.insert(M->GetVar(I)->Name() + Suffix, false);
    for (const QString &N : MaterialVarNames(AMat.GetMaterial()))
        ANames.insert(N + Suffix, false);
}

class TChecker {
public:
    explicit TChecker(const TBlockRefs &ABlocks) : FBlocks(ABlocks) {}

    std::vector<TCheckFinding> Run()
    {
        // Inputs and materials are declared before the flow starts; the
        // unit variables are always there.
        for (const QString &U : RunUnitVarNames())
            FNames.insert(U, false);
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
                ANames.insert(V->Name, V->DataType != 1 && Dimensioned(V->FType));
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
                    F.Names.insert(L[0].Lexeme, Dimensioned(A->VarType()));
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

    void Uses(const TLiveBlock *B, const std::vector<TLexeme> &L, size_t AFrom)
    {
        QSet<QString> Told;
        for (size_t I = AFrom; I < L.size(); ++I)
            if (L[I].LexemeType == ltIdentifier && !FNames.contains(L[I].Lexeme) &&
                !Told.contains(L[I].Lexeme) && !FUnknownDefinitions) {
                Told.insert(L[I].Lexeme);
                Find(B, QStringLiteral("\"%1\" не визначено до цього блоку").arg(L[I].Lexeme));
            }
    }

    void CheckCondition(const TLiveBlock *B)
    {
        std::vector<TLexeme> L;
        if (!Lex(B->Text(), L)) {
            Find(B, QStringLiteral("умова не читається"));
            return;
        }
        Uses(B, L, 0);
        // "h>25": a side that is one dimensioned name against a bare
        // non-zero number, whose unit the reader has to guess.
        for (size_t I = 1; I + 1 < L.size(); ++I) {
            if (!IsComparison(L[I].LexemeType))
                continue;
            const auto Side = [&](size_t AName, size_t ANumber, size_t AOuterName,
                                  size_t AOuterNumber) {
                const bool NameAlone =
                    AOuterName >= L.size() ||
                    !(L[AOuterName].LexemeType >= ltPlus && L[AOuterName].LexemeType <= ltCap);
                const bool NumberAlone =
                    AOuterNumber >= L.size() ||
                    !(L[AOuterNumber].LexemeType >= ltPlus && L[AOuterNumber].LexemeType <= ltCap);
                if (L[AName].LexemeType != ltIdentifier || L[ANumber].LexemeType != ltNumber ||
                    !NameAlone || !NumberAlone)
                    return;
                bool Ok = false;
                QString N = L[ANumber].Lexeme;
                N.replace(QLatin1Char(','), QLatin1Char('.'));
                const double V = N.toDouble(&Ok);
                if (Ok && V != 0 && FNames.value(L[AName].Lexeme, false))
                    Find(B, QStringLiteral("\"%1\" має розмірність, а число %2 її не має: "
                                           "одиницю числа легко прочитати не так")
                                .arg(L[AName].Lexeme, L[ANumber].Lexeme));
            };
            Side(I - 1, I + 1, I - 2, I + 2);
            Side(I + 1, I - 1, I + 2, I - 2);
        }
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
            FNames.insert(L[0].Lexeme, Dimensioned(A->VarType()));
            if (A->HasTabelCondition()) {
                std::vector<TLexeme> C;
                if (!Lex(A->TabelCondition(), C))
                    Find(B, QStringLiteral("умова запису в таблицю не читається"));
                else
                    Uses(B, C, 0);
            }
        } else if (B->GetTypeIndex() == btCondition || B->GetTypeIndex() == btLoop) {
            CheckCondition(B);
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

std::vector<TCheckFinding> CheckAlgorithm(const TBlockRefs &ABlocks)
{
    // The look helps; it never stands in the way of what asked for it (a
    // save goes on whatever happens here).
    try {
        return TChecker(ABlocks).Run();
    } catch (const std::exception &E) {
        return {{ABlocks.empty() ? -1 : 0, QStringLiteral("перевірку алгоритму не завершено (%1)")
                                               .arg(QString::fromLocal8Bit(E.what()))}};
    }
}
