/*
 * Builds small algorithms as block lists and passes them through a byte buffer to the stream saver
 * and loader. Add creates each block by its type index, Place gives it a position and a fixed
 * size, and the builders then link the blocks through their successor setters.
 * MakeEveryBlockAlgorithm starts from MakeStandardStart and relies on its first four list
 * positions. SaveToBytes and LoadFromBytes pair up, so a test can write a list and read it back.
 */
#include "SampleAlgorithms.h"

#include <QBuffer>

namespace {

// The list keeps the block; the cast is unchecked, so T must be the class CreateBlockByIndex makes
// for AType.
template <typename T> T *Add(TBlockList &L, qint32 AType)
{
    L.push_back(CreateBlockByIndex(AType));
    return static_cast<T *>(L.back().get());
}

// The second corner is always 40.25 right of and 12.5 below the first, so every placed block has
// the same size.
void Place(TLiveBlock *B, long double X, long double Y)
{
    B->SetBasePoint(0, {X, Y});
    B->SetBasePoint(1, {X + 40.25L, Y + 12.5L});
}

} // namespace

TBlockList MakeStandardStart()
{
    TBlockList L;
    auto *Begin = Add<TLiveBeginEndBlock>(L, btBeginEnd);
    Begin->SetText("begin");
    auto *End = Add<TLiveBeginEndBlock>(L, btBeginEnd);
    End->SetText("end");
    auto *In = Add<TLiveInBlock>(L, btInput);
    auto *InCond = Add<TLiveInConditionBlock>(L, btInCondition);
    Place(Begin, 50, 5);
    Place(In, 50, 25);
    Place(InCond, 50, 45);
    Place(End, 50, 65);
    Begin->SetNext(In);
    In->SetNext(InCond);
    InCond->SetNext(End);
    return L;
}

TBlockList MakeEveryBlockAlgorithm()
{
    TBlockList L = MakeStandardStart();
    // MakeStandardStart puts begin, end, input and input condition at positions 0 to 3.
    auto *Begin = L[0].get();
    auto *End = L[1].get();
    auto *In = static_cast<TLiveInBlock *>(L[2].get());
    auto *InCond = L[3].get();
    (void)Begin;
    In->AddVar("M", "150", "кН*м", "Момент", "Згинальний момент", "", 0);
    In->AddVar("Klas", "A400", "", "Коефіцієнт", "Клас арматури", "A400;A500;", 1);
    InCond->SetText("M>0;Klas<>''");

    auto *Mat = Add<TLiveMaterialBlock>(L, btMaterial);
    Mat->SetIndex(1);
    Mat->SetMaterial(mtConcrete);
    Mat->SetVisibleInReport(false);

    auto *Act = Add<TLiveActionBlock>(L, btAction);
    Act->SetText("h_0=h-a");
    Act->SetVarType("Довжина");
    Act->SetRoz("мм");
    Act->SetDescript("Робоча висота перерізу");
    Act->SetTabelVarFormula("Епюри[0,i]");
    Act->SetTabelCondition("i>=0");

    auto *Cond = Add<TLiveConditionBlock>(L, btCondition);
    Cond->SetText("alpha_m<=alpha_R");
    Cond->SetShowOverloadCof(true);
    Cond->SetLinkTrueOffset(22.5L);
    Cond->SetLinkFalseOffset(17.75L);

    auto *Txt = Add<TLiveTextBlock>(L, btText);
    Txt->SetText("Переріз достатній [СНиП 2.03.01-84 п.3.15]");
    auto *Sub = Add<TLiveAlgorithmBlock>(L, btAlgorithm);
    Sub->SetText("Alg\\load.vac");

    auto *Loop = Add<TLiveLoopBlock>(L, btLoop);
    Loop->SetText("i>n");
    Loop->SetMakeRedusedReport(true);
    Loop->SetShowOverloadCof(true);
    auto *Body = Add<TLiveActionBlock>(L, btAction);
    Body->SetText("i=i+1");
    auto *EndLoop = Add<TLiveEndLoopBlock>(L, btEndLoop);
    EndLoop->SetText("кінець циклу");

    auto *Chart = Add<TChartBlock>(L, btChart);
    Chart->SetXAxesIndex(0);
    Chart->SetYAxesIndex(2);
    Chart->SetTabelName("Епюри");

    // Blocks from position 4 on go down a column 20 apart, each shifted right by its position: the
    // material block lands at (54, 85) and the chart, at position 12, at (62, 245). All of them
    // sit below the end block, which stays at Y 65.
    long double Y = 85;
    for (size_t I = 4; I < L.size(); ++I, Y += 20)
        Place(L[I].get(), 50 + I, Y);

    // Both condition branches and the condition's own successor lead to the loop; the loop's false
    // link runs the body, the end-loop block returns to the loop, and the loop's successor leaves
    // for the end block. The chart is never linked.
    InCond->SetNext(Mat);
    Mat->SetNext(Act);
    Act->SetNext(Cond);
    Cond->SetNextTrue(Txt);
    Cond->SetNextFalse(Sub);
    Txt->SetNext(Loop);
    Sub->SetNext(Loop);
    Cond->SetNext(Loop);
    Loop->SetNextFalse(Body);
    Body->SetNext(EndLoop);
    EndLoop->SetNext(Loop);
    Loop->SetNext(End);
    return L;
}

QByteArray SaveToBytes(const TBlockList &AObjects, const QString &AName)
{
    QByteArray Bytes;
    QBuffer Buf(&Bytes);
    // The buffer writes into Bytes, so the returned array holds exactly what SaveAllBlocksToStream
    // wrote.
    Buf.open(QIODevice::WriteOnly);
    SaveAllBlocksToStream(Buf, AObjects, AName);
    return Bytes;
}

TBlockList LoadFromBytes(const QByteArray &ABytes, QString *AName)
{
    QBuffer Buf;
    Buf.setData(ABytes);
    Buf.open(QIODevice::ReadOnly);
    TBlockList L;
    QString Name;
    LoadAllBlocksFromStream(Buf, L, nullptr, Name, nullptr);
    // The name read from the stream is passed out only when AName is not null.
    if (AName)
        *AName = Name;
    return L;
}
