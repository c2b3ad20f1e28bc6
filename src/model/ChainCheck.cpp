/*
 * Checks whether a block list has the shape of a well-formed algorithm and gathers one problem
 * text per fault instead of stopping at the first. TChainChecker first maps every block to its
 * list position. Run then checks the four base blocks and the run of declarations after the input
 * block. It hands the rest of the chain to Walk, which follows Next links and recurses into
 * condition branches and loop bodies, recording each block it reaches in FVisited. After the walk,
 * Run reports listed blocks that were never reached and then checks material indexes; FVisited and
 * FProblems only grow, so each checker serves one Run.
 */
#include "ChainCheck.h"

#include <map>
#include <set>
#include <unordered_map>
#include <unordered_set>

namespace {

// Walk stops recursing and reports a problem once a nesting deeper than this is met, so a very
// deep chain cannot exhaust the stack.
constexpr int MaxNesting = 256;

// Names a block's kind for messages by its type index; any index outside 0..10 reads as "?".
QString KindName(const TLiveBlock *B)
{
    static const char *const Names[] = {
        "дія",         "умова", "введення даних", "початок/кінець", "матеріал",   "коментар",
        "умови вводу", "цикл",  "кінець циклу",   "графік",         "підалгоритм"};
    const qint32 T = B->GetTypeIndex();
    return QString::fromUtf8(T >= 0 && T <= 10 ? Names[T] : "?");
}

class TChainChecker {
public:
    // FIndex maps each block pointer to its list position; if one pointer is listed twice, emplace
    // keeps the first position.
    explicit TChainChecker(const TBlockRefs &ABlocks) : FBlocks(ABlocks)
    {
        for (size_t I = 0; I < ABlocks.size(); ++I)
            FIndex.emplace(ABlocks[I], int(I));
    }

    QStringList Run();

private:
    // Gives -1 for a block missing from the list, which Visit and Name treat as lying outside the
    // list.
    int Index(const TLiveBlock *B) const
    {
        const auto It = FIndex.find(B);
        return It == FIndex.end() ? -1 : It->second;
    }
    QString Name(const TLiveBlock *B) const
    {
        const int I = Index(B);
        // Listed blocks are named by position and kind; unlisted ones only by kind.
        return I < 0 ? QStringLiteral("блок поза списком (%1)").arg(KindName(B))
                     : QStringLiteral("блок №%1 (%2)").arg(I).arg(KindName(B));
    }
    void Problem(const QString &AText) { FProblems << AText; }
    // Marks a block met in the chain; false when it was met before.
    bool Visit(const TLiveBlock *B, int AOwner);
    void Walk(const TLiveBlock *AFrom, const TLiveBlock *AStop, const TLiveLoopBlock *ALoop,
              int AOwner, int ADepth);
    void CheckMaterials();

    const TBlockRefs &FBlocks;
    const TLiveBlock *FEnd = nullptr;
    std::unordered_map<const TLiveBlock *, int> FIndex;
    std::unordered_set<const TLiveBlock *> FVisited;
    QStringList FProblems;
};

// Visit gives false only when the block is unlisted or already met, and the caller then stops that
// path; an order problem is reported but still gives true.
bool TChainChecker::Visit(const TLiveBlock *B, int AOwner)
{
    // An unlisted block is reported and not marked, so the walk never goes past it.
    if (Index(B) < 0) {
        Problem(QStringLiteral("ланцюжок веде до блоку, якого немає у списку"));
        return false;
    }
    // Reaching a block a second time covers both two links into one block and a cycle; returning
    // false ends that path.
    if (!FVisited.insert(B).second) {
        Problem(QStringLiteral("%1 досягається в ланцюжку двічі").arg(Name(B)));
        return false;
    }
    // A branch or body block must come after its owner in the list. For example, a block at
    // position 5 inside a condition at position 7 is reported. AOwner -1 (declarations and the top
    // level) skips this check.
    if (AOwner >= 0 && Index(B) <= AOwner)
        Problem(QStringLiteral("%1 стоїть у списку раніше за свою умову чи цикл №%2")
                    .arg(Name(B))
                    .arg(AOwner));
    return true;
}

// Follows Next links from AFrom. AStop is the block where a condition's branch must end (or End at
// the top level), and the walk returns on reaching it without visiting it. ALoop with a null AStop
// marks a loop body, which must end in an end-loop block leading back to ALoop. AOwner is the list
// position of the enclosing condition or loop.
void TChainChecker::Walk(const TLiveBlock *AFrom, const TLiveBlock *AStop,
                         const TLiveLoopBlock *ALoop, int AOwner, int ADepth)
{
    if (ADepth > MaxNesting) {
        Problem(QStringLiteral("надто глибоке вкладення умов і циклів"));
        return;
    }
    for (const TLiveBlock *B = AFrom;;) {
        if (AStop && B == AStop)
            return;
        if (!B) {
            Problem(AStop ? QStringLiteral("гілка обривається, не дійшовши до %1").arg(Name(AStop))
                          : QStringLiteral("тіло циклу обривається без блоку кінця циклу"));
            return;
        }
        // An end-loop block is accepted only as the last block of a loop body whose Next is that
        // loop; it is visited there and the body walk ends. Met anywhere else, including the top
        // level, it is a problem.
        if (B->IsLastLoopBlock()) {
            if (ALoop && !AStop && B->Next() == ALoop) {
                Visit(B, AOwner);
                return;
            }
            Problem(QStringLiteral("%1 стоїть не в кінці тіла свого циклу").arg(Name(B)));
            return;
        }
        // A branch runs into its join; anything met before or the end
        // block means it went elsewhere.
        if (AStop && AOwner >= 0 && (B == FEnd || FVisited.count(B))) {
            // AOwner >= 0 limits this to condition branches; at the top level AStop is End itself
            // and returns earlier.
            Problem(
                QStringLiteral("гілка умови №%1 не сходиться до %2").arg(AOwner).arg(Name(AStop)));
            return;
        }
        if (!Visit(B, AOwner))
            return;
        // These kinds belong only to the base blocks, the declarations or outside the chain, so
        // meeting one inside the chain ends this path.
        switch (B->GetTypeIndex()) {
        case btBeginEnd:
        case btInput:
        case btInCondition:
        case btMaterial:
        case btChart:
            Problem(QStringLiteral("%1 стоїть посеред алгоритму").arg(Name(B)));
            return;
        default:
            break;
        }
        // Loops are tried before conditions, and the continue ensures a loop block never takes the
        // condition path. The body is the false link, walked with no stop block and owned by the
        // loop; the chain then goes on from the loop's Next.
        if (const auto *L = dynamic_cast<const TLiveLoopBlock *>(B)) {
            if (L->NextTrue())
                Problem(QStringLiteral("%1 має гілку «так»").arg(Name(B)));
            if (!L->NextFalse())
                Problem(QStringLiteral("%1 не має тіла").arg(Name(B)));
            else
                Walk(L->NextFalse(), nullptr, L, Index(L), ADepth + 1);
            B = L->Next();
            continue;
        }
        if (const auto *C = dynamic_cast<const TLiveConditionBlock *>(B)) {
            // A condition's Next is where both branches join, and the chain carries on from there.
            const TLiveBlock *Join = C->Next();
            if (!Join) {
                Problem(QStringLiteral("%1 не має наступного блоку").arg(Name(B)));
                return;
            }
            // A null branch is an empty branch that falls straight to the join and is not walked.
            // A branch that starts at the join block is reported.
            for (const TLiveBlock *Branch : {C->NextTrue(), C->NextFalse()}) {
                if (Branch == Join)
                    Problem(QStringLiteral("гілка %1 починається з блоку з'єднання").arg(Name(B)));
                else if (Branch)
                    Walk(Branch, Join, nullptr, Index(C), ADepth + 1);
            }
            // The join itself is visited here by this walk, not by the branch walks, which return
            // on reaching it.
            B = Join;
            continue;
        }
        B = B->Next();
    }
}

// Keeps one set of indexes per material type; a failed insert means a repeated index within that
// type.
void TChainChecker::CheckMaterials()
{
    std::map<qint32, std::set<qint32>> Used;
    for (const TLiveBlock *B : FBlocks)
        if (const auto *M = dynamic_cast<const TLiveMaterialBlock *>(B))
            if (!Used[M->GetMaterial()].insert(M->Index()).second)
                Problem(QStringLiteral("два матеріали типу %1 мають однаковий номер %2")
                            .arg(M->GetMaterial())
                            .arg(M->Index()));
}

QStringList TChainChecker::Run()
{
    // Without the four base blocks the positional checks below cannot run, so Run returns at once.
    if (FBlocks.size() < 4) {
        Problem(QStringLiteral("алгоритм має менше чотирьох базових блоків"));
        return FProblems;
    }
    // The list's first four positions are fixed: begin, end, input, input conditions.
    const TLiveBlock *Begin = FBlocks[0], *End = FBlocks[1], *In = FBlocks[2], *InCond = FBlocks[3];
    if (Begin->GetTypeIndex() != btBeginEnd || Begin->Text() != QLatin1String("begin") ||
        End->GetTypeIndex() != btBeginEnd || End->Text() != QLatin1String("end") ||
        In->GetTypeIndex() != btInput || InCond->GetTypeIndex() != btInCondition) {
        Problem(QStringLiteral("перші чотири блоки не є блоками початку, кінця, вводу даних і "
                               "умов вводу"));
        return FProblems;
    }
    // FEnd lets a branch walk tell that it ran into the end block.
    FEnd = End;
    // Begin and End are marked directly so the unreachable-block pass skips them; the walk stops
    // at End without visiting it.
    FVisited.insert(Begin);
    FVisited.insert(End);
    if (End->Next())
        Problem(QStringLiteral("кінцевий блок має наступний блок"));
    // The declarations run first: begin -> input -> materials and the input
    // conditions (the editor puts new materials right after the input block).
    if (Begin->Next() != In) {
        Problem(QStringLiteral("блок початку веде не до блоку вводу даних"));
    } else {
        // In is marked directly because Visit's order rule does not apply to it.
        FVisited.insert(In);
        const TLiveBlock *B = In->Next();
        bool InCondMet = false;
        // Accepts any number of materials and the input-conditions block once, in any order. For
        // example, begin → input → material → input conditions → material → action stops at the
        // action. A failed Visit also ends the run.
        while (B && (B->GetTypeIndex() == btMaterial || (B == InCond && !InCondMet)) &&
               Visit(B, -1)) {
            InCondMet = InCondMet || B == InCond;
            B = B->Next();
        }
        if (!InCondMet)
            Problem(QStringLiteral("за блоком вводу і матеріалами не йде блок умов вводу"));
        else
            Walk(B, End, nullptr, -1, 0);
    }
    // Chart blocks may stay outside the chain but must not link onward; any other unmarked block
    // is unreachable.
    for (const TLiveBlock *B : FBlocks) {
        if (FVisited.count(B))
            continue;
        if (B->GetTypeIndex() != btChart)
            Problem(QStringLiteral("%1 не досяжний з блоку початку").arg(Name(B)));
        else if (B->Next())
            Problem(QStringLiteral("%1 пов'язаний з ланцюжком").arg(Name(B)));
    }
    CheckMaterials();
    return FProblems;
}

} // namespace

QStringList CheckChain(const TBlockRefs &ABlocks)
{
    return TChainChecker(ABlocks).Run();
}

// Refs holds raw pointers taken from the owning list, so they stay valid only while ABlocks lives,
// which covers this call.
QStringList CheckChain(const TBlockList &ABlocks)
{
    TBlockRefs Refs;
    Refs.reserve(ABlocks.size());
    for (const auto &B : ABlocks)
        Refs.push_back(B.get());
    return CheckChain(Refs);
}
