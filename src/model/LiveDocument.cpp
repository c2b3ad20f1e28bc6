// The flowchart document's state: its blocks and selection, the pointer
// handed to the tools, the history's steps and snapshots, and the files.
// The editing operations are in LiveDocumentEditing.cpp.

#include "LiveDocument.h"

#include "AlgorithmUnit.h"
#include "ComonProcedures.h"
#include "Errors.h"

#include <QBuffer>
#include <unordered_map>

TLiveDocument::TLiveDocument()
    : FAlgorihmName(QString::fromUtf16(NewAlgorithmName)),
      FInsertTool(std::make_unique<TInsertTool>(*this)),
      FSelectTool(std::make_unique<TSelectTool>(*this))
{}

TLiveDocument::~TLiveDocument() = default;

void TLiveDocument::SetSelected(int AValue)
{
    if (AValue == FSelected)
        return;
    if (FObjectDeselect)
        FObjectDeselect(this, FSelected);
    TVisualDocument::SetSelected(AValue);
}

void TLiveDocument::Clear()
{
    TVisualDocument::Clear();
    ResetHistory();
}

TBlockRefs TLiveDocument::Blocks() const
{
    TBlockRefs Refs;
    Refs.reserve(FObjects.size());
    for (const auto &O : FObjects)
        if (const auto *B = dynamic_cast<const TLiveBlock *>(O.get()))
            Refs.push_back(B);
    return Refs;
}

TLiveBlock *TLiveDocument::Block(int AIndex) const
{
    return AIndex >= 0 && AIndex < Count()
               ? dynamic_cast<TLiveBlock *>(FObjects[size_t(AIndex)].get())
               : nullptr;
}

// ---------------------------------------------------------------- input

TFlowchartTool &TLiveDocument::ToolFor()
{
    if (FObjectType)
        return *FInsertTool;
    return *FSelectTool;
}

void TLiveDocument::MouseDown(const ICoordConvert &AConvert, int X, int Y, bool ACtrl)
{
    const TPointerInput In{&AConvert, X, Y, ACtrl};
    if (!FObjectType && !fCanSelect)
        return;
    FActiveTool = &ToolFor();
    FActiveTool->Press(In);
}

qint32 TLiveDocument::MouseMove(const ICoordConvert &AConvert, int X, int Y)
{
    if (!fCanSelect)
        return CR_DEFAULT;
    const TPointerInput In{&AConvert, X, Y, false};
    qint32 Cursor = CR_DEFAULT;
    if (!FObjectType) {
        quint32 Hit = HT_OUT;
        const int I = FindObject(AConvert, X, Y, Hit);
        if (I >= 0)
            Cursor = FObjects[size_t(I)]->SendCommand(VOC_GETCURSOR, {}, qint64(Hit));
    }
    if (FConstructing && FCurrentObject) {
        FCurrentObject->SendCommand(VOC_PROCESSCONSTRUCT, {}, In.Logical());
        Invalidate();
    }
    // The tool follows the pointer while a button holds it (a drag, a
    // selection rectangle).
    if (FActiveTool)
        FActiveTool->Move(In);
    return Cursor;
}

void TLiveDocument::MouseUp()
{
    if (FActiveTool)
        FActiveTool->Release();
    FActiveTool = nullptr;
}

void TLiveDocument::RightButtonDown()
{
    if (!FConstructing || !FCurrentObject)
        return;
    if (FCurrentObject->SendCommand(VOC_STOPCONSTRUCT) == 0) {
        SetSelected(-1);
        RemoveObject(FCurrentObject);
    }
    FinishConstruct();
    Invalidate();
}

void TLiveDocument::DoubleClick(const ICoordConvert &AConvert, int X, int Y)
{
    if (FObjectType)
        return;
    quint32 Hit = HT_OUT;
    const int I = FindObject(AConvert, X, Y, Hit);
    if (I < 0)
        return;
    FObjects[size_t(I)]->SendCommand(VOC_VCONTROL, qint64(Hit), AConvert.ScreenToLog(X, Y));
    Invalidate();
}

// ---------------------------------------------------------------- history

QByteArray TLiveDocument::BlockBytes() const
{
    QByteArray Bytes;
    QBuffer Buf(&Bytes);
    Buf.open(QIODevice::WriteOnly);
    SaveBlockRefsToStream(Buf, Blocks(), QString());
    return Bytes;
}

TChainSnapshot TLiveDocument::TakeSnapshot() const
{
    TChainSnapshot S;
    S.Blocks = BlockBytes();
    S.Selected = FSelected;
    S.SelectedList = FSelectedList;
    for (int I = 0; I < Count(); ++I)
        if (const auto *T = dynamic_cast<const TLiveTextBlock *>(FObjects[size_t(I)].get()))
            if (T->SizedByHand())
                S.SizedByHand.push_back(I);
    return S;
}

void TLiveDocument::BeginEdit(const QString &AText, int AMergeKey)
{
    if (FEditDepth++ > 0)
        return;
    FEditText = AText;
    FEditMergeKey = AMergeKey;
    FEditBefore = TakeSnapshot();
    if (FEditBefore.Blocks == FLastAfter.Blocks)
        FEditBefore.Blocks = FLastAfter.Blocks; // shared, not copied
    FCommentTexts.clear();
    for (const auto &O : FObjects)
        if (const auto *T = dynamic_cast<const TLiveTextBlock *>(O.get()))
            FCommentTexts.emplace(T, T->Text());
}

void TLiveDocument::EndEdit()
{
    if (FEditDepth == 0)
        return;
    if (FEditDepth == 1) {
        // Still inside the step: what the comments' growth moves is part of it.
        try {
            FitEditedComments();
        } catch (const std::exception &) {
            // The edit stands without the growth.
        }
        FCommentTexts.clear();
    }
    if (--FEditDepth > 0)
        return;
    TChainSnapshot After = TakeSnapshot();
    TChainSnapshot Before = std::move(FEditBefore);
    FEditBefore = TChainSnapshot();
    if (After.Blocks == Before.Blocks)
        return; // a selection alone is no step
    FLastAfter = After;
    if (FOnEdit)
        FOnEdit(FEditText, Before, After, FEditMergeKey);
}

void TLiveDocument::ResetHistory()
{
    FLastAfter = TakeSnapshot();
    if (FOnHistoryReset)
        FOnHistoryReset();
}

void TLiveDocument::RestoreSnapshot(const TChainSnapshot &ASnapshot)
{
    // Whatever gesture ran refers to blocks that are about to go.
    FSelectTool->Cancel();
    FActiveTool = nullptr;
    FEditDepth = 0;
    FEditBefore = TChainSnapshot();
    FCommentTexts.clear();
    FDragging = false;
    FConstructing = false;
    FCurrentObject = nullptr;
    // The old selection leaves while its block still exists.
    SetSelected(-1);
    FSelectedList.clear();

    TBlockList Loaded;
    {
        TRawTextLoading Raw;
        ReadLinkedBlocks(ASnapshot.Blocks, Loaded, FExecuteEvent);
    }
    FObjects.clear();
    TakeBlocks(Loaded);
    FLastAfter.Blocks = ASnapshot.Blocks;
    for (int I : ASnapshot.SelectedList)
        if (I >= 0 && I < Count())
            FSelectedList.push_back(I);
    for (int I : ASnapshot.SizedByHand)
        if (auto *T = dynamic_cast<TLiveTextBlock *>(Block(I)))
            T->SetSizedByHand(true);
    SetSelected(ASnapshot.Selected < Count() ? ASnapshot.Selected : -1);
    Invalidate();
}

// ---------------------------------------------------------------- files

void TLiveDocument::TakeBlocks(TBlockList &ABlocks)
{
    FObjects.reserve(FObjects.size() + ABlocks.size());
    for (auto &B : ABlocks) {
        Adopt(B.get());
        FObjects.push_back(std::move(B));
    }
    ABlocks.clear();
}

void TLiveDocument::SetAlgorithm(const TAlgorithm &AAlgorithm)
{
    Clear();
    // The old indexes mean nothing in the new list.
    FSelected = -1;
    FSelectedList.clear();
    // The copies are linked like the algorithm's blocks. The indexes are
    // taken from the algorithm's links rather than from the indexes its file
    // gave: they agree for an algorithm just loaded, and an algorithm built
    // or changed in memory keeps its links too.
    const TBlockList &Source = AAlgorithm.Objects();
    std::unordered_map<const TLiveBlock *, qint32> Positions;
    for (size_t I = 0; I < Source.size(); ++I)
        Positions.emplace(Source[I].get(), qint32(I));
    const auto IndexOfSource = [&](const TLiveBlock *B) {
        const auto It = Positions.find(B);
        return It == Positions.end() ? qint32(-1) : It->second;
    };
    TBlockList Copies;
    for (const auto &B : Source) {
        std::unique_ptr<TLiveBlock> Copy = CreateBlockByIndex(B->GetTypeIndex());
        Copy->Assign(*B);
        Copy->SetNextIndex(IndexOfSource(B->Next()));
        if (auto *C = dynamic_cast<TLiveConditionBlock *>(Copy.get())) {
            const auto *Cond = static_cast<const TLiveConditionBlock *>(B.get());
            C->SetNextTrueIndex(IndexOfSource(Cond->NextTrue()));
            C->SetNextFalseIndex(IndexOfSource(Cond->NextFalse()));
        }
        Copies.push_back(std::move(Copy));
    }
    RelinkBlocks(Copies);
    TakeBlocks(Copies);
    fObjectsFromAlgorithm = true;
    FAlgorihmName = AAlgorithm.AlgorihmName();
    ResetHistory();
    Invalidate();
}

void TLiveDocument::SaveBlocks(const QString &AFileName) const
{
    SaveBlockRefs(AFileName, Blocks(), FAlgorihmName);
}

void TLiveDocument::LoadBlocks(const QString &AFileName)
{
    Clear();
    TBlockList Loaded;
    QString Name;
    try {
        LoadAllBlocks(AFileName, Loaded, this, Name, nullptr);
    } catch (...) {
        // The blocks read completely stay, unlinked, as the reader leaves them.
        TakeBlocks(Loaded);
        ResetHistory();
        throw;
    }
    TakeBlocks(Loaded);
    FAlgorihmName = Name;
    fObjectsFromAlgorithm = false;
    ResetHistory();
    Invalidate();
}
