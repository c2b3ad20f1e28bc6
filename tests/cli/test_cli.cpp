// The command-line tool as a user runs it: exit status, output, files.
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <map>

#include "model/VisualObjects.h"
#include "support/SampleAlgorithms.h"
#include "tasks/PaletteFile.h"

namespace {

const QString Program = QStringLiteral(KALCET_PROGRAM_DIR "/kalcet-cli");
const QString Alg = QStringLiteral(KALCET_PROGRAM_DIR "/Alg/");

using TResult = TProgramRun;

} // namespace

// Texts in failure messages as text, not as bytes.
void PrintTo(const QString &AText, std::ostream *AOut)
{
    *AOut << '"' << AText.toStdString() << '"';
}

namespace {

// The commands that calculate read the program folder's "Kalcet.ini"; a file
// left there by a workbench started by hand must not change what the tests
// see, so they get an empty settings file (all defaults) unless they name one.
QString EmptySettings()
{
    static QTemporaryDir Dir;
    const QString File = Dir.filePath("empty.ini");
    QFile F(File);
    if (!F.exists() && F.open(QIODevice::WriteOnly))
        F.close();
    return File;
}

TResult Cli(QStringList AArgs)
{
    if (!AArgs.isEmpty() && QStringList({"run", "inputs", "batch"}).contains(AArgs[0]) &&
        !AArgs.contains("--settings"))
        AArgs = AArgs.mid(0, 1) + QStringList{"--settings", EmptySettings()} + AArgs.mid(1);
    return RunProgram(Program, AArgs);
}

} // namespace

// With no --set the run uses the algorithm's stored values, which give A_s = 10.746 см². The
// second run passes each --set as its own argument pair. The height is given in millimetres and
// the report shows it as h=50 (см), so a value in any allowed unit is converted to the report's
// unit.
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
    EXPECT_TRUE(S.Out.contains("Бетон важкий класу B30."));
    EXPECT_TRUE(S.Out.contains("Арматура класу A-II."));
}

TEST(Cli, TablesFilesAndTheStepLimit)
{
    // The temporary folder removes the RTF and HTML files at the end of the test. One run writes
    // both files and still prints the report to standard output.
    QTemporaryDir Dir;
    const TResult R = Cli({"run", Alg + "beam.vac", "--no-vars", "--rtf", Dir.filePath("b.rtf"),
                           "--html", Dir.filePath("b.html")});
    EXPECT_EQ(R.Status, 0) << R.Err.toStdString();
    EXPECT_TRUE(R.Out.contains("Таблиця \"Епюри\""));
    EXPECT_TRUE(R.Out.contains("9.27 |")) << R.Out.toStdString(); // M at mid-span, т*м
    QFile Rtf(Dir.filePath("b.rtf")), Html(Dir.filePath("b.html"));
    ASSERT_TRUE(Rtf.open(QIODevice::ReadOnly));
    // RTF output must begin with the rtf1 header that names code page 1251, so the Cyrillic report
    // text is read in that code page.
    EXPECT_TRUE(Rtf.readAll().startsWith("{\\rtf1\\ansi\\ansicpg1251"));
    ASSERT_TRUE(Html.open(QIODevice::ReadOnly));
    const QString Page = QString::fromUtf8(Html.readAll());
    EXPECT_TRUE(Page.contains("font-weight:bold"));
    // The result table after the report's text, then the beam's two charts
    // (moment and shear over x), each a line through every row of the table.
    EXPECT_TRUE(Page.contains("<caption>Епюри</caption>")) << Page.toStdString();
    EXPECT_TRUE(Page.contains("<td>9.27</td>"));
    // indexOf gives -1 for missing text, so a page without "<table>" cannot pass this ordering
    // check.
    EXPECT_GT(Page.indexOf("<table>"), Page.indexOf("РОЗВЯЗАННЯ:"));
    EXPECT_EQ(Page.count("<svg "), 2);
    // The page every program writes (tasks/ReportHtml.h): the table under its
    // heading, each chart with round ticks and its axes' titles with units.
    EXPECT_TRUE(Page.contains("<h3>Таблиця Епюри</h3>"));
    EXPECT_TRUE(Page.contains("<figcaption>Графік 2: "));
    EXPECT_EQ(Page.count(">x (м)</text>"), 2);
    EXPECT_TRUE(Page.contains(">6</text>")) << "the span's end, a round tick";
    // Each chart line's points attribute is split on spaces, and every line must have as many
    // points as the first one has. After the loop that count must equal the number of "<tr>" rows
    // minus one for the header row, so each point stands for one table row. If no line matched,
    // Rows stays 0.
    const QRegularExpression Line("points=\"([^\"]*)\"");
    int Rows = 0;
    for (auto It = Line.globalMatch(Page); It.hasNext();) {
        const QStringList Points = It.next().captured(1).split(' ');
        // Rows is set on the first match only, and later matches are compared against it.
        Rows = Rows ? Rows : int(Points.size());
        EXPECT_EQ(Points.size(), Rows);
    }
    EXPECT_EQ(Rows, Page.count("<tr>") - 1);

    // A bound of 50 steps stops the beam before it finishes. The status is 1, not 2, because the
    // run began. The stop message goes to standard error, and the report up to that point still
    // reaches standard output.
    const TResult Stop = Cli({"run", Alg + "beam.vac", "--no-vars", "--max-steps", "50"});
    EXPECT_EQ(Stop.Status, 1);
    EXPECT_TRUE(Stop.Err.contains("Розрахунок зупинено"));
    EXPECT_TRUE(Stop.Out.contains("РОЗВЯЗАННЯ:")); // the report up to where it stopped
}

// The beam's algorithm as JSON with AEdit applied to its blocks, built into
// ADir as "edited.vac".
QString EditedBeam(const QTemporaryDir &ADir, const std::function<void(QJsonArray &)> &AEdit)
{
    // dump prints the algorithm as JSON on standard output. EXPECT is used instead of ASSERT
    // because gtest's ASSERT macros can only be used in functions returning void, and this helper
    // returns a path.
    const TResult D = Cli({"dump", Alg + "beam.vac"});
    EXPECT_EQ(D.Status, 0);
    QJsonObject Doc = QJsonDocument::fromJson(D.Out.toUtf8()).object();
    // QJsonObject and QJsonArray are value types. The edited array must therefore be stored back
    // into Doc, or the written JSON would be the unedited dump.
    QJsonArray Blocks = Doc["blocks"].toArray();
    AEdit(Blocks);
    Doc["blocks"] = Blocks;
    QFile Json(ADir.filePath("edited.json"));
    EXPECT_TRUE(Json.open(QIODevice::WriteOnly));
    Json.write(QJsonDocument(Doc).toJson());
    Json.close();
    // build turns the edited JSON back into an algorithm file. The path is returned even when
    // build fails, so a caller's later run then fails on a missing or bad file.
    const TResult B = Cli({"build", Json.fileName(), "-o", ADir.filePath("edited.vac")});
    EXPECT_EQ(B.Status, 0) << B.Err.toStdString();
    return ADir.filePath("edited.vac");
}

TEST(Cli, ARunawayLoopEndsWithAMessageAndTheReportSoFar)
{
    // The beam's loop made endless, its report kept in full: the report's
    // bound stops it, with the report up to there.
    QTemporaryDir Dir;
    // Only blocks whose "type" is "loop" are changed. Every block is written back, so the array
    // keeps its order and its size.
    const QString Vac = EditedBeam(Dir, [](QJsonArray &ABlocks) {
        for (int I = 0; I < ABlocks.size(); ++I) {
            QJsonObject B = ABlocks[I].toObject();
            if (B["type"] == "loop") {
                B["text"] = "i<0";
                B["reduced_report"] = false;
            }
            ABlocks[I] = B;
        }
    });
    // The report bound of 1 MB ends the endless loop. The message names the bound, and more than
    // 100000 characters of report, holding the loop body's lines, are still printed.
    const TResult R = Cli({"run", Vac, "--no-vars", "--max-report-mb", "1"});
    EXPECT_EQ(R.Status, 1);
    EXPECT_TRUE(R.Err.contains("звіт перевищив дозволені 1 МБ")) << R.Err.toStdString();
    EXPECT_TRUE(R.Out.contains("\tx=l*i/n=")) << R.Out.left(2000).toStdString();
    EXPECT_GT(R.Out.size(), 100000);
    // The default steps bound ends it too.
    const TResult S = Cli({"run", Vac, "--no-vars", "--max-steps", "3000"});
    EXPECT_EQ(S.Status, 1);
    EXPECT_TRUE(S.Err.contains("виконано 3000 кроків")) << S.Err.toStdString();
    // A report bound of 0 is refused as a usage error, status 2, before anything runs.
    EXPECT_EQ(Cli({"run", Vac, "--max-report-mb", "0"}).Status, 2);
}

TEST(Cli, ValuesThatAreNoFiniteNumbersAreRefusedByName)
{
    // 1e999 and -1e400 lie beyond the range of double. Both are refused, with or without a unit:
    // status 2, a message that begins with the option and the variable's name, and nothing on
    // standard output.
    for (const char *Set : {"h=1e999", "h=-1e400мм"}) {
        const TResult R = Cli({"run", Alg + "snip_bending.vac", "--no-vars", "--set", Set});
        EXPECT_EQ(R.Status, 2) << Set;
        EXPECT_TRUE(R.Err.contains("--set h:")) << R.Err.toStdString();
        EXPECT_TRUE(R.Out.isEmpty());
    }
}

TEST(Cli, ARunOfADamagedAlgorithmIsNoSuccessButPrintsItsReport)
{
    // A link of the end block pointed at a block that does not exist: the
    // reader drops it and goes on, the run reaches its end, and yet parts
    // of such a file may be missing.
    QTemporaryDir Dir;
    // The damaged file is made from the shipped snip_bending.vac by replacing the first occurrence
    // of a three-byte pattern with six bytes. The result is written to a temporary file, so the
    // shipped file is left untouched.
    QFile In(Alg + "snip_bending.vac");
    ASSERT_TRUE(In.open(QIODevice::ReadOnly));
    QByteArray Bytes = In.readAll();
    const QByteArray NoLink = QByteArray::fromHex("1000ff");
    const qsizetype At = Bytes.indexOf(NoLink);
    // ASSERT stops the test if the pattern is absent, since the replace below needs a real
    // position.
    ASSERT_GE(At, 0);
    Bytes.replace(At, 3, QByteArray::fromHex("030063000000"));
    QFile Out(Dir.filePath("damaged.vac"));
    ASSERT_TRUE(Out.open(QIODevice::WriteOnly));
    Out.write(Bytes);
    Out.close();
    const TResult R = Cli({"run", Out.fileName(), "--no-vars"});
    // The run reaches its end and prints its report, yet the status is 2 and standard error
    // carries the warning that the report may be incomplete.
    EXPECT_EQ(R.Status, 2);
    EXPECT_TRUE(R.Err.contains("№99")) << R.Err.toStdString();
    EXPECT_TRUE(R.Err.contains("звіт може бути неповним")) << R.Err.toStdString();
    EXPECT_TRUE(R.Out.contains("РОЗВЯЗАННЯ:"));

    // A batch over it writes every row and is no success either; the bounds
    // of a run hold for each row.
    QFile Cases(Dir.filePath("cases.csv"));
    ASSERT_TRUE(Cases.open(QIODevice::WriteOnly));
    // Two cases of M with one header line; these feed both batches below.
    Cases.write("M\n200\n300\n");
    Cases.close();
    const QString Table = Dir.filePath("out.csv");
    // With one job, the batch over the damaged file still writes the result table. Its header
    // starts with the input column, then the --out column with its unit, then the check columns.
    const TResult B = Cli({"batch", Out.fileName(), Cases.fileName(), "-o", Table, "--no-vars",
                           "--out", "A_s", "--jobs", "1"});
    EXPECT_EQ(B.Status, 2) << B.Err.toStdString();
    EXPECT_TRUE(B.Err.contains("звіт може бути неповним")) << B.Err.toStdString();
    QFile T(Table);
    ASSERT_TRUE(T.open(QIODevice::ReadOnly));
    EXPECT_TRUE(T.readAll().startsWith("M,A_s[см^2],gamma_b2<=1: висновок,alpha_m<=alpha_R"));
    // On the intact file with a 5-step bound, both rows stop, giving status 1 and "2 of 2 rows
    // failed". The step message lands once in each row's error cell, so it appears twice in the
    // rewritten table.
    const TResult Steps = Cli({"batch", Alg + "snip_bending.vac", Cases.fileName(), "-o", Table,
                               "--no-vars", "--max-steps", "5", "--jobs", "2"});
    EXPECT_EQ(Steps.Status, 1) << Steps.Err.toStdString();
    EXPECT_TRUE(Steps.Err.contains("не вдалося 2 з 2 рядків")) << Steps.Err.toStdString();
    // T was opened before this batch rewrote the file. It is closed and reopened so the count
    // reads the new contents from the start.
    T.close();
    ASSERT_TRUE(T.open(QIODevice::ReadOnly));
    EXPECT_EQ(T.readAll().count("виконано 5 кроків"), 2);
    // A report bound that is not a number is refused with status 2.
    EXPECT_EQ(Cli({"batch", Alg + "snip_bending.vac", Cases.fileName(), "-o", Table,
                   "--max-report-mb", "x"})
                  .Status,
              2);
}

TEST(Cli, UsageAndFileErrors)
{
    // Each case pairs arguments with a text that standard error must contain. The texts are UTF-8
    // literals, converted with fromUtf8 before the search.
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
        {{"frobnicate"}, "Невідома команда \"frobnicate\""},
        {{"run"}, "Команді run потрібно: ALG.vac"},
        {{"run", Alg + "snip_bending.vac", "--rtf"}, "Після --rtf потрібне значення"},
        {{"build", Alg + "x.json"}, "Команді build потрібен параметр -o ALG.vac"},
        {{"inputs", Alg + "snip_bending.vac", "--set", "h=1"},
         "Невідомий параметр --set команди inputs"},
        {{"help", "frobnicate"}, "Невідома команда \"frobnicate\""},
        {{"run", Alg + "snip_bending.vac", "--settings", "/nonexistent/Kalcet.ini"},
         "файл налаштувань \"/nonexistent/Kalcet.ini\" не знайдено"},
        // A unit for a coefficient is a slip, not something to guess about.
        {{"run", Alg + "snip_bending.vac", "--set", "gamma_b2=0.9мм"},
         "--set gamma_b2 — безрозмірна величина, одиниця \"мм\" не потрібна"},
    };
    // Every case must be a usage or file error with status 2, whatever its stage: an unknown
    // command, a missing argument or value, a unit of another kind, an unknown variable or
    // material class, or a settings file that does not exist.
    for (const auto &C : Cases) {
        const TResult R = Cli(C.Args);
        EXPECT_EQ(R.Status, 2) << C.Args.join(' ').toStdString();
        EXPECT_TRUE(R.Err.contains(QString::fromUtf8(C.Message))) << R.Err.toStdString();
    }
}

TEST(Cli, InputsDumpAndBuild)
{
    // inputs prints the input values with their units and the chosen materials, and nothing is
    // calculated.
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
    // dump followed by build must give the shipped beam.vac back byte for byte. The JSON is
    // written exactly as dump printed it.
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

TEST(Cli, CheckFindsUnitSlipsAndTheShippedAlgorithmsAreClean)
{
    // check must pass every shipped algorithm with status 0, and its output must end with the "no
    // remarks" line.
    for (const QString &F : QDir(Alg).entryList({"*.vac"})) {
        const TResult R = Cli({"check", Alg + F});
        EXPECT_EQ(R.Status, 0) << F.toStdString() << "\n" << R.Out.toStdString();
        EXPECT_TRUE(R.Out.endsWith("Зауважень немає.\n")) << F.toStdString();
    }
    // A small algorithm is built in memory. Two lengths in centimetres go into the input block at
    // L[2]. An action computing an area is appended and linked in after L[3], and it leads on to
    // L[1].
    TBlockList L = MakeStandardStart();
    static_cast<TLiveInBlock *>(L[2].get())->AddVar("b", "30", "см", "Довжина", "", "", 0);
    static_cast<TLiveInBlock *>(L[2].get())->AddVar("h", "40", "см", "Довжина", "", "", 0);
    L.push_back(CreateBlockByIndex(btAction));
    auto *A = static_cast<TLiveActionBlock *>(L.back().get());
    // b*h is an area in см^2, while the bare 5 has no unit. check reports this one remark, status
    // 1, with the exact text below, and calls the appended block block 4.
    A->SetText("A2=b*h+5");
    A->SetVarType("Площа");
    L[3]->SetNext(A);
    A->SetNext(L[1].get());
    QTemporaryDir Dir;
    QFile File(Dir.filePath("slip.vac"));
    ASSERT_TRUE(File.open(QIODevice::WriteOnly));
    File.write(SaveToBytes(L, "Площа"));
    File.close();
    const TResult R = Cli({"check", File.fileName()});
    EXPECT_EQ(R.Status, 1);
    EXPECT_EQ(R.Out, "блок 4 «A2=b*h+5»: число 5 без одиниць додано до \"b*h\" (Площа, см^2): "
                     "розрахунок прочитає його в основних одиницях; напишіть одиницю явно\n");
    // A file that does not exist is a status 2 error for check too.
    EXPECT_EQ(Cli({"check", Dir.filePath("none.vac")}).Status, 2);
    // A sub-algorithm reads its caller's names.
    EXPECT_EQ(Cli({"check", Alg + "beam_load.vac"}).Out,
              "Підалгоритм (його викликає beam.vac): імена, яких він не визначає, бере від "
              "алгоритму, що його викликає.\nЗауважень немає.\n");
}

TEST(Cli, ConcreteChoicesGiveTheSameConcreteInAnyOrder)
{
    // The class given before the type must not keep the old type's values.
    QStringList Sets = {"ConClass=B25", "ConType=Мілкозернистий групи Б",
                        "HardType=В парових кімнатах"};
    // std::next_permutation steps through orders in lexicographic order and returns false after
    // the last one. Starting from the sorted list therefore visits all 3! = 6 orders of the three
    // settings.
    std::sort(Sets.begin(), Sets.end());
    QString First;
    do {
        QStringList Args = {"run", Alg + "snip_shear.vac", "--no-vars"};
        // std::as_const keeps the range-for on the non-const QStringList from detaching it.
        for (const QString &S : std::as_const(Sets))
            Args << "--set" << S;
        const TResult R = Cli(Args);
        EXPECT_EQ(R.Status, 0) << R.Err.toStdString();
        EXPECT_TRUE(R.Out.contains("R_btd=γ_b2*R_bt=0.9*0.9=0.81(МПа);")) << R.Out.toStdString();
        // The first order's report is kept, and every later order must print exactly the same
        // report. R_btd = 0.9 * 0.9 checks the values themselves, not only their agreement.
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
    // An unknown concrete type, hardening type or density mark is refused with status 2, and the
    // message lists the allowed choices. "можливі: немає" is the text for a choice that has no
    // allowed values.
    for (const auto &B : Bad) {
        const TResult R =
            Cli({"run", Alg + "snip_shear.vac", "--no-vars", "--set", QString::fromUtf8(B.Set)});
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
    // Inputs that break a declared input condition stop the run before its report: status 2, a
    // message quoting the condition with the values used, and no "РОЗВЯЗАННЯ" on standard output.
    for (const auto &C : Cases) {
        const TResult R = Cli(C.Args);
        EXPECT_EQ(R.Status, 2) << C.Args.join(' ').toStdString();
        EXPECT_TRUE(R.Err.contains(QString::fromUtf8(C.Message))) << R.Err.toStdString();
        EXPECT_FALSE(R.Out.contains("РОЗВЯЗАННЯ")) << R.Out.toStdString();
    }
}

// Cases where the shipped algorithms once said "passes" where the norm says "fails", and
// inputs the norms do not allow: each run as an engineer would run it.
TEST(Cli, ShippedAlgorithmsGiveTheNormsVerdictAndRefuseWhatTheNormsForbid)
{
    const struct {
        const char *Alg;
        QStringList Sets;
        const char *Says, *DoesNotSay; // in the report; or, with status 2, in the message
        int Status;
    } Cases[] = {
        // 1 + φn is at most 1.5 in the largest stirrup spacing too: smax = 50 см < s = 60 см.
        {"snip_stirrups",
         {"Q=400", "s=60", "A_sw=2.26", "phi_n=1.0"},
         "Крок хомутів більший за найбільший допустимий",
         "Крок хомутів не більший",
         0},
        // Stirrups that break (82) are not counted in the strength.
        {"snip_stirrups",
         {"Q=225", "b=40", "s=30", "A_sw=0.28", "c=112", "ArmClass=A-I"},
         "Міцність похилого перерізу не забезпечена",
         "Міцність похилого перерізу забезпечена",
         0},
        // A pier of exactly 0.3 м² has its strength reduced.
        {"masonry_pier",
         {"b=60", "h=50", "N=400"},
         "Несуча здатність стовпа не забезпечена",
         "Несуча здатність стовпа забезпечена",
         0},
        // φ follows the slenderness: λh = 20 with α = 1000 gives φ = 0.655, not 0.9.
        {"masonry_pier",
         {"l_0=10.2", "N=400"},
         "Несуча здатність стовпа не забезпечена",
         "Несуча здатність стовпа забезпечена",
         0},
        // The minimum steel governs a small moment when compressed steel is not needed.
        {"snip_compressed", {"M=5"}, "A_s=A_smin", "", 0},
        // A flange thinner than 0.05h is not counted: 8.1725 см², not 7.36.
        {"snip_tbeam", {"M=150", "b=20", "b_f=600", "h_f=2"}, "=8.1725(см^2);", "", 0},
        {"snip_bending", {"gamma_b2=5"}, "\"gamma_b2<=1.1\"", "", 2},
        {"steel_beam", {"gamma_c=5"}, "\"gamma_c<=1.2\"", "", 2},
        {"timber_beam", {"k_mod=3"}, "\"k_mod<=1.1\"", "", 2},
        {"timber_beam", {"gamma_M=0.1"}, "\"gamma_M>=1\"", "", 2},
        {"beam", {"gamma_fg=-1"}, "\"gamma_fg>=0.9\"", "", 2},
        {"beam", {"n=2.5"}, "n=2.5", "", 2},
    };
    for (const auto &C : Cases) {
        // Each case runs one shipped algorithm with its --set values. SCOPED_TRACE puts the full
        // command line into every failure inside the loop.
        QStringList Args{"run", Alg + C.Alg + ".vac", "--no-vars"};
        for (const QString &S : C.Sets)
            Args << "--set" << S;
        SCOPED_TRACE(Args.join(' ').toStdString());
        const TResult R = Cli(Args);
        EXPECT_EQ(R.Status, C.Status) << R.Err.toStdString();
        // For cases expected to be refused (status 2) the text is sought in standard error, and
        // otherwise in the report on standard output.
        const QString &Where = C.Status == 2 ? R.Err : R.Out;
        EXPECT_TRUE(Where.contains(QString::fromUtf8(C.Says))) << Where.toStdString();
        // An empty DoesNotSay skips the negative check: every string contains the empty string, so
        // EXPECT_FALSE would always fail on it.
        if (*C.DoesNotSay) {
            EXPECT_FALSE(Where.contains(QString::fromUtf8(C.DoesNotSay))) << Where.toStdString();
        }
    }
    // φn above 0.5 is taken as 0.5 with a comment, not refused.
    const TResult R = Cli({"run", Alg + "snip_shear.vac", "--no-vars", "--set", "phi_n=0.9"});
    // Here the out-of-range φn is not refused. The run succeeds, and the report says 1 + φn is
    // capped at 1.5.
    EXPECT_EQ(R.Status, 0) << R.Err.toStdString();
    EXPECT_TRUE(R.Out.contains("1+phi_n приймається не більшим за 1.5")) << R.Out.toStdString();
}

// Output that does not reach its destination (a full disk) is no success.
TEST(Cli, OutputThatCannotBeWrittenIsAnError)
{
    // These runs bypass Cli because standard output must be redirected. That is why the run case
    // names the empty settings file itself.
    for (const QStringList &Args : {QStringList{"dump", Alg + "snip_bending.vac"},
                                    QStringList{"run", Alg + "snip_bending.vac", "--no-vars",
                                                "--settings", EmptySettings()}}) {
        SCOPED_TRACE(Args.join(' ').toStdString());
        QProcess P;
        // On Linux, every write to /dev/full fails with "No space left on device". Standard error
        // stays a pipe, so the message can still be read.
        P.setStandardOutputFile("/dev/full");
        P.start(Program, Args);
        // ASSERT ends the test if the tool has not finished within 60 s, rather than reading the
        // exit code of a process that is still running.
        ASSERT_TRUE(P.waitForFinished(60000));
        // Status 2, and the system's error text is quoted after the tool's own message.
        EXPECT_EQ(P.exitCode(), 2);
        EXPECT_TRUE(
            QString::fromUtf8(P.readAllStandardError())
                .contains("Не вдалося записати стандартний вивід: No space left on device"));
    }
}

TEST(Cli, HelpIsOnStandardOutputAndNoArgumentsIsAUsageError)
{
    // --help succeeds: text on standard output only, every command on its own line indented by two
    // spaces, and a section on exit codes.
    const TResult H = Cli({"--help"});
    EXPECT_EQ(H.Status, 0);
    EXPECT_TRUE(H.Err.isEmpty());
    for (const char *C : {"run", "inputs", "dump", "build", "palette", "flowchart", "text", "help"})
        EXPECT_TRUE(H.Out.contains(QStringLiteral("\n  %1 ").arg(C))) << C;
    EXPECT_TRUE(H.Out.contains("Код завершення:"));

    // "help run", "run --help" and "--help run" say the same about run.
    const TResult R = Cli({"help", "run"});
    EXPECT_EQ(R.Status, 0);
    for (const char *O : {"--set ІМ'Я=ЗНАЧЕННЯ", "--no-vars", "--rtf ФАЙЛ", "--html ФАЙЛ",
                          "--max-steps N", "--settings ФАЙЛ", "Код завершення:"})
        EXPECT_TRUE(R.Out.contains(QString::fromUtf8(O))) << O;
    // "run --help" and "--help run ALG.vac" must print the same text as "help run", so a file name
    // after the help request is not treated as an error.
    EXPECT_EQ(Cli({"run", "--help"}).Out, R.Out);
    EXPECT_EQ(Cli({"--help", "run", Alg + "beam.vac"}).Out, R.Out);

    // With no arguments at all, usage goes to standard error with status 2 and nothing goes to
    // standard output.
    const TResult None = Cli({});
    EXPECT_EQ(None.Status, 2);
    EXPECT_TRUE(None.Out.isEmpty());
    EXPECT_TRUE(None.Err.startsWith("Використання:")) << None.Err.toStdString();
    EXPECT_TRUE(None.Err.contains("kalcet-cli run ALG.vac"));
}

TEST(Cli, OptionsStandBeforeOrAfterTheFile)
{
    const TResult After = Cli({"inputs", Alg + "snip_bending.vac", "--no-vars"});
    // Moving --no-vars before the file must give the same listing.
    const TResult Before = Cli({"inputs", "--no-vars", Alg + "snip_bending.vac"});
    EXPECT_EQ(Before.Status, 0) << Before.Err.toStdString();
    EXPECT_EQ(Before.Out, After.Out);

    // An option before the command, the --set=NAME=VALUE form and a --set after the file all take
    // effect together: h and the concrete class both appear in the report.
    const TResult Run = Cli(
        {"--no-vars", "run", "--set=h=500мм", Alg + "snip_bending.vac", "--set", "ConClass=B30"});
    EXPECT_EQ(Run.Status, 0) << Run.Err.toStdString();
    EXPECT_TRUE(Run.Out.contains("h=50 (см)"));
    EXPECT_TRUE(Run.Out.contains("Бетон важкий класу B30."));
}

TEST(Cli, FilesThatAreNotAlgorithmsAreSaidToBeWhatTheyLookLike)
{
    QTemporaryDir Dir;
    // The QFile is destroyed when the lambda returns, which closes it and flushes the bytes before
    // the tool reads the file.
    const auto Write = [&](const char *AName, const QByteArray &ABytes) {
        QFile F(Dir.filePath(AName));
        EXPECT_TRUE(F.open(QIODevice::WriteOnly));
        F.write(ABytes);
        return F.fileName();
    };
    const struct {
        QString File;
        const char *Message;
    } Cases[] = {
        {Write("alg.json", "  {\"name\": \"x\", \"blocks\": []}"),
         "не є файлом алгоритму (.vac): це текст JSON — мабуть, текстова форма алгоритму; спершу "
         "зробіть з неї файл алгоритму: kalcet-cli build "},
        {Write("report.rtf", "{\\rtf1\\ansi text}"), "це звіт RTF"},
        {Write("notes.vac", "just some words, not blocks"), "Не вдалося прочитати алгоритм"},
    };
    // Each file goes to run, which refuses it with status 2. The JSON text is named as JSON and
    // pointed at build, the RTF text is named as a report, and other text gets the plain read
    // failure.
    for (const auto &C : Cases) {
        const TResult R = Cli({"run", C.File});
        EXPECT_EQ(R.Status, 2);
        EXPECT_TRUE(R.Err.contains(QString::fromUtf8(C.Message))) << R.Err.toStdString();
    }
}

TEST(Cli, AReportIntoAMissingFolderNamesTheTarget)
{
    QTemporaryDir Dir;
    // Three missing folder levels. The message must name the target file and the folder that is
    // missing.
    const QString Target = Dir.filePath("no/such/folder/r.rtf");
    const TResult R = Cli({"run", Alg + "snip_bending.vac", "--no-vars", "--rtf", Target});
    EXPECT_EQ(R.Status, 2);
    EXPECT_TRUE(
        R.Err.contains(QStringLiteral("Не вдалося записати файл \"%1\": теки \"%2\" не існує")
                           .arg(Target, Dir.filePath("no/such/folder"))))
        << R.Err.toStdString();
    EXPECT_FALSE(R.Err.contains("$"));
}

TEST(Cli, ARunTimeErrorNamesTheBlockItCameFrom)
{
    // snip_bending with a name no variable has in the formula of its alpha_m block.
    QTemporaryDir Dir;
    const TResult D = Cli({"dump", Alg + "snip_bending.vac"});
    ASSERT_EQ(D.Status, 0);
    QJsonObject Alg0 = QJsonDocument::fromJson(D.Out.toUtf8()).object();
    QJsonArray Blocks = Alg0["blocks"].toArray();
    // The block is found by its exact formula. ASSERT_LT stops the test if no block has it, so
    // Index is only used when valid.
    qsizetype Index = 0;
    while (Index < Blocks.size() &&
           Blocks[Index].toObject()["text"].toString() != "alpha_m=M/(R_bd*b*h_0^2)")
        ++Index;
    ASSERT_LT(Index, Blocks.size());
    QJsonObject B = Blocks[Index].toObject();
    // "+zz" adds a name that no variable has. build still takes it, and the fault shows only when
    // the run reaches the block.
    B["text"] = "alpha_m=M/(R_bd*b*h_0^2)+zz";
    Blocks[Index] = B;
    Alg0["blocks"] = Blocks;
    QFile Json(Dir.filePath("bad.json"));
    ASSERT_TRUE(Json.open(QIODevice::WriteOnly));
    Json.write(QJsonDocument(Alg0).toJson());
    Json.close();
    ASSERT_EQ(Cli({"build", Json.fileName(), "-o", Dir.filePath("bad.vac")}).Status, 0);

    const TResult R = Cli({"run", Dir.filePath("bad.vac"), "--no-vars"});
    EXPECT_EQ(R.Status, 1);
    // The message begins with the block's position in the dumped JSON array (Index), its kind and
    // its text in «». Status 1 marks a run that started and then failed, and the report up to that
    // block is still printed.
    EXPECT_TRUE(
        R.Err.startsWith(QString("Блок %1 (дія) «alpha_m=M/(R_bd*b*h_0^2)+zz»: ").arg(Index)))
        << R.Err.toStdString();
    EXPECT_TRUE(R.Err.contains("zz")) << R.Err.toStdString();
    EXPECT_TRUE(R.Out.contains("h_0=")); // the report up to the failing block
}

TEST(Cli, TheSettingsFileGivesTheUnitsOfTheReport)
{
    QTemporaryDir Dir;
    QFile Ini(Dir.filePath("mm.ini"));
    ASSERT_TRUE(Ini.open(QIODevice::WriteOnly));
    // The settings file uses CR LF line ends in an [USUOptions] section; this one sets only the
    // cross-section unit.
    Ini.write("[USUOptions]\r\nCrossSection=\xEC\xEC\r\n"); // "мм" in code page 1251
    Ini.close();
    const TResult R =
        Cli({"run", Alg + "snip_bending.vac", "--no-vars", "--settings", Ini.fileName()});
    EXPECT_EQ(R.Status, 0) << R.Err.toStdString();
    // In millimetres, the report shows the stored centimetre inputs each multiplied by 10,
    // (60*10)-(4*10)=560. Without the file, the same line reads 60-4=56 in centimetres.
    EXPECT_TRUE(R.Out.contains("h_0=h-a=(60*10)-(4*10)=560(мм);")) << R.Out.toStdString();
    const TResult Default = Cli({"run", Alg + "snip_bending.vac", "--no-vars"});
    EXPECT_TRUE(Default.Out.contains("h_0=h-a=60-4=56(см);")) << Default.Out.toStdString();
}

TEST(Cli, BuildRefusesJsonWithTheFieldsPathAndTheAllowedValues)
{
    // The shipped beam with one fault at a time.
    const TResult D = Cli({"dump", Alg + "snip_bending.vac"});
    ASSERT_EQ(D.Status, 0);
    // Good stays unchanged. Each case below copies it and adds one fault, so faults never
    // accumulate from case to case.
    const QJsonObject Good = QJsonDocument::fromJson(D.Out.toUtf8()).object();
    // WithBlock sets one field of one block. Passing an undefined QJsonValue removes the field
    // instead, which is how the missing "text" case is made.
    const auto WithBlock = [&](int AIndex, const char *AField, const QJsonValue &AValue) {
        QJsonObject A = Good;
        QJsonArray Blocks = A["blocks"].toArray();
        QJsonObject B = Blocks[AIndex].toObject();
        if (AValue.isUndefined())
            B.remove(AField);
        else
            B[AField] = AValue;
        Blocks[AIndex] = B;
        A["blocks"] = Blocks;
        return A;
    };
    // The second variable of block 2 gets "Ширина" as its kind. build refuses this and lists the
    // kinds it allows there.
    QJsonObject BadType = Good;
    {
        QJsonArray Blocks = BadType["blocks"].toArray();
        QJsonObject In = Blocks[2].toObject();
        QJsonArray Vars = In["variables"].toArray();
        QJsonObject V = Vars[1].toObject();
        V["var_type"] = "Ширина";
        Vars[1] = V;
        In["variables"] = Vars;
        Blocks[2] = In;
        BadType["blocks"] = Blocks;
    }
    // WithName renames the first variable of block 2. Names holding '=' or brackets are refused,
    // so they cannot form lines of their own in the input values file.
    const auto WithName = [&](const char *AName) {
        QJsonObject A = Good;
        QJsonArray Blocks = A["blocks"].toArray();
        QJsonObject In = Blocks[2].toObject();
        QJsonArray Vars = In["variables"].toArray();
        QJsonObject V = Vars[0].toObject();
        V["name"] = AName;
        Vars[0] = V;
        In["variables"] = Vars;
        Blocks[2] = In;
        A["blocks"] = Blocks;
        return A;
    };
    const struct {
        QJsonObject Json;
        const char *Message;
    } Cases[] = {
        {BadType, "blocks[2].variables[1].var_type: значення \"Ширина\" не допускається; можливі: "
                  "Довжина, Переріз, Площа"},
        // Names that would write lines of their own into the input values file.
        {WithName("M=1"), "blocks[2].variables[0].name: \"M=1\" не є ім'ям"},
        {WithName("[Con0]"), "blocks[2].variables[0].name: \"[Con0]\" не є ім'ям"},
        {WithBlock(4, "material", 9), "blocks[4].material: значення 9 не допускається; можливі: 1 "
                                      "(бетон СНиП), 2 (арматура СНиП)"},
        {WithBlock(7, "next", 99), "blocks[7].next: 99 — не номер блоку; можливі: 0..3"},
        {WithBlock(9, "text", QJsonValue::Undefined),
         "blocks[9]: немає обов'язкового поля \"text\""},
    };
    QTemporaryDir Dir;
    for (const auto &C : Cases) {
        // Truncate clears the previous case's JSON, because the same file is reused.
        QFile Json(Dir.filePath("bad.json"));
        ASSERT_TRUE(Json.open(QIODevice::WriteOnly | QIODevice::Truncate));
        Json.write(QJsonDocument(C.Json).toJson());
        Json.close();
        const TResult R = Cli({"build", Json.fileName(), "-o", Dir.filePath("bad.vac")});
        EXPECT_EQ(R.Status, 2);
        EXPECT_TRUE(R.Err.contains(QString::fromUtf8(C.Message))) << R.Err.toStdString();
        // A refused build writes no output file. Since the path is shared by every case, an
        // earlier case leaving a file would fail this check too.
        EXPECT_FALSE(QFile::exists(Dir.filePath("bad.vac")));
    }
}

TEST(Cli, PaletteDescriptionsOfAnotherShapeOrWithBadIconsAreRefused)
{
    QTemporaryDir Dir;
    const QString Act = Dir.filePath("Alg.act");
    // Each call writes the JSON description and runs palette into the same Alg.act, so a refused
    // call can be checked against the file the good call wrote.
    const auto Palette = [&](const QByteArray &AJson) {
        QFile Json(Dir.filePath("p.json"));
        EXPECT_TRUE(Json.open(QIODevice::WriteOnly | QIODevice::Truncate));
        Json.write(AJson);
        Json.close();
        return Cli({"palette", Json.fileName(), "-o", Act});
    };
    // The icon's JSON text is spliced in verbatim, so a number, a string or an out-of-range
    // literal can be tried in the same single-button palette.
    const auto WithIcon = [](const char *AIcon) {
        return QByteArray(
                   R"({"tabs":[{"categories":[{"caption":"A","buttons":[{"path":"Alg\\a.vac","icon":)") +
               AIcon + "}]}]}]}";
    };
    // 2147483647 is the largest 32-bit signed integer. It is accepted, and LoadPalette reads it
    // back unchanged from the written file.
    const TResult Good = Palette(WithIcon("2147483647"));
    EXPECT_EQ(Good.Status, 0) << Good.Err.toStdString();
    const TPalette Read = LoadPalette(Act);
    ASSERT_EQ(Read.Tabs[0].Categories.size(), 1u);
    ASSERT_EQ(Read.Tabs[0].Categories[0].Buttons.size(), 1u);
    EXPECT_EQ(Read.Tabs[0].Categories[0].Buttons[0].Icon, 2147483647);
    QFile Written(Act);
    ASSERT_TRUE(Written.open(QIODevice::ReadOnly));
    // Kept holds the good file's bytes. Every refused description below must leave Alg.act exactly
    // like this.
    const QByteArray Kept = Written.readAll();
    Written.close();

    const struct {
        QByteArray Json;
        const char *Message;
    } Cases[] = {
        // An icon number a file cannot hold, or no whole number at all.
        {WithIcon("2147483648"), "номер значка кнопки \"Alg\\a.vac\" має бути цілим числом"},
        {WithIcon("-1"), "має бути цілим числом від 0 до 2147483647"},
        {WithIcon("18446744073709551615"), "має бути цілим числом від 0 до 2147483647"},
        {WithIcon("1.5"), "має бути цілим числом від 0 до 2147483647"},
        {WithIcon("\"3\""), "має бути цілим числом від 0 до 2147483647"},
        // Nested lists where objects belong would give an empty palette.
        {R"({"tabs":[[{"categories":[]}]]})", "закладка №0 має бути об'єктом"},
        {R"({"tabs":[{"categories":[[{"caption":"A","buttons":[]}]]}]})",
         "категорія закладки №0 має бути об'єктом"},
        {R"({"tabs":[{"categories":{"caption":"A"}}]})",
         "\"categories\" закладки №0 має бути списком"},
        {R"({"tabs":[{"categories":[{"caption":"A","buttons":[["Alg\\a.vac"]]}]}]})",
         "кнопка категорії \"A\" без \"path\""},
    };
    for (const auto &C : Cases) {
        const TResult R = Palette(C.Json);
        EXPECT_EQ(R.Status, 2) << C.Json.toStdString();
        EXPECT_TRUE(R.Err.contains(QString::fromUtf8(C.Message))) << R.Err.toStdString();
        ASSERT_TRUE(Written.open(QIODevice::ReadOnly));
        EXPECT_EQ(Written.readAll(), Kept) << C.Json.toStdString(); // the old file stays
        Written.close();
    }
}

namespace {

// The fields of a CSV table written by batch (comma-separated, quoted when needed).
std::vector<QStringList> ReadCsv(const QString &AFile)
{
    QFile F(AFile);
    EXPECT_TRUE(F.open(QIODevice::ReadOnly)) << AFile.toStdString();
    std::vector<QStringList> Rows;
    // The file is split on '\n' before quotes are read, so a quoted line break would start a new
    // row here; the test that has such cells compares raw bytes instead. SkipEmptyParts drops
    // blank lines and the empty part after the final newline.
    for (const QString &Line : QString::fromUtf8(F.readAll()).split('\n', Qt::SkipEmptyParts)) {
        // Fields starts with one empty field, so a line with n unquoted commas gives n + 1 fields.
        QStringList Fields{QString()};
        bool Quoted = false;
        for (qsizetype I = 0; I < Line.size(); ++I) {
            const QChar C = Line[I];
            // Inside quotes, a doubled quote stands for one quote and both characters are
            // consumed. Quotes otherwise only toggle Quoted and are not kept. For example, "2,5",x
            // gives the fields 2,5 and x.
            if (C == '"' && Quoted && I + 1 < Line.size() && Line[I + 1] == '"')
                Fields.last() += C, ++I;
            else if (C == '"')
                Quoted = !Quoted;
            else if (C == ',' && !Quoted)
                Fields << QString();
            else
                Fields.last() += C;
        }
        Rows.push_back(Fields);
    }
    return Rows;
}

QString WriteText(const QTemporaryDir &ADir, const QString &AName, const QString &AText)
{
    const QString File = ADir.filePath(AName);
    // The text is written as UTF-8. A failed write is recorded, but the path is still returned.
    EXPECT_TRUE(WriteFileBytes(File, AText.toUtf8())) << File.toStdString();
    return File;
}

} // namespace

TEST(Cli, BatchKeepsInputOrderForAnyJobsAndGoesOnPastAFailingRow)
{
    QTemporaryDir Dir;
    // h has a unit in the header; a cell may still give its own.
    const QString Cases = WriteText(Dir, "cases.csv",
                                    "M,h[см],ArmClass\n"
                                    "200,60,A-III\n"
                                    "200,600мм,\n"
                                    "600,,\n"
                                    "200,abc,\n"
                                    "200,0.5м,A-II\n"
                                    "200,60,A-XX\n");
    const QString One = Dir.filePath("one.csv"), Three = Dir.filePath("three.csv");
    // The same outputs are named once as a comma list and once as two --out options, with 1 and
    // with 3 jobs. The two tables must match byte for byte, so rows keep input order whatever the
    // number of jobs.
    const TResult R1 = Cli({"batch", Alg + "snip_bending.vac", Cases, "-o", One, "--no-vars",
                            "--out", "A_s,alpha_m", "--jobs", "1"});
    const TResult R3 = Cli({"batch", Alg + "snip_bending.vac", Cases, "-o", Three, "--no-vars",
                            "--out", "A_s", "--out", "alpha_m", "--jobs", "3"});
    EXPECT_EQ(R1.Status, 1) << R1.Err.toStdString();
    EXPECT_EQ(R3.Status, 1) << R3.Err.toStdString();
    EXPECT_TRUE(R3.Err.contains("не вдалося 2 з 6 рядків")) << R3.Err.toStdString();
    QFile F1(One), F3(Three);
    ASSERT_TRUE(F1.open(QIODevice::ReadOnly) && F3.open(QIODevice::ReadOnly));
    const QByteArray Bytes = F1.readAll();
    EXPECT_EQ(Bytes, F3.readAll());

    const auto T = ReadCsv(One);
    ASSERT_EQ(T.size(), 7u) << Bytes.toStdString();
    EXPECT_EQ(T[0], (QStringList{"M", "h[см]", "ArmClass", "A_s[см^2]", "alpha_m",
                                 "gamma_b2<=1: висновок", "alpha_m<=alpha_R: частка[%]",
                                 "alpha_m<=alpha_R: висновок", "A_s<A_smin: висновок", "помилка"}));
    // Col finds a column by its full header. A missing column or a short row gives "?", which
    // matches no expected value.
    const auto Col = [&](int ARow, const char *AName) {
        const qsizetype C = T[0].indexOf(QString::fromUtf8(AName));
        return C >= 0 && C < T[size_t(ARow)].size() ? T[size_t(ARow)][C] : QStringLiteral("?");
    };
    // The defaults (b = 30 см, a = 4 см, B25, A-III): As = 10.746 см², αm / αR = 38.65 %.
    for (int Row : {1, 2}) {
        EXPECT_EQ(Col(Row, "A_s[см^2]"), "10.746") << Row;
        EXPECT_EQ(Col(Row, "alpha_m<=alpha_R: частка[%]"), "38.65") << Row;
        EXPECT_EQ(Col(Row, "alpha_m<=alpha_R: висновок"), "виконано") << Row;
        EXPECT_EQ(Col(Row, "помилка"), "") << Row;
    }
    // M = 600 кН·м: αm = 0.488701 > αR = 0.421446 (116 %), no As.
    EXPECT_EQ(Col(3, "A_s[см^2]"), "");
    // 0.488701 / 0.421446 = 1.1596, so the share starts with 115.9, and the check fails with A_s
    // left empty.
    EXPECT_TRUE(Col(3, "alpha_m<=alpha_R: частка[%]").startsWith("115.9")) << Bytes.toStdString();
    EXPECT_EQ(Col(3, "alpha_m<=alpha_R: висновок"), "не виконано");
    EXPECT_TRUE(Col(4, "помилка").contains("не є числом")) << Bytes.toStdString();
    EXPECT_EQ(Col(4, "A_s[см^2]"), "");
    // h = 50 см, A-II (Rs = 280 МПа): h0 = 0.46 м, αm = 0.241425, αR = 0.432155 (55.87 %),
    // ξ = 0.280869, As = 200 000 / (280e6 · 0.859566 · 0.46) = 18.0649 см². The row after
    // it fails on its class.
    EXPECT_TRUE(Col(5, "A_s[см^2]").startsWith("18.06")) << Bytes.toStdString();
    EXPECT_EQ(Col(5, "alpha_m<=alpha_R: частка[%]"), "55.87");
    EXPECT_EQ(Col(5, "помилка"), "");
    EXPECT_FALSE(Col(6, "помилка").isEmpty());
    // Input cells are copied as given, with their unit, not converted.
    EXPECT_EQ(T[5][1], "0.5м"); // the inputs as given

    const TResult Help = Cli({"help", "batch"});
    EXPECT_TRUE(Help.Out.contains("kalcet-cli batch ALG.vac CASES.csv -o RESULTS.csv"));
    // Without -o the batch is refused with status 2.
    const TResult NoOut = Cli({"batch", Alg + "snip_bending.vac", Cases});
    EXPECT_EQ(NoOut.Status, 2);
    EXPECT_TRUE(NoOut.Err.contains("Команді batch потрібен параметр -o RESULTS.csv"));
}

namespace {

// A cell of the result table is a number alone, in the unit its column's
// header names.
bool IsPlainNumber(const QString &ACell)
{
    // A cell holds only the number: optional minus, digits, optional fraction and an optional
    // lower-case e exponent, so no unit text and no plus sign. "-4.7222e3" matches and "10 см"
    // does not.
    static const QRegularExpression Number("^-?[0-9]+(\\.[0-9]+)?(e-?[0-9]+)?$");
    return Number.match(ACell).hasMatch();
}

// A number of the result table in base units, read in its column's unit.
// Only the display units of the default settings: no column has another.
double BaseValue(const QString &ACell, const QString &AHeader)
{
    EXPECT_TRUE(IsPlainNumber(ACell)) << ACell.toStdString() << " under " << AHeader.toStdString();
    // The unit is the text between the header's '[' and its final ']'; a header without brackets
    // has no unit. For example, "A_s[см^2]" gives см^2.
    const QString Unit =
        AHeader.endsWith(']') ? AHeader.mid(AHeader.indexOf('[') + 1).chopped(1) : QString();
    // Factors to base units. т, т*м and т/м all use 1e4, so 61.467 under "Q_s[т]" reads as 614670,
    // that is 614.67 кН. Shares in % stay per cent.
    static const std::map<QString, double> Factor = {
        {"", 1},        {"м", 1},   {"см", 1e-2}, {"мм", 1e-3}, {"см^2", 1e-4}, {"м^3", 1},
        {"см^4", 1e-8}, {"т", 1e4}, {"т*м", 1e4}, {"т/м", 1e4}, {"МПа", 1e6},   {"%", 1}};
    const auto F = Factor.find(Unit);
    EXPECT_NE(F, Factor.end()) << "unit " << Unit.toStdString();
    // An unknown unit gives NaN, so the comparison that follows fails as well as the EXPECT above.
    return ACell.toDouble() * (F == Factor.end() ? qQNaN() : F->second);
}

} // namespace

// Each shipped algorithm over a few rows gives the numbers worked out by hand
// for the sample results of the calculation tests (within 0.1 %, the display
// precision), and its checks' shares and verdicts.
TEST(Cli, BatchOverTheShippedAlgorithmsGivesTheHandWorkedNumbers)
{
    // Expected values in base units: pascals, newtons, metres and m². For example, 10.746 * cm2 is
    // 1.0746e-3 m².
    constexpr double MPa = 1e6, kN = 1e3, cm2 = 1e-4;
    struct TExpect {
        int Row;
        const char *Column;
        double Value; // base units; a check's share in per cent
    };
    const struct {
        const char *Alg, *Cases, *Out;
        std::vector<TExpect> Expect;
        std::vector<std::pair<int, const char *>>
            Verdicts; // row, check column ending in "висновок"
    } Algs[] = {
        {"snip_bending",
         "M,ArmClass\n200,\n600,\n200,A-V\n",
         "R_bd,h_0,xsi_R,alpha_R,alpha_m,A_s",
         {{1, "R_bd", 13.05 * MPa},
          {1, "h_0", 0.56},
          {1, "xsi_R", 0.603630},
          {1, "alpha_R", 0.421446},
          {1, "alpha_m", 0.162900},
          {1, "A_s", 10.746 * cm2},
          {1, "alpha_m<=alpha_R: частка", 38.65},
          {2, "alpha_m", 0.488701},
          {3, "xsi_R", 0.439645}},
         {{1, "alpha_m<=alpha_R: висновок=виконано"},
          {2, "alpha_m<=alpha_R: висновок=не виконано"}}},
        {"snip_check",
         "A_s,M,gamma_b2,ArmClass\n12.32,,,\n40,,,\n0.5,5,,\n,,1.1,A-V\n",
         "x,xsi,M_u,xsi_R",
         {{1, "x", 0.114861},
          {1, "xsi", 0.205109},
          {1, "M_u", 225.995 * kN},
          {1, "M<=M_u: частка", 88.5},
          {2, "xsi", 0.665937},
          {2, "M_u", 517.427 * kN},
          {3, "M_u", 10.177 * kN},
          {4, "xsi_R", 0.374915},
          {4, "xsi", 0.312644},
          {4, "M_u", 395.808 * kN}},
         {{1, "A_s>=A_smin: висновок=виконано"}, {3, "A_s>=A_smin: висновок=не виконано"}}},
        {"snip_tbeam",
         "M,ArmClass\n300,\n500,\n5,\n500,A-V\n",
         "M_f,alpha_m,xsi,A_s,xsi_R",
         {{1, "M_f", 399.330 * kN},
          {1, "alpha_m", 0.122175},
          {1, "xsi", 0.130719},
          {1, "A_s", 15.7035 * cm2},
          {2, "alpha_m", 0.285621},
          {2, "xsi", 0.345205},
          {2, "A_s", 28.1247 * cm2},
          {3, "A_s", 0.56 * cm2},
          {4, "xsi_R", 0.439645},
          {4, "A_s", 15.0963 * cm2}},
         {}},
        {"snip_compressed",
         "M\n600\n300\n",
         "alpha_m,A_sc,A_s",
         {{1, "alpha_m", 0.488701},
          {1, "A_sc", 4.35051 * cm2},
          {1, "A_s", 40.6080 * cm2},
          {2, "A_s", 17.1156 * cm2}},
         {}},
        {"snip_shear",
         "c,ConType,phi_n\n100,,\n138,Мілкозернистий групи А,\n,,1\n,,0.3\n",
         "R_btd,Q_b,Q_bmin,Q_bmax",
         {{1, "R_btd", 0.945 * MPa},
          {1, "Q_b", 133.358 * kN},
          {1, "Q_bmin", 95.256 * kN},
          {1, "Q_bmax", 396.9 * kN},
          {1, "Q<=Q_b: частка", 74.99},
          {2, "Q_bmin", 79.380 * kN},
          {2, "Q_b", 79.380 * kN},
          {3, "Q_b", 200.038 * kN},
          {3, "Q_bmin", 142.884 * kN},
          {4, "Q_b", 173.366 * kN}},
         {{1, "Q<=Q_b: висновок=виконано"}, {2, "Q<=Q_b: висновок=не виконано"}}},
        {"snip_stirrups",
         "c,phi_n,phi_f,s,A_sw,Q,ArmClass\n100,,,,,,\n250,0.4,0.3,,,,\n,,,5,4,,\n56,,,,,,\n,,,,,"
         "300,A-I\n",
         "phi_w1,Q_s,q_sw,M_b,Q_b,c_0,Q_sw,Q_u,s_max,phi_fn",
         {{1, "phi_w1", 1.074815},   {1, "Q_s", 614.673 * kN},  {1, "q_sw", 195.267 * kN},
          {1, "M_b", 177.811 * kN},  {1, "Q_b", 177.811 * kN},  {1, "c_0", 0.954260},
          {1, "Q_sw", 186.335 * kN}, {1, "Q_u", 364.146 * kN},  {1, "s_max", 0.889056},
          {2, "phi_fn", 0.5},        {2, "M_b", 266.717 * kN},  {2, "Q_b", 142.884 * kN},
          {2, "c_0", 1.12},          {2, "Q_u", 361.583 * kN},  {2, "s_max", 1.24468},
          {3, "phi_w1", 1.3},        {3, "Q_s", 743.454 * kN},  {3, "c_0", 0.56},
          {3, "Q_sw", 1299.2 * kN},  {4, "c_0", 0.56},          {4, "Q_b", 317.520 * kN},
          {4, "Q_sw", 109.349 * kN}, {5, "q_sw", 117.833 * kN}, {5, "phi_w1", 1.078556},
          {5, "c_0", 1.0},           {5, "Q_u", 295.644 * kN},  {5, "s_max", 0.444528}},
         {{1, "Q<=Q_u: висновок=виконано"}, {5, "Q<=Q_u: висновок=не виконано"}}},
        {"dstu_bending",
         "M\n200\n",
         "f_yd,mu,mu_lim,omega,x,z,A_s",
         {{1, "f_yd", 363.636 * MPa},
          {1, "mu", 0.146610},
          {1, "mu_lim", 0.2952},
          {1, "omega", 0.159298},
          {1, "x", 0.111509},
          {1, "z", 0.515396},
          {1, "A_s", 10.6714 * cm2}},
         {}},
        {"beam",
         "q_g\n10\n",
         "q,M_max,Q_max",
         {{1, "q", 20.6e3}, {1, "M_max", 92.7e3}, {1, "Q_max", 61.8e3}},
         {}},
        {"steel_beam",
         "M,Q\n81,54\n150,200\n",
         "sigma,R_s,tau,f,f_u",
         {{1, "sigma", 171.610 * MPa},
          {1, "R_s", 139.2 * MPa},
          {1, "tau", 31.4472 * MPa},
          {1, "f", 17.3554e-3},
          {1, "f_u", 24e-3},
          {1, "sigma<=R_y*gamma_c: частка", 71.5},
          {2, "sigma", 317.797 * MPa},
          {2, "tau", 116.471 * MPa}},
         {{1, "sigma<=R_y*gamma_c: висновок=виконано"},
          {2, "sigma<=R_y*gamma_c: висновок=не виконано"},
          {2, "tau<=R_s*gamma_c: висновок=виконано"}}},
        {"timber_beam",
         "b,h,l\n15,25,4\n10,20,5\n",
         "W,sigma_m,f_md,tau,f_vd,I,f",
         {{1, "W", 1.5625e-3},
          {1, "sigma_m", 6.4 * MPa},
          {1, "f_md", 14.7692 * MPa},
          {1, "tau", 0.597015 * MPa},
          {1, "f_vd", 2.46154 * MPa},
          {1, "I", 1.953125e-4},
          {1, "f", 9.9298e-3},
          {2, "sigma_m", 15.0 * MPa},
          {2, "tau", 1.11940 * MPa},
          {2, "f", 71.0227e-3}},
         {{2, "sigma_m<=f_md: висновок=не виконано"}, {2, "f<=f_u: висновок=не виконано"}}},
        {"pad_foundation",
         "M\n60\n300\n",
         "A,W,p,p_max,p_min",
         {{1, "A", 4.32},
          {1, "W", 1.728},
          {1, "p", 168.889e3},
          {1, "p_max", 203.611e3},
          {1, "p_min", 134.167e3},
          {2, "p_max", 342.5e3},
          {2, "p_min", -4.7222e3}},
         {{2, "p_max<=1.2*R: висновок=не виконано"}}},
        {"masonry_pier",
         "b,h\n64,51\n38,38\n",
         "A,lambda_h,phi,gamma_c,N_u",
         {{1, "A", 0.3264},
          {1, "lambda_h", 5.88235},
          {1, "phi", 0.962353},
          {1, "gamma_c", 1},
          {1, "N_u", 533.990 * kN},
          {1, "N<=N_u: частка", 74.91},
          {2, "gamma_c", 0.8},
          {2, "lambda_h", 7.89474},
          {2, "phi", 0.922105},
          {2, "N_u", 181.087 * kN}},
         {{1, "N<=N_u: висновок=виконано"}, {2, "N<=N_u: висновок=не виконано"}}},
    };
    QTemporaryDir Dir;
    for (const auto &A : Algs) {
        SCOPED_TRACE(A.Alg);
        const QString Out = Dir.filePath(QString(A.Alg) + ".csv");
        const TResult R = Cli({"batch", Alg + A.Alg + ".vac", WriteText(Dir, "cases.csv", A.Cases),
                               "-o", Out, "--no-vars", "--out", A.Out, "--jobs", "2"});
        EXPECT_EQ(R.Status, 0) << R.Err.toStdString();
        const auto T = ReadCsv(Out);
        ASSERT_FALSE(T.empty());
        // A column matches by its exact header or by the name followed by '['. Thus "A_s" finds
        // "A_s[см^2]", and "alpha_m" does not match "alpha_m<=alpha_R: частка[%]". A missing row
        // gives an empty string, and a missing column adds a failure.
        const auto Cell = [&](int ARow, const QString &AColumn, QString &AHeader) {
            for (int C = 0; C < T[0].size(); ++C)
                if (T[0][C] == AColumn || T[0][C].startsWith(AColumn + '[')) {
                    AHeader = T[0][C];
                    return size_t(ARow) < T.size() && C < T[size_t(ARow)].size()
                               ? T[size_t(ARow)][C]
                               : QString();
                }
            ADD_FAILURE() << "no column " << AColumn.toStdString();
            return QString();
        };
        for (const TExpect &E : A.Expect) {
            QString Header;
            const QString Text = Cell(E.Row, QString::fromUtf8(E.Column), Header);
            // An empty cell would read as 0, so it is reported and skipped instead.
            if (Text.isEmpty()) {
                ADD_FAILURE() << E.Column << " of row " << E.Row << " is empty";
                continue;
            }
            // Tolerance is 0.1 % of the expected value, matching display precision. The cell is
            // converted through its header's unit first.
            EXPECT_NEAR(BaseValue(Text, Header), E.Value, 1e-3 * std::abs(E.Value))
                << E.Column << " of row " << E.Row << ": " << Text.toStdString();
        }
        for (const auto &[Row, What] : A.Verdicts) {
            // The verdict follows the last "=" (checks have their own).
            const QString Text = QString::fromUtf8(What);
            // Check names contain '=' themselves, as in "alpha_m<=alpha_R". Splitting at the last
            // '=' gives the column "alpha_m<=alpha_R: висновок" and the verdict "виконано".
            const qsizetype Eq = Text.lastIndexOf('=');
            QString Header;
            EXPECT_EQ(Cell(Row, Text.left(Eq), Header), Text.mid(Eq + 1))
                << What << " of row " << Row;
        }
    }
}

namespace {

// A condition block's verdict is a check whether or not it shows a share;
// loop conditions, text comparisons and the condition of a result-table cell
// are not. "x<=5" is met only when "x>1" holds; "z" is untyped and given in
// centimetres by its formula.
const char *const BranchChecks = R"({"name": "Гілки", "blocks": [
 {"type": "begin_end", "text": "begin", "next": 2},
 {"type": "begin_end", "text": "end", "next": null},
 {"type": "input", "next": 3, "variables": [
  {"name": "x", "value": "2", "var_type": "Коефіцієнт", "description": "x"},
  {"name": "kind", "value": "a", "description": "k", "values": "a;b;", "data_type": 1}]},
 {"type": "action", "text": "i=0", "var_type": "Коефіцієнт", "next": 4},
 {"type": "loop", "text": "i>=2", "next": 7, "next_true": null, "next_false": 5},
 {"type": "action", "text": "i=i+1", "var_type": "Коефіцієнт", "next": 6},
 {"type": "end_loop", "text": "", "next": 4},
 {"type": "condition", "text": "kind='a'", "next": 8, "next_true": null, "next_false": null},
 {"type": "condition", "text": "x>1", "next": 10, "next_true": 9, "next_false": null},
 {"type": "condition", "text": "x<=5", "show_overload": true, "next": 10,
  "next_true": null, "next_false": null},
 {"type": "action", "text": "z=x*sm", "var_type": "", "table_cell": "T[1,1]",
  "table_condition": "x>=0", "next": 11},
 {"type": "condition", "text": "x<=10", "next": 1, "next_true": null, "next_false": null}]})";

QString BuildAlgorithm(const QTemporaryDir &ADir, const QString &AName, const char *AJson)
{
    // The JSON is written as <name>.json next to the built <name>.vac. The path is returned even
    // if build fails, and the failure is recorded.
    const QString Vac = ADir.filePath(AName + ".vac");
    const TResult B =
        Cli({"build", WriteText(ADir, AName + ".json", QString::fromUtf8(AJson)), "-o", Vac});
    EXPECT_EQ(B.Status, 0) << B.Err.toStdString();
    return Vac;
}

// Runs batch with 1 and with 3 jobs, expects the same bytes and no failure,
// and gives the table.
std::vector<QStringList> BatchTable(const QTemporaryDir &ADir, const QString &AAlg,
                                    const QString &ACases, QStringList AMore = {})
{
    // cases.csv is rewritten on each call. out0.csv comes from one job and out1.csv from three,
    // and only out0.csv is parsed after the bytes are compared.
    const QString Cases = WriteText(ADir, "cases.csv", ACases);
    QByteArray Bytes[2];
    for (int I = 0; I < 2; ++I) {
        const QString Out = ADir.filePath(QStringLiteral("out%1.csv").arg(I));
        const TResult R = Cli(QStringList{"batch", AAlg, Cases, "-o", Out, "--no-vars", "--jobs",
                                          I == 0 ? "1" : "3"} +
                              AMore);
        EXPECT_EQ(R.Status, 0) << R.Err.toStdString();
        QFile F(Out);
        EXPECT_TRUE(F.open(QIODevice::ReadOnly));
        Bytes[I] = F.readAll();
    }
    EXPECT_EQ(Bytes[0], Bytes[1]);
    return ReadCsv(ADir.filePath("out0.csv"));
}

} // namespace

TEST(Cli, BatchGivesTheVerdictOfEveryConditionBlockOnNumbers)
{
    QTemporaryDir Dir;
    // The pad foundation: p = 600/4.32 + 20*1.5 = 168.889 кПа, M/W = M/1.728. With M = 400
    // the edge pressure 400.37 кПа passes 1.2 R and p_min = -62.6 кПа: the edge lifts.
    const auto Pad = BatchTable(Dir, Alg + "pad_foundation.vac", "N,M\n600,60\n600,400\n");
    ASSERT_EQ(Pad.size(), 3u);
    EXPECT_EQ(Pad[0],
              (QStringList{"N", "M", "p<=R: частка[%]", "p<=R: висновок", "p_max<=1.2*R: частка[%]",
                           "p_max<=1.2*R: висновок", "p_min>=0: висновок"}));
    EXPECT_EQ(Pad[1],
              (QStringList{"600", "60", "67.56", "виконано", "67.87", "виконано", "виконано"}));
    EXPECT_EQ(Pad[2], (QStringList{"600", "400", "67.56", "виконано", "133.46", "не виконано",
                                   "не виконано"}));

    // A check met in later rows only stands where the report has it, for any jobs; the loop,
    // the text comparison and the table cell's condition give no column. The untyped z is in
    // metres, the text input shows its text.
    const auto T = BatchTable(Dir, BuildAlgorithm(Dir, "branches", BranchChecks),
                              "x,kind\n0,\n3,b\n7,\n20,\n", {"--out", "z,kind"});
    // x = 0 fails x>1, so the x<=5 block is not reached and its cells stay empty. The share of
    // x<=5 is x/5: 60, 140 and 400 %. z = x см is shown in metres, and an empty kind shows the
    // stored "a".
    const std::vector<QStringList> Expected = {
        {"x", "kind", "z[м]", "kind", "x>1: висновок", "x<=5: частка[%]", "x<=5: висновок",
         "x<=10: висновок"},
        {"0", "", "0", "a", "не виконано", "", "", "виконано"},
        {"3", "b", "0.03", "b", "виконано", "60", "виконано", "виконано"},
        {"7", "", "0.07", "a", "виконано", "140", "не виконано", "виконано"},
        {"20", "", "0.2", "a", "виконано", "400", "не виконано", "не виконано"}};
    EXPECT_EQ(T, Expected);
}

TEST(Cli, BatchColumnsHoldNumbersInTheDisplayUnitOfTheirKind)
{
    QTemporaryDir Dir;
    // Each of these is switched by later formulas to other units (h_0 to metres by Q_s,
    // R_bd and R_btd to т/мм^2 and т/см^2, ...); the columns keep the kind's display unit.
    // Defaults: h_0 = 56 см, R_bd = 0.9 * 14.5 = 13.05 МПа, R_btd = 0.9 * 1.05 = 0.945 МПа,
    // q_sw = 290 МПа * 1.01 см^2 / 15 см = 195.267 кН/м, Q_s = 614.673 кН; h = 80 см gives
    // h_0 = 76 см, s = 10 см gives q_sw = 292.9 кН/м.
    const QString Cases = "s,h\n,\n10,80\n";
    const QString Out = "h_0,q_sw,R_btd,R_bd,Q_s";
    // The first row takes all defaults. The second gives s = 10 см and h = 80 см.
    const auto T = BatchTable(Dir, Alg + "snip_stirrups.vac", Cases, {"--out", Out});
    ASSERT_EQ(T.size(), 3u);
    EXPECT_EQ(T[0].mid(0, 7),
              (QStringList{"s", "h", "h_0[см]", "q_sw[т/м]", "R_btd[МПа]", "R_bd[МПа]", "Q_s[т]"}));
    // Columns 2 to 6 are the five --out values. Each must be a bare number, so no unit text ends
    // up in a cell.
    for (const QStringList &Row : {T[1], T[2]})
        for (int C = 2; C < 7; ++C)
            EXPECT_TRUE(IsPlainNumber(Row[C])) << Row[C].toStdString() << " in " << C;
    // In т-based units, 195.267 кН/м becomes 19.527 т/м and 614.673 кН becomes 61.467 т.
    // Centimetres and МПа show as is.
    EXPECT_EQ(T[1].mid(2, 5), (QStringList{"56", "19.527", "0.945", "13.05", "61.467"}));
    EXPECT_EQ(T[2].mid(2, 2), (QStringList{"76", "29.29"}));

    // The settings file names the display units: forces in кН, pressures in кПа.
    QFile Ini(Dir.filePath("kn.ini"));
    ASSERT_TRUE(Ini.open(QIODevice::WriteOnly));
    Ini.write("[USUOptions]\r\nForse=\xEA\xCD\r\nPresser=\xEA\xCD/\xEC^2\r\n"); // code page 1251
    Ini.close();
    const auto K = BatchTable(Dir, Alg + "snip_stirrups.vac", Cases,
                              {"--out", Out, "--settings", Ini.fileName()});
    ASSERT_EQ(K.size(), 3u);
    EXPECT_EQ(K[0].mid(2, 5),
              (QStringList{"h_0[см]", "q_sw[т/м]", "R_btd[кПа]", "R_bd[кПа]", "Q_s[кН]"}));
    // With forces in кН and pressures in кПа, Q_s shows 614.673, R_btd shows 0.945 МПа = 945 кПа,
    // and R_bd shows 13.05 МПа = 13050 кПа. Headers with other kinds keep their defaults, such as
    // q_sw in т/м.
    EXPECT_EQ(K[1].mid(4, 3), (QStringList{"945", "13050", "614.673"}));
}

namespace {

// A text input whose allowed values hold a line break and quotes.
const char *const TextChoice = R"({"name": "Тексти", "blocks": [
 {"type": "begin_end", "text": "begin", "next": 2},
 {"type": "begin_end", "text": "end", "next": null},
 {"type": "input", "next": 3, "variables": [
  {"name": "x", "value": "2", "var_type": "Коефіцієнт", "description": "x"},
  {"name": "kind", "value": "w", "description": "k", "values": "два\nрядки \"так\";w;",
   "data_type": 1}]},
 {"type": "action", "text": "y=x*2", "var_type": "Коефіцієнт", "next": 1}]})";

} // namespace

TEST(Cli, BatchReadsTheCasesAsCsvWithQuotesResolvedBeforeLines)
{
    QTemporaryDir Dir;
    // The algorithm is built from the JSON text and doubles x into y.
    const QString Alg2 = BuildAlgorithm(Dir, "texts", TextChoice);
    // CR LF line ends, a quoted name, quoted values holding the separator (a
    // decimal comma), a line break and doubled quotes, a last line without
    // its end.
    const QString Cases =
        WriteText(Dir, "cases.csv", "x,\"kind\"\r\n\"2,5\",\"два\nрядки \"\"так\"\"\"\r\n4,w");
    const QString Out = Dir.filePath("out.csv");
    const TResult R =
        Cli({"batch", Alg2, Cases, "-o", Out, "--no-vars", "--out", "y,kind", "--jobs", "1"});
    EXPECT_EQ(R.Status, 0) << R.Err.toStdString();
    // The decimal comma reads as 2.5, giving y = 5. Text cells holding a comma, a line break or
    // quotes are written back quoted with doubled quotes. The CR LF line ends come out as '\n',
    // and the last line, which had no ending, is still a row.
    EXPECT_EQ(QString::fromUtf8(ReadFileBytes(Out)),
              "x,kind,y,kind\n"
              "\"2,5\",\"два\nрядки \"\"так\"\"\",5,\"два\nрядки \"\"так\"\"\"\n"
              "4,w,8,w\n");

    // A line break inside quotes is no new row: the table is the one without it.
    const QString Plain = Dir.filePath("plain.csv"), Quoted = Dir.filePath("quoted.csv");
    const QString Bending = Alg + "snip_bending.vac";
    EXPECT_EQ(Cli({"batch", Bending, WriteText(Dir, "p.csv", "M,h[см]\n200,60\n"), "-o", Plain,
                   "--no-vars", "--out", "A_s", "--jobs", "1"})
                  .Status,
              0);
    EXPECT_EQ(Cli({"batch", Bending, WriteText(Dir, "q.csv", "M,h[см]\n\"200\n\",60\n"), "-o",
                   Quoted, "--no-vars", "--out", "A_s", "--jobs", "1"})
                  .Status,
              0);
    // The quoted cell with a line break must give exactly the bytes of the plain "200" table.
    EXPECT_EQ(ReadFileBytes(Quoted), ReadFileBytes(Plain));
}

TEST(Cli, BatchRefusesATableOrAnOutNameItCannotUseBeforeAnyRow)
{
    QTemporaryDir Dir;
    const struct {
        const char *Cases;
        QStringList Out;
        const char *Message;
    } Cases[] = {
        {"M,h[см],M\n200,60,300\n", {}, "вхідне значення \"M\" має два стовпці (1 і 3"},
        {"M,h[см],h[мм]\n200,60,\n", {}, "\"h\" має два стовпці (2 і 3: \"h[см]\" і \"h[мм]\")"},
        // Empty cells of an unknown column would pass unseen.
        {"M,hh\n200,\n", {}, "стовпець 2 \"hh\": вхідної змінної \"hh\" в алгоритмі немає"},
        {"M\n\"200\n", {}, "рядок 2: лапки не закрито"},
        {"M\n200\n", {"--out", "A_s,A_z"}, "--out: змінної \"A_z\" в алгоритмі немає"},
    };
    for (const auto &C : Cases) {
        SCOPED_TRACE(C.Cases);
        const QString Out = Dir.filePath("out.csv");
        // Each table or --out fault is found before any row runs: status 2, a message naming the
        // column or name, and no output file.
        const TResult R = Cli(QStringList{"batch", Alg + "snip_bending.vac",
                                          WriteText(Dir, "cases.csv", QString::fromUtf8(C.Cases)),
                                          "-o", Out, "--no-vars", "--jobs", "1"} +
                              C.Out);
        EXPECT_EQ(R.Status, 2);
        EXPECT_TRUE(R.Err.contains(QString::fromUtf8(C.Message))) << R.Err.toStdString();
        EXPECT_FALSE(QFile::exists(Out));
    }
    // Inputs, materials' variables and what an action computes are names to show.
    const TResult Good =
        Cli({"batch", Alg + "snip_bending.vac", WriteText(Dir, "cases.csv", "M\n200\n"), "-o",
             Dir.filePath("good.csv"), "--no-vars", "--out", "M,R_b,A_s", "--jobs", "1"});
    EXPECT_EQ(Good.Status, 0) << Good.Err.toStdString();
}

namespace {

// What "dump" then "build" make of an algorithm file: empty unless dump took
// it without a word; AError gets what was said.
QByteArray DumpAndBuild(const QTemporaryDir &ADir, const QString &AFile, QString &AError)
{
    const TResult D = Cli({"dump", AFile});
    AError = D.Err;
    // A dump that warns, even with status 0, counts as not taken, and an empty result tells the
    // caller so.
    if (D.Status != 0 || !D.Err.isEmpty())
        return {};
    const QString Json = WriteText(ADir, "round.json", D.Out);
    const QString Vac = ADir.filePath("round.vac");
    // The old round.vac is removed so that a failed build cannot leave an earlier file's bytes to
    // be read.
    QFile::remove(Vac);
    const TResult B = Cli({"build", Json, "-o", Vac});
    EXPECT_EQ(B.Status, 0) << AFile.toStdString() << ": " << B.Err.toStdString();
    return ReadFileBytes(Vac);
}

// The file as this program writes what it reads from it.
QByteArray Resaved(const QString &AFile)
{
    TRawTextLoading Raw;
    TBlockList L;
    QString Name;
    // The file is read into the block list and its name, then written again with SaveToBytes. This
    // gives the bytes build must reproduce.
    LoadAllBlocks(AFile, L, nullptr, Name, nullptr);
    return SaveToBytes(L, Name);
}

} // namespace

// Every algorithm file that dump reads without a word builds back from its
// JSON to the bytes this program writes for it: the shipped algorithms, the
// fuzzers' corpora (those of their files that are algorithms, and the JSON
// ones that build).
TEST(Cli, EveryAlgorithmThatDumpTakesBuildsBackToTheSameBytes)
{
    QTemporaryDir Dir;
    QStringList Files;
    for (const QString &F : QDir(Alg).entryList({"*.vac"}, QDir::Files))
        Files << Alg + F;
    // The first Shipped entries are the shipped algorithms, which dump must take. Corpus files
    // after them may be refused, and are then only skipped.
    const qsizetype Shipped = Files.size();
    EXPECT_FALSE(Files.isEmpty());
    const QDir Corpora(QStringLiteral(KALCET_FUZZ_CORPUS_ROOT));
    for (const QString &Fuzzer : Corpora.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        for (const auto &[Name, Bytes] : FuzzCorpus(Fuzzer)) {
            const QString Copy = Dir.filePath(Fuzzer + "_" + Name);
            ASSERT_TRUE(WriteFileBytes(Copy, Bytes));
            Files << Copy;
            const TResult B = Cli({"build", Copy, "-o", Copy + ".vac"});
            if (B.Status == 0)
                Files << Copy + ".vac";
        }
    for (qsizetype I = 0; I < Files.size(); ++I) {
        SCOPED_TRACE(Files[I].toStdString());
        QString Said;
        const QByteArray Built = DumpAndBuild(Dir, Files[I], Said);
        if (I < Shipped) {
            EXPECT_FALSE(Built.isEmpty()) << Said.toStdString();
        }
        // Files that dump refused give empty bytes and are not compared.
        if (!Built.isEmpty()) {
            EXPECT_EQ(Built, Resaved(Files[I]));
        }
    }
}

// A field of a file that the editor never writes: either dump marks it so
// that build takes it back, or the file is called damaged wherever it is read.
TEST(Cli, FieldsNoEditorWritesRoundTripOrMakeTheFileDamaged)
{
    QTemporaryDir Dir;
    const struct {
        const char *Name;
        std::function<void(TBlockList &)> Change;
        // A non-empty Said means dump must refuse the file with that text and run must exit 2. An
        // empty one means the file must build back byte for byte.
        const char *Said; // by dump; empty: round trip
    } Cases[] = {
        {"input type",
         [](TBlockList &L) {
             static_cast<TLiveInBlock *>(L[2].get())->AddVar("b", "30", "см", "Ширина", "", "", 0);
         },
         ""},
        {"action type", [](TBlockList &L) { L[5]->SetVarType("Ширина"); }, ""},
        {"data type",
         [](TBlockList &L) {
             static_cast<TLiveInBlock *>(L[2].get())->AddVar("h", "60", "", "", "", "", 5);
         },
         "Файл пошкоджено: вхідна змінна \"h\" має тип даних 5"},
        {"material number",
         [](TBlockList &L) { static_cast<TLiveMaterialBlock *>(L[4].get())->SetIndex(-3); },
         "Файл пошкоджено: від'ємний номер матеріалу (-3)"},
        {"begin text", [](TBlockList &L) { L[0]->SetText("start"); },
         "Файл пошкоджено: блок початку чи кінця має текст \"start\""},
        {"chart column",
         [](TBlockList &L) { static_cast<TChartBlock *>(L[12].get())->SetYAxesIndex(-1); },
         "Файл пошкоджено: блок графіку має від'ємний номер стовпця таблиці (-1)"},
    };
    for (const auto &C : Cases) {
        SCOPED_TRACE(C.Name);
        // Each case starts from a fresh list, so one case's change does not carry into the next.
        // The casts rely on the kinds of block at those positions.
        TBlockList L = MakeEveryBlockAlgorithm();
        C.Change(L);
        const QString File = Dir.filePath("odd.vac");
        SaveAllBlocks(File, L, "x");
        QString Said;
        const QByteArray Built = DumpAndBuild(Dir, File, Said);
        // Only the first character is tested, so the empty string selects the round-trip branch.
        if (*C.Said) {
            EXPECT_TRUE(Built.isEmpty());
            EXPECT_TRUE(Said.contains(QString::fromUtf8(C.Said))) << Said.toStdString();
            EXPECT_EQ(Cli({"run", File, "--no-vars"}).Status, 2);
        } else {
            EXPECT_EQ(Built, ReadFileBytes(File)) << Said.toStdString();
            // A field the editor never writes is dumped with var_type as a JSON object rather than
            // a plain string, and build takes that form back.
            EXPECT_TRUE(Cli({"dump", File}).Out.contains("\"var_type\": {\n"));
        }
    }
}
