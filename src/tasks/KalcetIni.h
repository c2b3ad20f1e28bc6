#pragma once

// The workbench's settings file "Kalcet.ini" in the program folder: display
// units and precisions ("USUOptions"), report options ("RSUOptions"), the
// palette's extra icons ("ICONS"), and the interface language and recent task
// files ("Interface", "RecentFiles"). Read once at start-up and written once
// at close, except the icons, which the add-task dialog writes at once.

#include "CalcReport.h"
#include "calc/UnitSet.h"

#include <QString>
#include <QStringList>

class TIniFile;

// Whether pressure units are listed under their short names when the options
// dialog offers the units of a type; set at start-up.
extern bool fShowRozMask;

QString KalcetIniFileName();

// Each unit key with the entry's current unit as default, then each precision
// key with its current precision. A unit that is not one of the units of the
// entry's type, and a precision outside 0..MaxUnitPrecision, keep the default:
// a hand-edited file must not give lengths in tonnes.
void UnitSetUserGen(TUnitSet &AUSU, const TIniFile &AIni);
void ReportSetUserGen(TReportOptions &AOptions, const TIniFile &AIni);
// All 26 keys of "USUOptions" in their orders, then the 4 of "RSUOptions".
void WriteUnitSet(TIniFile &AIni, const TUnitSet &AUSU);
void WriteReportOptions(TIniFile &AIni, const TReportOptions &AOptions);

constexpr int MaxUnitPrecision = 15;

// At start-up: USU and the report styles and options from their defaults,
// then from "Kalcet.ini" when it exists (nothing is written); fShowRozMask on.
// A file that exists but cannot be read raises EStreamError.
void StartValueGenerate();
// The same from another settings file (the command-line tool's --settings).
void StartValueGenerate(const QString &AFileName);

// The extra icons a settings file may list: far more than anyone adds by hand
// (each is a button picture of the palette), few enough that a damaged
// "Count" costs nothing at start-up (a thousand paths and pictures take some
// milliseconds and a few megabytes; two thousand million took all memory).
constexpr int MaxIconPaths = 1000;

// The extra 32 x 32 icons of the palette, in key order ("0" .. Count - 1);
// a count beyond MaxIconPaths reads MaxIconPaths, a negative one none.
QStringList ReadIconPaths(const TIniFile &AIni);
// Appends a path under the key equal to the old "Count" and counts it; the
// file is created when missing and written at once. Raises EStreamError, also
// when the file lists MaxIconPaths icons already.
void AddImagePathToIni(const QString &AFileName);

// "UKR" or "ENG"; "UKR" when not set.
QString ReadInterfaceLanguage(const TIniFile &AIni);
void WriteInterfaceLanguage(TIniFile &AIni, const QString &ALanguage);

// Task files opened or saved lately, newest first, without duplicates.
class TRecentFiles {
public:
    static constexpr int MaxCount = 8;
    const QStringList &Files() const { return FFiles; }
    void Add(const QString &AFileName);
    void Remove(const QString &AFileName);
    void Load(const TIniFile &AIni);
    void Save(TIniFile &AIni) const;

private:
    QStringList FFiles;
};

// What the workbench keeps in memory between start-up and close.
struct TWorkbenchSettings {
    QString Language = QStringLiteral("UKR");
    TRecentFiles Recent;
};

// The language and recent files from "Kalcet.ini" (defaults without it).
TWorkbenchSettings LoadWorkbenchSettings();

// At close: "Kalcet.ini" is created when missing, then USU, the report
// options, the language and the recent files are written over what it holds
// (other sections, such as "ICONS", stay). Raises EStreamError; the old file
// then stays as it was.
void SaveStartValues(const TWorkbenchSettings &ASettings);
