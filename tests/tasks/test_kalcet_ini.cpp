// The settings file "Kalcet.ini": defaults without it, missing and damaged
// keys, the orders of the keys written, the extra icons, the language and the
// recent files, and display units reaching the report.

#include "TaskTestSupport.h"

#include "model/Errors.h"
#include "tasks/IniFile.h"
#include "tasks/KalcetIni.h"
#include "tasks/TextStyles.h"

namespace {

// Copies the global unit set and report options on construction and puts them back in the
// destructor, so one test's reads from the file cannot leak into the next.
struct TKalcetIni : TTaskFixture {
    TUnitSet OldUSU = USU;
    TReportOptions OldOptions = ReportOptions();
    ~TKalcetIni() override
    {
        USU = OldUSU;
        ReportOptions() = OldOptions;
    }

    // Writes the text in code page 1251 to the settings path, replacing whatever was there.
    static void WriteIni(const QString &AText)
    {
        QFile F(KalcetIniFileName());
        ASSERT_TRUE(F.open(QIODevice::WriteOnly));
        F.write(ToCP1251(AText));
    }
};

TEST_F(TKalcetIni, WithoutTheFileDefaultsHoldAndClosingWritesEveryKeyInItsOrder)
{
    // Non-default values set first, so the checks below prove the start-up resets them.
    USU.SetCrossSection("мм"); // whatever a previous start left
    ReportOptions().fShowConvertCof = false;
    StartValueGenerate();
    EXPECT_FALSE(QFileInfo::exists(KalcetIniFileName())) << "nothing is written at start";
    EXPECT_EQ(USU.CrossSection(), "см");
    EXPECT_EQ(USU.AreaPrec(), 4);
    EXPECT_EQ(USU.Forse(), "т");
    EXPECT_TRUE(ReportOptions().fShowConvertCof);
    EXPECT_TRUE(fShowRozMask);

    // Closing writes every key even though none was read.
    SaveStartValues(TWorkbenchSettings());
    const TIniFile Ini(KalcetIniFileName());
    const QStringList Usu = Ini.Keys("USUOptions");
    // The keys in the order they must be written.
    EXPECT_EQ(Usu,
              QStringList({"CrossSection",     "Length",           "Area",       "Forse",
                           "Moment",           "Presser",          "DestForse",  "Displacement",
                           "Weight",           "Volume",           "IMoment",    "Curvature",
                           "ArmArea",          "CrossSectionPrec", "ForsePrec",  "MomentPrec",
                           "PresserPrec",      "AreaPrec",         "LengthPrec", "DestForsePrec",
                           "DisplacementPrec", "WeightPrec",       "VolumePrec", "IMomentPrec",
                           "CurvaturePrec",    "ArmAreaPrec"}));
    EXPECT_EQ(Ini.Keys("RSUOptions"), QStringList({"fShowConvertCof", "fShowRozInFormula",
                                                   "fShowFormuaTip", "fGMakeRducedReport"}));
    EXPECT_EQ(Ini.ReadString("USUOptions", "CrossSection"), "см");
    EXPECT_EQ(Ini.ReadString("USUOptions", "AreaPrec"), "4");
    // Flags are written as 0 or 1.
    EXPECT_EQ(Ini.ReadString("RSUOptions", "fShowRozInFormula"), "0");
    EXPECT_EQ(Ini.ReadString("RSUOptions", "fGMakeRducedReport"), "1");
    // In code page 1251, as the format's files are.
    QFile F(KalcetIniFileName());
    ASSERT_TRUE(F.open(QIODevice::ReadOnly));
    EXPECT_TRUE(F.readAll().contains(ToCP1251("CrossSection=см")));
}

TEST_F(TKalcetIni, MissingKeysKeepTheirDefaultsAndFlagsReadAsNumbers)
{
    // Only some keys are given. fShowRozInFormula=2 is a nonzero number and reads as on.
    WriteIni("[USUOptions]\r\nForse=кН\r\nMomentPrec=5\r\n"
             "[RSUOptions]\r\nfShowFormuaTip=0\r\nfShowRozInFormula=2\r\n");
    StartValueGenerate();
    EXPECT_EQ(USU.Forse(), "кН");
    EXPECT_EQ(USU.MomentPrec(), 5);
    // Moment and LengthPrec were absent, so they keep "т*м" and 3.
    EXPECT_EQ(USU.Moment(), "т*м");
    EXPECT_EQ(USU.LengthPrec(), 3);
    EXPECT_FALSE(ReportOptions().fShowFormuaTip);
    EXPECT_TRUE(ReportOptions().fShowRozInFormula);
    // Its key, fGMakeRducedReport, is absent, so the default holds.
    EXPECT_TRUE(ReportOptions().fGlobalMakeReducedReport) << "the shortened loop report stays on";
    EXPECT_TRUE(ReportOptions().fShowConvertCof);
}

TEST_F(TKalcetIni, UnitsOfAnotherKindAndWildPrecisionsKeepTheDefault)
{
    // Rejected: "т", a force unit, for a length; an empty value; and precisions -1, abc and
    // 100000. Accepted: мм, " 7 " after trimming, and 0.
    struct TCase {
        const char *Line;
        QString Unit;
        int Prec;
    } Cases[] = {
        {"Length=т", "м", 3},       {"Length=", "м", 3},        {"Length=мм", "мм", 3},
        {"LengthPrec=-1", "м", 3},  {"LengthPrec=abc", "м", 3}, {"LengthPrec=100000", "м", 3},
        {"LengthPrec= 7 ", "м", 7}, {"LengthPrec=0", "м", 0},
    };
    for (const TCase &C : Cases) {
        // Each case rewrites the whole file and restarts. The мм case does not carry into the
        // next, which expects м again.
        WriteIni(QStringLiteral("[USUOptions]\n") + QString::fromUtf8(C.Line) + "\n");
        StartValueGenerate();
        EXPECT_EQ(USU.Length(), C.Unit) << C.Line;
        EXPECT_EQ(USU.LengthPrec(), C.Prec) << C.Line;
    }
}

TEST_F(TKalcetIni, MillimetreLengthsReachTheReport)
{
    TAlgBuilder A;
    A.Input("h", "0.5", "м", "Довжина");
    A.Action("a=2*h", "Довжина", "Подвоєна висота");
    A.Save("mm.vac");
    // Display lengths in millimetres with one decimal.
    WriteIni("[USUOptions]\r\nLength=мм\r\nLengthPrec=1\r\n");
    StartValueGenerate();
    auto T = Open("mm.vac");
    Run(*T);
    const QString P = Plain(*T);
    // 0.5 m is shown converted as 0.5*10^3 mm, and the result as 1000 mm.
    EXPECT_TRUE(P.contains("a=2*h=2*(0.5*10^3)=1000(мм);")) << P.toStdString();
    // ValueCi stays in metres: 2 * 0.5 = 1.0.
    EXPECT_DOUBLE_EQ(double(T->Vars().GetVar("a")->ValueCi()), 1.0) << "base units stay metres";
}

TEST_F(TKalcetIni, IconsAreCountedAndClosingKeepsThem)
{
    // Each call appends one path and raises Count, here to 2.
    AddImagePathToIni("/icons/one.bmp");
    AddImagePathToIni("/icons/два.bmp");
    TIniFile Ini(KalcetIniFileName());
    EXPECT_EQ(Ini.ReadString("ICONS", "Count"), "2");
    EXPECT_EQ(ReadIconPaths(Ini), QStringList({"/icons/one.bmp", "/icons/два.bmp"}));

    StartValueGenerate();
    SaveStartValues(TWorkbenchSettings());
    const TIniFile After(KalcetIniFileName());
    EXPECT_EQ(ReadIconPaths(After), QStringList({"/icons/one.bmp", "/icons/два.bmp"}));
    // The order of the sections a close writes.
    EXPECT_EQ(After.Sections(),
              QStringList({"ICONS", "USUOptions", "RSUOptions", "Interface", "RecentFiles"}));
}

// A damaged count of icons must not make the start-up read (and the palette
// load) thousands of millions of pictures.
TEST_F(TKalcetIni, TheIconCountIsBounded)
{
    // Counts above the limit are clamped to MaxIconPaths, and negative or non-numeric counts read
    // as 0. The list's length follows the count, not the keys present: only key 0 is written.
    const struct {
        const char *Count;
        int Read;
    } Cases[] = {
        {"2000000000", MaxIconPaths}, {"1001", MaxIconPaths}, {"3", 3}, {"-5", 0}, {"abc", 0}};
    for (const auto &C : Cases) {
        WriteIni(QStringLiteral("[ICONS]\nCount=%1\n0=/icons/a.bmp\n").arg(C.Count));
        const QStringList Paths = ReadIconPaths(TIniFile(KalcetIniFileName()));
        EXPECT_EQ(Paths.size(), C.Read) << C.Count;
        if (!Paths.isEmpty()) {
            EXPECT_EQ(Paths.first(), "/icons/a.bmp") << C.Count;
        }
    }
    // A full list takes no more: the file stays as it was.
    WriteIni(QStringLiteral("[ICONS]\nCount=%1\n").arg(MaxIconPaths));
    EXPECT_THROW(AddImagePathToIni("/icons/more.bmp"), EStreamError);
    EXPECT_EQ(TIniFile(KalcetIniFileName()).ReadString("ICONS", "Count"),
              QString::number(MaxIconPaths));
    // A damaged count is put right by the next picture added.
    WriteIni("[ICONS]\nCount=-7\n");
    AddImagePathToIni("/icons/one.bmp");
    EXPECT_EQ(ReadIconPaths(TIniFile(KalcetIniFileName())), QStringList{"/icons/one.bmp"});
}

TEST_F(TKalcetIni, LanguageAndRecentFilesRoundTrip)
{
    TWorkbenchSettings S;
    EXPECT_EQ(S.Language, "UKR");
    S.Language = "ENG";
    // Ten files go in, then 3 is opened again. It moves to the front without a duplicate, the list
    // is capped at MaxCount, and 0 drops out.
    for (int I = 0; I < 10; ++I)
        S.Recent.Add(QStringLiteral("/sav/%1.ksv").arg(I));
    S.Recent.Add("/sav/3.ksv"); // opened again: first, once
    EXPECT_EQ(S.Recent.Files().size(), TRecentFiles::MaxCount);
    EXPECT_EQ(S.Recent.Files().first(), "/sav/3.ksv");
    EXPECT_EQ(S.Recent.Files().count("/sav/3.ksv"), 1);
    EXPECT_FALSE(S.Recent.Files().contains("/sav/0.ksv")) << "the oldest drops out";
    SaveStartValues(S);
    const TWorkbenchSettings Back = LoadWorkbenchSettings();
    EXPECT_EQ(Back.Language, "ENG");
    EXPECT_EQ(Back.Recent.Files(), S.Recent.Files());

    // An unknown language falls back to UKR. Count=99 with two equal entries yields one file.
    WriteIni("[Interface]\nLanguage=Klingon\n[RecentFiles]\nCount=99\n0=/a.ksv\n1=/a.ksv\n");
    const TWorkbenchSettings Odd = LoadWorkbenchSettings();
    EXPECT_EQ(Odd.Language, "UKR");
    EXPECT_EQ(Odd.Recent.Files(), QStringList({"/a.ksv"}));
}

TEST_F(TKalcetIni, AFailedWriteIsReportedAndTheFileStays)
{
    // Both writers throw EStreamError, and the file keeps the single key written here.
    WriteIni("[USUOptions]\r\nLength=мм\r\n");
    // A folder where the temporary file would go makes the write fail.
    ASSERT_TRUE(QDir(Dir.path()).mkdir("Kalcet.ini$"));
    EXPECT_THROW(SaveStartValues(TWorkbenchSettings()), EStreamError);
    EXPECT_THROW(AddImagePathToIni("/x.bmp"), EStreamError);
    const TIniFile Ini(KalcetIniFileName());
    EXPECT_EQ(Ini.Keys("USUOptions"), QStringList({"Length"}));
}

} // namespace
