// The editing operations of the flowchart document: building the chain,
// insertion after a block, into a branch or a loop body and by a press with
// the armed class, deletion, shifting and moving, copy and paste. Each one
// is a step of the history (LiveDocument.cpp keeps the history).

#include "LiveDocument.h"

#include "AlgorithmUnit.h"
#include "ComonProcedures.h"
#include "Errors.h"
#include "TaggedValue.h"

#include <QBuffer>
#include <algorithm>
#include <cmath>
#include <unordered_set>

namespace {

// Vertical pitch of a new block: a gap of 5 and a height of 10.
constexpr int ShiftStep = 15;
// Only the gap part of the pitch. The shift code adds it to a block's real height, so a block 22
// high needs ceil(22 + 5) = 27 units of room instead of ShiftStep.
constexpr long double BlockGap = 5;
// Nesting beyond this is a damaged chain, not a drawing.
constexpr int MaxNesting = 256;

// Begin and end blocks share one class and are told apart only by these texts. TakesBlockAfter
// refuses both texts, and DeleteKey refuses the end text.
const QString EndText = QStringLiteral("end");
const QString BeginText = QStringLiteral("begin");

// Maps a block type index to the history label of its insertion. Any index not listed falls to the
// generic label, including the -1 used when no class is armed or the armed class is not a
// TLiveBlock.
QString InsertTextFor(qint32 ATypeIndex)
{
    switch (ATypeIndex) {
    case btAction:
        return QStringLiteral("Вставити блок розрахунку");
    case btCondition:
        return QStringLiteral("Вставити блок умови");
    case btText:
        return QStringLiteral("Вставити блок коментарів");
    case btLoop:
        return QStringLiteral("Вставити блок циклу");
    case btAlgorithm:
        return QStringLiteral("Вставити блок алгоритму");
    case btEndLoop:
        return QStringLiteral("Вставити кінець циклу");
    case btChart:
        return QStringLiteral("Додати блок графіку");
    case btMaterial:
        return QStringLiteral("Додати матеріал");
    default:
        return QStringLiteral("Вставити блок");
    }
}

// Gives the history label for a material kind. An unknown kind falls back to the material block's
// insertion label.
QString MaterialText(qint32 AKind)
{
    switch (AKind) {
    case mtConcrete:
        return QStringLiteral("Додати бетон");
    case mtArmature:
        return QStringLiteral("Додати арматуру");
    case mtDSTUConcrete:
        return QStringLiteral("Додати ДСТУ бетон");
    case mtDSTUArmature:
        return QStringLiteral("Додати ДСТУ арматуру");
    default:
        return InsertTextFor(btMaterial);
    }
}

// Keeps a block where it is while it reads a record that carries a position.
class TKeepPlace {
public:
    // Both base points are captured here, before the caller reads the record.
    explicit TKeepPlace(TLiveBlock *ABlock)
        : FBlock(ABlock), FP0(ABlock->GetBasePoint(0)), FP1(ABlock->GetBasePoint(1))
    {}
    // Runs when the caller's scope ends. In PasteBlock that is after LoadFromSream and Change, so
    // whatever position the record carried is overwritten by the saved points.
    ~TKeepPlace()
    {
        FBlock->BeginUpdate();
        FBlock->SetBasePoint(0, FP0);
        FBlock->SetBasePoint(1, FP1);
        FBlock->EndUpdate();
    }

private:
    TLiveBlock *FBlock;
    TFloatPoint FP0, FP1;
};

} // namespace

// ---------------------------------------------------------------- building the chain

bool TLiveDocument::TakesBlockAfter(const TLiveBlock *B)
{
    // Only the class of block checked here takes a new block after it. Input, end-loop, material,
    // chart and begin/end blocks give false. InsertAt deals with end-loop blocks separately.
    if (B->Text() == EndText || B->Text() == BeginText)
        return false;
    switch (B->GetTypeIndex()) {
    case btAction:
    case btInCondition:
    case btCondition:
    case btLoop:
    case btText:
    case btAlgorithm:
        return true;
    default:
        return false;
    }
}

// Example: a link end at (100, 40) gives (90, 45). ConstructAt adds a second point 20 right and 10
// down, so the new block spans (90, 45) to (110, 55), centred under the link and 5 below it.
TFloatPoint TLiveDocument::GetBaseBlockPoint(const TFloatPoint &AStart)
{
    return TFloatPoint{AStart.X - 10, AStart.Y + 5};
}

QString TLiveDocument::InsertText() const
{
    // A throwaway instance of the armed class is built only to read its type index. The probe is
    // freed on return.
    if (!FObjectType)
        return InsertTextFor(-1);
    const std::unique_ptr<TBaseVisualObject> Probe = FObjectType();
    const auto *B = dynamic_cast<const TLiveBlock *>(Probe.get());
    return InsertTextFor(B ? B->GetTypeIndex() : -1);
}

TLiveBlock *TLiveDocument::ConstructAt(const TFloatPoint &AStart)
{
    // Returns null when StartConstruct does not enter construction, and also when the built object
    // is not a TLiveBlock. In that second case the object is still constructed. The execute event
    // is attached before the two construct points are sent.
    StartConstruct();
    if (!FConstructing)
        return nullptr;
    TBaseVisualObject *O = FCurrentObject;
    auto *B = dynamic_cast<TLiveBlock *>(O);
    if (B && FExecuteEvent)
        B->SetOnExecuteEvent(FExecuteEvent);
    const TFloatPoint P = GetBaseBlockPoint(AStart);
    O->SendCommand(VOC_CONSTRUCTPOINT, {}, P);
    O->SendCommand(VOC_CONSTRUCTPOINT, {}, TFloatPoint{P.X + 20, P.Y + 10});
    FinishConstruct();
    return B;
}

void TLiveDocument::AddBaseBlocks()
{
    // The four blocks are where the history starts, not a step of it.
    struct TQuiet {
        // Raises the edit depth for the construction and lowers it again even if construction
        // throws. The history is reset only once the depth is back to zero, so an outer edit keeps
        // its history.
        int &Depth;
        explicit TQuiet(int &ADepth) : Depth(ADepth) { ++Depth; }
        ~TQuiet() { --Depth; }
    };
    {
        TQuiet Quiet(FEditDepth);
        // AddBlock disarms the class after each insertion, so it is armed again before every
        // block. The result is a chain of begin, input, input condition, end. The document indexes
        // are 0 begin, 1 end, 2 input and 3 input condition, which DeleteKey and PasteBlock rely
        // on.
        SetObjectType(VisualObjectClassOf<TLiveBeginEndBlock>());
        if (TLiveBlock *Begin = ConstructAt(TFloatPoint{105, 2}))
            Begin->SetText(BeginText);
        SetObjectType(VisualObjectClassOf<TLiveBeginEndBlock>());
        if (TLiveBlock *End = AddBlock(Block(0)))
            End->SetText(EndText);
        SetObjectType(VisualObjectClassOf<TLiveInBlock>());
        AddBlock(Block(0));
        SetObjectType(VisualObjectClassOf<TLiveInConditionBlock>());
        AddBlock(Block(2));
    }
    if (FEditDepth == 0)
        ResetHistory();
}

TLiveBlock *TLiveDocument::AddBlock(const TFloatPoint &AStart)
{
    // Unlike the overload that takes a previous block, this one does not itself disarm the class
    // or link the new block into the chain.
    if (!FObjectType)
        return nullptr;
    TEditScope Scope(*this, InsertText());
    return ConstructAt(AStart);
}

TLiveBlock *TLiveDocument::AddBlock(TLiveBlock *APrevious)
{
    // The class is disarmed right after construction, so one press inserts one block. Example:
    // with A→B, inserting N after A gives N→B and A→N. If A had no next, N ends the chain.
    // Everything behind N then moves down to make room.
    if (!APrevious || !FObjectType)
        return nullptr;
    TEditScope Scope(*this, InsertText());
    TLiveBlock *N = ConstructAt(APrevious->GetLinkOutPoint());
    FObjectType = nullptr;
    if (!N)
        return nullptr;
    if (APrevious->Next())
        N->SetNext(APrevious->Next());
    // A condition or loop also re-links its branch ends to the new block.
    APrevious->SetNext(N);
    MoveDownAllBlocks(N);
    return N;
}

TLiveLoopBlock *TLiveDocument::AddLoopBlock(TLiveBlock *APrevious)
{
    // The class is armed before the scope opens because the scope's label is read from the armed
    // class. The loop and its end-loop block are both added inside this one scope. The end-loop
    // block becomes the loop's first body block.
    if (!APrevious)
        return nullptr;
    SetObjectType(VisualObjectClassOf<TLiveLoopBlock>());
    TEditScope Scope(*this, InsertText());
    auto *L = dynamic_cast<TLiveLoopBlock *>(AddBlock(APrevious));
    if (!L)
        return nullptr;
    SetObjectType(VisualObjectClassOf<TLiveEndLoopBlock>());
    AddBlockToLoop(L);
    return L;
}

TLiveBlock *TLiveDocument::AddTrueBlock(TLiveConditionBlock *ACondition)
{
    // The new block becomes the first of the true branch. It is followed by the old first block,
    // or, when the branch was empty, by the condition's own Next. That way an empty branch leads
    // straight to where the condition continues.
    if (!ACondition || !FObjectType)
        return nullptr;
    TEditScope Scope(*this, InsertText());
    TLiveBlock *N = ConstructAt(ACondition->GetLinkTrueOutPoint());
    FObjectType = nullptr;
    if (!N)
        return nullptr;
    if (ACondition->NextTrue())
        N->SetNext(ACondition->NextTrue());
    else if (ACondition->Next())
        N->SetNext(ACondition->Next());
    ACondition->SetNextTrue(N);
    MoveDownAllBlocks(N);
    return N;
}

TLiveBlock *TLiveDocument::AddFalseBlock(TLiveConditionBlock *ACondition)
{
    // Mirrors AddTrueBlock for the false branch: the new block goes first, followed by the old
    // first block or by the condition's Next.
    if (!ACondition || !FObjectType)
        return nullptr;
    TEditScope Scope(*this, InsertText());
    TLiveBlock *N = ConstructAt(ACondition->GetLinkFalseOutPoint());
    FObjectType = nullptr;
    if (!N)
        return nullptr;
    if (ACondition->NextFalse())
        N->SetNext(ACondition->NextFalse());
    else if (ACondition->Next())
        N->SetNext(ACondition->Next());
    ACondition->SetNextFalse(N);
    MoveDownAllBlocks(N);
    return N;
}

TLiveBlock *TLiveDocument::AddBlockToLoop(TLiveLoopBlock *ALoop)
{
    // The loop body hangs from NextFalse, and the new block becomes its first block. If the body
    // is empty and the loop has no Next, the new block's Next is left unset.
    if (!ALoop || !FObjectType)
        return nullptr;
    TEditScope Scope(*this, InsertText());
    TLiveBlock *N = ConstructAt(ALoop->GetLinkLoopOutPoint());
    FObjectType = nullptr;
    if (!N)
        return nullptr;
    if (ALoop->NextFalse())
        N->SetNext(ALoop->NextFalse());
    else if (ALoop->Next())
        // The first block of a body is its end-loop block: it points back.
        N->SetNext(ALoop);
    ALoop->SetNextFalse(N);
    MoveDownAllBlocks(N);
    return N;
}

TLiveBlock *TLiveDocument::InsertBock(TLiveBlock *APrevious, std::unique_ptr<TLiveBlock> ABlock)
{
    // A block hung on a block outside the chain (a chart) could never be
    // reached and would be lost on saving.
    if (!APrevious || !ABlock || dynamic_cast<TCustomUnLinkedBlock *>(APrevious))
        return nullptr;
    TEditScope Scope(*this, QStringLiteral("Вставити блок з буфера обміну"));
    // Ownership passes to FObjects. The block is first reset to the origin with its own size, so
    // the later Move by the base point lands its top-left corner there. Example: a block 20 by 10
    // under a link at (100, 60) ends at (90, 65) to (110, 75).
    TLiveBlock *B = ABlock.get();
    if (FExecuteEvent)
        B->SetOnExecuteEvent(FExecuteEvent);
    Adopt(B);
    FObjects.push_back(std::move(ABlock));
    const long double W = B->GetWidth(), H = B->GetHeight();
    B->BeginUpdate();
    B->SetBasePoint(0, TFloatPoint{0, 0});
    B->SetBasePoint(1, TFloatPoint{W, H});
    B->EndUpdate();
    // A paste onto the end of a loop body makes the block the first of that body. This is the same
    // place a press on an end-loop block inserts into.
    auto *Loop =
        APrevious->IsLastLoopBlock() ? dynamic_cast<TLiveLoopBlock *>(APrevious->Next()) : nullptr;
    if (Loop) {
        const TFloatPoint Base = GetBaseBlockPoint(Loop->GetLinkLoopOutPoint());
        Move(B, Base.X, Base.Y);
        B->SetNext(Loop->NextFalse());
        Loop->SetNextFalse(B);
    } else {
        const TFloatPoint Base = GetBaseBlockPoint(APrevious->GetLinkOutPoint());
        Move(B, Base.X, Base.Y);
        if (APrevious->Next())
            B->SetNext(APrevious->Next());
        APrevious->SetNext(B);
    }
    MoveDownAllBlocks(B);
    Invalidate();
    return B;
}

qint32 TLiveDocument::GetFreeMatIndex(qint32 AKind) const
{
    // Each material kind numbers its blocks on its own; the lowest index its blocks do not use is
    // returned. Example: used {0, 1, 3} gives 2. With none of that kind, the result is 0.
    std::unordered_set<qint32> Used;
    for (const auto &O : FObjects)
        if (const auto *M = dynamic_cast<const TLiveMaterialBlock *>(O.get()))
            if (M->GetMaterial() == AKind)
                Used.insert(M->Index());
    qint32 Index = 0;
    while (Used.count(Index))
        ++Index;
    return Index;
}

TLiveMaterialBlock *TLiveDocument::AddMaterialBlock(qint32 AKind)
{
    // Materials hang after document block 2, the input block AddBaseBlocks builds. The index is
    // taken before the new block exists, so the block does not count itself.
    TLiveBlock *In = Block(2);
    if (!In)
        return nullptr;
    TEditScope Scope(*this, MaterialText(AKind));
    const qint32 Index = GetFreeMatIndex(AKind);
    SetObjectType(VisualObjectClassOf<TLiveMaterialBlock>());
    auto *M = dynamic_cast<TLiveMaterialBlock *>(AddBlock(In));
    if (!M)
        return nullptr;
    M->SetIndex(Index);
    M->SetMaterial(AKind);
    return M;
}

TChartBlock *TLiveDocument::AddChartBlock()
{
    // Charts are built at the origin and are never linked into the chain.
    SetObjectType(VisualObjectClassOf<TChartBlock>());
    TEditScope Scope(*this, InsertText());
    TLiveBlock *B = ConstructAt(TFloatPoint{0, 0});
    FObjectType = nullptr;
    return dynamic_cast<TChartBlock *>(B);
}

// ---------------------------------------------------------------- deletion

void TLiveDocument::RemoveObject(TBaseVisualObject *AObject)
{
    // FObjects owns its objects, so erasing one frees it. FCurrentObject is cleared for that
    // reason. Links to the object are not touched here; callers cut them first. Example: with
    // selection {1, 4, 6}, removing index 4 leaves {1, 5}.
    const int Index = IndexOf(AObject);
    if (Index < 0)
        return;
    // The multi-selection holds indexes: the ones behind the removed object
    // move up with it, so none is left pointing past the list.
    std::vector<int> Kept;
    for (int I : FSelectedList)
        if (I != Index)
            Kept.push_back(I > Index ? I - 1 : I);
    FSelectedList = std::move(Kept);
    if (FSelected > Index)
        --FSelected;
    else if (FSelected == Index)
        FSelected = -1;
    if (FCurrentObject == AObject)
        FCurrentObject = nullptr;
    FObjects.erase(FObjects.begin() + Index);
}

void TLiveDocument::DeleteBlock(TLiveBlock *ABlock)
{
    // The first scan relinks the one block that leads to D and then stops. A condition whose plain
    // Next is D does not stop the scan, because a branch may lead to D as well. When D is the last
    // block of a branch, its Next is the join, so the branch becomes empty (null) instead of
    // pointing there.
    if (!ABlock || IndexOf(ABlock) < 0)
        return;
    TEditScope Scope(*this, QStringLiteral("Видалити блок"));
    TLiveBlock *D = ABlock;
    for (const auto &O : FObjects) {
        auto *E = dynamic_cast<TLiveBlock *>(O.get());
        if (!E || E == D)
            continue;
        if (auto *C = dynamic_cast<TLiveConditionBlock *>(E)) {
            if (C->NextTrue() == D) {
                C->SetNextTrue(D == C->GetLastTrueBlock() ? nullptr : D->Next());
                break;
            }
            if (C->NextFalse() == D) {
                C->SetNextFalse(D == C->GetLastFalseBlock() ? nullptr : D->Next());
                break;
            }
            if (C->Next() == D)
                C->SetNext(D->Next());
        } else if (E->Next() == D) {
            E->SetNext(D->Next());
            break;
        }
    }
    // In a chain the editor built nothing refers to the block any more. A
    // damaged file can hold links the scan does not meet: they must not
    // survive the block.
    for (const auto &O : FObjects) {
        auto *E = dynamic_cast<TLiveBlock *>(O.get());
        if (!E || E == D)
            continue;
        if (E->Next() == D)
            E->TLiveBlock::SetNext(D->Next() == E ? nullptr : D->Next());
        if (auto *C = dynamic_cast<TLiveConditionBlock *>(E)) {
            if (C->NextTrue() == D)
                C->SetNextTrue(nullptr);
            if (C->NextFalse() == D)
                C->SetNextFalse(nullptr);
        }
    }
    SetSelected(-1);
    // Shifting comes before removal because it reads D's height and Next, and RemoveObject frees
    // D. D's own Next is still intact at this point.
    MoveUpAllBlocks(D);
    RemoveObject(D);
    Invalidate();
}

void TLiveDocument::DeleteConditionBlock(TLiveConditionBlock *ACondition)
{
    // Loops are conditions too, and only the label differs. Both branches are emptied before the
    // block itself is deleted; for a loop, the false branch is its body.
    if (!ACondition || IndexOf(ACondition) < 0)
        return;
    TEditScope Scope(*this, dynamic_cast<TLiveLoopBlock *>(ACondition)
                                ? QStringLiteral("Видалити блок циклу")
                                : QStringLiteral("Видалити блок умови"));
    const auto Empty = [&](TLiveBlock *(TLiveConditionBlock::*First)() const) {
        // Every pass frees one block and cuts every link to it, so the
        // branch empties even in a damaged chain.
        while (TLiveBlock *X = (ACondition->*First)()) {
            // A first block that is not in the document ends the pass, which stops an endless
            // loop. Nested conditions are deleted recursively. DeleteBlock clears the selection,
            // so it is set back to the condition after each pass.
            if (IndexOf(X) < 0)
                break;
            if (auto *C = dynamic_cast<TLiveConditionBlock *>(X))
                DeleteConditionBlock(C);
            else
                DeleteBlock(X);
            SetSelected(IndexOf(ACondition));
            FCurrentObject = ACondition;
        }
    };
    Empty(&TLiveConditionBlock::NextTrue);
    Empty(&TLiveConditionBlock::NextFalse);
    DeleteBlock(ACondition);
}

void TLiveDocument::DeleteKey()
{
    // Indexes 0, 2 and 3 are the begin, input and input condition blocks from AddBaseBlocks. The
    // end block at index 1 is caught by its text below. Nothing is deleted while dragging.
    if (FDragging || FSelected <= 0 || FSelected == 2 || FSelected == 3)
        return;
    TLiveBlock *B = Block(FSelected);
    if (!B || B->Text() == EndText)
        return;
    if (auto *C = dynamic_cast<TLiveConditionBlock *>(B))
        DeleteConditionBlock(C);
    else if (!B->IsLastLoopBlock())
        DeleteBlock(B);
}

// ---------------------------------------------------------------- shifting

void TLiveDocument::MoveDownAllBlocks(TLiveBlock *ABlock)
{
    if (!ABlock)
        return;
    // A block taller than the usual 10 needs more room than the pitch, or it
    // would reach the next block and hide the link between them.
    const long double Needs = std::ceil(ABlock->GetHeight() + BlockGap);
    MoveAllBlocksBehind(ABlock, std::max(ShiftStep, int(std::min<long double>(Needs, 1e6L))));
}

void TLiveDocument::MoveUpAllBlocks(TLiveBlock *ABlock)
{
    if (!ABlock)
        return;
    // The room a tall block took goes again; never more than there is up to
    // the next block, so blocks that stood closer do not run into the ones
    // before.
    long double Took = std::ceil(ABlock->GetHeight() + BlockGap);
    if (const TLiveBlock *N = ABlock->Next())
        Took = std::min(Took, std::floor(N->GetBasePoint(0).Y - ABlock->GetBasePoint(0).Y));
    MoveAllBlocksBehind(ABlock, -std::max(ShiftStep, int(std::min<long double>(Took, 1e6L))));
}

void TLiveDocument::FitEditedComments()
{
    // FCommentTexts holds the last recorded text of each comment block. Blocks missing from it, or
    // whose text differs, are collected first and then grown. A growth of zero or less shifts
    // nothing. The map is not updated here.
    std::vector<TLiveTextBlock *> Edited;
    for (const auto &O : FObjects)
        if (auto *T = dynamic_cast<TLiveTextBlock *>(O.get())) {
            const auto It = FCommentTexts.find(T);
            if (It == FCommentTexts.end() || It->second != T->Text())
                Edited.push_back(T);
        }
    for (TLiveTextBlock *T : Edited) {
        const long double Grown = T->GrowToText(FTextMeasure);
        if (Grown > 0)
            MoveAllBlocksBehind(T, int(std::ceil(Grown)));
    }
}

void TLiveDocument::MoveAllBlocksBehind(TLiveBlock *ABlock, int AStep)
{
    // ABlock itself stays put; every block reached through Next moves by AStep, and condition
    // blocks take their branches along. The Seen set ends a walk that returns to a block already
    // moved.
    if (!ABlock)
        return;
    TEditScope Scope(*this, QStringLiteral("Зсунути блоки"));
    std::unordered_set<const TLiveBlock *> Seen; // a damaged chain may be circular
    TLiveBlock *B = ABlock;
    while (TLiveBlock *N = B->Next()) {
        if (!Seen.insert(N).second)
            break;
        // This is true only when ABlock is an end-loop block, because the walk otherwise jumps
        // past end-loop blocks. In that case the loop head above it is not moved, and the walk
        // carries on from the loop's Next.
        const bool FromLoopEnd = B->IsLastLoopBlock();
        if (auto *C = dynamic_cast<TLiveConditionBlock *>(N); C && !FromLoopEnd)
            MoveConditionBlock(C, AStep);
        if (!FromLoopEnd)
            Move(N, 0, AStep);
        // From the end of a body the walk leaves the loop and goes on after it.
        B = N->IsLastLoopBlock() ? N->Next() : N;
        if (!B)
            break;
    }
}

void TLiveDocument::MoveConditionBlock(TLiveConditionBlock *ACondition, int AStep)
{
    // Recursion stops at 256 nested conditions on this thread. The true branch is walked until the
    // condition's Next, where the branches join. The false branch is walked to GetLastFalseBlock
    // when there is one, as a loop body ends with an end-loop block leading back to the loop.
    // Otherwise it also stops at the join.
    thread_local int Depth = 0;
    if (Depth >= MaxNesting)
        return;
    ++Depth;
    // Shared by both branches, so a block reachable from both moves only once.
    std::unordered_set<const TLiveBlock *> Seen;
    const auto Shift = [&](TLiveBlock *B) {
        Move(B, 0, AStep);
        if (auto *C = dynamic_cast<TLiveConditionBlock *>(B))
            MoveConditionBlock(C, AStep);
    };
    for (TLiveBlock *B = ACondition->NextTrue(); B && B != ACondition->Next(); B = B->Next()) {
        if (!Seen.insert(B).second)
            break;
        Shift(B);
    }
    TLiveBlock *Last = ACondition->GetLastFalseBlock();
    for (TLiveBlock *B = ACondition->NextFalse(); B && (Last || B != ACondition->Next());
         B = B->Next()) {
        if (!Seen.insert(B).second)
            break;
        Shift(B);
        if (B == Last)
            break;
    }
    --Depth;
}

void TLiveDocument::Move(TBaseVisualObject *ABlock, long double DeltaX, long double DeltaY)
{
    // Moves the object by acting out a drag: a begin-drag inside the object at the origin, a drag
    // by the delta, then the end of the drag.
    if (!ABlock)
        return;
    TEditScope Scope(*this, QStringLiteral("Перемістити блок"));
    StartDragOn(ABlock);
    ABlock->SendCommand(VOC_BEGINDRAG, qint64(HT_IN), TFloatPoint{0, 0});
    ABlock->SendCommand(VOC_DRAG, {}, TFloatPoint{DeltaX, DeltaY});
    FCurrentObject->SendCommand(VOC_ENDDRAG);
    FinishDrag();
}

// ---------------------------------------------------------------- insertion by press

void TLiveDocument::CompleteLoop(TLiveBlock *ABlock)
{
    // Null or non-loop blocks are ignored. Branch insertions do not add an end-loop block
    // themselves, so an inserted loop is given its end-loop block here.
    if (auto *L = dynamic_cast<TLiveLoopBlock *>(ABlock)) {
        SetObjectType(VisualObjectClassOf<TLiveEndLoopBlock>());
        AddBlockToLoop(L);
    }
}

bool TLiveDocument::InsertAt(int AIndex, quint32 AHit)
{
    // The order of checks decides the place. A false press on a condition inserts into its false
    // branch, or into the body for a loop. A true press on a plain condition inserts into its true
    // branch. Otherwise the block goes after the pressed one, or, for an end-loop block, into or
    // after its loop. Anything else disarms the class and returns false.
    TLiveBlock *B = Block(AIndex);
    if (!FObjectType)
        return false;
    if (!B) {
        FObjectType = nullptr;
        return false;
    }
    bool LoopArmed = false;
    {
        // The probe lives only in this block and is freed before any insertion.
        const std::unique_ptr<TBaseVisualObject> Probe = FObjectType();
        LoopArmed = dynamic_cast<TLiveLoopBlock *>(Probe.get()) != nullptr;
    }
    auto *C = dynamic_cast<TLiveConditionBlock *>(B);
    auto *L = dynamic_cast<TLiveLoopBlock *>(B);
    TEditScope Scope(*this, InsertText());
    if (AHit == HT_FALSE && C) {
        // Example: with a loop armed and a false press on loop L, AddBlockToLoop builds the new
        // loop as L's first body block, then CompleteLoop gives it its end-loop block.
        CompleteLoop(L ? AddBlockToLoop(L) : AddFalseBlock(C));
        return true;
    }
    if (AHit == HT_TRUE && C && !L) {
        CompleteLoop(AddTrueBlock(C));
        return true;
    }
    if (TakesBlockAfter(B)) {
        if (LoopArmed)
            AddLoopBlock(B);
        else
            AddBlock(B);
        return true;
    }
    if (B->IsLastLoopBlock())
        if (auto *Owner = dynamic_cast<TLiveLoopBlock *>(B->Next())) {
            // With the loop tool the new loop follows the whole loop; any
            // other block becomes the first of its body.
            if (LoopArmed)
                AddLoopBlock(Owner);
            else
                AddBlockToLoop(Owner);
            return true;
        }
    FObjectType = nullptr;
    return false;
}

bool TLiveDocument::PasteBlock(const QByteArray &ARecord)
{
    // The record opens with a type index. Input and input condition records do not add a block.
    // They reload the fixed block at index 2 or 3, which must have the same type. Begin/end and
    // material records are refused, and four types give a soft error.
    if (ARecord.isEmpty())
        return false;
    QBuffer Buf;
    Buf.setData(ARecord);
    Buf.open(QIODevice::ReadOnly);
    const qint32 Type = ReadInt(Buf);
    switch (Type) {
    case btInput:
    case btInCondition: {
        TLiveBlock *Target = Block(Type == btInput ? 2 : 3);
        if (!Target || Target->GetTypeIndex() != Type)
            return false;
        TEditScope Scope(*this, Type == btInput
                                    ? QStringLiteral("Вставити змінні з буфера обміну")
                                    : QStringLiteral("Вставити умови вводу з буфера обміну"));
        // The block takes over the copied variables or conditions; it stays
        // where it stands in this flowchart.
        TKeepPlace Keep(Target);
        // The input block's variables are removed first, so the read starts from an empty block.
        if (auto *In = dynamic_cast<TLiveInBlock *>(Target))
            while (In->Count() > 0)
                In->DeleteVar(In->VarName(0));
        Target->LoadFromSream(Buf, BlockFileFormatVer);
        Target->Change();
        return true;
    }
    case btBeginEnd:
    case btMaterial:
        return false;
    case btLoop:
    case btEndLoop:
    case btChart:
    case btAlgorithm:
        SoftError(QStringLiteral("Копіювання вказаного блоку в розробці."));
        return false;
    default:
        break;
    }
    std::unique_ptr<TLiveBlock> B = CreateBlockByIndex(Type);
    if (!B)
        return false;
    B->LoadFromSream(Buf, BlockFileFormatVer);
    // Only a selection at index 3 or beyond can be the previous block. Selections of indexes 0 to
    // 2, materials, begin/end blocks and unlinked blocks fall back to block 3, the input condition
    // block that starts the user's chain.
    TLiveBlock *Previous = FSelected >= 3 ? Block(FSelected) : nullptr;
    if (!Previous || Previous->GetTypeIndex() == btMaterial ||
        Previous->GetTypeIndex() == btBeginEnd || dynamic_cast<TCustomUnLinkedBlock *>(Previous))
        Previous = Block(3);
    return InsertBock(Previous, std::move(B)) != nullptr;
}

namespace {

bool CopyableInStructure(const TLiveBlock *B)
{
    // A null block maps to -1 and is refused. End-loop blocks are not roots; they come along as
    // part of their loop.
    switch (B ? B->GetTypeIndex() : -1) {
    case btAction:
    case btCondition:
    case btText:
    case btLoop:
    case btAlgorithm:
    case btChart:
        return true;
    default:
        return false;
    }
}

// Every block in the branches of a condition or the body of a loop, nested
// ones included.
void AddInner(const TLiveBlock *B, std::unordered_set<const TLiveBlock *> &AInner)
{
    // A walk stops at its Stop block, or at a block already in the set, which also ends a cycle.
    // Each block met is searched for nested branches in turn. A loop body is walked until it leads
    // back to the loop, so its end-loop block is included.
    const auto Walk = [&AInner](const TLiveBlock *From, const TLiveBlock *Stop) {
        for (const TLiveBlock *X = From; X && X != Stop && AInner.insert(X).second; X = X->Next())
            AddInner(X, AInner);
    };
    if (auto *L = dynamic_cast<const TLiveLoopBlock *>(B)) {
        Walk(L->NextFalse(), L);
    } else if (auto *C = dynamic_cast<const TLiveConditionBlock *>(B)) {
        Walk(C->NextTrue(), C->Next());
        Walk(C->NextFalse(), C->Next());
    }
}

} // namespace

TLiveDocument::TStructure TLiveDocument::SelectedStructure() const
{
    TStructure S;
    std::vector<TLiveBlock *> Roots;
    // Roots come from the multi-selection, or from the single selection when none of those can be
    // copied. Duplicates are skipped.
    const auto AddRoot = [&](int I) {
        TLiveBlock *B = Block(I);
        if (CopyableInStructure(B) && std::find(Roots.begin(), Roots.end(), B) == Roots.end())
            Roots.push_back(B);
    };
    for (int I : FSelectedList)
        AddRoot(I);
    if (Roots.empty())
        AddRoot(FSelected);
    for (const TLiveBlock *B : Roots)
        AddInner(B, S.Inner);
    // The chain the linked roots form; roots inside another root's structure
    // come with it.
    std::vector<TLiveBlock *> Top;
    for (TLiveBlock *B : Roots) {
        if (B->GetTypeIndex() == btChart)
            S.Charts.push_back(B);
        else if (!S.Inner.count(B))
            Top.push_back(B);
    }
    if (!Top.empty()) {
        const auto InTop = [&Top](const TLiveBlock *B) {
            return std::find(Top.begin(), Top.end(), B) != Top.end();
        };
        std::vector<TLiveBlock *> Heads;
        // A head is a top root that no other top root leads to. Example: with A→B→C→D and A, B and
        // D selected, both A and D are heads because C is not selected. Only the selected block is
        // copied then, with its inner blocks recomputed.
        for (TLiveBlock *B : Top)
            if (std::none_of(Top.begin(), Top.end(),
                             [B](const TLiveBlock *X) { return X->Next() == B; }))
                Heads.push_back(B);
        // Blocks that do not follow one another: the selected one alone.
        if (Heads.size() != 1) {
            TLiveBlock *Sel = Block(FSelected);
            if (!InTop(Sel))
                Sel = Top.front();
            Top = {Sel};
            Heads = {Sel};
            S.Inner.clear();
            AddInner(Sel, S.Inner);
        }
        for (TLiveBlock *B = Heads.front(); B && InTop(B); B = B->Next()) {
            S.Chain.push_back(B);
            // Stops when the chain has grown past the number of top roots, which ends a cycle.
            if (S.Chain.size() > Top.size())
                break;
        }
    }
    return S;
}

QByteArray TLiveDocument::CopyStructure() const
{
    // Refs are ordered as the chain in chain order, then inner blocks in document order, then
    // charts. PasteStructure takes the first loaded block as the head, so the chain's head comes
    // first, or a chart when there is no chain. Nothing copyable gives an empty array.
    const TStructure S = SelectedStructure();
    if (S.Chain.empty() && S.Charts.empty())
        return {};
    TBlockRefs Refs(S.Chain.begin(), S.Chain.end());
    for (const auto &O : FObjects)
        if (S.Inner.count(static_cast<const TLiveBlock *>(O.get())))
            Refs.push_back(static_cast<const TLiveBlock *>(O.get()));
    Refs.insert(Refs.end(), S.Charts.begin(), S.Charts.end());
    QByteArray Bytes;
    QBuffer Buf(&Bytes);
    Buf.open(QIODevice::WriteOnly);
    SaveBlockRefsToStream(Buf, Refs, QString());
    return Bytes;
}

bool TLiveDocument::PasteStructure(const QByteArray &AData)
{
    TBlockList Loaded;
    try {
        // A read failure reported as an EKalcetError becomes a soft error and leaves the document
        // unchanged.
        ReadLinkedBlocks(AData, Loaded, FExecuteEvent);
    } catch (const EKalcetError &E) {
        SoftError(E.Message());
        return false;
    }
    // Any loaded block outside the copyable types refuses the whole paste; end-loop blocks are
    // allowed only as part of a loop.
    if (Loaded.empty() || std::any_of(Loaded.begin(), Loaded.end(), [](const auto &B) {
            return !CopyableInStructure(B.get()) && B->GetTypeIndex() != btEndLoop;
        }))
        return false;
    TEditScope Scope(*this, QStringLiteral("Вставити блоки з буфера обміну"));
    TLiveBlock *Head = Loaded.front()->GetTypeIndex() == btChart ? nullptr : Loaded.front().get();
    TLiveBlock *Previous = FSelected >= 3 ? Block(FSelected) : nullptr;
    if (!Previous || Previous->GetTypeIndex() == btMaterial ||
        Previous->GetTypeIndex() == btBeginEnd || dynamic_cast<TCustomUnLinkedBlock *>(Previous))
        Previous = Block(3);
    // A selected end-loop block hangs the structure after its loop, not inside the body.
    if (Previous && Previous->IsLastLoopBlock() && Previous->Next())
        Previous = Previous->Next(); // after the whole loop
    std::vector<TLiveBlock *> Linked, Charts;
    for (const auto &B : Loaded)
        (B->GetTypeIndex() == btChart ? Charts : Linked).push_back(B.get());
    TakeBlocks(Loaded);
    // Charts land 5 right and 5 down from where they were copied.
    for (TLiveBlock *C : Charts)
        Move(C, 5, 5);
    if (Head && Previous) {
        // The structure hangs from the previous block's link as a new block
        // would; the blocks after it move down by the structure's height.
        const TFloatPoint Out = Previous->GetLinkOutPoint();
        const TFloatPoint Base = GetBaseBlockPoint(Out);
        // Centres the head on the link and puts its top 5 below the link. Example: link end (100,
        // 60), head spanning x 40 to 60 with top y 200, gives DX = 90 + 10 − 50 = 50 and DY = 65 −
        // 200 = −135.
        const long double DX = Base.X + 10 - (Head->GetVertex(0).X + Head->GetVertex(2).X) / 2;
        const long double DY = Base.Y - std::min(Head->GetVertex(0).Y, Head->GetVertex(2).Y);
        for (TLiveBlock *B : Linked)
            Move(B, DX, DY);
        TLiveBlock *Tail = Head;
        // Follows the pasted chain to its last block, taking at most as many steps as there are
        // linked blocks.
        for (int Guard = 0; Tail->Next() && Guard < int(Linked.size()); ++Guard)
            Tail = Tail->Next();
        TLiveBlock *After = Previous->Next();
        Previous->SetNext(Head);
        if (After)
            Tail->SetNext(After);
        // The blocks behind move by the height the structure now fills. Example: the tail's link
        // end at y 125 under a link at y 60 shifts them by 65.
        MoveAllBlocksBehind(Tail, int(std::ceil(double(Tail->GetLinkOutPoint().Y - Out.Y))));
    } else if (Head) {
        // Nowhere to hang it: the blocks go again.
        for (TLiveBlock *B : Linked)
            RemoveObject(B);
    }
    // Selects the head, or else the first chart, or else keeps the old selection.
    SetSelected(Head ? IndexOf(Head) : (Charts.empty() ? FSelected : IndexOf(Charts.front())));
    Invalidate();
    // Reports success when there was a chain head or any chart.
    return Head || !Charts.empty();
}
