/*
 * Drives the algorithm's three run phases and checks them through the execute callback that all
 * blocks share: PreExecute for declarations and materials, Execute for the flow from begin to end,
 * and AfterExecute for charts. TRecorder starts from the standard begin, end, input and
 * input-condition blocks. It gives each block one lambda that logs a TCall and answers condition
 * and loop blocks from a queue of verdicts. Tests splice new blocks between the input-condition
 * and end blocks and run one phase. They then compare the Trace string, the block pointers
 * reported with each call and each block's Calculated mark.
 */
#include "model/AlgorithmUnit.h"
#include "model/ComonProcedures.h"
#include "model/Errors.h"
#include "support/SampleAlgorithms.h"

#include <deque>
#include <gtest/gtest.h>

namespace {

// One record per callback invocation; In holds the flag as it arrived, before the recorder may
// overwrite it with a verdict, so traces show what the algorithm passed in.
struct TCall {
    qint32 Type;
    QString Expr;
    bool In; // BooleanResult on entry
    TLiveBlock *Block;
    long double Value;
    qint32 DataType;
    QString ValueList;
};

// An algorithm whose callback records every call and answers conditions from
// a queue of verdicts (true when the queue is empty).
struct TRecorder {
    TAlgorithm Alg;
    std::vector<TCall> Calls;
    // Consumed front first, one verdict per condition or loop call; once the queue is empty the
    // flag is left as the block passed it.
    std::deque<bool> Verdicts;
    // Optional hook that runs after the call is logged, so it can read Calls.back() or throw to
    // make the run fail at a chosen block.
    std::function<void(const TCall &)> OnCall;

    TRecorder() : TRecorder(MakeStandardStart()) {}
    explicit TRecorder(TBlockList ABlocks)
    {
        Alg.Objects() = std::move(ABlocks);
        // The same lambda is handed to every block, so calls from all of them land in one log in
        // run order; the braced list below follows TCall's field order.
        const TExecuteEvent Event = [this](qint32 T, const QString &E, const QString &,
                                           const QString &, const QString &, const QString &VL,
                                           long double V, qint32 DT, bool &R, TLiveBlock *B) {
            Calls.push_back({T, E, R, B, V, DT, VL});
            if (OnCall)
                OnCall(Calls.back());
            if ((T == btCondition || T == btLoop) && !Verdicts.empty()) {
                R = Verdicts.front();
                Verdicts.pop_front();
            }
        };
        for (auto &B : Alg.Objects())
            B->SetOnExecuteEvent(Event);
    }
    // Index into the block list; the tests use 0 as begin, 1 as end, 2 as the input block and 3 as
    // the input condition.
    TLiveBlock *At(size_t I) { return Alg.Objects()[I].get(); }
    template <typename T> T *Add(qint32 AType, const QString &AText)
    {
        // Needs a non-empty list: the new block borrows block 0's callback so its calls reach the
        // same log. The static_cast relies on the caller passing a T that matches AType.
        auto B = CreateBlockByIndex(AType);
        B->SetText(AText);
        B->SetOnExecuteEvent(At(0)->OnExecuteEvent());
        Alg.Objects().push_back(std::move(B));
        return static_cast<T *>(Alg.Objects().back().get());
    }
    // Inserts AFirst..ALast between the input-condition block and the end block.
    void Splice(TLiveBlock *AFirst, TLiveBlock *ALast)
    {
        // Only these two links change; AFirst..ALast must already be chained by the caller, and
        // any branch links inside them stay as set.
        At(3)->SetNext(AFirst);
        ALast->SetNext(At(1));
    }
    // Builds strings such as "3:begin 1:c+ 0:j 3:end": the block type number and its expression,
    // plus a + or - for the entry flag on conditions and loops.
    QString Trace() const
    {
        QStringList L;
        for (const auto &C : Calls)
            L << QStringLiteral("%1:%2%3").arg(C.Type).arg(C.Expr).arg(
                C.Type == btCondition || C.Type == btLoop ? (C.In ? "+" : "-") : "");
        return L.join(' ');
    }
};

} // namespace

// With one action spliced in, Execute reports begin, the action and end in that order, and it
// passes the action's own pointer as the block argument.
TEST(Execution, BeginActionEndAndTheDeclarationsPassedOver)
{
    TRecorder R;
    auto *A = R.Add<TLiveActionBlock>(btAction, "x=1");
    R.Splice(A, A);
    R.Alg.Execute();
    EXPECT_EQ(R.Trace(), QString("3:begin 0:x=1 3:end"));
    EXPECT_EQ(R.Calls[1].Block, A);
    EXPECT_TRUE(R.At(0)->Calculated() && A->Calculated() && R.At(1)->Calculated());
    EXPECT_FALSE(R.At(2)->Calculated()); // the input block is not run again
}

TEST(Execution, PreExecuteDeclaresInputsInOrderAndStopsAtTheEnd)
{
    TRecorder R;
    auto *In = static_cast<TLiveInBlock *>(R.At(2));
    // The value "0,5" is read with a decimal comma, so the callback gets 0.5. The second variable
    // is text (data type 1), with its allowed values in a semicolon list.
    In->AddVar("a", "0,5", "м", "Довжина", "перша", "", 0);
    In->AddVar("Klas", "A400", "", "Коефіцієнт", "клас", "A400;A500;", 1);
    R.At(3)->SetText("a>0");
    // PreExecute walks from the input block, not from begin, so begin and end stay unmarked and
    // the declaration calls carry a null block.
    R.Alg.PreExecute();
    ASSERT_EQ(R.Calls.size(), 3u);
    EXPECT_EQ(R.Calls[0].Type, btInput);
    EXPECT_EQ(R.Calls[0].Expr, QString("a"));
    EXPECT_EQ(R.Calls[0].Value, 0.5L);
    EXPECT_EQ(R.Calls[0].Block, nullptr);
    EXPECT_EQ(R.Calls[1].Expr, QString("Klas"));
    EXPECT_EQ(R.Calls[1].ValueList, QString("A400;A500;"));
    EXPECT_EQ(R.Calls[1].Value, 0); // a text variable carries no number
    EXPECT_EQ(R.Calls[1].DataType, 1);
    EXPECT_EQ(R.Calls[2].Type, btInCondition);
    EXPECT_EQ(R.Calls[2].Block, nullptr);
    EXPECT_FALSE(R.At(0)->Calculated());
    EXPECT_FALSE(R.At(1)->Calculated());
    EXPECT_TRUE(R.At(2)->Calculated() && R.At(3)->Calculated());
}

// The trace shows the input-condition block first, still without text, as type 6. The material
// follows as type 4, with its own text and the material kind in the data-type slot. The action
// after it is not reported.
TEST(Execution, PreExecuteRunsMaterialsBeforeTheFirstWorkingBlock)
{
    TRecorder R;
    auto *M = R.Add<TLiveMaterialBlock>(btMaterial, "");
    M->SetMaterial(mtArmature);
    auto *A = R.Add<TLiveActionBlock>(btAction, "x=1");
    M->SetNext(A);
    R.Splice(M, A);
    R.Alg.PreExecute();
    EXPECT_EQ(R.Trace(), QString("6: 4:") + M->Text());
    EXPECT_EQ(R.Calls[1].DataType, mtArmature);
    EXPECT_EQ(R.Calls[1].Block, nullptr);
}

// A value that is not a number throws EConvertError before any callback fires, so nothing is
// logged.
TEST(Execution, NonNumericInputValueStopsPreExecute)
{
    TRecorder R;
    static_cast<TLiveInBlock *>(R.At(2))->AddVar("h", "abc", "", "Довжина", "", "", 0);
    EXPECT_THROW(R.Alg.PreExecute(), EConvertError);
    EXPECT_TRUE(R.Calls.empty());
}

// Relinks begin straight to the input-condition block and removes the input block. PreExecute then
// reports a soft error to the message recorder, built beforehand, instead of throwing.
TEST(Execution, MissingInputBlockDeclaresNothing)
{
    TBlockList L = MakeStandardStart();
    L[0]->SetNext(L[3].get());
    L.erase(L.begin() + 2);
    TRecorder R(std::move(L));
    TMessageRecorder Rec;
    R.Alg.PreExecute();
    EXPECT_TRUE(R.Calls.empty());
    EXPECT_EQ(Rec.SoftErrors, QStringList{"Помилка алгоритму. Відсутній блок вводу даних"});
}

TEST(Execution, ConditionBranches)
{
    // Cases: verdict, true branch present, false branch present -> trace.
    const struct {
        bool Verdict, HasTrue, HasFalse;
        const char *Trace;
    } Cases[] = {
        {true, true, true, "3:begin 1:c+ 5:T 0:j 3:end"},
        {false, true, true, "3:begin 1:c+ 5:F 0:j 3:end"},
        {true, false, true, "3:begin 1:c+ 0:j 3:end"}, // empty true branch
        {false, true, false, "3:begin 1:c+ 0:j 3:end"},
    };
    // Each case builds a fresh recorder, and the join block J is both the condition's Next and the
    // end of each branch. With verdict true but no true branch, the run goes from the condition
    // straight to J, as in the third case.
    for (const auto &C : Cases) {
        TRecorder R;
        auto *Cond = R.Add<TLiveConditionBlock>(btCondition, "c");
        auto *T = R.Add<TLiveTextBlock>(btText, "T");
        auto *F = R.Add<TLiveTextBlock>(btText, "F");
        auto *J = R.Add<TLiveActionBlock>(btAction, "j");
        Cond->SetNext(J);
        if (C.HasTrue) {
            Cond->SetNextTrue(T);
            T->SetNext(J);
        }
        if (C.HasFalse) {
            Cond->SetNextFalse(F);
            F->SetNext(J);
        }
        R.Splice(Cond, J);
        // One verdict is enough, since only the condition consults the queue.
        R.Verdicts = {C.Verdict};
        R.Alg.Execute();
        EXPECT_EQ(R.Trace(), QString(C.Trace));
        EXPECT_EQ(R.Calls[1].Block, Cond);
        EXPECT_TRUE(Cond->Calculated());
    }
}

namespace {

// begin -> ... -> loop head (body: AFirst..end loop) -> "after" -> end
struct TLoopFixture : TRecorder {
    TLiveLoopBlock *Loop;
    TLiveEndLoopBlock *EndLoop;
    TLiveActionBlock *After;
    // The body is the loop's false branch, so a false verdict runs another pass and a true verdict
    // leaves to After. The end-loop block links back to the head, and without AWithBodyAction it
    // is the whole body.
    explicit TLoopFixture(bool AWithBodyAction)
    {
        Loop = Add<TLiveLoopBlock>(btLoop, "i>n");
        EndLoop = Add<TLiveEndLoopBlock>(btEndLoop, "");
        After = Add<TLiveActionBlock>(btAction, "after");
        Loop->SetNext(After);
        if (AWithBodyAction) {
            auto *Body = Add<TLiveActionBlock>(btAction, "i=i+1");
            Loop->SetNextFalse(Body);
            Body->SetNext(EndLoop);
        } else
            Loop->SetNextFalse(EndLoop);
        EndLoop->SetNext(Loop);
        Splice(Loop, After);
    }
};

} // namespace

// A true verdict on the first visit skips the body entirely.
TEST(Execution, LoopThatHoldsOnArrivalRunsNoPass)
{
    TLoopFixture F(true);
    F.Verdicts = {true};
    F.Alg.Execute();
    EXPECT_EQ(F.Trace(), QString("3:begin 7:i>n- 0:after 3:end"));
}

// Verdicts false, false, true give two passes through the end-loop block; on later visits the loop
// head is entered with the flag already set, shown as +.
TEST(Execution, LoopOfOnlyItsEndBlockAlternates)
{
    TLoopFixture F(false);
    F.Verdicts = {false, false, true};
    F.Alg.Execute();
    EXPECT_EQ(F.Trace(), QString("3:begin 7:i>n- 8: 7:i>n+ 8: 7:i>n+ 0:after 3:end"));
    EXPECT_FALSE(F.Loop->IsPrevEndOfLoop());
    EXPECT_TRUE(F.Loop->Calculated() && F.EndLoop->Calculated());
}

// Every callback is removed except the one on the last added block, the body action, which only
// counts its calls. A count of 1 means the body ran once before the run reached After.
TEST(Execution, WithoutACallbackALoopRunsItsBodyOnce)
{
    TLoopFixture F(true);
    int Body = 0;
    for (auto &B : F.Alg.Objects())
        B->SetOnExecuteEvent(nullptr);
    F.Alg.Objects().back()->SetOnExecuteEvent(
        [&](qint32, const QString &, const QString &, const QString &, const QString &,
            const QString &, long double, qint32, bool &, TLiveBlock *) { ++Body; });
    F.Alg.Execute();
    EXPECT_EQ(Body, 1);
    EXPECT_TRUE(F.After->Calculated());
}

TEST(Execution, ConditionsAndLoopsAreMarkedOnlyAfterTheRestOfTheRun)
{
    TLoopFixture F(true);
    F.Verdicts = {false, true};
    bool LoopMarkedAtEnd = true;
    // Samples the loop's mark while the end block is reported: the mark must still be false then,
    // and it is set only once Execute returns.
    F.OnCall = [&](const TCall &C) {
        if (C.Type == btBeginEnd && C.Expr == "end")
            LoopMarkedAtEnd = F.Loop->Calculated();
    };
    F.Alg.Execute();
    EXPECT_FALSE(LoopMarkedAtEnd);
    EXPECT_TRUE(F.Loop->Calculated());

    // An error after the loop: the blocks before it are marked, the loop not.
    TLoopFixture G(true);
    G.Verdicts = {false, true};
    // Throwing from the callback at "after" aborts Execute. The end-loop block, already passed,
    // keeps its mark, while the loop head, "after" and the end block get none.
    G.OnCall = [](const TCall &C) {
        if (C.Expr == "after")
            throw EKalcetError("помилка у формулі");
    };
    EXPECT_THROW(G.Alg.Execute(), EKalcetError);
    EXPECT_TRUE(G.EndLoop->Calculated());
    EXPECT_TRUE(G.After->Calculated() == false);
    EXPECT_FALSE(G.Loop->Calculated());
    EXPECT_FALSE(G.At(1)->Calculated());
}

TEST(Execution, ChartsRunAfterTheFlowInListOrder)
{
    // AfterExecute reports only chart blocks, as type 9, in the order they sit in the list,
    // skipping the text block between them.
    TRecorder R;
    R.Alg.AfterExecute(); // no chart blocks: nothing happens
    EXPECT_TRUE(R.Calls.empty());
    auto *C1 = R.Add<TChartBlock>(btChart, "c1");
    R.Add<TLiveTextBlock>(btText, "not a chart");
    auto *C2 = R.Add<TChartBlock>(btChart, "c2");
    R.Alg.AfterExecute();
    EXPECT_EQ(R.Trace(), QString("9:c1 9:c2"));
    EXPECT_EQ(R.Calls[0].Block, C1);
    EXPECT_TRUE(C2->Calculated());
}

TEST(Execution, TableConditionGoesThroughTheCallbackAsTypeOne)
{
    // The table condition is sent as a condition call with the flag true on entry and the action
    // block as argument, and the verdict false comes back as the result. With the callback removed
    // the result stays true.
    TRecorder R;
    auto *A = R.Add<TLiveActionBlock>(btAction, "x=1");
    A->SetTabelCondition("i<5");
    R.Verdicts = {false};
    EXPECT_FALSE(A->CalcTabelCondition());
    ASSERT_EQ(R.Calls.size(), 1u);
    EXPECT_EQ(R.Calls[0].Type, btCondition);
    EXPECT_EQ(R.Calls[0].Expr, QString("i<5"));
    EXPECT_TRUE(R.Calls[0].In);
    EXPECT_EQ(R.Calls[0].Block, A);
    A->SetOnExecuteEvent(nullptr);
    EXPECT_TRUE(A->CalcTabelCondition());
}

TEST(Execution, MalformedFlowsStopWithAClearError)
{
    // Runs ARun and fails the test if it returns normally. It checks that the EAlgorithmError
    // message names the place in AWhere; other exception types pass through.
    auto ExpectMalformed = [](TRecorder &R, auto ARun, const char *AWhere) {
        try {
            ARun();
            ADD_FAILURE() << "no error: " << AWhere;
        } catch (const EAlgorithmError &E) {
            EXPECT_TRUE(E.Message().contains(AWhere)) << E.Message().toStdString();
        }
        return R.Calls.size();
    };
    {
        // A working block without successor before the end block.
        TRecorder R;
        auto *A = R.Add<TLiveActionBlock>(btAction, "x=1");
        auto *B = R.Add<TLiveActionBlock>(btAction, "y=2");
        R.Splice(A, B);
        A->SetNext(nullptr);
        // Position 4 is A's index in the list, since begin, end, input and input condition occupy
        // 0 to 3.
        ExpectMalformed(
            R, [&] { R.Alg.Execute(); }, "«дія» (тип 0, позиція 4");
        EXPECT_EQ(R.Trace(), QString("3:begin 0:x=1"));
    }
    {
        // A condition whose chosen way leads nowhere.
        TRecorder R;
        auto *C = R.Add<TLiveConditionBlock>(btCondition, "c");
        R.Splice(C, C);
        C->SetNext(nullptr);
        ExpectMalformed(
            R, [&] { R.Alg.Execute(); }, "«умова» (тип 1, позиція 4");
        EXPECT_FALSE(C->Calculated());
    }
    {
        // No working block after begin.
        TRecorder R;
        // With nothing spliced in, only begin is reported and the error names position 0.
        ExpectMalformed(
            R, [&] { R.Alg.Execute(); }, "позиція 0");
        EXPECT_EQ(R.Trace(), QString("3:begin"));
    }
    {
        // The declarations' walk ends before the end block.
        TRecorder R;
        R.At(2)->SetNext(nullptr);
        // Cutting the input block's link ends the declaration walk early; the error names position
        // 2 and no callback fires.
        ExpectMalformed(
            R, [&] { R.Alg.PreExecute(); }, "позиція 2");
        EXPECT_EQ(R.Calls.size(), 0u);
    }
    {
        TRecorder R;
        // An empty block list also throws EAlgorithmError; its message is not checked.
        R.Alg.Objects().clear();
        EXPECT_THROW(R.Alg.Execute(), EAlgorithmError);
    }
}

TEST(Execution, StopRequestAndStepLimit)
{
    TLoopFixture F(true);
    F.Verdicts = std::deque<bool>(1000, false);
    // Requests a stop from inside the body once more than ten calls are logged. The run throws
    // EExecutionStopped right after that step, and the loop head stays unmarked.
    F.OnCall = [&](const TCall &C) {
        if (C.Expr == "i=i+1" && F.Calls.size() > 10)
            F.Alg.RunControl().RequestStop();
    };
    EXPECT_THROW(F.Alg.Execute(), EExecutionStopped);
    const size_t Ran = F.Calls.size();
    EXPECT_EQ(F.Calls.back().Expr, QString("i=i+1")); // stopped right after that step
    EXPECT_FALSE(F.Loop->Calculated());

    TLoopFixture G(true);
    G.Verdicts = std::deque<bool>(1000, false);
    // A limit of 20 lets exactly 20 callbacks run before EExecutionStopped, whose message quotes
    // the limit.
    G.Alg.RunControl().SetStepLimit(20);
    try {
        G.Alg.Execute();
        FAIL();
    } catch (const EExecutionStopped &E) {
        EXPECT_TRUE(E.Message().contains("20"));
    }
    EXPECT_EQ(G.Calls.size(), 20u);
    EXPECT_GT(Ran, 10u);
}

TEST(Execution, AMillionLoopPassesRunWithoutDeepCalls)
{
    TLoopFixture F(true);
    long Passes = 0;
    // Each action call counts a pass, and the loop's verdict turns true only once a million passes
    // are counted. The body therefore runs 1,000,000 times and the "after" action adds one, giving
    // 1000001; begin and end are not actions.
    for (auto &B : F.Alg.Objects())
        B->SetOnExecuteEvent([&](qint32 T, const QString &, const QString &, const QString &,
                                 const QString &, const QString &, long double, qint32, bool &R,
                                 TLiveBlock *) {
            if (T == btLoop)
                R = Passes >= 1000000;
            else if (T == btAction)
                ++Passes;
        });
    F.Alg.Execute();
    EXPECT_EQ(Passes, 1000001); // the body a million times, then "after"
    EXPECT_TRUE(F.Loop->Calculated());
}
