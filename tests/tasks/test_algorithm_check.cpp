// The look over an algorithm before it is saved: what it finds, on which block.

#include "TaskTestSupport.h"

#include "model/TaggedValue.h"
#include "tasks/AlgorithmCheck.h"

#include <QBuffer>
#include <QFile>

namespace {

struct AlgorithmCheckTest : TTaskFixture {
    TAlgBuilder A;

    // "block: text" for every finding, blocks by their text.
    QStringList Findings()
    {
        A.Last->SetNext(A.End());
        TBlockRefs Refs;
        for (const auto &B : A.L)
            Refs.push_back(B.get());
        QStringList R;
        for (const TCheckFinding &F : CheckAlgorithm(Refs))
            R << A.L[size_t(F.BlockIndex)]->Text() + ": " + F.Text;
        return R;
    }
};

TEST_F(AlgorithmCheckTest, AWellFormedAlgorithmHasNoFindings)
{
    A.Input("q", "10", "кН/м", "Погонне навантаження");
    A.Input("l", "6", "м", "Довжина");
    A.Material(mtConcrete);
    A.Action("M=q*l^2/8", "Момент");
    A.Action("i=0", "Коефіцієнт");
    A.Action("i=i+1", "Коефіцієнт");
    auto *T = A.Action("x=l*i", "Довжина");
    T->SetTabelVarFormula("Епюра[0,i]");
    auto *C = A.Append<TChartBlock>(btChart, QString());
    C->SetTabelName("Епюра");
    const QString Concrete = MaterialVarNames(mtConcrete).first();
    A.Action("y=" + Concrete + "*2", "Тиск");
    A.Chain<TLiveConditionBlock>(btCondition, "M>=0");
    EXPECT_EQ(Findings(), QStringList());
}

TEST_F(AlgorithmCheckTest, FindingsNameTheirBlocks)
{
    A.Input("h", "50", "см", "Довжина");
    A.Input("n", "4", "", "Коефіцієнт");
    A.Action("a=b*h", "Довжина"); // b is defined nowhere before
    A.Action("c=h*", "Довжина");  // does not read
    A.Action("b=2*h", "Довжина");
    A.Chain<TLiveConditionBlock>(btCondition, "h>25");  // a unit to guess
    A.Chain<TLiveConditionBlock>(btCondition, "n>2");   // no unit: fine
    A.Chain<TLiveConditionBlock>(btCondition, "h>2*b"); // both dimensioned: fine
    auto *C = A.Append<TChartBlock>(btChart, "графік");
    C->SetTabelName("Нема");
    A.Chain<TLiveAlgorithmBlock>(btAlgorithm, "Alg\\missing.vac");
    A.Action("z=w", "Довжина"); // after a missing sub-algorithm: not guessed
    const QStringList F = Findings();
    ASSERT_EQ(F.size(), 5) << F.join('\n').toStdString();
    EXPECT_TRUE(F[0].startsWith("a=b*h: \"b\" не визначено")) << F[0].toStdString();
    EXPECT_TRUE(F[1].startsWith("c=h*: формула не читається")) << F[1].toStdString();
    EXPECT_TRUE(F[2].startsWith("h>25: \"h\" має розмірність")) << F[2].toStdString();
    EXPECT_TRUE(F[3].startsWith("графік: таблицю \"Нема\"")) << F[3].toStdString();
    EXPECT_TRUE(F[4].startsWith("Alg\\missing.vac: файлу підалгоритму")) << F[4].toStdString();
}

TEST_F(AlgorithmCheckTest, UnitSlipsAreFoundWithBothDimensions)
{
    // b, h in cm; N a force, R a pressure, k a coefficient. A formula block
    // (its type) or a condition, and the finding expected ("" for none).
    const struct {
        const char *Text;
        const char *Type; // null: a condition
        const char *Finding;
    } Cases[] = {
        {"A2=b*h+5", "Площа",
         "число 5 без одиниць додано до \"b*h\" (Площа, см^2): розрахунок прочитає його в "
         "основних одиницях"},
        {"A2=b*h+5*sm^2", "Площа", ""},
        {"x=b*h+h", "Площа",
         "додаються різні розмірності: \"b*h\" (Площа, см^2) і \"h\" "
         "(Довжина, м)"},
        {"s=N", "Тиск", "результат s оголошено як Тиск, Н/мм^2, а формула дає Сила, т"},
        {"s=N/(b*h)", "Тиск", ""},
        {"y=sin(h)", "Коефіцієнт", "аргумент sin \"(h)\" має розмірність (Довжина, м)"},
        {"y=sin(h/b)+cos(k)", "Коефіцієнт", ""},
        {"z=k^h", "Коефіцієнт", "показник степеня \"h\" має розмірність (Довжина, м)"},
        {"z=(h/b)^2+1", "Коефіцієнт", ""},
        {"g=N*h^2/R", "", ""}, // untyped: nothing declared to compare with
        {"N>R", nullptr,
         "порівнюються різні розмірності: \"N\" (Сила, т) і \"R\" (Тиск, "
         "Н/мм^2)"},
        {"b*h>=100", nullptr, "\"b*h\" має розмірність (Площа, см^2), а число 100 її не має"},
        {"N/(b*h)<=R*0.9", nullptr, ""},
        {"b>0", nullptr, ""},
    };
    for (const auto &C : Cases) {
        TAlgBuilder B;
        B.Input("b", "30", "см", "Довжина");
        B.Input("h", "40", "см", "Довжина");
        B.Input("N", "100", "кН", "Сила");
        B.Input("R", "10", "МПа", "Тиск");
        B.Input("k", "2", "", "Коефіцієнт");
        if (C.Type)
            B.Action(C.Text, C.Type);
        else
            B.Chain<TLiveConditionBlock>(btCondition, C.Text);
        std::swap(A, B);
        const QStringList F = Findings();
        if (!*C.Finding)
            EXPECT_EQ(F, QStringList()) << C.Text;
        else {
            ASSERT_EQ(F.size(), 1) << C.Text << "\n" << F.join('\n').toStdString();
            EXPECT_TRUE(F[0].startsWith(QStringLiteral("%1: %2").arg(C.Text, C.Finding)))
                << F[0].toStdString();
        }
    }
}

TEST_F(AlgorithmCheckTest, InputConditionsAreLookedOverOneByOne)
{
    A.Input("h", "40", "см", "Довжина");
    A.Input("n", "2", "", "Коефіцієнт");
    A.InCond()->SetText("h>0;n>1;h<200;h>hx;");
    const QStringList F = Findings();
    ASSERT_EQ(F.size(), 2) << F.join('\n').toStdString();
    EXPECT_TRUE(
        F[0].startsWith("h>0;n>1;h<200;h>hx;: \"h<200\": \"h\" має розмірність (Довжина, м), "
                        "а число 200 її не має"))
        << F[0].toStdString();
    EXPECT_EQ(F[1], "h>0;n>1;h<200;h>hx;: \"h>hx\": \"hx\" не визначено до цього блоку");
}

TEST_F(AlgorithmCheckTest, ASubAlgorithmDefinesItsNames)
{
    TAlgBuilder Sub;
    Sub.Input("q_g", "1", "кН/м", "Погонне навантаження");
    Sub.Action("q=q_g*1.1", "Погонне навантаження");
    Sub.Save("load.vac");
    A.Chain<TLiveAlgorithmBlock>(btAlgorithm, "Alg\\load.vac");
    A.Action("Q=q*2", "Погонне навантаження");
    EXPECT_EQ(Findings(), QStringList());
}

TEST_F(AlgorithmCheckTest, ConditionsNestedDeeperThanTheStackAreLookedOver)
{
    // 100 000 conditions, each in the true branch of the one before, the last
    // reading a name nothing defines.
    A.Input("h", "50", "см", "Довжина");
    auto *C = A.Chain<TLiveConditionBlock>(btCondition, "h>0");
    for (int I = 0; I < 100000; ++I) {
        auto *Inner = A.Append<TLiveConditionBlock>(btCondition, I < 99999 ? "h>0" : "h>zz");
        C->SetNextTrue(Inner);
        Inner->SetNext(A.End());
        C = Inner;
    }
    const QStringList F = Findings();
    ASSERT_EQ(F.size(), 1);
    EXPECT_EQ(F[0], "h>zz: \"zz\" не визначено до цього блоку");
}

TEST_F(AlgorithmCheckTest, SubAlgorithmsThatNameThemselvesAreReadOnceAndSaidToRecurse)
{
    // Ten blocks each in "self.vac" naming "self.vac": read once, not 10^9 times.
    TAlgBuilder Self;
    Self.Action("q=2", "Коефіцієнт");
    for (int I = 0; I < 10; ++I)
        Self.Chain<TLiveAlgorithmBlock>(btAlgorithm, "Alg\\self.vac");
    Self.Save("self.vac");
    // "a.vac" calls "b.vac", which calls "a.vac" again.
    TAlgBuilder B;
    B.Chain<TLiveAlgorithmBlock>(btAlgorithm, "Alg\\a.vac");
    B.Save("b.vac");
    TAlgBuilder Ab;
    Ab.Action("w=1", "Коефіцієнт");
    Ab.Chain<TLiveAlgorithmBlock>(btAlgorithm, "Alg\\b.vac");
    Ab.Save("a.vac");

    A.Chain<TLiveAlgorithmBlock>(btAlgorithm, "Alg\\self.vac");
    A.Chain<TLiveAlgorithmBlock>(btAlgorithm, "Alg\\a.vac");
    A.Action("x=q+w", "Коефіцієнт"); // both defined by the sub-algorithms
    const QStringList F = Findings();
    ASSERT_EQ(F.size(), 2) << F.join('\n').toStdString();
    EXPECT_EQ(F[0], "Alg\\self.vac: підалгоритм \"Alg\\self.vac\" викликає сам себе "
                    "(self.vac → self.vac): розрахунок буде зупинено");
    EXPECT_EQ(F[1], "Alg\\a.vac: підалгоритм \"Alg\\a.vac\" викликає сам себе "
                    "(a.vac → b.vac → a.vac): розрахунок буде зупинено");
}

TEST_F(AlgorithmCheckTest, AFormulaNestedTooDeepToLookOverIsSaidSo)
{
    A.Input("h", "50", "см", "Довжина");
    A.Action("x=" + QString(50000, '(') + "h" + QString(50000, ')'), "Довжина");
    const QStringList F = Findings();
    ASSERT_EQ(F.size(), 1);
    EXPECT_TRUE(F[0].endsWith("формула вкладена надто глибоко, щоб її перевірити"))
        << F[0].left(200).toStdString();
}

// The editor checks a copy made from the blocks' bytes, on a thread of its
// own: the same findings as the blocks themselves give, their blocks named,
// and no message handler (a window) called from that thread, even by a
// sub-algorithm file of an old version.
TEST_F(AlgorithmCheckTest, ACopyIsCheckedAsideWithTheSameFindings)
{
    {
        QFile Old(Dir.filePath("Alg/old.vac"));
        ASSERT_TRUE(Old.open(QIODevice::WriteOnly));
        WriteInt(Old, 1);
        WriteText(Old, "Стара");
    }
    A.Input("h", "50", "см", "Довжина");
    A.Chain<TLiveAlgorithmBlock>(btAlgorithm, "Alg\\old.vac");
    A.Action("a=b*h", "Довжина");
    const QStringList Direct = Findings();
    ASSERT_EQ(Direct.size(), 1) << Direct.join('\n').toStdString();
    Messages.SoftErrors.clear();

    QByteArray Bytes;
    {
        QBuffer Buf(&Bytes);
        Buf.open(QIODevice::WriteOnly);
        SaveAllBlocksToStream(Buf, A.L, QString());
    }
    QFuture<TCheckReport> Aside = StartAlgorithmCheck(Bytes);
    Bytes.clear();
    A.L.clear(); // the blocks go; the copy is the check's own
    Aside.waitForFinished();
    ASSERT_EQ(Aside.resultCount(), 1);
    const TCheckReport R = Aside.result();
    QStringList Copied;
    for (const TCheckFinding &F : R.Findings)
        Copied << R.BlockTexts.value(F.BlockIndex) + ": " + F.Text;
    EXPECT_EQ(Copied, Direct);
    EXPECT_TRUE(Messages.SoftErrors.isEmpty()) << Messages.SoftErrors.join('\n').toStdString();

    // Bytes that do not read are said to be so, not thrown.
    const TCheckReport Bad = CheckAlgorithmCopy(QByteArray("\x07\0\0\0garbage", 11));
    ASSERT_EQ(Bad.Findings.size(), 1u);
    EXPECT_TRUE(Bad.Findings[0].Text.startsWith("перевірку алгоритму не завершено"));
}

} // namespace
