/*
 * Builds sample flowcharts and lays them out. A flow is described as nested TFlowItem lists: a
 * condition carries its true and false branches, a loop carries its body in False. Laying out runs
 * three passes in order. Link sets every successor and creates an end-loop block for each loop,
 * Measure works out how far each part reaches on either side of its centre line and stores the
 * branch and loop offsets on the blocks, and Place sets the blocks' corners from top to bottom
 * using those offsets. Finish runs the supplied fitting function on the list before these passes,
 * so the sizes laid out are the fitted ones.
 */
#include "SampleFlowcharts.h"

#include <algorithm>

namespace {

constexpr long double Gap = 8;        // length of a straight connector
constexpr long double BranchDrop = 7; // from a condition's side point to its branch
// The smallest offset of a branch or loop line from the side of its block, however narrow the
// branch or body it carries.
constexpr long double MinOffset = 15;
constexpr long double Clearance = 6; // between a branch and the centre line

// How far a flow reaches to the left and right of the centre line it is placed on.
struct TExtent {
    long double Left = 0, Right = 0;
};

bool IsLoop(const TLiveBlock *B)
{
    return B->GetTypeIndex() == btLoop;
}

bool IsCondition(const TLiveBlock *B)
{
    return B->GetTypeIndex() == btCondition;
}

void Link(std::vector<TFlowItem> &AItems, TLiveBlock *AAfter, TBlockList &AList)
{
    // Runs from the last item to the first; each item's successor is the next item's block, and
    // the last item's successor is AAfter, which is null for a whole flow.
    for (int I = int(AItems.size()) - 1; I >= 0; --I) {
        TFlowItem &It = AItems[size_t(I)];
        TLiveBlock *Next = I + 1 < int(AItems.size()) ? AItems[size_t(I) + 1].Block : AAfter;
        if (IsLoop(It.Block)) {
            auto *L = static_cast<TLiveLoopBlock *>(It.Block);
            // Each loop gets a new end-loop block, appended to AList rather than to the items
            // being walked. The body's last block leads to it, it leads back to the loop, and an
            // empty body makes it the loop's false target directly.
            AList.push_back(CreateBlockByIndex(btEndLoop));
            TLiveBlock *E = AList.back().get();
            L->SetNext(Next);
            Link(It.False, E, AList);
            E->SetNext(L);
            L->SetNextFalse(It.False.empty() ? E : It.False[0].Block);
            // Whatever a loop item held in True is replaced by the end-loop block alone; Place
            // reads the block back from there, so Link must run before Place.
            It.True.clear();
            It.True.push_back(TFlowItem{E, {}, {}}); // remembered for the layout
        } else if (IsCondition(It.Block)) {
            auto *C = static_cast<TLiveConditionBlock *>(It.Block);
            // Own successor first: SetNext re-links branch ends that exist.
            C->SetNext(Next);
            // Both branches rejoin at the item after the condition; an empty branch leaves its
            // link null.
            Link(It.True, Next, AList);
            Link(It.False, Next, AList);
            C->SetNextTrue(It.True.empty() ? nullptr : It.True[0].Block);
            C->SetNextFalse(It.False.empty() ? nullptr : It.False[0].Block);
        } else {
            It.Block->SetNext(Next);
        }
    }
}

// Declared ahead because MeasureItem and Measure call each other for nested branches and bodies.
TExtent Measure(std::vector<TFlowItem> &AItems);

// Returns the item's reach on each side of its centre and, for loops and conditions, stores the
// offsets that Place reads later.
TExtent MeasureItem(TFlowItem &AItem)
{
    TLiveBlock *B = AItem.Block;
    const long double Half = B->GetWidth() / 2;
    if (IsLoop(B)) {
        auto *L = static_cast<TLiveLoopBlock *>(B);
        TExtent Body = Measure(AItem.False);
        // An empty or narrow body still counts as reaching 3 on each side.
        Body.Left = std::max<long double>(Body.Left, 3);
        Body.Right = std::max<long double>(Body.Right, 3);
        // The return line runs on the left at LinkFalseOffset and the exit line on the right at
        // LinkTrueOffset, each Clearance beyond the body's edge and at least MinOffset. For a loop
        // 20 wide (Half 10) whose body reaches 40 to the left: 40 - 10 + 6 = 36, so the left reach
        // is 10 + 36 = 46. A body reaching 10 keeps the offset at 15.
        L->SetLinkFalseOffset(std::max(MinOffset, Body.Left - Half + Clearance));
        L->SetLinkTrueOffset(std::max(MinOffset, Body.Right - Half + Clearance));
        return TExtent{Half + L->LinkFalseOffset(), Half + L->LinkTrueOffset() + 6};
    }
    if (IsCondition(B)) {
        auto *C = static_cast<TLiveConditionBlock *>(B);
        const TExtent T = Measure(AItem.True), F = Measure(AItem.False);
        // The true branch is centred to the right of the condition and the false branch to the
        // left; each offset keeps the branch's nearest edge at least Clearance from this centre
        // line, and never below MinOffset. For a condition 20 wide with a true branch reaching 10
        // each way: max(15, 10 - 10 + 6) = 15, so the right reach is 10 + 15 + 10 = 35.
        C->SetLinkTrueOffset(std::max(MinOffset, T.Left - Half + Clearance));
        C->SetLinkFalseOffset(std::max(MinOffset, F.Right - Half + Clearance));
        return TExtent{Half + C->LinkFalseOffset() + F.Left, Half + C->LinkTrueOffset() + T.Right};
    }
    // Any other block reaches half its width each way.
    return TExtent{Half, Half};
}

TExtent Measure(std::vector<TFlowItem> &AItems)
{
    // Starts at zero, so an empty list reaches nowhere and a list reaches as far as its widest
    // item on each side.
    TExtent R;
    for (TFlowItem &It : AItems) {
        const TExtent E = MeasureItem(It);
        R.Left = std::max(R.Left, E.Left);
        R.Right = std::max(R.Right, E.Right);
    }
    return R;
}

void PlaceBlock(TLiveBlock *B, long double ACentreX, long double ATop, long double AWidth,
                long double AHeight)
{
    B->SetBasePoint(0, {ACentreX - AWidth / 2, ATop});
    B->SetBasePoint(1, {ACentreX + AWidth / 2, ATop + AHeight});
}

// Sets each item's corners from ATop downward, centred on ACentreX, and returns the Y below the
// last item with Gap included; the offsets must already have been stored by Measure.
long double Place(std::vector<TFlowItem> &AItems, long double ACentreX, long double ATop)
{
    long double Y = ATop;
    for (TFlowItem &It : AItems) {
        TLiveBlock *B = It.Block;
        const long double W = B->GetWidth(), H = B->GetHeight();
        PlaceBlock(B, ACentreX, Y, W, H);
        if (IsLoop(B)) {
            // The body starts 10 below the loop block, and the 20 by 10 end-loop block goes where
            // the body ends; with an empty body it sits 10 below the loop block.
            const long double BodyEnd = Place(It.False, ACentreX, Y + H + 10);
            TLiveBlock *E = It.True[0].Block;
            PlaceBlock(E, ACentreX, BodyEnd, 20, 10);
            // The next item starts 7 + Gap below the top of the end-loop block.
            Y = BodyEnd + 7 + Gap;
        } else if (IsCondition(B)) {
            auto *C = static_cast<TLiveConditionBlock *>(B);
            // Branches start BranchDrop below the condition's middle, each centred one offset out
            // from its side. The flow continues below the lower of the two branches, or Gap below
            // the condition if both end higher. For a condition with top 100 and height 10 and a
            // true branch of one 10-high block: the branches start at 112, that branch ends at
            // 130, and 130 beats 118.
            const long double MidY = Y + H / 2;
            long double Next = Y + H + Gap;
            if (!It.True.empty())
                Next = std::max(Next, Place(It.True, ACentreX + W / 2 + C->LinkTrueOffset(),
                                            MidY + BranchDrop));
            if (!It.False.empty())
                Next = std::max(Next, Place(It.False, ACentreX - W / 2 - C->LinkFalseOffset(),
                                            MidY + BranchDrop));
            Y = Next;
        } else {
            Y += H + Gap;
        }
    }
    return Y;
}

// The cast is unchecked, so T must be the class CreateBlockByIndex makes for AType. An empty AText
// leaves the block's own text in place.
template <typename T = TLiveBlock>
T *Add(TBlockList &L, qint32 AType, const QString &AText = QString())
{
    L.push_back(CreateBlockByIndex(AType));
    TLiveBlock *B = L.back().get();
    B->SetBasePoint(1, {20, 10}); // the size a new block gets in the editor
    if (!AText.isEmpty())
        B->SetText(AText);
    return static_cast<T *>(B);
}

// An action block holding AFormula, with AType as its variable type.
TLiveActionBlock *Action(TBlockList &L, const QString &AFormula, const QString &AType = "Довжина")
{
    auto *A = Add<TLiveActionBlock>(L, btAction, AFormula);
    A->SetVarType(AType);
    return A;
}

// The first four blocks of every algorithm, in their list positions.
struct TStart {
    TLiveBlock *Begin, *End;
    TLiveInBlock *In;
    TLiveBlock *InCond;
};

// Adds the four blocks in the order TStart lists them, so Begin, End, In and InCond take positions
// 0 to 3; none of them is linked yet.
TStart Start(TBlockList &L, const QString &AInputCondition)
{
    TStart S;
    S.Begin = Add(L, btBeginEnd, "begin");
    S.End = Add(L, btBeginEnd, "end");
    S.In = Add<TLiveInBlock>(L, btInput);
    S.InCond = Add(L, btInCondition, AInputCondition);
    return S;
}

// A comment block the size an engineer drags it to for its text.
TLiveBlock *Comment(TBlockList &L, const QString &AText, long double AWidth, long double AHeight)
{
    TLiveBlock *B = Add(L, btText, AText);
    // Overrides the 20 by 10 corner that Add set.
    B->SetBasePoint(1, {AWidth, AHeight});
    return B;
}

TFlowItem Item(TLiveBlock *B, std::vector<TFlowItem> ATrue = {}, std::vector<TFlowItem> AFalse = {})
{
    return TFlowItem{B, std::move(ATrue), std::move(AFalse)};
}

// AFit sees the blocks before any linking or placing, so Place uses whatever sizes AFit leaves.
void Finish(TBlockList &L, std::vector<TFlowItem> AFlow, const TFitBlocks &AFit)
{
    AFit(L);
    TBlockList Extra; // end-loop blocks come after the blocks they close, as in the editor
    Link(AFlow, nullptr, Extra);
    for (auto &E : Extra)
        L.push_back(std::move(E));
    const TExtent E = Measure(AFlow);
    // The centre sits at 105 or further right, far enough that the widest part on the left ends 10
    // from X zero: a left reach of 120 puts the centre at 130. The flow starts at Y 7.
    Place(AFlow, std::max<long double>(105, E.Left + 10), 7);
}

TSampleFlowchart BeamBending(const TFitBlocks &AFit)
{
    TSampleFlowchart S{"beam_bending.vac", "Згинальний елемент прямокутного перерізу", {}};
    TBlockList &L = S.Blocks;
    TStart St = Start(L, "M>0;b>0;h>a");
    St.In->AddVar("M", "150", "кН*м", "Момент", "Згинальний момент", "", 0);
    St.In->AddVar("b", "300", "мм", "Довжина", "Ширина перерізу", "", 0);
    St.In->AddVar("h", "600", "мм", "Довжина", "Висота перерізу", "", 0);
    St.In->AddVar("a", "50", "мм", "Довжина", "Відстань до центру арматури", "", 0);
    auto *Con = Add<TLiveMaterialBlock>(L, btMaterial);
    Con->SetMaterial(mtConcrete);
    auto *Arm = Add<TLiveMaterialBlock>(L, btMaterial);
    Arm->SetMaterial(mtArmature);
    auto *H0 = Action(L, "h_0=h-a");
    auto *AlphaM = Action(L, "alpha_m=M/(R_b*gamma_b2*b*h_0^2)", "Коефіцієнт");
    auto *Check = Add<TLiveConditionBlock>(L, btCondition, "alpha_m<=alpha_R");
    auto *Xi = Action(L, "xi=1-sqrt(1-2*alpha_m)", "Коефіцієнт");
    auto *As = Action(L, "A_s=xi*R_b*gamma_b2*b*h_0/R_s", "Площа арматури");
    auto *Over = Comment(
        L, "Переріз переармовано: потрібна стиснута арматура [СНиП 2.03.01-84 п.3.18]", 62, 16);
    auto *Report = Comment(L, "Армування підібрано", 48, 8);
    // Item's second list is the true branch and its third the false branch: Check runs Xi then As
    // when true, and the Over comment when false.
    Finish(L,
           {Item(St.Begin), Item(St.In), Item(St.InCond), Item(Con), Item(Arm), Item(H0),
            Item(AlphaM), Item(Check, {Item(Xi), Item(As)}, {Item(Over)}), Item(Report),
            Item(St.End)},
           AFit);
    return S;
}

TSampleFlowchart NestedCheck(const TFitBlocks &AFit)
{
    TSampleFlowchart S{"nested_check.vac", "Перевірка несучої здатності колони", {}};
    TBlockList &L = S.Blocks;
    TStart St = Start(L, "N>0;l_0>0");
    St.In->AddVar("N", "1200", "кН", "Сила", "Поздовжня сила", "", 0);
    St.In->AddVar("l_0", "3,6", "м", "Довжина", "Розрахункова довжина", "", 0);
    St.In->AddVar("e_0", "20", "мм", "Довжина", "Ексцентриситет", "", 0);
    auto *Mat = Add<TLiveMaterialBlock>(L, btMaterial);
    Mat->SetMaterial(mtDSTUConcrete);
    auto *Lambda = Action(L, "lambda=l_0/i", "Коефіцієнт");
    auto *Slender = Add<TLiveConditionBlock>(L, btCondition, "lambda>14");
    auto *Ncr = Action(L, "N_cr=pi^2*E_cd*I/l_0^2", "Сила");
    auto *Inner = Add<TLiveConditionBlock>(L, btCondition, "N<N_cr");
    auto *Eta = Action(L, "eta=1/(1-N/N_cr)", "Коефіцієнт");
    auto *Fail = Comment(L, "Втрата стійкості: збільшити переріз", 50, 12);
    auto *EtaOne = Action(L, "eta=1", "Коефіцієнт");
    auto *E = Action(L, "e=e_0*eta+(h_0-a')/2");
    // Inner is the last item in Slender's true branch, so both of its branches rejoin at E, as
    // Slender's false branch EtaOne does.
    Finish(L,
           {Item(St.Begin), Item(St.In), Item(St.InCond), Item(Mat), Item(Lambda),
            Item(Slender, {Item(Ncr), Item(Inner, {Item(Eta)}, {Item(Fail)})}, {Item(EtaOne)}),
            Item(E), Item(St.End)},
           AFit);
    return S;
}

TSampleFlowchart LoopWithChart(const TFitBlocks &AFit)
{
    TSampleFlowchart S{"moment_diagram.vac", "Епюра моментів однопрольотної балки", {}};
    TBlockList &L = S.Blocks;
    TStart St = Start(L, "l>0;n>1");
    St.In->AddVar("q", "12,5", "кН/м", "Розподілене навантаження", "Навантаження", "", 0);
    St.In->AddVar("l", "6", "м", "Довжина", "Проліт", "", 0);
    St.In->AddVar("n", "20", "", "Коефіцієнт", "Кількість ділянок", "", 0);
    auto *I0 = Action(L, "i=0", "Коефіцієнт");
    auto *Loop = Add<TLiveLoopBlock>(L, btLoop, "i>n");
    auto *X = Action(L, "x_i=i*l/n");
    auto *M = Action(L, "M_i=q*x_i*(l-x_i)/2", "Момент");
    M->SetTabelVarFormula("Епюри[1,i]");
    auto *Inc = Action(L, "i=i+1", "Коефіцієнт");
    auto *MMax = Action(L, "M_max=q*l^2/8", "Момент");
    auto *Chart = Add<TChartBlock>(L, btChart);
    Chart->SetTabelName("Епюри");
    Chart->SetYAxesIndex(1);
    // The loop's body goes in the third list; its true list stays empty because Link fills it with
    // the end-loop block.
    Finish(L,
           {Item(St.Begin), Item(St.In), Item(St.InCond), Item(I0),
            Item(Loop, {}, {Item(X), Item(M), Item(Inc)}), Item(MMax), Item(St.End)},
           AFit);
    // The chart stands beside the flow, outside the chain.
    const long double Right = 105 + 80;
    // Placed after Finish at a fixed 185 to 225 across and 40 to 70 down; because the chart is in
    // no item, Link gives it no successor.
    Chart->SetBasePoint(0, {Right, 40});
    Chart->SetBasePoint(1, {Right + 40, 70});
    return S;
}

TSampleFlowchart LongFormulas(const TFitBlocks &AFit)
{
    TSampleFlowchart S{"long_formulas.vac", "Тріщиностійкість (довгі формули)", {}};
    TBlockList &L = S.Blocks;
    TStart St = Start(L, "sigma_s>=0;MJU<=0,04;NJU>0");
    for (const char *N : {"sigma_s", "E_s", "phi_1", "phi_2", "MJU", "NJU", "XSI", "d"})
        St.In->AddVar(N, "1", "", "Коефіцієнт", "", "", 0);
    auto *A1 = Action(L, "a_crc=delta*phi_l*eta*sigma_s/E_s*20*(3,5-100*mju)*d^(1/3)");
    auto *A2 = Action(L, "epsilon_s=sigma_s/E_s*(1-0,8*(M_r/M)^2)", "Коефіцієнт");
    auto *A3 = Action(L, "Omega_b=(Lambda^2+XSI*NJU)/(2*sqrt(Gamma_1^2+Delta_x^2))", "Коефіцієнт");
    auto *A4 =
        Action(L, "W_pl=(0,292+0,75*(gamma_1+2*MJU*alpha)+0,075*(gamma_1'+2*mju'*alpha))*b*h^2",
               "Момент опору");
    auto *A5 = Action(L, "psi_s=1,25-phi_ls*phi_m-(1-phi_m^2)/((3,5-1,8*phi_m)*e_s,tot/h_0)",
                      "Коефіцієнт");
    auto *Bad = Action(L, "k=#невідомо", "Коефіцієнт");
    auto *Cond = Add<TLiveConditionBlock>(L, btCondition, "a_crc<=a_crc,ult");
    auto *Ok = Comment(L, "Ширина розкриття тріщин допустима", 46, 16);
    auto *No = Comment(L, "Ширина розкриття тріщин перевищує граничну", 46, 16);
    Finish(L,
           {Item(St.Begin), Item(St.In), Item(St.InCond), Item(A1), Item(A2), Item(A3), Item(A4),
            Item(A5), Item(Bad), Item(Cond, {Item(Ok)}, {Item(No)}), Item(St.End)},
           AFit);
    return S;
}

} // namespace

// Runs the same passes as Finish but without fitting: the caller picks the centre and the top and
// can place more blocks below the returned Y. Measure's reach is dropped, and only the offsets it
// stores are used.
long double LayOutFlow(std::vector<TFlowItem> &AItems, TBlockList &AList, long double ACentreX,
                       long double ATopY)
{
    TBlockList Extra;
    Link(AItems, nullptr, Extra);
    for (auto &E : Extra)
        AList.push_back(std::move(E));
    Measure(AItems);
    return Place(AItems, ACentreX, ATopY);
}

std::vector<TSampleFlowchart> MakeSampleFlowcharts(const TFitBlocks &AFit)
{
    // Four samples, always in this order.
    std::vector<TSampleFlowchart> R;
    R.push_back(BeamBending(AFit));
    R.push_back(NestedCheck(AFit));
    R.push_back(LoopWithChart(AFit));
    R.push_back(LongFormulas(AFit));
    return R;
}

TBlockList MakeLargeFlowchart(int ABlockCount, const TFitBlocks &AFit)
{
    TBlockList L;
    TStart St = Start(L, "n>0");
    St.In->AddVar("n", "10", "", "Коефіцієнт", "", "", 0);
    // The start blocks are already in L; the end block goes last in the flow.
    std::vector<TFlowItem> Flow = {Item(St.Begin), Item(St.In), Item(St.InCond)};
    // Every twelve blocks: six formulas, a condition with a block on each
    // side, a loop of two formulas (its end-loop block makes the twelfth).
    int K = 0, Loops = 0; // each loop gets its end-loop block in the layout
    // L counts the blocks made so far and Loops the end-loop blocks Finish will add; each round
    // adds 12 blocks to L and one end-loop. For 30: the checks give 16 and then 29, both within
    // 30, and then 42, leaving 28 blocks and 2 loops, so no filler is needed and the finished list
    // holds 30.
    while (int(L.size()) + Loops + 12 <= ABlockCount) {
        for (int I = 0; I < 6; ++I, ++K)
            Flow.push_back(Item(Action(L, QStringLiteral("x_%1=(a_%1+b_%1^2)/(2*c_%1)").arg(K))));
        // The condition, its two side blocks and the loop use the K that follows the six formulas,
        // and K then moves on, so no name repeats across rounds.
        auto *C = Add<TLiveConditionBlock>(L, btCondition, QStringLiteral("x_%1<=R_b").arg(K));
        auto *T = Action(L, QStringLiteral("y_%1=sqrt(x_%1)").arg(K));
        auto *F = Comment(L, QStringLiteral("Умову %1 не виконано").arg(K), 36, 10);
        Flow.push_back(Item(C, {Item(T)}, {Item(F)}));
        auto *Loop = Add<TLiveLoopBlock>(L, btLoop, QStringLiteral("i_%1>n").arg(K));
        auto *B1 = Action(L, QStringLiteral("s_%1=s_%1+alpha*x_%1").arg(K));
        auto *B2 = Action(L, QStringLiteral("i_%1=i_%1+1").arg(K));
        Flow.push_back(Item(Loop, {}, {Item(B1), Item(B2)}));
        ++K;
        ++Loops;
    }
    // Single formulas top the count up; a count below 4 leaves the start blocks alone.
    while (int(L.size()) + Loops < ABlockCount)
        Flow.push_back(Item(Action(L, QStringLiteral("z_%1=z_%1*2").arg(K++))));
    Flow.push_back(Item(St.End));
    Finish(L, std::move(Flow), AFit);
    return L;
}
