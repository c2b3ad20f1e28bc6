#pragma once

// The task: one calculation algorithm with everything a run of it produces
// (the variable store with the user's inputs and the computed values, the
// materials, input checks, result tables, charts and the calculation report).
// The task receives every executed block through its handler Execute.

#include "CalcReport.h"
#include "ResTabel.h"
#include "calc/Vars.h"
#include "model/AlgorithmUnit.h"
#include "model/Errors.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

class QIODevice;
class TIniFile;
class TTask;

using TNotifyEvent = std::function<void(TTask *Sender)>;
using TCalcEvent =
    std::function<void(const QString &AFormula, const QString &Description, TVar *AVar)>;

// Called after every block the task handles. The workbench installs a handler
// that lets the window process pending events (at most every few
// milliseconds), so the progress window stays alive during a long run; a stop
// request made there ends the run before the next block. Returns the previous
// hook.
using TProcessMessagesHook = std::function<void()>;
TProcessMessagesHook SetProcessMessagesHook(TProcessMessagesHook AHook);
void ProcessMessages();

// What the program shows of a task, installed once at start-up. A task
// created anywhere (the palette's path, a task file, a test) calls them: the
// inspector is filled when the task's declaration blocks have run, before the
// stored values are read (the rows are refreshed afterwards), and the picture
// is redrawn on UpdateDraw. The command-line tool installs none. Returns the
// previous hooks.
struct TTaskViewHooks {
    std::function<void(TTask &ATask)> DataInspectorGen;
    std::function<void(TTask &ATask)> DrawingGen;
};
TTaskViewHooks SetTaskViewHooks(TTaskViewHooks AHooks);

// True when the name left of the first "=" occurs as a name in the text right
// of it (exact comparison): the formula reads the variable it assigns.
bool FindResVarNameInFormula(const QString &AFormula);

// The name of the file of stored input values, in the program folder.
QString VarsIniFileName();
// The unit variables every run provides ("m", "MPa", ...), each 1 in its unit.
QStringList RunUnitVarNames();
// The type of a unit variable ("sm": a length), or vtNoType for another name.
TValType RunUnitVarType(QStringView AName);

class TTask {
public:
    TTask();
    virtual ~TTask();
    TTask(const TTask &) = delete;
    TTask &operator=(const TTask &) = delete;

    const QString &Name() const { return FName; }
    void SetName(const QString &AValue) { FName = AValue; }
    // The algorithm's path relative to the program folder ("Alg\beam.vac").
    const QString &Path() const { return FPath; }
    void SetPath(const QString &AValue) { FPath = AValue; }
    const QByteArray &WhatFind() const { return FWhatFind; }
    void SetWhatFind(const QByteArray &AValue) { FWhatFind = AValue; }
    const QByteArray &RTFCalcResult() const { return FRTFCalcResult; }

    // The input check conditions, one a line.
    const QStringList &VarCheck() const { return FVarCheck; }
    // The first InputVarCount variables of the store are the inputs. Setting
    // the count also takes their units as they are now for the ones every
    // run starts from.
    int InputVarCount() const { return FInputVarCount; }
    void SetInputVarCount(int AValue);
    // The inputs' base values as the algorithm declares them (taken with the
    // count, before any stored value is read): what the data inspector
    // compares the entered values with.
    double InputDefault(int AIndex) const
    {
        return AIndex >= 0 && AIndex < int(FInputDefaults.size()) ? FInputDefaults[size_t(AIndex)]
                                                                  : 0.0;
    }

    TVars &Vars() { return *FVars; }
    const TVars &Vars() const { return *FVars; }
    TCalcReport &CalcReport() { return *FCalcReport; }
    bool HasResTabel() const { return !FResTabels.empty(); }
    int TabelsCount() const { return int(FResTabels.size()); }
    bool HasChart() const { return !FCharts.empty(); }
    int ChartCount() const { return int(FCharts.size()); }

    const TNotifyEvent &BefreCalc() const { return FBeforeCalc; }
    void SetBefreCalc(TNotifyEvent AEvent) { FBeforeCalc = std::move(AEvent); }
    const TCalcEvent &OnCalc() const { return FOnCalc; }
    void SetOnCalc(TCalcEvent AEvent) { FOnCalc = std::move(AEvent); }
    const TNotifyEvent &AfterCalc() const { return FAfterCalc; }
    void SetAfterCalc(TNotifyEvent AEvent) { FAfterCalc = std::move(AEvent); }

    // The task's picture and the data inspector: the installed view hooks.
    virtual void DrawingGen();
    // The begin block's step: the report header, then BefreCalc.
    virtual void Calc();
    virtual void DataInspectorGen();
    // The end block's step: AfterCalc.
    void EndCalc();
    void UpdateDraw() { DrawingGen(); }

    virtual void TaskReportHeadGen();

    // Before a run: computed and unit variables go, materials and the inputs
    // get back the calculation units they started with, tables and charts are
    // emptied, the inputs are read again from "Vars.ini" and the report is
    // cleared.
    void ResetTask();
    // The input values and chosen materials to and from "Vars.ini", shared by
    // all tasks: keys of other tasks stay. A failed write raises EStreamError
    // and leaves the file as it was; the task then reads its values back from
    // memory, not from the file, until a write succeeds.
    void SaveInVars() const;
    void LoadInVars();
    // The same over a file already open, for callers that hold one.
    void SaveInVars(TIniFile &AIni) const;
    void LoadInVars(const TIniFile &AIni);

    // Register an input variable. The value is in the unit ARoz. The plain
    // form then shows it in the display unit of its type; with a value list
    // (entries each followed by ";") it stays in ARoz.
    TVar *AddVar(const QString &AName, long double AValue, const QString &ARoz,
                 const QString &Descript, TValType VarType);
    TVar *AddVar(const QString &AName, long double AValue, const QString &APosibleVal,
                 const QString &ARoz, const QString &Descript, TValType VarType,
                 TDataType DataType);

    // Input checks: the text is split at every ";".
    void AddVarCondition(const QString &ACondition);
    void AddVarCondition(const QStringList &ACondition);
    // Evaluates, in order, every check whose text contains AVarName; false
    // with that check in AHint at the first that does not hold.
    bool ChackEnteredVal(const QString &AVarName, QString &AHint);
    // Every input check, in order: false at the first that does not hold,
    // with a message naming it and the values it read in AMessage. A run
    // checks first and does not start on a failure; the workbench asks the
    // same before it saves or runs.
    bool CheckInputConditions(QString &AMessage);

    // Both "." and "," become the current decimal separator.
    static void CheckDecimalSeparator(QString &Text);

    // The formula step of an action block.
    void CalcVarAndReport(const QString &Formula, const QString &Descript, TValType VarType,
                          TLiveBlock *ALiveBlock);

    void AddResultToTabel(TLiveBlock *ALiveBlock, const TVar &AVar);
    // Splits "name[column,row]", evaluating both indexes as coefficients.
    QString GetTabelNameAndParametrs(const QString &ATabelVarFormula, int &AI, int &AJ);
    bool HasTabel(const QString &AName) const { return GetTabel(AName) != nullptr; }
    TResTabel *GetTabel(const QString &AName) const;
    TResTabel *GetTabel(int AIndex) const;
    TResTabel *AddTabel(const QString &ATabName);
    void AddChart(TLiveBlock *ALiveBlock);
    TChartData *GetChart(int AIndex) const;

    // The task part of a saved task file: input values, older-norm concretes,
    // reinforcement classes. Reading stops with EStreamError at a record
    // that is missing or cannot be converted (ECalcError for a class the
    // material does not know); what was read before stays applied. A file
    // that ends between two values raises ETaskFileEnded.
    void SaveToStream(QIODevice &AStream) const;
    void LoadFromStram(QIODevice &AStream);

    // Makes this task's report and store the ones the condition functions use.
    void MakeCurrent();
    bool Running() const { return FRunning; }

protected:
    QString FName;
    QString FPath;
    QByteArray FWhatFind;
    QStringList FVarCheck;
    int FInputVarCount = 0;
    // The calculation unit of each input as registered: formulas switch the
    // units of the variables they read, and a run must not start from what
    // the last one left. (The input unit is the user's choice and stays.)
    std::vector<TRoz> FInputRoz;
    std::vector<double> FInputDefaults;
    // The inputs as the last write of "Vars.ini" that failed would have stored
    // them (INI text); empty once a write succeeds.
    mutable QByteArray FUnsavedValues;
    QByteArray FRTFCalcResult;
    std::unique_ptr<TVars> FVars;
    std::vector<std::unique_ptr<TResTabel>> FResTabels;
    std::vector<std::unique_ptr<TChartData>> FCharts;
    std::unique_ptr<TCalcReport> FCalcReport;
    TNotifyEvent FBeforeCalc;
    TCalcEvent FOnCalc;
    TNotifyEvent FAfterCalc;
    // Set while a run goes on; a second run or a reset meanwhile is refused.
    bool FRunning = false;

private:
    // What the formula step learned about a block's formula text, so a loop
    // does not cut the same text again on every pass.
    struct TFormulaInfo {
        QString Formula;
        QChar Separator;
        QString Normalised;
        bool IsRecurcive = false;
        bool NamesUnit = false; // the result's name is that of a unit variable
        QString Expr;           // the text after the first "="
    };
    const TFormulaInfo &FormulaInfo(const QString &AFormula, const TLiveBlock *ALiveBlock);
    // Raises ECalcError when AName is a unit variable of the run.
    void CheckNotUnit(const QString &AName) const;
    std::unordered_map<const TLiveBlock *, TFormulaInfo> FFormulaInfo;
};

class TAlgorithmTask : public TTask {
public:
    // Reads the algorithm file AFileName (a full path) with Execute as the
    // callback of every block, then every sub-algorithm its blocks name
    // (resolved in the program folder), and the sub-algorithms those name in
    // turn, each path once. Raises what reading raises.
    explicit TAlgorithmTask(const QString &AFileName);
    ~TAlgorithmTask() override;

    // What the palette does with a chosen algorithm path (relative to the
    // program folder): creates the task, runs the declaration blocks, counts
    // the inputs, fills the data inspector and reads the stored values.
    static std::unique_ptr<TAlgorithmTask> Open(const QString &APath);
    // The declaration blocks once: inputs, materials and checks; then the
    // number of inputs.
    void Prepare();

    TAlgorithm &Algorithm() { return *FAlgorithm; }
    // What reading the algorithm and its sub-algorithms reported and went on
    // past; a run of such an algorithm may miss parts of it.
    QStringList LoadWarnings() const;
    int SubAlgorithmCount() const { return int(FSubAlgorithms.size()); }
    TAlgorithm *SubAlgorithm(int AIndex) const { return FSubAlgorithms.at(size_t(AIndex)).get(); }

    // Runs the whole algorithm once: the input checks, the unit variables,
    // the flow, the charts. Call ResetTask before. A run already going raises
    // EKalcetError; a check that does not hold raises EInputCheckError before
    // any block runs.
    void Calc() override;
    // Stop requests and step limits for the main algorithm and every
    // sub-algorithm.
    TRunControl &RunControl() { return FRunControl; }
    // After a run that AError ended early: a last report line in bold red
    // saying why, naming the block that failed (or, for a stop, the block
    // that did not run), so that what was computed up to there is kept and
    // reads as unfinished. Returns the line's text.
    QString ReportInterruption(const EKalcetError &AError);

    // The block handler.
    void Execute(qint32 TypeIndex, const QString &Exprecion, const QString &VarType,
                 const QString &Roz, const QString &Description, const QString &ValueList,
                 long double Value, qint32 DataType, bool &BooleanResult, TLiveBlock *ALiveBlock);

    // The block whose work raised the error that ended the last run; null when
    // the run did not fail or failed between blocks (a stop, a broken chain).
    const TLiveBlock *FailedBlock() const { return FFailedBlock; }
    // "Блок 21 (дія) «alpha_m=M/(R_bd*b*h_0^2)»": the block's number in its
    // file as the readable form numbers it, the sub-algorithm it is in, its
    // kind and its text.
    QString DescribeBlock(const TLiveBlock &ABlock) const;

    // Runs a sub-algorithm; more than MaxSubAlgorithmDepth of them running
    // inside one another raises EAlgorithmError.
    void CalcSubAlg(const QString &AFileName);
    static constexpr int MaxSubAlgorithmDepth = 200;
    // The first loaded sub-algorithm whose path, as its block holds it,
    // equals AFileName exactly.
    TAlgorithm *GetSubAlgorithm(const QString &AFileName) const;
    static TDataType GetDataType(qint32 DataType);
    void AddRozVars();

private:
    void LoadSubAlgorithms();
    // A block's value-type name; a name of no type counts as untyped.
    static TValType BlockVarType(const QString &AVarType);

    std::unique_ptr<TAlgorithm> FAlgorithm;
    std::vector<std::unique_ptr<TAlgorithm>> FSubAlgorithms;
    QStringList FSubAlgorithmPaths; // as the blocks hold them, one per sub-algorithm
    TRunControl FRunControl;
    const TLiveBlock *FFailedBlock = nullptr;
    // The files of the algorithms running now, main first: a sub-algorithm
    // that is already among them would call itself without end.
    QStringList FRunningFiles;
};
