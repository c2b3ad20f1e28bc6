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

private:
    TLexemeType Type() const { return FI < FL.size() ? FL[FI].LexemeType : ltEnd; }
    bool Sum()
    {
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
        if (!Unary())
            return false;
        if (Type() == ltCap) {
            ++FI;
            return Power();
        }
        return true;
    }
    bool Unary()
    {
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
    int IndexOf(const TLiveBlock *B) const
    {
        for (size_t I = 0; I < FBlocks.size(); ++I)
            if (FBlocks[I] == B)
                return int(I);
        return -1;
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

    // Names a sub-algorithm file defines, read once; false when it cannot be read.
    bool SubNames(const QString &AFile, TNames &ANames, int ADepth)
    {
        if (ADepth > 8)
            return true;
        TBlockList Blocks;
        QString Name;
        try {
            LoadAllBlocks(AFile, Blocks, nullptr, Name, nullptr);
        } catch (const std::exception &) {
            return false;
        }
        for (const auto &B : Blocks) {
            Declare(B.get(), ANames);
            if (auto *A = dynamic_cast<const TLiveActionBlock *>(B.get())) {
                std::vector<TLexeme> L;
                if (Lex(A->Text(), L) && L.size() > 2 && L[0].LexemeType == ltIdentifier &&
                    L[1].LexemeType == ltEqual)
                    ANames.insert(L[0].Lexeme, Dimensioned(A->VarType()));
            } else if (B->GetTypeIndex() == btAlgorithm) {
                SubNames(ResolveProgramPath(B->Text()), ANames, ADepth + 1);
            }
        }
        return true;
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
            if (!Lex(A->Text(), L) || L.size() < 3 || L[0].LexemeType != ltIdentifier ||
                L[1].LexemeType != ltEqual || !TExprShape(L, 2).Whole()) {
                Find(B, QStringLiteral("формула не читається: \"%1\"").arg(A->Text()));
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
            else if (!SubNames(File, FNames, 0))
                Find(B, QStringLiteral("файл підалгоритму \"%1\" не читається").arg(B->Text()));
            else
                return;
            // What a missing sub-algorithm defines is unknown: no more guesses.
            FUnknownDefinitions = true;
        }
    }

    // The flow from ABlock up to AStop: a condition's branches one after the
    // other (a name either defines counts after it), a loop's body after its
    // condition.
    void Walk(const TLiveBlock *ABlock, const TLiveBlock *AStop)
    {
        for (const TLiveBlock *B = ABlock; B && B != AStop && !FVisited.contains(B);
             B = B->Next()) {
            FVisited.insert(B);
            Visit(B);
            if (auto *L = dynamic_cast<const TLiveLoopBlock *>(B)) {
                Walk(L->NextFalse(), L);
            } else if (auto *C = dynamic_cast<const TLiveConditionBlock *>(B)) {
                Walk(C->NextTrue(), C->Next());
                Walk(C->NextFalse(), C->Next());
            }
        }
    }

    const TBlockRefs &FBlocks;
    TNames FNames;
    QSet<QString> FTables;
    QHash<qint32, int> FMaterialsOfKind;
    QSet<const TLiveBlock *> FVisited;
    bool FUnknownDefinitions = false;
    std::vector<TCheckFinding> FFindings;
};

} // namespace

std::vector<TCheckFinding> CheckAlgorithm(const TBlockRefs &ABlocks)
{
    return TChecker(ABlocks).Run();
}
