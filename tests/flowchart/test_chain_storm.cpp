// A seeded storm of editing operations on a flowchart with its undo stack:
// insertion of every class at every kind of place, paste, deletion, moving
// and dragging, materials, charts, undo and redo. After every step the chain
// must be consistent, save -> load must give the same bytes, the algorithm
// must still run, and undo and redo must bring back exactly the bytes each
// step started from. All of it on the document and its undo stack alone, as
// an editing window owns them, with no window at all.

#include "flowchart/FlowchartUndo.h"
#include "model/AlgorithmUnit.h"
#include "model/ChainCheck.h"
#include "model/ComonProcedures.h"
#include "model/Errors.h"
#include "model/LiveDocument.h"
#include "support/SampleAlgorithms.h"
#include "support/SampleFlowcharts.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QBuffer>
#include <QTemporaryDir>
#include <QUndoStack>
#include <gtest/gtest.h>
#include <random>

namespace {

class TStorm {
public:
    explicit TStorm(unsigned ASeed) : FRandom(ASeed)
    {
        ConnectUndoStack(FDoc, FStack);
        FStack.setUndoLimit(0); // the test follows every state back to the start
        FDoc.AddBaseBlocks();
        FStates.push_back(FDoc.BlockBytes());
    }

    // One random operation; its name for the failure report.
    QString Step();
    // Everything that must hold after a step; the problems found.
    QStringList Check(const QString &AOp);
    // Undoes every step and redoes them again, comparing each state.
    QStringList WalkTheHistory();
    int Count() const { return FDoc.Count(); }

private:
    int Pick(int ALimit) { return std::uniform_int_distribution<int>(0, ALimit - 1)(FRandom); }
    TLiveBlock *AnyBlock() { return FDoc.Block(Pick(FDoc.Count())); }
    void ArmAny();
    void Drag();

    std::mt19937 FRandom;
    TLiveDocument FDoc;
    QUndoStack FStack;
    std::vector<QByteArray> FStates; // the blocks' bytes at each index of the stack
    int FPrevIndex = 0;
    bool FHistoryStep = false;
};

void TStorm::ArmAny()
{
    switch (Pick(5)) {
    case 0:
        FDoc.SetObjectType(VisualObjectClassOf<TLiveActionBlock>());
        break;
    case 1:
        FDoc.SetObjectType(VisualObjectClassOf<TLiveConditionBlock>());
        break;
    case 2:
        FDoc.SetObjectType(VisualObjectClassOf<TLiveTextBlock>());
        break;
    case 3:
        FDoc.SetObjectType(VisualObjectClassOf<TLiveLoopBlock>());
        break;
    default:
        FDoc.SetObjectType(VisualObjectClassOf<TLiveAlgorithmBlock>());
        break;
    }
}

void TStorm::Drag()
{
    static const TCoordConverter View;
    // Sometimes a multi-selection first, sometimes the drag of a corner.
    for (int N = Pick(3); N > 0; --N) {
        const TLiveBlock *B = AnyBlock();
        const TPixelPoint P = View.LogToScreen(B->GetBasePoint(0).X + 2, B->GetBasePoint(0).Y + 2);
        FDoc.MouseDown(View, P.X, P.Y, true);
    }
    const TLiveBlock *B = AnyBlock();
    const bool Corner = Pick(5) == 0;
    const TFloatPoint At = Corner ? B->GetBasePoint(1)
                                  : TFloatPoint{(B->GetBasePoint(0).X + B->GetBasePoint(1).X) / 2,
                                                (B->GetBasePoint(0).Y + B->GetBasePoint(1).Y) / 2};
    const TPixelPoint P = View.LogToScreen(At.X, At.Y);
    FDoc.MouseDown(View, P.X, P.Y, false);
    const int DX = Pick(81) - 40, DY = Pick(81) - 40;
    FDoc.MouseMove(View, P.X + DX / 2, P.Y + DY / 2);
    FDoc.MouseMove(View, P.X + DX, P.Y + DY);
    FDoc.MouseUp();
}

QString TStorm::Step()
{
    FHistoryStep = false;
    // Large algorithms lean to deletion and undo, so the storm stays small.
    const int Roll = Pick(100) + (FDoc.Count() > 60 ? 25 : 0);
    if (Roll < 38) {
        ArmAny();
        const int Index = Pick(FDoc.Count());
        const TLiveBlock *B = FDoc.Block(Index);
        quint32 Hit = HT_IN;
        if (dynamic_cast<const TLiveLoopBlock *>(B))
            Hit = Pick(2) ? HT_FALSE : HT_IN;
        else if (dynamic_cast<const TLiveConditionBlock *>(B))
            Hit = std::array<quint32, 3>{HT_IN, HT_TRUE, HT_FALSE}[size_t(Pick(3))];
        FDoc.InsertAt(Index, Hit);
        return QStringLiteral("вставка на блок %1, код %2").arg(Index).arg(Hit, 0, 16);
    }
    if (Roll < 44) {
        std::vector<const TLiveBlock *> Sources;
        for (const TLiveBlock *B : FDoc.Blocks())
            if (B->GetTypeIndex() == btAction || B->GetTypeIndex() == btCondition ||
                B->GetTypeIndex() == btText || B->GetTypeIndex() == btInput)
                Sources.push_back(B);
        const QByteArray Record = BlockToBytes(*Sources[size_t(Pick(int(Sources.size())))]);
        FDoc.SetSelected(Pick(FDoc.Count() + 1) - 1);
        FDoc.PasteBlock(Record);
        return QStringLiteral("вставка з буфера після %1").arg(FDoc.Selected());
    }
    if (Roll < 47) {
        FDoc.AddMaterialBlock(1 + Pick(4));
        return QStringLiteral("матеріал");
    }
    if (Roll < 49) {
        FDoc.AddChartBlock();
        return QStringLiteral("графік");
    }
    if (Roll < 57) {
        TLiveBlock *B = AnyBlock();
        FDoc.Move(B, Pick(21) - 10, Pick(21) - 10);
        return QStringLiteral("переміщення блоку %1").arg(FDoc.IndexOf(B));
    }
    if (Roll < 64) {
        Drag();
        return QStringLiteral("перетягування");
    }
    if (Roll < 78) {
        FHistoryStep = true;
        if (FStack.canUndo())
            FStack.undo();
        return QStringLiteral("скасування");
    }
    if (Roll < 86) {
        FHistoryStep = true;
        if (FStack.canRedo())
            FStack.redo();
        return QStringLiteral("повторення");
    }
    const int Index = Pick(FDoc.Count());
    FDoc.SetSelected(Index);
    FDoc.DeleteKey();
    return QStringLiteral("видалення блоку %1").arg(Index);
}

QStringList TStorm::Check(const QString &AOp)
{
    QStringList Problems = CheckChain(FDoc.Blocks());
    const QByteArray Bytes = FDoc.BlockBytes();

    // The history: a step adds one state, undo and redo land on a known one.
    const int Index = FStack.index();
    if (FHistoryStep || Index == FPrevIndex) {
        if (Index >= int(FStates.size()) || FStates[size_t(Index)] != Bytes)
            Problems << QStringLiteral("стан не збігається із записаним для кроку %1").arg(Index);
    } else if (Index == FPrevIndex + 1) {
        // A new step; after undoing, the states past it are gone.
        FStates.resize(size_t(Index));
        FStates.push_back(Bytes);
    } else {
        Problems << QStringLiteral("одна дія дала кілька кроків історії");
    }
    FPrevIndex = Index;

    // Save -> load -> save gives the same bytes.
    TBlockList Loaded;
    {
        TRawTextLoading Raw;
        Loaded = LoadFromBytes(Bytes);
    }
    if (SaveToBytes(Loaded, QString()) != Bytes)
        Problems << QStringLiteral("після запису і читання байти інші");

    // The algorithm still runs, once it has a working block.
    if (FDoc.Block(3)->Next() != FDoc.Block(1)) {
        TAlgorithm Alg;
        Alg.Objects() = std::move(Loaded);
        Alg.RunControl().SetStepLimit(1000000);
        try {
            Alg.PreExecute();
            Alg.Execute();
            Alg.AfterExecute();
        } catch (const EKalcetError &E) {
            Problems << QStringLiteral("алгоритм не виконується: ") + E.Message();
        }
    }
    for (QString &P : Problems)
        P = AOp + ": " + P;
    return Problems;
}

QStringList TStorm::WalkTheHistory()
{
    QStringList Problems;
    const int Top = FStack.index();
    for (int I = Top; I > 0; --I) {
        FStack.undo();
        if (FDoc.BlockBytes() != FStates[size_t(I - 1)])
            Problems << QStringLiteral("скасування до кроку %1 дало інші байти").arg(I - 1);
    }
    for (int I = 0; I < Top; ++I) {
        FStack.redo();
        if (FDoc.BlockBytes() != FStates[size_t(I + 1)])
            Problems << QStringLiteral("повторення кроку %1 дало інші байти").arg(I + 1);
    }
    return Problems;
}

} // namespace

TEST(ChainStorm, ThousandsOfEditsKeepTheAlgorithmSoundAndUndoable)
{
    TMessageRecorder Messages; // pasted loops are refused with a message
    for (unsigned Seed : {1u, 2u, 3u}) {
        TStorm Storm(Seed);
        int Largest = 0;
        for (int I = 0; I < 1500; ++I) {
            const QString Op = Storm.Step();
            const QStringList Problems = Storm.Check(Op);
            ASSERT_TRUE(Problems.isEmpty()) << "seed " << Seed << ", step " << I << "\n"
                                            << Problems.join("\n").toStdString();
            Largest = std::max(Largest, Storm.Count());
        }
        EXPECT_GT(Largest, 30) << "the storm built something worth editing";
        const QStringList Problems = Storm.WalkTheHistory();
        EXPECT_TRUE(Problems.isEmpty()) << "seed " << Seed << "\n"
                                        << Problems.join("\n").toStdString();
    }
}

TEST(ChainStorm, TheSampleFlowchartsAreSoundChains)
{
    // The checker agrees with flowcharts laid out as the editor leaves them.
    const TFitBlocks NoFit = [](TBlockList &) {};
    for (const TSampleFlowchart &S : MakeSampleFlowcharts(NoFit))
        EXPECT_TRUE(CheckChain(S.Blocks).isEmpty())
            << S.FileName.toStdString() << "\n"
            << CheckChain(S.Blocks).join("\n").toStdString();
    const TBlockList Large = MakeLargeFlowchart(1000, NoFit);
    EXPECT_TRUE(CheckChain(Large).isEmpty()) << CheckChain(Large).join("\n").toStdString();
}

TEST(ChainHistory, EditsWithoutAWindowUndoToTheStartAndRedoToTheSameFile)
{
    TLiveDocument Doc;
    QUndoStack Stack;
    ConnectUndoStack(Doc, Stack);
    Doc.SetAlgorihmName(QStringLiteral("Балка"));
    Doc.AddBaseBlocks();
    QTemporaryDir Dir;
    ASSERT_TRUE(Dir.isValid());
    const auto Saved = [&](const QString &AName) {
        Doc.SaveBlocks(Dir.filePath(AName));
        return ReadFileBytes(Dir.filePath(AName));
    };
    const QByteArray Start = Saved(QStringLiteral("start.vac"));

    // Every kind of edit, each one user action: insertion after a block, into
    // both branches and a loop body, typing (two edits of one property merge
    // into one step), a material, a chart, paste, moving and deletion.
    Doc.SetObjectType(VisualObjectClassOf<TLiveActionBlock>());
    TLiveBlock *A = Doc.AddBlock(Doc.Block(3));
    ASSERT_NE(A, nullptr);
    for (const char *Text : {"a = 1", "a = 12"}) {
        TEditScope Scope(Doc, QStringLiteral("Змінити формулу"), 7);
        A->SetText(QString::fromUtf8(Text));
    }
    Doc.SetObjectType(VisualObjectClassOf<TLiveConditionBlock>());
    auto *C = dynamic_cast<TLiveConditionBlock *>(Doc.AddBlock(A));
    ASSERT_NE(C, nullptr);
    Doc.SetObjectType(VisualObjectClassOf<TLiveActionBlock>());
    Doc.AddTrueBlock(C);
    Doc.SetObjectType(VisualObjectClassOf<TLiveTextBlock>());
    Doc.AddFalseBlock(C);
    TLiveLoopBlock *L = Doc.AddLoopBlock(C);
    ASSERT_NE(L, nullptr);
    Doc.SetObjectType(VisualObjectClassOf<TLiveActionBlock>());
    Doc.AddBlockToLoop(L);
    Doc.AddMaterialBlock(mtConcrete);
    Doc.AddChartBlock();
    Doc.SetSelected(Doc.IndexOf(A));
    ASSERT_TRUE(Doc.PasteBlock(BlockToBytes(*A)));
    TLiveBlock *Pasted = Doc.Block(Doc.Count() - 1);
    ASSERT_EQ(Pasted->Text(), "a = 12");
    Doc.Move(C, 4, 0);
    Doc.DeleteBlock(Pasted);
    ASSERT_TRUE(CheckChain(Doc.Blocks()).isEmpty())
        << CheckChain(Doc.Blocks()).join("\n").toStdString();
    EXPECT_EQ(Stack.count(), 12) << "one step per action, the typing merged";
    const QByteArray Final = Saved(QStringLiteral("final.vac"));
    ASSERT_NE(Final, Start);

    while (Stack.canUndo())
        Stack.undo();
    EXPECT_EQ(Doc.Count(), 4);
    EXPECT_EQ(Saved(QStringLiteral("undone.vac")), Start);

    while (Stack.canRedo())
        Stack.redo();
    EXPECT_EQ(Saved(QStringLiteral("redone.vac")), Final);

    EXPECT_TRUE(QApplication::allWidgets().isEmpty()) << "no window took part";
}
