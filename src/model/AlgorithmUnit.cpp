/*
 * Runs a loaded algorithm in three phases over its block list. PreExecute walks the declaration
 * blocks that start at the input block. Execute runs the first block, skips those declarations and
 * hands the first working block to RunFrom, which follows the links each step returns.
 * AfterExecute runs the chart blocks. Each block run is preceded by a BeforeStep call on the run
 * control, so a stop request or a step limit interrupts any phase between two blocks. A broken
 * link or a cycle ends a phase with EAlgorithmError through RaiseMalformed.
 */
#include "AlgorithmUnit.h"

#include "ComonProcedures.h"
#include "Errors.h"

#include <unordered_set>

const char *BlockKindName(qint32 ATypeIndex)
{
    // Indexed by type index, so the order must follow the block-type numbering; the bound below
    // matches the eleven names, and any other index gives "?".
    static const char *const Names[] = {
        "дія",         "умова", "введення даних", "початок/кінець", "матеріал",   "коментар",
        "умови вводу", "цикл",  "кінець циклу",   "графік",         "підалгоритм"};
    return ATypeIndex >= 0 && ATypeIndex <= 10 ? Names[ATypeIndex] : "?";
}

namespace {

// A working block ends the declaration head: PreExecute stops at the first one, and Execute starts
// running there.
bool IsWorkingBlock(const TLiveBlock *B)
{
    switch (B->GetTypeIndex()) {
    case btAction:
    case btCondition:
    case btLoop:
    case btAlgorithm:
    case btText:
        return true;
    default:
        return false;
    }
}

bool IsEndBlock(const TLiveBlock *B)
{
    // The qualified call uses the TRectVisualObject version of Text rather than any override in a
    // derived block class.
    return B->GetTypeIndex() == btBeginEnd && B->TRectVisualObject::Text() == QLatin1String("end");
}

} // namespace

void TRunControl::Reset()
{
    FStop.store(false, std::memory_order_relaxed);
    FSteps = 0;
    FCurrentBlock = nullptr;
}

void TRunControl::RaiseStopped() const
{
    // A requested stop is reported first, even when the limit has also been passed.
    if (StopRequested())
        throw EExecutionStopped(QStringLiteral("Розрахунок зупинено."));
    // BeforeStep counts the refused step before raising, so FSteps - 1 steps ran: with a limit of
    // 100, the 101st call raises and the message reports 100.
    throw EExecutionStopped(QStringLiteral("Розрахунок зупинено: виконано %1 кроків, більше "
                                           "за дозволені %2. Можливо, цикл алгоритму не "
                                           "закінчується.")
                                .arg(FSteps - 1)
                                .arg(FLimit));
}

void TAlgorithm::LoadBlocks(const QString &AFileName)
{
    FAlgorihmPath = AFileName;
    FLoadWarnings.clear();
    // The messages still reach the user as before; they are kept as well.
    struct TKeepWarnings {
        QStringList &Warnings;
        TMessageHandler Previous;
        TKeepWarnings(QStringList &AWarnings) : Warnings(AWarnings)
        {
            // The lambda reads Previous when it is called, so each warning is kept and also passed
            // to the handler that was installed before.
            Previous = SetSoftErrorHandler([this](const QString &AText) {
                Warnings << AText;
                if (Previous)
                    Previous(AText);
            });
        }
        ~TKeepWarnings() { SetSoftErrorHandler(Previous); }
    } Keep(FLoadWarnings);
    LoadAllBlocks(AFileName, FObjects, nullptr, FAlgorihmName, FOnExecuteEvent);
}

int TAlgorithm::GetSubAlgCnt() const
{
    int Result = 0;
    for (const auto &B : FObjects)
        if (B->GetTypeIndex() == btAlgorithm)
            ++Result;
    return Result;
}

TLiveInBlock *TAlgorithm::GetLiveInBlock() const
{
    // The dynamic_cast picks the first block of that class in list order.
    for (const auto &B : FObjects)
        if (auto *In = dynamic_cast<TLiveInBlock *>(B.get()))
            return In;
    SoftError(QStringLiteral("Помилка алгоритму. Відсутній блок вводу даних"));
    return nullptr;
}

void TAlgorithm::RaiseMalformed(const TLiveBlock *ABlock, const QString &AWhat) const
{
    throw EAlgorithmError(QStringLiteral("Помилка алгоритму: блок «%1» (тип %2, позиція %3 у "
                                         "списку блоків) %4. Розрахунок зупинено.")
                              .arg(QString::fromUtf8(BlockKindName(ABlock->GetTypeIndex())))
                              .arg(ABlock->GetTypeIndex())
                              .arg(IndexOfBlock(FObjects, ABlock))
                              .arg(AWhat));
}

void TAlgorithm::PreExecute()
{
    TLiveBlock *B = nullptr;
    // An input block at list position 2 is taken directly; otherwise the list is searched, and
    // with no input block nothing runs.
    if (FObjects.size() > 2 && dynamic_cast<TLiveInBlock *>(FObjects[2].get()))
        B = FObjects[2].get();
    else
        B = GetLiveInBlock();
    std::unordered_set<const TLiveBlock *> Seen;
    while (B && !IsWorkingBlock(B) && !IsEndBlock(B)) {
        // Seen catches Next links that lead back to a block already run, which would otherwise
        // loop until a stop or the step limit.
        if (!Seen.insert(B).second)
            RaiseMalformed(B, QStringLiteral("замикає коло блоків оголошення"));
        FRunControl->BeforeStep(B);
        B->Calc();
        if (!B->Next())
            RaiseMalformed(B, QStringLiteral("не має наступного блоку, а кінцевого блоку ще "
                                             "не досягнуто"));
        B = B->Next();
    }
}

void TAlgorithm::Execute()
{
    if (FObjects.empty())
        throw EAlgorithmError(QStringLiteral("Помилка алгоритму: алгоритм не має жодного "
                                             "блоку. Розрахунок зупинено."));
    // The begin block is taken to be the first in the list; it runs alone and counts as one step.
    TLiveBlock *Begin = FObjects[0].get();
    FRunControl->BeforeStep(Begin);
    Begin->Calc();
    // The declaration blocks between the begin block and the first working
    // block ran in PreExecute; they are passed over.
    std::unordered_set<const TLiveBlock *> Seen;
    TLiveBlock *B = Begin->Next();
    // A repeated block stops the skip through Seen.insert and then fails the working-block check
    // below instead of looping.
    while (B && !IsWorkingBlock(B) && !IsEndBlock(B) && Seen.insert(B).second)
        B = B->Next();
    // An end block reached before any working block is refused as well.
    if (!B || !IsWorkingBlock(B))
        RaiseMalformed(Begin, QStringLiteral("не веде до жодного робочого блоку"));
    RunFrom(B);
}

void TAlgorithm::AfterExecute()
{
    // Chart blocks run in list order regardless of their links, and each counts as a step.
    for (const auto &B : FObjects)
        if (B->GetTypeIndex() == btChart) {
            FRunControl->BeforeStep(B.get());
            B->Calc();
        }
}

void TAlgorithm::RunFrom(TLiveBlock *ABlock)
{
    // A condition or loop is marked only when everything after it has run, so
    // its mark is kept pending; a block is pending at most once however often
    // a loop passes it.
    std::vector<TLiveBlock *> Pending;
    // The destructor clears the pending marks whether the walk ends normally or by an exception,
    // so after a stop or an error no block is left pending and none is marked calculated.
    struct TClearPending {
        std::vector<TLiveBlock *> &List;
        ~TClearPending()
        {
            for (TLiveBlock *B : List)
                B->SetMarkPending(false);
        }
    } Clear{Pending};

    // Calc returns the next block itself, so conditions and loops choose the branch; the walk ends
    // only on a step with Ends set.
    for (TLiveBlock *B = ABlock;;) {
        FRunControl->BeforeStep(B);
        const TCalcStep Step = B->Calc();
        // MarkPending keeps a loop from adding the same block again: a loop passed 50 times is in
        // Pending once.
        if (Step.MarkAfterRun && !B->MarkPending()) {
            B->SetMarkPending(true);
            Pending.push_back(B);
        }
        if (Step.Ends)
            break;
        if (!Step.Next)
            RaiseMalformed(B, QStringLiteral("не має наступного блоку, а кінцевого блоку ще не "
                                             "досягнуто"));
        B = Step.Next;
    }
    // This is reached only after a step with Ends; it runs before Clear's destructor removes the
    // pending marks.
    for (TLiveBlock *B : Pending)
        B->SetCalculated(true);
}
