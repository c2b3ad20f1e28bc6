/*
 * Tests the flowchart block model: which class each type index builds, the rectangle geometry the
 * blocks share, change notification under the update lock, and the behaviour of input, material,
 * condition and loop blocks. Blocks come from CreateBlockByIndex or the Rect helper and are driven
 * only through their public setters, so each expectation records part of those setters' contract.
 * The Assign tests fix which fields a copy carries over and which keep their defaults. A
 * TMessageRecorder created inside a check captures the soft errors raised while it exists.
 */
#include "model/ComonProcedures.h"
#include "model/Errors.h"
#include "model/VisualObjects.h"

#include <gtest/gtest.h>
#include <typeinfo>

namespace {

// Builds a rectangle block at (x0, y0)-(x1, y1).
std::unique_ptr<TLiveBlock> Rect(long double X0, long double Y0, long double X1, long double Y1)
{
    // Base point 0 is the top-left corner and base point 1 the bottom-right, as the vertex tests
    // read them: vertex 1 of (10,10)-(40,30) is (40,10).
    auto B = CreateBlockByIndex(btAction);
    B->SetBasePoint(0, {X0, Y0});
    B->SetBasePoint(1, {X1, Y1});
    return B;
}

} // namespace

TEST(CreateBlockByIndex, EveryIndexGivesItsClass)
{
    const std::type_info *Classes[] = {
        &typeid(TLiveActionBlock),      &typeid(TLiveConditionBlock), &typeid(TLiveInBlock),
        &typeid(TLiveBeginEndBlock),    &typeid(TLiveMaterialBlock),  &typeid(TLiveTextBlock),
        &typeid(TLiveInConditionBlock), &typeid(TLiveLoopBlock),      &typeid(TLiveEndLoopBlock),
        &typeid(TChartBlock),           &typeid(TLiveAlgorithmBlock)};
    // Indexes 0 to 10 are the valid ones; the next test shows that 11 is rejected.
    for (qint32 I = 0; I <= 10; ++I) {
        auto B = CreateBlockByIndex(I);
        ASSERT_NE(B, nullptr) << I;
        EXPECT_EQ(typeid(*B), *Classes[I]) << I;
        // GetTypeIndex returns the same index the factory was given, so a block can be recreated
        // from its own index.
        EXPECT_EQ(B->GetTypeIndex(), I);
        EXPECT_EQ(B->Next(), nullptr);
        EXPECT_TRUE(B->VisibleInReport());
        // A fresh block is unlinked: no Next pointer and a NextIndex of -1.
        EXPECT_EQ(B->NextIndex(), -1);
        // The minimum size of 10 x 5 is the same for every class, and Assign does not copy it.
        EXPECT_EQ(B->MinWidth(), 10);
        EXPECT_EQ(B->MinHeight(), 5);
    }
}

TEST(CreateBlockByIndex, UnknownIndexIsReportedAndCreatesNothing)
{
    // One past the last index and a negative index take the same error path.
    for (qint32 I : {11, -1}) {
        // A new recorder on each pass, so the message of each index is counted alone.
        TMessageRecorder Rec;
        EXPECT_EQ(CreateBlockByIndex(I), nullptr);
        // A failed call reports exactly one soft error and throws nothing; it only returns null.
        ASSERT_EQ(Rec.SoftErrors.size(), 1);
        EXPECT_EQ(Rec.SoftErrors[0],
                  QStringLiteral("Халепа! Створюється блок з індексом типу(TypeIndex=%1), якого "
                                 "не існує в процедурі CreateBlockByIndex")
                      .arg(I));
    }
}

TEST(RectVisualObject, NewRectangleIsAPointAtTheOrigin)
{
    auto B = CreateBlockByIndex(btText);
    // The four vertices are derived from the two base points, so before any point is set all four
    // are (0,0).
    EXPECT_EQ(B->BasePointsCount(), 2);
    ASSERT_EQ(B->GetVertexesCount(), 4);
    for (int I = 0; I < 4; ++I)
        EXPECT_EQ(B->GetVertex(I), (TFloatPoint{0, 0}));
}

TEST(RectVisualObject, SetVertexClampsAgainstTheOppositeCorner)
{
    // Each case moves one vertex of (10,10)-(40,30) and lists both base points afterwards. Vertex
    // 0 is top-left, 1 top-right, 2 bottom-right, 3 bottom-left. A vertex is clamped at the
    // opposite corner: moving vertex 0 to (50,50) stops it at (40,30). Moving vertex 1 to (45,2)
    // sends X into base point 1 and Y into base point 0, giving (10,2)-(45,30).
    const struct {
        int Vertex;
        TFloatPoint To, P0, P1;
    } Cases[] = {
        {0, {50, 50}, {40, 30}, {40, 30}}, // collapses instead of inverting
        {0, {5, 8}, {5, 8}, {40, 30}},     {1, {0, 50}, {10, 30}, {10, 30}},
        {1, {45, 2}, {10, 2}, {45, 30}},   {2, {0, 0}, {10, 10}, {10, 10}},
        {2, {60, 70}, {10, 10}, {60, 70}}, {3, {50, 0}, {40, 10}, {40, 10}},
        {3, {1, 33}, {1, 10}, {40, 33}},
    };
    for (const auto &C : Cases) {
        // A fresh rectangle for each case, so no case starts from another's result.
        auto B = Rect(10, 10, 40, 30);
        B->SetVertex(C.Vertex, C.To);
        EXPECT_EQ(B->GetBasePoint(0), C.P0) << "vertex " << C.Vertex;
        EXPECT_EQ(B->GetBasePoint(1), C.P1) << "vertex " << C.Vertex;
    }
    auto B = Rect(10, 10, 40, 30);
    // Vertex 1 combines P1.X with P0.Y, and vertex 3 combines P0.X with P1.Y.
    EXPECT_EQ(B->GetVertex(1), (TFloatPoint{40, 10}));
    EXPECT_EQ(B->GetVertex(3), (TFloatPoint{10, 30}));
}

TEST(RectVisualObject, IndexOutsideTheRangeIsAListError)
{
    // Valid indexes are 0..3 for vertices and 0..1 for base points; anything outside either range,
    // negative included, throws EListError.
    auto B = Rect(0, 0, 1, 1);
    try {
        B->GetVertex(4);
        FAIL() << "no error";
    } catch (const EListError &E) {
        // The message carries the rejected index.
        EXPECT_EQ(E.Message(), QString("List index out of bounds (4)"));
    }
    EXPECT_THROW(B->SetVertex(-1, {}), EListError);
    EXPECT_THROW(B->GetBasePoint(2), EListError);
}

TEST(BaseVisualObject, ChangeNotificationFollowsTheLockCounter)
{
    auto B = CreateBlockByIndex(btText);
    int Changes = 0;
    // The callback only counts notifications; the object passed to it is ignored.
    B->SetOnChange([&](TBaseVisualObject *) { ++Changes; });

    // EndUpdate does not take the lock count below zero, and an EndUpdate that leaves it at zero
    // fires OnChange.
    B->EndUpdate(); // without BeginUpdate: stays at 0 and notifies
    EXPECT_EQ(B->LockCount(), 0);
    EXPECT_EQ(Changes, 1);

    // Changes made under nested locks are held back; only the EndUpdate that brings the count back
    // to zero fires, and it fires once for both changes.
    B->BeginUpdate();
    B->BeginUpdate();
    B->SetBasePoint(0, {1, 1});
    B->SetText("x");
    B->EndUpdate();
    EXPECT_EQ(Changes, 1);
    B->EndUpdate();
    EXPECT_EQ(Changes, 2);

    // SetText compares with the current text and stays silent when they are equal.
    B->SetText("x"); // same text: nothing fires
    EXPECT_EQ(Changes, 2);
    B->SetText("y");
    EXPECT_EQ(Changes, 3);
    // Vertex 2 moves both base points, yet SetVertex reports them as one change.
    B->SetVertex(2, {5, 5}); // one notification for both base points
    EXPECT_EQ(Changes, 4);
}

TEST(LiveBlock, SizeOperations)
{
    // Width 50-10 = 40 and height 30-20 = 10. The link points are the middles of the top and
    // bottom edges: X (10+50)/2 = 30, Y 20 and 30.
    auto B = Rect(10, 20, 50, 30);
    EXPECT_EQ(B->GetWidth(), 40);
    EXPECT_EQ(B->GetHeight(), 10);
    EXPECT_EQ(B->GetLinkInPoint(), (TFloatPoint{30, 20}));
    EXPECT_EQ(B->GetLinkOutPoint(), (TFloatPoint{30, 30}));
    // SetWidth and SetHeight keep base point 0 and move base point 1: width 20 gives X 10+20 = 30,
    // and height 4 gives Y 20+4 = 24.
    B->SetWidth(20);
    EXPECT_EQ(B->GetBasePoint(1), (TFloatPoint{30, 30}));
    B->SetHeight(4);
    EXPECT_EQ(B->GetBasePoint(1), (TFloatPoint{30, 24}));
    // SetWidthFromMidPoint keeps the horizontal centre (10+30)/2 = 20 and spreads the new width
    // evenly around it, giving X 15..25; Y is left alone.
    B->SetWidthFromMidPoint(10); // centre 20
    EXPECT_EQ(B->GetBasePoint(0), (TFloatPoint{15, 20}));
    EXPECT_EQ(B->GetBasePoint(1), (TFloatPoint{25, 24}));
    // Of these two classes, only the end-loop block answers true.
    EXPECT_FALSE(B->IsLastLoopBlock());
    EXPECT_TRUE(CreateBlockByIndex(btEndLoop)->IsLastLoopBlock());
}

TEST(LiveBlock, CheckDecimalSeparatorFollowsTheSetting)
{
    {
        TDecimalSeparatorScope Dot(QLatin1Char('.'));
        QString T = "a<0,5;b=1.25";
        // With '.' as the separator, a comma between digits becomes a dot (0,5 becomes 0.5), and
        // 1.25 already matches.
        TLiveBlock::CheckDecimalSeparator(T);
        EXPECT_EQ(T, QString("a<0.5;b=1.25"));
    }
    {
        TDecimalSeparatorScope Comma(QLatin1Char(','));
        QString T = "f_ctk_0.05>0.5";
        // With ',' every dot between digits becomes a comma, even inside a name: f_ctk_0.05
        // becomes f_ctk_0,05.
        TLiveBlock::CheckDecimalSeparator(T);
        EXPECT_EQ(T, QString("f_ctk_0,05>0,5"));
    }
}

TEST(LiveInBlock, VariablesAndText)
{
    TLiveInBlock In;
    // An input block with no variables has an empty text.
    EXPECT_EQ(In.Text(), QString());
    In.AddVar("a", "1", "м", "Довжина", "перша", "", 0);
    In.AddVar("b", "2", "м", "Довжина", "друга", "", 0);
    // The sixth argument is the value list and the last is the data type, as the ValueList check
    // in the Assign tests shows.
    In.AddVar("a", "3", "", "", "", "", 0); // duplicates are not checked
    // Text joins the names with ", " and closes the list with ";".
    EXPECT_EQ(In.Text(), QString("a, b, a;"));
    // Running passes every record by its name: a duplicate as the first one.
    QStringList Passed;
    // The handler is called once per record, in list order; only the name and value are recorded.
    In.SetOnExecuteEvent(
        [&](qint32, const QString &AName, const QString &, const QString &, const QString &,
            const QString &, long double AValue, qint32, bool &,
            TLiveBlock *) { Passed << AName + "=" + QString::number(double(AValue)); });
    In.Calc();
    EXPECT_EQ(Passed, (QStringList{"a=1", "b=2", "a=1"}));
    EXPECT_EQ(In.GetStringVars("a")->Value, QString("1"));
    EXPECT_TRUE(In.HasName("b"));
    EXPECT_FALSE(In.HasName("B")); // names are case-sensitive
    In.DeleteVar("a");             // the first one only
    // An unknown name changes nothing and throws nothing.
    In.DeleteVar("zzz");
    // Three records less the first "a" leaves 2, and the "a" left is the former duplicate with
    // value 3.
    EXPECT_EQ(In.Count(), 2);
    EXPECT_EQ(In.Text(), QString("b, a;"));
    EXPECT_EQ(In.GetStringVars("a")->Value, QString("3"));
    EXPECT_EQ(In.VarName(0), QString("b"));
    // VarName accepts 0..Count()-1, so 2 is out of range.
    EXPECT_THROW(In.VarName(2), EListError);
}

TEST(LiveInBlock, AnInputConditionComparesInputsOrSaysWhyNot)
{
    TLiveInBlock In;
    In.AddVar("h", "0.5", "м", "Довжина", "", "", 0);
    In.AddVar("b", "0.2", "м", "Довжина", "", "", 0);
    // The entry and a word the reason must hold; "" where it is a condition.
    const struct {
        const char *Entry;
        const char *Reason;
    } Cases[] = {
        {"h>0", ""},          {"(h+b)*2<=10", ""}, {"h>2*b", ""},
        {"b<=0,25+1e-3", ""}, {"x>0", "«x»"}, // no such input
        {"h>0R", "«0R»"},                     // an entry glued to the next
        {"h+1", "знак"},                      // nothing compared
        {"h>", "знак"},                       // the sign last
        {"h>*2", "знак"},                     // "*" after the sign
    };
    for (const auto &C : Cases) {
        SCOPED_TRACE(C.Entry);
        // An empty result means the entry is a valid comparison over the block's variable names.
        // Otherwise the reason quotes the offending token in «» or mentions the sign. A comma
        // decimal and an exponent, as in 0,25+1e-3, are accepted.
        const QString Reason = InputConditionProblem(C.Entry, &In);
        if (*C.Reason == 0)
            EXPECT_TRUE(Reason.isEmpty()) << Reason.toStdString();
        else
            EXPECT_TRUE(Reason.contains(QString::fromUtf8(C.Reason))) << Reason.toStdString();
    }
    // With no block no name is known, so even h>0 yields a reason.
    EXPECT_FALSE(InputConditionProblem("h>0", nullptr).isEmpty()) << "no input block, no names";
}

TEST(LiveMaterialBlock, TextListsTheMaterialsVariablesWithTheSuffix)
{
    TLiveMaterialBlock M;
    M.SetIndex(2);
    M.SetMaterial(mtConcrete);
    // The index is appended to every variable name, so index 2 turns R_b into R_b2 and phi_b2 into
    // phi_b22.
    EXPECT_EQ(M.Text(), QString("R_b2, R_bt2, R_b,ser2, R_bt,ser2, E_b2, phi_b22, phi_b32, "
                                "phi_b42, alpha_b2, ConClass2, ConType2, HardType2, DenType2"));
    // mtConcrete is stored as material 1.
    EXPECT_EQ(M.GetMaterial(), 1);

    // Index 0 adds no suffix, as the armature text shows.
    M.SetIndex(0);
    M.SetMaterial(mtArmature);
    EXPECT_EQ(M.Text(), QString("R_s, R_sc, R_s,ser, R_sc,ser, E_s, ArmClass"));

    M.SetIndex(5);
    M.SetMaterial(mtDSTUConcrete);
    // The suffix goes after any digits already in a name, which is how f_ctk_0.05 becomes
    // f_ctk_0.055.
    EXPECT_TRUE(M.Text().startsWith("f_ck_cube5, f_cm_cube5, f_ck5, f_cd5, f_ctm5, f_ctk_0.055"));
    EXPECT_TRUE(M.Text().endsWith("epsilon_cu_3_cd5, a_i, i=1...5"));

    M.SetIndex(1);
    M.SetMaterial(mtDSTUArmature);
    EXPECT_EQ(M.Text(), QString("f_yk1, f_ywd1, E_s1, epsilon_ud1, gamma_s1, DSTUArmClass1"));

    TMessageRecorder Rec;
    const QString Before = M.Text();
    // An unknown material number is stored as given, leaves the text as it was and reports one
    // soft error.
    M.SetMaterial(5);
    EXPECT_EQ(M.Text(), Before);
    EXPECT_EQ(M.GetMaterial(), 5);
    EXPECT_EQ(Rec.SoftErrors, QStringList{"Типу матеріалу з індексом (5) не передбачено в "
                                          "TLiveMaterialBlock.SetMaterial"});
}

namespace {

// Cond's true branch is T1 then T2 and its false branch is F1, both joining at Join; Other is a
// spare block for relinking.
struct TBranchFixture {
    TLiveConditionBlock Cond;
    TLiveActionBlock T1, T2, F1, Join, Other;
    TBranchFixture()
    {
        Cond.SetNext(&Join); // before the branches exist, as the loader does
        Cond.SetNextTrue(&T1);
        T1.SetNext(&T2);
        T2.SetNext(&Join);
        Cond.SetNextFalse(&F1);
        F1.SetNext(&Join);
    }
};

} // namespace

TEST(LiveConditionBlock, LastBlocksOfTheBranches)
{
    TBranchFixture F;
    // The last block of a branch is found by walking from the branch start to the block whose Next
    // is the condition's Next, the join.
    EXPECT_EQ(F.Cond.GetLastTrueBlock(), &F.T2);
    EXPECT_EQ(F.Cond.GetLastFalseBlock(), &F.F1);
    // An empty branch has no last block.
    F.Cond.SetNextTrue(nullptr);
    EXPECT_EQ(F.Cond.GetLastTrueBlock(), nullptr);
    // A branch that never reaches the join has no last block.
    F.F1.SetNext(&F.Other);
    EXPECT_EQ(F.Cond.GetLastFalseBlock(), nullptr);
}

TEST(LiveConditionBlock, SetNextRelinksBothBranches)
{
    TBranchFixture F;
    // Moving a condition's Next also repoints the last block of each branch; blocks inside a
    // branch keep their own links.
    F.Cond.SetNext(&F.Other);
    EXPECT_EQ(F.Cond.Next(), &F.Other);
    EXPECT_EQ(F.T2.Next(), &F.Other);
    EXPECT_EQ(F.F1.Next(), &F.Other);
    EXPECT_EQ(F.T1.Next(), &F.T2);
}

TEST(LiveConditionBlock, ACycleInABranchDoesNotHang)
{
    TBranchFixture F;
    // T1 and T2 now point at each other and never reach the join; the walk must stop and return
    // null.
    F.T2.SetNext(&F.T1);
    EXPECT_EQ(F.Cond.GetLastTrueBlock(), nullptr);
}

TEST(LiveLoopBlock, BodyEndsAtTheEndLoopBlockAndIsNeverRelinked)
{
    TLiveLoopBlock Loop;
    TLiveEndLoopBlock EndLoop;
    TLiveActionBlock After, Other;
    // A loop with no body has no last block.
    EXPECT_EQ(Loop.GetLastFalseBlock(), nullptr);
    Loop.SetNextFalse(&EndLoop); // a body of only its end block
    EndLoop.SetNext(&Loop);
    Loop.SetNext(&After);
    // A loop's last body block is found through NextFalse and is the block linking back to the
    // loop itself, not to Loop.Next().
    EXPECT_EQ(Loop.GetLastFalseBlock(), &EndLoop);
    // Unlike a condition, a new Next on a loop leaves the end-loop link on the loop.
    Loop.SetNext(&Other);
    EXPECT_EQ(Loop.Next(), &Other);
    EXPECT_EQ(EndLoop.Next(), &Loop);
}

TEST(Assign, CopiesExactlyWhatTheModelLists)
{
    // Source blocks with every field set away from its default.
    TExecuteEvent Event = [](qint32, const QString &, const QString &, const QString &,
                             const QString &, const QString &, long double, qint32, bool &,
                             TLiveBlock *) {};
    // Sets every field common to all block classes away from its default.
    auto Fill = [&](TLiveBlock &B) {
        B.SetVarType("Довжина");
        B.SetDataType(1);
        B.SetRoz("мм");
        B.SetDescript("опис");
        B.SetOnExecuteEvent(Event);
        B.SetNextIndex(4);
        B.SetCalculated(true);
        B.SetText("текст");
        B.SetOnChange([](TBaseVisualObject *) {});
        B.SetBasePoint(0, {1, 2});
        B.SetBasePoint(1, {3, 4});
        B.SetVisibleInReport(false);
        B.SetMinWidth(30);
        B.SetMinHeight(40);
    };
    TLiveActionBlock Other;
    // Runs over all eleven classes the factory builds.
    for (qint32 T = 0; T <= 10; ++T) {
        auto Src = CreateBlockByIndex(T);
        Fill(*Src);
        // Src is linked so that a copied Next pointer would show.
        Src->SetNext(&Other);
        auto Dst = CreateBlockByIndex(T);
        Dst->Assign(*Src);
        EXPECT_EQ(Dst->VarType(), QString("Довжина")) << T;
        EXPECT_EQ(Dst->DataType(), 1);
        EXPECT_EQ(Dst->Roz(), QString("мм"));
        EXPECT_EQ(Dst->Descript(), QString("опис"));
        EXPECT_TRUE(bool(Dst->OnExecuteEvent()));
        EXPECT_TRUE(bool(Dst->OnChange()));
        EXPECT_EQ(Dst->NextIndex(), 4);
        EXPECT_TRUE(Dst->Calculated());
        // The call is qualified because some classes build Text() from their contents, as the
        // input and material blocks do.
        EXPECT_EQ(Dst->TRectVisualObject::Text(), QString("текст"));
        EXPECT_EQ(Dst->GetBasePoint(0), (TFloatPoint{1, 2}));
        EXPECT_EQ(Dst->GetBasePoint(1), (TFloatPoint{3, 4}));
        // Not copied:
        EXPECT_TRUE(Dst->VisibleInReport()) << T;
        EXPECT_EQ(Dst->MinWidth(), 10);
        EXPECT_EQ(Dst->MinHeight(), 5);
        EXPECT_EQ(Dst->Next(), nullptr);
    }
}

TEST(Assign, ClassSpecificFields)
{
    TLiveActionBlock A;
    // The action block's table formula and condition are not copied by Assign.
    A.SetTabelVarFormula("T[0,i]");
    A.SetTabelCondition("i>0");
    TLiveActionBlock A2;
    A2.Assign(A);
    EXPECT_FALSE(A2.HasTabelVarFormula());
    EXPECT_FALSE(A2.HasTabelCondition());

    TLiveActionBlock X;
    // Both objects go through the same TLiveConditionBlock pointer, since the loop block derives
    // from it.
    for (auto *C : {static_cast<TLiveConditionBlock *>(new TLiveConditionBlock),
                    static_cast<TLiveConditionBlock *>(new TLiveLoopBlock)}) {
        std::unique_ptr<TLiveConditionBlock> Src(C);
        Src->SetNextTrueIndex(5);
        Src->SetNextFalseIndex(6);
        Src->SetNextTrue(&X);
        Src->SetLinkTrueOffset(30);
        Src->SetLinkFalseOffset(31);
        Src->SetShowOverloadCof(true);
        if (auto *L = dynamic_cast<TLiveLoopBlock *>(C))
            L->SetMakeRedusedReport(true);
        auto Dst = CreateBlockByIndex(Src->GetTypeIndex());
        Dst->Assign(*Src);
        auto *D = static_cast<TLiveConditionBlock *>(Dst.get());
        // Branch target indexes are copied but the pointers are not; both link offsets come back
        // as 15 and the flags as false.
        EXPECT_EQ(D->NextTrueIndex(), 5);
        EXPECT_EQ(D->NextFalseIndex(), 6);
        EXPECT_EQ(D->NextTrue(), nullptr);
        EXPECT_EQ(D->LinkTrueOffset(), 15);
        EXPECT_EQ(D->LinkFalseOffset(), 15);
        EXPECT_FALSE(D->ShowOverloadCof());
        if (auto *L = dynamic_cast<TLiveLoopBlock *>(D)) {
            EXPECT_FALSE(L->MakeRedusedReport());
        }
    }

    TLiveInBlock In, In2;
    In.AddVar("a", "1", "м", "Довжина", "d", "", 0);
    In.AddVar("b", "2", "", "", "", "x;y;", 1);
    In2.AddVar("own", "0", "", "", "", "", 0);
    // Assign on an input block appends the source's records after the block's own, as copies
    // rather than shared records.
    In2.Assign(In);
    EXPECT_EQ(In2.Text(), QString("own, a, b;")); // appended after its own
    EXPECT_EQ(In2.GetStringVars("b")->ValueList, QString("x;y;"));
    EXPECT_NE(In2.GetStringVars("a"), In.GetStringVars("a")); // deep copy

    TLiveMaterialBlock M;
    M.SetIndex(3);
    M.SetMaterial(mtArmature);
    TLiveMaterialBlock M2;
    M2.Assign(M);
    // The material index is copied.
    EXPECT_EQ(M2.Index(), 3);
    EXPECT_EQ(M2.GetMaterial(), 0);
    EXPECT_EQ(M2.Text(), M.Text());

    TChartBlock Ch;
    Ch.SetXAxesIndex(1);
    Ch.SetYAxesIndex(2);
    Ch.SetTabelName("T");
    TChartBlock Ch2;
    Ch2.Assign(Ch);
    // None of the chart's axis indexes or table name are copied.
    EXPECT_EQ(Ch2.XAxesIndex(), 0);
    EXPECT_EQ(Ch2.YAxesIndex(), 0);
    EXPECT_EQ(Ch2.TabelName(), QString());
}
