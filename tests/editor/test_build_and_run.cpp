// An algorithm drawn from nothing with the editor's own operations (tools,
// inspector rows, material and chart actions), saved, and run by the
// command-line tool: the report has the values the formulas give.

#include "EditorTestSupport.h"

#include "editor/ObjInspector.h"
#include "model/ChainCheck.h"
#include "support/TestSupport.h"
#include "tasks/AlgorithmCheck.h"
#include "tasks/ProgramFolder.h"

#include <QDir>
#include <QFileInfo>

#include <QAction>
#include <QLineEdit>

namespace {

struct BuildAndRunTest : ::testing::Test {
    TScriptedDialogs Dialogs;
    TDecimalSeparatorScope Dot{QLatin1Char('.')};
    QTemporaryDir Dir;
    TRedagBlocksForm Form;
    TLiveVisualContainer &C = *Form.LiveContainer;
    TObjInspector &Insp = *Form.ObjectInspector;

    // A press of the tool on a block where the hit code says; the new block
    // is selected and shown in the inspector.
    TLiveBlock *Insert(QAction *ATool, TLiveBlock *AAt, quint32 AHit)
    {
        ATool->trigger();
        EXPECT_TRUE(C.InsertAt(C.IndexOf(AAt), AHit));
        EXPECT_FALSE(ATool->isChecked());
        auto *B = dynamic_cast<TLiveBlock *>(C.SelectedObject());
        EXPECT_EQ(Insp.Subject(), B);
        return B;
    }
    void Set(const char *ARow, const QString &AValue)
    {
        TGridRow *R = Insp.FindByName(QLatin1String(ARow));
        ASSERT_NE(R, nullptr) << ARow;
        Insp.EditValue(R, AValue);
    }
    TLiveBlock *Action(TLiveBlock *AAt, quint32 AHit, const QString &AFormula, const QString &AType,
                       const QString &ACell = QString())
    {
        TLiveBlock *B = Insert(Form.aActionBlock, AAt, AHit);
        Set("Formula", AFormula);
        Set("Type", AType);
        if (!ACell.isEmpty())
            Set("TabelFormula", ACell);
        return B;
    }
    void Var(const QString &AName, const QString &AType, const QString &AValue,
             const QString &AUnit)
    {
        C.SetSelected(2);
        Form.AddVarClick();
        auto *In = dynamic_cast<TLiveInBlock *>(C.Block(2));
        TGridRow *G = Insp.FindByName(In->VarName(In->Count() - 1));
        ASSERT_NE(G, nullptr);
        for (int I = 0; I < G->ChildCount(); ++I) {
            TGridRow *R = G->Child(I);
            if (R->Tag() == TObjInspector::vtType)
                Insp.EditValue(R, AType);
        }
        for (int I = 0; I < G->ChildCount(); ++I) {
            TGridRow *R = G->Child(I);
            if (R->Tag() == TObjInspector::vtDefault) {
                Insp.EditValue(R, AValue);
                // The unit chosen in the unit column's list.
                EXPECT_TRUE(R->SuffixItems().contains(AUnit)) << AUnit.toStdString();
                R->setData(TPropertyGrid::colSuffix, Qt::EditRole, AUnit);
            } else if (R->Tag() == TObjInspector::vtName)
                Insp.EditValue(R, AName); // the group row is renamed last
        }
        ASSERT_TRUE(In->HasName(AName));
        EXPECT_EQ(In->GetStringVars(AName)->Roz, AUnit);
        EXPECT_EQ(In->GetStringVars(AName)->Value, AValue);
    }
};

TEST_F(BuildAndRunTest, DrawnSavedAndRun)
{
    Var("q", "Погонне навантаження", "10", "кН/м");
    Var("l", "Довжина", "6", "м");
    Form.AddMaterial(mtConcrete);
    TLiveBlock *InCond = C.Block(3);

    TLiveBlock *M = Action(InCond, HT_IN, "M=q*l^2/8", "Момент");
    TLiveBlock *Cond = Insert(Form.aConditionBlock, M, HT_IN);
    Set("Condition", "M>q*l^2/10");
    Action(Cond, HT_TRUE, "k=2", "Коефіцієнт");
    Action(Cond, HT_FALSE, "k=1", "Коефіцієнт");
    TLiveBlock *I0 = Action(Cond, HT_IN, "i=0", "Коефіцієнт");
    Insert(Form.aAddLoopBlock, I0, HT_IN); // the loop's end is selected
    TLiveBlock *Loop = I0->Next();
    ASSERT_EQ(Loop->GetTypeIndex(), btLoop);
    C.SetSelected(C.IndexOf(Loop));
    Set("Condition", "i>4");
    Set("MakeReducedReport", "True");
    TLiveBlock *X = Action(Loop, HT_FALSE, "x=l*i/4", "Довжина", "Епюра[0,i]");
    TLiveBlock *Mx = Action(X, HT_IN, "M_x=q*x*(l-x)/2", "Момент", "Епюра[1,i]");
    Action(Mx, HT_IN, "i=i+1", "Коефіцієнт");

    Form.aAddChartBlock->trigger();
    C.SetSelected(C.Count() - 1);
    Set("TabelName", "Епюра");
    Set("XColumnIndex", "0");
    Set("YColumnIndex", "1");

    C.SetSelected(2);
    Form.eAlgName->setText("Балка з епюрою");
    EXPECT_EQ(CheckChain(C.Blocks()), QStringList());

    const QString File = Dir.filePath("drawn.vac");
    Dialogs.Files = {File};
    ASSERT_TRUE(Form.Save());
    EXPECT_FALSE(Form.Changed());

    const TProgramRun Run =
        RunProgram(QStringLiteral(KALCET_PROGRAM_DIR "/kalcet-cli"), {"run", File, "--no-vars"});
    const QString &Out = Run.Out;
    ASSERT_EQ(Run.Status, 0) << Run.Err.toStdString() << Out.toStdString();
    EXPECT_TRUE(Out.contains("Балка з епюрою")) << Out.toStdString();
    // q l^2 / 8 = 45 kN m, more than q l^2 / 10: the true branch; the
    // table has the five sections of the loop.
    EXPECT_TRUE(Out.contains("k=2")) << Out.toStdString();
    EXPECT_FALSE(Out.contains("k=1")) << Out.toStdString();
    EXPECT_TRUE(Out.contains("Таблиця \"Епюра\"")) << Out.toStdString();
}

} // namespace

namespace {

// The shipped algorithms are sound: the check finds no unread formula, no
// undefined name and no missing sub-algorithm in them. A part that others
// call as a sub-algorithm reads their names and is checked through them.
TEST(AlgorithmCheckOfShipped, FindsNothingWrong)
{
    TMessageRecorder Messages;
    SetProgramFolder(QStringLiteral(KALCET_PROGRAM_DIR));
    const QDir Alg(QStringLiteral(KALCET_PROGRAM_DIR "/Alg"));
    const QStringList Files = Alg.entryList({"*.vac"});
    ASSERT_FALSE(Files.isEmpty());
    QStringList Parts;
    for (const QString &F : Files) {
        TRedagBlocksForm Form;
        ASSERT_TRUE(Form.OpenFile(Alg.filePath(F))) << F.toStdString();
        for (const TLiveBlock *B : Form.LiveContainer->Blocks())
            if (B->GetTypeIndex() == btAlgorithm)
                Parts << QFileInfo(ResolveProgramPath(B->Text())).fileName();
    }
    for (const QString &F : Files) {
        if (Parts.contains(F))
            continue;
        TRedagBlocksForm Form;
        ASSERT_TRUE(Form.OpenFile(Alg.filePath(F))) << F.toStdString();
        const TBlockRefs Blocks = Form.LiveContainer->Blocks();
        for (const TCheckFinding &Found : CheckAlgorithm(Blocks))
            ADD_FAILURE() << F.toStdString() << ": "
                          << Blocks[size_t(Found.BlockIndex)]->Text().toStdString() << ": "
                          << Found.Text.toStdString();
    }
    SetProgramFolder(QString());
}

} // namespace
