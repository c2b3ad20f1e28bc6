// The flowchart document's gestures beside the tools: selecting everything,
// nudging the selection, Escape, cutting, dropping a block kind onto a link,
// the status bar's hints and the snapping grid.

#include "LiveDocument.h"

#include "AlgorithmUnit.h"

#include <QHash>
#include <algorithm>
#include <cmath>

namespace {

// Nearer than this to a link in pixels is on it.
constexpr int LinkTolerance = 6;
// Where a loop's exit line runs below its body (as the loop draws it).
constexpr long double LoopExitDrop = 4;
// The longest block text a hint shows.
constexpr int HintTextLength = 80;

// Maps a block type index to the factory for that block kind's class. Any index not listed,
// btEndLoop among them, gives null, and CanDropType and DropBlock then refuse it.
TVisualObjectClass ClassOfType(qint32 ATypeIndex)
{
    switch (ATypeIndex) {
    case btAction:
        return VisualObjectClassOf<TLiveActionBlock>();
    case btCondition:
        return VisualObjectClassOf<TLiveConditionBlock>();
    case btText:
        return VisualObjectClassOf<TLiveTextBlock>();
    case btLoop:
        return VisualObjectClassOf<TLiveLoopBlock>();
    case btAlgorithm:
        return VisualObjectClassOf<TLiveAlgorithmBlock>();
    default:
        return nullptr;
    }
}

// Turns the UTF-8 name that BlockKindName gives for the index into a QString for the hint texts.
QString KindName(qint32 ATypeIndex)
{
    return QString::fromUtf8(BlockKindName(ATypeIndex));
}

// Projects (X, Y) onto the line through A and B and clamps the parameter T to [0, 1], so a point
// beyond either end is measured to that end. A zero-length segment gives T = 0, which is the
// distance to A. For example, A = (0,0), B = (10,0) and the point (15,3) give T = 1.5, clamped to
// 1, and a distance of sqrt(25 + 9), about 5.83.
long double SegmentDistance(TPixelPoint A, TPixelPoint B, int X, int Y)
{
    const long double DX = B.X - A.X, DY = B.Y - A.Y;
    const long double Len2 = DX * DX + DY * DY;
    long double T = Len2 > 0 ? ((X - A.X) * DX + (Y - A.Y) * DY) / Len2 : 0;
    T = std::clamp<long double>(T, 0, 1);
    const long double PX = A.X + T * DX - X, PY = A.Y + T * DY - Y;
    return std::sqrt(PX * PX + PY * PY);
}

} // namespace

// ---------------------------------------------------------------- selection

void TLiveDocument::SelectAll()
{
    // Replaces any earlier multi-selection with every index from 0 to Count() - 1.
    FSelectedList.clear();
    for (int I = 0; I < Count(); ++I)
        FSelectedList.push_back(I);
    Invalidate();
}

// Moves the multi-selection or, when that is empty, the single selected block. It returns false
// and moves nothing when there is no target, a drag is in progress, or both deltas are zero.
bool TLiveDocument::NudgeSelection(long double DeltaX, long double DeltaY)
{
    std::vector<int> Targets = FSelectedList;
    if (Targets.empty() && FSelected >= 0)
        Targets.push_back(FSelected);
    if (Targets.empty() || FDragging || (DeltaX == 0 && DeltaY == 0))
        return false;
    // Presses in a row on the same blocks are one step.
    std::sort(Targets.begin(), Targets.end());
    // Sorting first makes {3,1} and {1,3} give the same key. The mask and the set bit keep every
    // key between 0x10000000 and 0x1fffffff.
    const int Key = int(qHashRange(Targets.begin(), Targets.end()) & 0x0fffffff) | 0x10000000;
    TEditScope Scope(
        *this,
        Targets.size() > 1 ? QStringLiteral("Зсунути блоки") : QStringLiteral("Зсунути блок"), Key);
    // Get may give null for an index, and that index is skipped. Every move happens inside the one
    // edit scope.
    for (int I : Targets)
        if (TBaseVisualObject *O = Get(I))
            Move(O, DeltaX, DeltaY);
    Invalidate();
    return true;
}

std::optional<TFloatRect> TLiveDocument::SelectionBand() const
{
    // The band rectangle exists only while the select tool is banding.
    if (!FSelectTool->Banding())
        return std::nullopt;
    return FSelectTool->Band();
}

// ---------------------------------------------------------------- Escape

void TLiveDocument::Disarm()
{
    // Clears the armed block class, tells the FOnDisarm listener when one is set, and repaints.
    FObjectType = nullptr;
    if (FOnDisarm)
        FOnDisarm();
    Invalidate();
}

// Undoes one thing per press, in this order: a selection band, then a drag by the select tool,
// then an armed block class. It returns false when none of these is active.
bool TLiveDocument::Escape()
{
    if (FSelectTool->Banding()) {
        FSelectTool->Cancel();
        FActiveTool = nullptr;
        Invalidate();
        return true;
    }
    // Busy is checked only after Banding, so cancelling a band never restores block positions.
    if (FSelectTool->Busy()) {
        // The blocks go back to where the drag found them; no step is left.
        const TChainSnapshot Before = FEditBefore;
        RestoreSnapshot(Before);
        return true;
    }
    if (FObjectType) {
        Disarm();
        return true;
    }
    return false;
}

// ---------------------------------------------------------------- cut

bool TLiveDocument::DeleteStructure()
{
    // Refused while blocks are being dragged.
    if (FDragging)
        return false;
    // The structure holds the selected chain blocks and charts. When both are empty there is
    // nothing to cut and no edit step is opened.
    const TStructure S = SelectedStructure();
    if (S.Chain.empty() && S.Charts.empty())
        return false;
    TEditScope Scope(*this, S.Chain.size() + S.Charts.size() > 1 ? QStringLiteral("Вирізати блоки")
                                                                 : QStringLiteral("Вирізати блок"));
    std::vector<TLiveBlock *> Doomed = S.Chain;
    Doomed.insert(Doomed.end(), S.Charts.begin(), S.Charts.end());
    // The list is emptied before deleting, so it never holds indices of blocks that are about to
    // go.
    FSelectedList.clear();
    for (TLiveBlock *B : Doomed) {
        // A block no longer in the document, for example one taken along by an earlier deletion in
        // this loop, is skipped.
        if (IndexOf(B) < 0)
            continue;
        // Condition blocks go through their own deletion routine; every other block goes through
        // DeleteBlock.
        if (auto *C = dynamic_cast<TLiveConditionBlock *>(B))
            DeleteConditionBlock(C);
        else
            DeleteBlock(B);
    }
    SetSelected(-1);
    Invalidate();
    return true;
}

// ---------------------------------------------------------------- links

bool TLiveDocument::CanDropType(qint32 ATypeIndex)
{
    return ClassOfType(ATypeIndex) != nullptr;
}

// Builds, for each block, the polyline of every link a new block can be inserted on, tagged with
// the block's index and the hit code InsertAt takes. End-loop blocks give no spot. Other
// non-condition blocks give one spot on the link to Next, and only when TakesBlockAfter allows it.
// Loops give a body entry and an exit line. Conditions give a true and a false branch.
std::vector<TLiveDocument::TLinkSpot> TLiveDocument::InsertionLinks() const
{
    std::vector<TLinkSpot> Spots;
    const auto Add = [&Spots](int AIndex, quint32 AHit, std::vector<TFloatPoint> APath) {
        Spots.push_back(TLinkSpot{AIndex, AHit, std::move(APath)});
    };
    for (int I = 0; I < Count(); ++I) {
        const TLiveBlock *B = Block(I);
        if (!B || B->GetTypeIndex() == btEndLoop)
            continue;
        const auto *C = dynamic_cast<const TLiveConditionBlock *>(B);
        if (!C) {
            if (B->Next() && TakesBlockAfter(B))
                Add(I, HT_IN, {B->GetLinkOutPoint(), B->Next()->GetLinkInPoint()});
            continue;
        }
        const TFloatPoint P0 = C->GetBasePoint(0), P1 = C->GetBasePoint(1);
        // Branch lines start from the side of the base points at their mid height: the true line
        // at P1.X, the false line at P0.X.
        const long double MidX = (P0.X + P1.X) / 2, MidY = (P0.Y + P1.Y) / 2;
        const TFloatPoint TrueOut = C->GetLinkTrueOutPoint();
        if (dynamic_cast<const TLiveLoopBlock *>(C)) {
            // Into the body, and after the whole loop along its exit line.
            if (const TLiveBlock *First = C->NextFalse())
                Add(I, HT_FALSE, {{MidX, P1.Y}, First->GetLinkInPoint()});
            if (const TLiveBlock *After = C->Next()) {
                std::vector<TFloatPoint> Exit{{P1.X, MidY}, TrueOut};
                // When the body has a last block, the exit line drops to LoopExitDrop below that
                // block's out point and turns back to MidX before reaching After. An out point at
                // Y = 50 gives ExitY = 54.
                if (const TLiveBlock *End = C->GetLastFalseBlock()) {
                    const long double ExitY = End->GetLinkOutPoint().Y + LoopExitDrop;
                    Exit.push_back({TrueOut.X, ExitY});
                    Exit.push_back({MidX, ExitY});
                }
                Exit.push_back(After->GetLinkInPoint());
                Add(I, HT_IN, std::move(Exit));
            }
            continue;
        }
        // A branch with no block of its own is drawn to the block after the condition.
        if (const TLiveBlock *T = C->NextTrue() ? C->NextTrue() : C->Next())
            Add(I, HT_TRUE, {{P1.X, MidY}, TrueOut, T->GetLinkInPoint()});
        if (const TLiveBlock *F = C->NextFalse() ? C->NextFalse() : C->Next())
            Add(I, HT_FALSE, {{P0.X, MidY}, C->GetLinkFalseOutPoint(), F->GetLinkInPoint()});
    }
    return Spots;
}

// Converts every segment of every spot to screen pixels and keeps the spot with the nearest
// segment. The starting bound of 6.5 means a hit must be closer than 6.5 pixels. Because the
// comparison is strict, the earlier spot wins a tie.
std::optional<TLiveDocument::TLinkSpot> TLiveDocument::LinkAt(const ICoordConvert &AConvert, int X,
                                                              int Y) const
{
    std::optional<TLinkSpot> Best;
    long double BestDistance = LinkTolerance + 0.5L;
    for (TLinkSpot &S : InsertionLinks())
        for (size_t I = 1; I < S.Path.size(); ++I) {
            const TFloatPoint &A = S.Path[I - 1], &B = S.Path[I];
            const long double D = SegmentDistance(AConvert.LogToScreen(A.X, A.Y),
                                                  AConvert.LogToScreen(B.X, B.Y), X, Y);
            if (D < BestDistance) {
                BestDistance = D;
                Best = S;
            }
        }
    return Best;
}

bool TLiveDocument::DropBlock(qint32 ATypeIndex, const ICoordConvert &AConvert, int X, int Y)
{
    TVisualObjectClass Class = ClassOfType(ATypeIndex);
    // Refused when selecting is off, the kind has no class, or a drag is in progress.
    if (!fCanSelect || !Class || FDragging)
        return false;
    const std::optional<TLinkSpot> Spot = LinkAt(AConvert, X, Y);
    // A drop that lands on no link is refused.
    if (!Spot)
        return false;
    // The drop inserts as a press with that class armed would; whatever was
    // armed before is dropped with it.
    FObjectType = std::move(Class);
    // Disarm runs whatever InsertAt returns, so even a failed insert leaves nothing armed.
    const bool Inserted = InsertAt(Spot->Block, Spot->Hit);
    Disarm();
    return Inserted;
}

// ---------------------------------------------------------------- hints

QString TLiveDocument::ToolHint() const
{
    // With nothing armed there is no tool hint.
    if (!FObjectType)
        return QString();
    // Builds a throwaway instance only to read its type index. A result that is not a block gives
    // -1 to KindName.
    const std::unique_ptr<TBaseVisualObject> Probe = FObjectType();
    const auto *B = dynamic_cast<const TLiveBlock *>(Probe.get());
    return QStringLiteral("Вставка блоку «%1»: клацніть блок або гілку, після якої його "
                          "вставити; Esc — скасувати")
        .arg(KindName(B ? B->GetTypeIndex() : -1));
}

QString TLiveDocument::HintAt(const ICoordConvert &AConvert, int X, int Y) const
{
    // While a class is armed, the tool hint wins wherever the pointer is.
    if (FObjectType)
        return ToolHint();
    quint32 Hit = HT_OUT;
    if (const TLiveBlock *B = Block(FindObject(AConvert, X, Y, Hit))) {
        // Takes only the first line of the block's text, with its whitespace collapsed. Text over
        // 80 characters is cut to 79 plus an ellipsis. For example, 100 characters become 79 + "…"
        // = 80.
        QString Text = B->Text().section(QLatin1Char('\n'), 0, 0).simplified();
        if (Text.size() > HintTextLength)
            Text = Text.left(HintTextLength - 1) + QChar(0x2026);
        const QString Kind = QStringLiteral("Блок «%1»").arg(KindName(B->GetTypeIndex()));
        return Text.isEmpty() ? Kind : Kind + QStringLiteral(": ") + Text;
    }
    // Links get a hint only when selecting is on, as DropBlock requires.
    if (fCanSelect && LinkAt(AConvert, X, Y))
        return QStringLiteral("Лінія зв'язку: перетягніть сюди блок з панелі інструментів, щоб "
                              "вставити його тут");
    return QString();
}

// ---------------------------------------------------------------- grid

void TLiveDocument::SetSnapStep(long double AValue)
{
    // A zero or negative step is stored as 0, which turns snapping off.
    FSnapStep = AValue > 0 ? AValue : 0;
}

TFloatPoint TLiveDocument::SnapToGrid(const TFloatPoint &APoint) const
{
    if (FSnapStep <= 0)
        return APoint;
    // Rounds each coordinate to the nearest multiple of the step, with halves going away from
    // zero. With step 5, X = 12.6 gives 2.52, rounded to 3, so 15; X = 7.5 gives 1.5, rounded to
    // 2, so 10.
    return TFloatPoint{std::round(APoint.X / FSnapStep) * FSnapStep,
                       std::round(APoint.Y / FSnapStep) * FSnapStep};
}
