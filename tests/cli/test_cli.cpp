// The command-line tool as a user runs it: exit status, output, files.
#include <algorithm>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const QString Program = QStringLiteral(KALCET_PROGRAM_DIR "/kalcet-cli");
const QString Alg = QStringLiteral(KALCET_PROGRAM_DIR "/Alg/");

struct TResult {
    int Status;
    QString Out, Err;
};

TResult Cli(const QStringList &AArgs)
{
    QProcess P;
    P.start(Program, AArgs);
    EXPECT_TRUE(P.waitForFinished(60000));
    return {P.exitCode(), QString::fromUtf8(P.readAllStandardOutput()),
            QString::fromLocal8Bit(P.readAllStandardError())};
}

} // namespace

TEST(Cli, RunPrintsTheReportAndAppliesValues)
{
    const TResult R = Cli({"run", Alg + "snip_bending.vac", "--no-vars"});
    EXPECT_EQ(R.Status, 0) << R.Err.toStdString();
    EXPECT_TRUE(R.Out.contains("РОЗВЯЗАННЯ:"));
    EXPECT_TRUE(R.Out.contains("=10.746(см^2);")) << R.Out.toStdString();

    const TResult S = Cli({"run", Alg + "snip_bending.vac", "--no-vars", "--set", "h=500мм",
                           "--set", "ConClass=B30", "--set", "ArmClass=A-II"});
    EXPECT_EQ(S.Status, 0) << S.Err.toStdString();
    EXPECT_TRUE(S.Out.contains("h=50 (см)"));
    EXPECT_TRUE(S.Out.contains("Бетон класу B30."));
    EXPECT_TRUE(S.Out.contains("Арматура класу A-II."));
}

TEST(Cli, TablesFilesAndTheStepLimit)
{
    QTemporaryDir Dir;
    const TResult R = Cli({"run", Alg + "beam.vac", "--no-vars", "--rtf", Dir.filePath("b.rtf"),
                           "--html", Dir.filePath("b.html")});
    EXPECT_EQ(R.Status, 0) << R.Err.toStdString();
    EXPECT_TRUE(R.Out.contains("Таблиця \"Епюри\""));
    EXPECT_TRUE(R.Out.contains("9.27 |")) << R.Out.toStdString(); // M at mid-span, т*м
    QFile Rtf(Dir.filePath("b.rtf")), Html(Dir.filePath("b.html"));
    ASSERT_TRUE(Rtf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(Rtf.readAll().startsWith("{\\rtf1\\ansi\\ansicpg1251"));
    ASSERT_TRUE(Html.open(QIODevice::ReadOnly));
    EXPECT_TRUE(Html.readAll().contains("font-weight:bold"));

    const TResult Stop = Cli({"run", Alg + "beam.vac", "--no-vars", "--max-steps", "50"});
    EXPECT_EQ(Stop.Status, 1);
    EXPECT_TRUE(Stop.Err.contains("Розрахунок зупинено"));
    EXPECT_TRUE(Stop.Out.contains("РОЗВЯЗАННЯ:")); // the report up to where it stopped
}

TEST(Cli, UsageAndFileErrors)
{
    const struct {
        QStringList Args;
        const char *Message;
    } Cases[] = {
        {{"run", Alg + "missing.vac"}, "не знайдено"},
        {{"run", Alg + "snip_bending.vac", "--set", "h=5кг"}, "можливі: м, см, мм"},
        {{"run", Alg + "snip_bending.vac", "--set", "zz=1"}, "Вхідні змінні: M, b, h, a, gamma_b2"},
        {{"run", Alg + "snip_bending.vac", "--set", "ConClass=B99"}, "Клас бетону не знайдено!"},
        {{"run", Alg + "snip_bending.vac", "--set", "h=abc"}, "не є числом"},
        {{"run", Alg + "snip_bending.vac", "--bogus"}, "Невідомий параметр"},
        {{"frobnicate"}, "Використання"},
    };
    for (const auto &C : Cases) {
        const TResult R = Cli(C.Args);
        EXPECT_EQ(R.Status, 2) << C.Args.join(' ').toStdString();
        EXPECT_TRUE(R.Err.contains(QString::fromUtf8(C.Message))) << R.Err.toStdString();
    }
}

TEST(Cli, InputsDumpAndBuild)
{
    const TResult I = Cli({"inputs", Alg + "dstu_bending.vac", "--no-vars"});
    EXPECT_EQ(I.Status, 0);
    EXPECT_TRUE(I.Out.contains("M = 200 кН*м"));
    EXPECT_TRUE(I.Out.contains("A500C d25-40"));
    // Heavy concrete has no density mark to show.
    const TResult H = Cli({"inputs", Alg + "snip_bending.vac", "--no-vars"});
    EXPECT_EQ(H.Status, 0);
    EXPECT_TRUE(H.Out.contains("ConClass = B25; ConType = Важкий; HardType = Природній  ["))
        << H.Out.toStdString();
    EXPECT_FALSE(H.Out.contains("DenType")) << H.Out.toStdString();

    QTemporaryDir Dir;
    const TResult D = Cli({"dump", Alg + "beam.vac"});
    ASSERT_EQ(D.Status, 0);
    QFile Json(Dir.filePath("beam.json"));
    ASSERT_TRUE(Json.open(QIODevice::WriteOnly));
    Json.write(D.Out.toUtf8());
    Json.close();
    const TResult B = Cli({"build", Dir.filePath("beam.json"), "-o", Dir.filePath("beam.vac")});
    ASSERT_EQ(B.Status, 0) << B.Err.toStdString();
    QFile A(Alg + "beam.vac"), C(Dir.filePath("beam.vac"));
    ASSERT_TRUE(A.open(QIODevice::ReadOnly) && C.open(QIODevice::ReadOnly));
    EXPECT_EQ(A.readAll(), C.readAll());
}

TEST(Cli, ConcreteChoicesGiveTheSameConcreteInAnyOrder)
{
    // The class given before the type must not keep the old type's values.
    QStringList Sets = {"ConClass=B25", "ConType=Мілкозернистий групи Б",
                        "HardType=В парових кімнатах"};
    std::sort(Sets.begin(), Sets.end());
    QString First;
    do {
        QStringList Args = {"run", Alg + "snip_shear.vac", "--no-vars"};
        for (const QString &S : std::as_const(Sets))
            Args << "--set" << S;
        const TResult R = Cli(Args);
        EXPECT_EQ(R.Status, 0) << R.Err.toStdString();
        EXPECT_TRUE(R.Out.contains("R_btd=γ_b2*R_bt=0.9*0.9=0.81(МПа);")) << R.Out.toStdString();
        if (First.isEmpty())
            First = R.Out;
        EXPECT_EQ(R.Out, First) << Sets.join(' ').toStdString();
    } while (std::next_permutation(Sets.begin(), Sets.end()));

    // A choice the concrete does not know is said so, not ignored.
    const struct {
        const char *Set, *Message;
    } Bad[] = {
        {"ConType=Бетон", "можливі: \"Важкий\""},
        {"HardType=Сонячний", "можливі: \"Природній\", \"Автоклавний\", \"В парових кімнатах\""},
        {"DenType=D1000", "можливі: немає"},
    };
    for (const auto &B : Bad) {
        const TResult R = Cli({"run", Alg + "snip_shear.vac", "--no-vars", "--set",
                               QString::fromUtf8(B.Set)});
        EXPECT_EQ(R.Status, 2) << B.Set;
        EXPECT_TRUE(R.Err.contains(QString::fromUtf8(B.Message))) << R.Err.toStdString();
    }
}

TEST(Cli, InputsThatBreakTheInputConditionsDoNotRun)
{
    const struct {
        QStringList Args;
        const char *Message;
    } Cases[] = {
        {{"run", Alg + "snip_bending.vac", "--no-vars", "--set", "h=3см"},
         "Вхідні дані не задовольняють умову \"h>a\": h=3 см, a=4 см. Розрахунок не виконано."},
        {{"run", Alg + "snip_check.vac", "--no-vars", "--set", "M=-500"},
         "Вхідні дані не задовольняють умову \"M>0\": M=-500 "},
    };
    for (const auto &C : Cases) {
        const TResult R = Cli(C.Args);
        EXPECT_EQ(R.Status, 2) << C.Args.join(' ').toStdString();
        EXPECT_TRUE(R.Err.contains(QString::fromUtf8(C.Message))) << R.Err.toStdString();
        EXPECT_FALSE(R.Out.contains("РОЗВЯЗАННЯ")) << R.Out.toStdString();
    }
}
