/*
 * Reads and writes the workbench settings through TIniFile: the unit names and precisions of the
 * global unit set, the report flags, the extra icon paths, the interface language and the recent
 * files. Reading starts from the current or default values and takes a stored value only when it
 * parses and passes a check, so a damaged or hand-edited file leaves those values in place. Unit,
 * precision and flag keys are walked from fixed tables, so reading and writing use the same key
 * lists in the same order. Writers load the existing file first, so sections they do not touch
 * survive the rewrite that UpdateFile makes in one step.
 */
#include "KalcetIni.h"

#include "IniFile.h"
#include "ProgramFolder.h"
#include "TextStyles.h"
#include "model/Errors.h"

#include <QFileInfo>

bool fShowRozMask = true;

namespace {

const QString USUSection = QStringLiteral("USUOptions");
const QString RSUSection = QStringLiteral("RSUOptions");
const QString IconsSection = QStringLiteral("ICONS");
const QString InterfaceSection = QStringLiteral("Interface");
const QString RecentSection = QStringLiteral("RecentFiles");
const QString CountKey = QStringLiteral("Count");

// Pairs a key of "USUOptions" with the unit-set entry whose unit or precision it stores.
struct TUnitKey {
    const char *Key;
    TUnitSet::TEntry Entry;
};

// Unit keys in the order they are read and written.
const TUnitKey UnitKeys[] = {
    {"CrossSection", TUnitSet::usCrossSection},
    {"Length", TUnitSet::usLength},
    {"Area", TUnitSet::usArea},
    {"Forse", TUnitSet::usForse},
    {"Moment", TUnitSet::usMoment},
    {"Presser", TUnitSet::usPresser},
    {"DestForse", TUnitSet::usDestrebutedForse},
    {"Displacement", TUnitSet::usDisplasment},
    {"Weight", TUnitSet::usUnitWeight},
    {"Volume", TUnitSet::usVolume},
    {"IMoment", TUnitSet::usIMoment},
    {"Curvature", TUnitSet::usCurvature},
    {"ArmArea", TUnitSet::usArmArea},
};

// Precision keys have an order of their own.
const TUnitKey PrecKeys[] = {
    {"CrossSectionPrec", TUnitSet::usCrossSection},
    {"ForsePrec", TUnitSet::usForse},
    {"MomentPrec", TUnitSet::usMoment},
    {"PresserPrec", TUnitSet::usPresser},
    {"AreaPrec", TUnitSet::usArea},
    {"LengthPrec", TUnitSet::usLength},
    {"DestForsePrec", TUnitSet::usDestrebutedForse},
    {"DisplacementPrec", TUnitSet::usDisplasment},
    {"WeightPrec", TUnitSet::usUnitWeight},
    {"VolumePrec", TUnitSet::usVolume},
    {"IMomentPrec", TUnitSet::usIMoment},
    {"CurvaturePrec", TUnitSet::usCurvature},
    {"ArmAreaPrec", TUnitSet::usArmArea},
};

// The member pointer lets one loop read and write every flag of TReportOptions. The key text need
// not match the member name: "fGMakeRducedReport" stores fGlobalMakeReducedReport.
struct TFlagKey {
    const char *Key;
    bool TReportOptions::*Flag;
};

const TFlagKey FlagKeys[] = {
    {"fShowConvertCof", &TReportOptions::fShowConvertCof},
    {"fShowRozInFormula", &TReportOptions::fShowRozInFormula},
    {"fShowFormuaTip", &TReportOptions::fShowFormuaTip},
    {"fGMakeRducedReport", &TReportOptions::fGlobalMakeReducedReport},
};

// The key literals are plain ASCII, so the Latin-1 conversion gives the same text.
QString Key(const char *AKey)
{
    return QString::fromLatin1(AKey);
}

// A missing key reads as an empty string, which fails toInt, so ADefault comes back. Spaces around
// the number are ignored: " 3 " gives 3, while "3x" gives ADefault.
int ReadInteger(const TIniFile &AIni, const QString &ASection, const QString &AKey, int ADefault)
{
    bool Ok = false;
    const int Value = AIni.ReadString(ASection, AKey).trimmed().toInt(&Ok);
    return Ok ? Value : ADefault;
}

// The value type shown through a unit-set entry.
TValType TypeOfEntry(int AEntry)
{
    // Tries each value type and returns the first whose unit-set entry is AEntry, or vtUnType when
    // none maps to it.
    for (int T = 0; T < ValTypeCount; ++T)
        if (TUnitSet::EntryOfType(TValType(T)) == AEntry)
            return TValType(T);
    return vtUnType;
}

bool IsUnitOfEntry(int AEntry, const QString &AUnit)
{
    // The unit must appear in one of the newline-separated unit lists of the entry's type, the
    // list without the mask or the list with it, so either spelling is accepted. An empty name is
    // refused even when a list contains an empty line.
    const TValType Type = TypeOfEntry(AEntry);
    for (bool Mask : {false, true})
        if (PosibleRozByType(Type, Mask).split(QLatin1Char('\n')).contains(AUnit))
            return !AUnit.isEmpty();
    return false;
}

// The icons' "Count" as far as it is read (see MaxIconPaths).
int IconCount(const TIniFile &AIni)
{
    // A count of "-5" gives 0, "5000" gives MaxIconPaths, and a missing or non-numeric count gives
    // 0.
    return qBound(0, ReadInteger(AIni, IconsSection, CountKey, 0), MaxIconPaths);
}

} // namespace

QString KalcetIniFileName()
{
    return ResolveProgramPath(QStringLiteral("Kalcet.ini"));
}

void UnitSetUserGen(TUnitSet &AUSU, const TIniFile &AIni)
{
    for (const TUnitKey &K : UnitKeys) {
        const QString Unit = AIni.ReadString(USUSection, Key(K.Key), AUSU.GetRoz(K.Entry));
        if (IsUnitOfEntry(K.Entry, Unit))
            AUSU.SetRoz(K.Entry, Unit);
    }
    for (const TUnitKey &K : PrecKeys) {
        const int Prec = ReadInteger(AIni, USUSection, Key(K.Key), AUSU.GetPrec(K.Entry));
        if (Prec >= 0 && Prec <= MaxUnitPrecision)
            AUSU.SetPrec(K.Entry, Prec);
    }
}

void ReportSetUserGen(TReportOptions &AOptions, const TIniFile &AIni)
{
    // Any nonzero integer, such as "2" or "-1", reads as true. A missing or non-numeric value
    // keeps the current flag, because that flag is passed in as the default (false is 0, true is
    // 1).
    for (const TFlagKey &K : FlagKeys)
        AOptions.*K.Flag = ReadInteger(AIni, RSUSection, Key(K.Key), AOptions.*K.Flag) != 0;
}

void WriteUnitSet(TIniFile &AIni, const TUnitSet &AUSU)
{
    for (const TUnitKey &K : UnitKeys)
        AIni.WriteString(USUSection, Key(K.Key), AUSU.GetRoz(K.Entry));
    for (const TUnitKey &K : PrecKeys)
        AIni.WriteString(USUSection, Key(K.Key), QString::number(AUSU.GetPrec(K.Entry)));
}

void WriteReportOptions(TIniFile &AIni, const TReportOptions &AOptions)
{
    for (const TFlagKey &K : FlagKeys)
        AIni.WriteString(RSUSection, Key(K.Key),
                         AOptions.*K.Flag ? QStringLiteral("1") : QStringLiteral("0"));
}

void StartValueGenerate()
{
    StartValueGenerate(KalcetIniFileName());
}

void StartValueGenerate(const QString &AFileName)
{
    // Defaults are restored before anything is read, so a second call with another file keeps
    // nothing from the first. Keys missing from the file keep these defaults. ReportSetUser is
    // reset here but is not read from the file.
    USU = TUnitSet();
    ReportSetUser() = DefaultReportSet();
    ReportOptions() = TReportOptions();
    // An existing file that cannot be read throws from the TIniFile constructor after the defaults
    // above are already in place.
    if (QFileInfo::exists(AFileName)) {
        const TIniFile Ini(AFileName);
        UnitSetUserGen(USU, Ini);
        ReportSetUserGen(ReportOptions(), Ini);
    }
    fShowRozMask = true;
}

QStringList ReadIconPaths(const TIniFile &AIni)
{
    QStringList Paths;
    const int Count = IconCount(AIni);
    // Keys run from "0" to Count - 1. A missing key adds an empty path, so each position in the
    // list still matches its key.
    for (int I = 0; I < Count; ++I)
        Paths << AIni.ReadString(IconsSection, QString::number(I));
    return Paths;
}

void AddImagePathToIni(const QString &AFileName)
{
    // The file is read first, so the new key comes after the icons already listed and the other
    // sections are kept. For example, with Count=3 the path goes under key "3" and Count becomes
    // 4.
    TIniFile Ini(KalcetIniFileName());
    const int Count = IconCount(Ini);
    // A count of MaxIconPaths or more is refused before anything is written, because ReadIconPaths
    // would never read back an icon past that bound.
    if (Count >= MaxIconPaths)
        throw EStreamError(QStringLiteral("Малюнок не записано до \"%1\": там уже %2 малюнків, "
                                          "більше програма не читає")
                               .arg(KalcetIniFileName())
                               .arg(MaxIconPaths));
    Ini.WriteString(IconsSection, CountKey, QString::number(Count + 1));
    Ini.WriteString(IconsSection, QString::number(Count), AFileName);
    // Both values are held only in memory until this call, so a failed write leaves the file as it
    // was.
    Ini.UpdateFile();
}

QString ReadInterfaceLanguage(const TIniFile &AIni)
{
    const QString L = AIni.ReadString(InterfaceSection, QStringLiteral("Language"));
    // Anything other than exactly "ENG", including "eng" or a missing key, reads as "UKR".
    return L == QLatin1String("ENG") ? L : QStringLiteral("UKR");
}

void WriteInterfaceLanguage(TIniFile &AIni, const QString &ALanguage)
{
    AIni.WriteString(InterfaceSection, QStringLiteral("Language"), ALanguage);
}

void TRecentFiles::Add(const QString &AFileName)
{
    // Removing the name first moves a name already in the list to the front instead of adding a
    // duplicate. The oldest names are then dropped past MaxCount, so with 8 files a new name
    // pushes out the last one.
    Remove(AFileName);
    FFiles.prepend(AFileName);
    while (FFiles.size() > MaxCount)
        FFiles.removeLast();
}

void TRecentFiles::Remove(const QString &AFileName)
{
    FFiles.removeAll(AFileName);
}

void TRecentFiles::Load(const TIniFile &AIni)
{
    FFiles.clear();
    // A count above MaxCount reads MaxCount keys, and a negative or non-numeric count reads none.
    // Empty and repeated names are skipped, so fewer than Count names may load.
    const int Count = qMin(ReadInteger(AIni, RecentSection, CountKey, 0), MaxCount);
    for (int I = 0; I < Count; ++I) {
        const QString F = AIni.ReadString(RecentSection, QString::number(I));
        if (!F.isEmpty() && !FFiles.contains(F))
            FFiles << F;
    }
}

void TRecentFiles::Save(TIniFile &AIni) const
{
    // Keys left from an older, longer list stay in the file, but Load never reads past the Count
    // written here.
    AIni.WriteString(RecentSection, CountKey, QString::number(FFiles.size()));
    for (int I = 0; I < FFiles.size(); ++I)
        AIni.WriteString(RecentSection, QString::number(I), FFiles[I]);
}

TWorkbenchSettings LoadWorkbenchSettings()
{
    TWorkbenchSettings S;
    if (QFileInfo::exists(KalcetIniFileName())) {
        const TIniFile Ini(KalcetIniFileName());
        S.Language = ReadInterfaceLanguage(Ini);
        S.Recent.Load(Ini);
    }
    return S;
}

void SaveStartValues(const TWorkbenchSettings &ASettings)
{
    TIniFile Ini(KalcetIniFileName());
    WriteUnitSet(Ini, USU);
    WriteReportOptions(Ini, ReportOptions());
    WriteInterfaceLanguage(Ini, ASettings.Language);
    ASettings.Recent.Save(Ini);
    Ini.UpdateFile();
}
