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

} // namespace
