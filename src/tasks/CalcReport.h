#pragma once

// The calculation report: the items a run adds (texts, comments, input
// values, formulas, conditions) and their rich text. Formula and condition
// items render when they are made, so they show the values of that moment.

#include "RTFText.h"
#include "TextStyles.h"

#include <QByteArray>
#include <QString>
#include <memory>
#include <vector>

class TVar;
class TVars;
class TCalcReport;
class TLiveBlock;

// Report options, program-wide (kept in the settings file).
struct TReportOptions {
    bool fShowConvertCof = true;  // input value with its conversion coefficient
    bool fShowRozInFormula = false; // each value followed by its unit
    bool fShowFormuaTip = true;   // kept and edited; no report text depends on it
    bool fGlobalMakeReducedReport = true; // loops may keep only their last pass
};
TReportOptions &ReportOptions();

class TReportItem {
public:
    virtual ~TReportItem() = default;
    // The item's paragraph as single-byte rich text.
    virtual QByteArray GetRTFText() const = 0;
    QByteArray RTFText() const { return GetRTFText(); }
    const QByteArray &Text() const { return FText; }

protected:
    QByteArray FText;
};

class TTextItem : public TReportItem {
public:
    // The text may carry control words of its own.
    explicit TTextItem(const QByteArray &AText) { FText = AText; }
    QByteArray GetRTFText() const override;
};

class TCommentItem : public TReportItem {
public:
    TCommentItem(TCalcReport &AReport, const QString &AComment);
    QByteArray GetRTFText() const override { return FRendered; }
    const QString &Comment() const { return FComment; }
    const QString &SNiP() const { return FSNiP; }

private:
    QString FComment;
    QString FSNiP; // the norm reference, brackets included
    QByteArray FRendered;
};

class TInCommentItem : public TReportItem {
public:
    TInCommentItem(TCalcReport &AReport, const TVar &AVar);
    QByteArray GetRTFText() const override { return FRendered; }

private:
    QString FVarName;
    QByteArray FVarInValue;
    QByteArray FVarInRoz;
    QString FVarDescript;
    QByteArray FRendered;
};

class TFormulaItem : public TReportItem {
public:
    TFormulaItem(TCalcReport &AReport, const QString &AExpr, const TVar &ARes);
    QByteArray GetRTFText() const override;
};

class TConditionItem : public TReportItem {
public:
    TConditionItem(TCalcReport &AReport, const QString &AExpr, bool ARes, const TVar *LRes,
                   const TVar *RRes, bool AShowOverloadCof);
    QByteArray GetRTFText() const override;
    const QByteArray &OverloadText() const { return FOverloadText; }

private:
    QByteArray FOverloadText;
};

class TCalcReport {
public:
    TCalcReport() = default;
    TCalcReport(const TCalcReport &) = delete;
    TCalcReport &operator=(const TCalcReport &) = delete;

    // The store the report reads variables from (the task's; not owned).
    TVars *Vars() const { return FVars; }
    void SetVars(TVars *AVars) { FVars = AVars; }

    void AddText(const QString &AText);
    void AddText(const QByteArray &ARtf); // already single-byte rich text
    void AddComment(const QString &AComment);
    void AddInComment(const TVar &AVar);
    void AddFormula(const QString &AExpr, const TVar &ARes);
    void AddCondition(const QString &AExpr, bool ARes, const TVar *LRes, const TVar *RRes,
                      bool AShowOverloadCof);

    // The whole document: header, every item's paragraph, closing brace. The
    // same document however often it is asked for.
    QByteArray GetRTFText();
    QByteArray RTFText() { return GetRTFText(); }
    void Clear();

    // The shortened report of loops.
    void SaveCurIndex();
    void RemoveItemsOfLastLoop();
    void DeleteLastSavedIndex();

    int ItemCount() const { return int(Items.size()); }
    TReportItem *Item(int AIndex) const { return Items.at(size_t(AIndex)).get(); }
    TReportItem *GetLastItem() const { return Items.empty() ? nullptr : Items.back().get(); }
    TReportItem *LastItem() const { return GetLastItem(); }
    TRTFText &RTFGenerator() { return FRTFGenerator; }

private:
    std::vector<int> FBeginLoopItemIndex;
    std::vector<std::unique_ptr<TReportItem>> Items;
    TRTFText FRTFGenerator;
    TVars *FVars = nullptr;
};

// The report the condition functions and the task write to: the current
// task's. Not owned.
TCalcReport *CurrentCalcReport();
void SetCurrentCalcReport(TCalcReport *AReport);

// Evaluate a condition against the current report's store and, with
// fReport, write it to that report. A condition whose operand is a quoted
// text or a text variable compares texts; any other compares numbers. The
// share of the limit is shown when ALiveBlock is a condition block that asks
// for it.
bool CalcAndReportBoolLine(const QString &Expresion, TLiveBlock *ALiveBlock, bool fReport);
// The same for a loop's exit condition (always numeric). fCalcFromDown is
// true when control comes back from the loop's end block; a loop block that
// asks for the shortened report keeps only its last pass in the report.
bool CalcAndReportLoopBoolLine(const QString &Expresion, bool fCalcFromDown,
                               TLiveBlock *ALiveBlock, bool fReport);

// Pieces of report text, with the writer's font and colour numbers.
QByteArray GetFormatText(TRTFText &AWriter, const TTextElement &TextElement, const QString &AText);
QByteArray RTFValue(TRTFText &AWriter, const TVar &AVar);
QByteArray RTFInValue(TRTFText &AWriter, const TVar &AVar);
QByteArray RTFName(TRTFText &AWriter, const TVar &AVar);
QByteArray RTFRoz(const TVar &AVar);
QByteArray RTFConvertCof(TRTFText &AWriter, const TVar &AVar);

// Free text for a rich-text run: "\", "{" and "}" escaped and characters the
// code page lacks written as \uN? escapes, so no text can break the document.
QString RtfEscapeText(const QString &AText);
