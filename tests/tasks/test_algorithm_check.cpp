// The look over an algorithm before it is saved: what it finds, on which block.

#include "TaskTestSupport.h"

#include "tasks/AlgorithmCheck.h"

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

TEST_F(AlgorithmCheckTest, ASubAlgorithmDefinesItsNames)
{
    TAlgBuilder Sub;
    Sub.Input("q_g", "1", "кН/м", "Погонне навантаження");
    Sub.Action("q=q_g*1.1", "Погонне навантаження");
    Sub.Save("load.vac");
    A.Chain<TLiveAlgorithmBlock>(btAlgorithm, "Alg\\load.vac");
    A.Action("Q=q*2", "Сила");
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

} // namespace
