// The program itself, started from a copy of its folder: a start that fails
// says why, and a task file given on the command line is opened.

#include "WorkbenchTestSupport.h"

#include "tasks/TaskFile.h"

namespace {

struct TStartupTest : ::testing::Test {
    QTemporaryDir Dir;

    void CopyProgram()
    {
        const QDir From(QStringLiteral(KALCET_PROGRAM_DIR));
        ASSERT_TRUE(QFile::copy(From.filePath("Kalcet"), Dir.filePath("Kalcet")));
        ASSERT_TRUE(QFile::copy(From.filePath("Alg.act"), Dir.filePath("Alg.act")));
        QDir(Dir.path()).mkpath("Alg");
        for (const QString &F : QDir(From.filePath("Alg")).entryList(QDir::Files))
            ASSERT_TRUE(QFile::copy(From.filePath("Alg/" + F), Dir.filePath("Alg/" + F)));
    }

    // Runs the program with its messages on stderr; the exit status.
    int Run(const QStringList &AArgs, QString &AOut, QString &AErr)
    {
        QProcessEnvironment Env = QProcessEnvironment::systemEnvironment();
        Env.insert("QT_QPA_PLATFORM", "offscreen");
        Env.insert("KALCET_SMOKE", "1");
        const TProgramRun R = RunProgram(Dir.filePath("Kalcet"), AArgs, Env);
        AOut = R.Out;
        AErr = R.Err;
        return R.Status;
    }
};

TEST_F(TStartupTest, AStartThatFailsSaysWhyAndEnds)
{
    CopyProgram();
    ASSERT_TRUE(QDir(Dir.path()).mkdir("Kalcet.ini"));
    QString Out, Err;
    EXPECT_EQ(Run({}, Out, Err), 1);
    EXPECT_TRUE(Err.contains("error: ") && Err.contains("Kalcet.ini")) << Err.toStdString();
}

TEST_F(TStartupTest, ATaskFileOnTheCommandLineIsOpened)
{
    CopyProgram();
    // A task file of the shear algorithm, not the palette's first task.
    SetProgramFolder(Dir.path());
    QString Name;
    {
        auto T = TAlgorithmTask::Open("Alg\\snip_shear.vac");
        Name = T->Name();
        SaveTaskFile(Dir.filePath("shear.ksv"), "Alg\\snip_shear.vac", *T);
    }
    SetProgramFolder(QString());
    QString Out, Err;
    EXPECT_EQ(Run({Dir.filePath("shear.ksv")}, Out, Err), 0) << Err.toStdString();
    EXPECT_TRUE(Out.contains("smoke: \"" + Name + "\", run finished, report pages 1"))
        << Out.toStdString() << Err.toStdString();
}

} // namespace
