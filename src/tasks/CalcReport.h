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
class TConditionSide;
class TLexicalAnalyzer;
class TCalcReport;
class TLiveBlock;

// Report options, program-wide (kept in the settings file).
struct TReportOptions {
    bool fShowConvertCof = true;          // input value with its conversion coefficient
    bool fShowRozInFormula = false;       // each value followed by its unit
    bool fShowFormuaTip = true;           // kept and edited; no report text depends on it
    bool fGlobalMakeReducedReport = true; // loops may keep only their last pass
};
TReportOptions &ReportOptions();

class TReportItem {
public:
    virtual ~TReportItem() = default;
    // The item's paragraph as single-byte rich text.
    virtual QByteArray GetRTFText() const = 0;
    QByteArray RTFText() const { return GetRTFText(); }
    const QByteArray &Text() const
    {
        Render();
        return FText;
    }
    // Builds the rich text of an item that was made while its rendering
    // waited (inside a loop that keeps only its last pass); then drops what
    // it kept for that. Nothing for the items that render when made.
    virtual void Render() const {}
    // True while the item keeps what it needs to render later.
    virtual bool Pending() const { return false; }
    // What the report counted for the item against its size limit.
    qint64 CountedSize() const { return FCounted; }
    void SetCountedSize(qint64 ASize) { FCounted = ASize; }

protected:
    mutable QByteArray FText;

private:
    qint64 FCounted = 0;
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
    QByteArray GetRTFText() const override;
    void Render() const override;
    // The item made again for another comment (a loop's next pass).
    void Reuse(const QString &AComment);
    bool Pending() const override { return !FDone; }
    const QString &Comment() const { return FComment; }
    const QString &SNiP() const { return FSNiP; }

private:
    TCalcReport *FReport;
    QString FSource; // the comment as given
    QString FComment;
    QString FSNiP;        // the norm reference, brackets included
    bool FParsed = false; // FComment and FSNiP belong to FSource
    mutable bool FDone = false;
    mutable QByteArray FRendered;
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

// What a formula or condition line shows, kept from the moment the line was
// made until it is rendered: the variables as they were then (later formulas
// change values and units) and the report options.
struct TLineSnapshot;

class TFormulaItem : public TReportItem {
public:
    TFormulaItem(TCalcReport &AReport, const QString &AExpr, const TVar &ARes);
    ~TFormulaItem() override;
    QByteArray GetRTFText() const override;
    void Render() const override;
    // The item made again for another line, in the storage it has.
    void Reuse(const QString &AExpr, const TVar &ARes);
    bool Pending() const override { return FSnapshot != nullptr; }

private:
    TCalcReport *FReport;
    mutable std::unique_ptr<TLineSnapshot> FSnapshot;
};

// What a condition line checked, for a table of the run's checks: the
// condition's text, both sides' values with their units, the verdict and,
// when the line shows it, the share of the limit in percent.
struct TCheckInfo {
    QString Expr;
    QString Left, Right; // "12.5 т*м"; filled for the lines with a share only
    bool Verdict = false;
    bool HasPercent = false;
    double Percent = 0; // NaN where the share has no value
    // A check shown with its share whose limit is nought: a check all the
    // same, with no share.
    bool NoShare = false;
    // The line states a condition block's verdict on numbers, with a share
    // or without one ("p_min>=0" fails when the base edge lifts): a verdict
    // an engineer checking the run must see. Loop conditions, the conditions
    // of result-table cells and text comparisons (a branch for a chosen
    // class) are not.
    bool BlockVerdict = false;
};

class TConditionItem : public TReportItem {
public:
    // AStatement: the branch taken holds no block, so the line states the
    // comparison ("Перевірка: ...") instead of leading into what follows.
    TConditionItem(TCalcReport &AReport, const QString &AExpr, bool ARes, TConditionSide &&ALeft,
                   TConditionSide &&ARight, bool AShowOverloadCof, bool ABlockVerdict = false,
                   bool AStatement = false);
    ~TConditionItem() override;
    void Reuse(const QString &AExpr, bool ARes, TConditionSide &&ALeft, TConditionSide &&ARight,
               bool AShowOverloadCof, bool ABlockVerdict = false, bool AStatement = false);
    QByteArray GetRTFText() const override;
    void Render() const override;
    bool Pending() const override { return FSnapshot != nullptr; }
    const QByteArray &OverloadText() const
    {
        Render();
        return FOverloadText;
    }
    const TCheckInfo &Check() const
    {
        Render();
        return FCheck;
    }

private:
    TCalcReport *FReport;
    mutable std::unique_ptr<TLineSnapshot> FSnapshot;
    mutable QByteArray FOverloadText;
    mutable TCheckInfo FCheck;
    bool FStatement = false;
};

class TCalcReport {
public:
    TCalcReport();
    ~TCalcReport();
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
    // ABlockVerdict: see TCheckInfo::BlockVerdict; AStatement: the condition's taken branch
    // is empty (see TConditionItem).
    void AddCondition(const QString &AExpr, bool ARes, const TVar *LRes, const TVar *RRes,
                      bool AShowOverloadCof, bool ABlockVerdict = false, bool AStatement = false);
    // The same with sides that are made only if the line is shown.
    void AddCondition(const QString &AExpr, bool ARes, TConditionSide &&ALeft,
                      TConditionSide &&ARight, bool AShowOverloadCof, bool ABlockVerdict = false,
                      bool AStatement = false);
    // A paragraph in bold red that the reader must not miss (why a run
    // ended early). Plain text: it is escaped here.
    void AddAlert(const QString &AText);

    // The whole document: header, every item's paragraph, closing brace. The
    // same document however often it is asked for.
    QByteArray GetRTFText();
    QByteArray RTFText() { return GetRTFText(); }
    // Frees the items and empties the writer's body (its tables stay). The
    // loop positions go too: they pointed at the items.
    void Clear();

    // A bound on the report's size, so a run that never ends cannot take
    // all the memory: the item that passes it is kept, then the run stops
    // with EExecutionStopped. Bytes of rich text plus a little for each item;
    // 0 means no bound.
    static constexpr qint64 DefaultSizeLimit = 100ll * 1024 * 1024;
    void SetSizeLimit(qint64 ABytes) { FSizeLimit = ABytes; }
    qint64 SizeLimit() const { return FSizeLimit; }
    qint64 Size() const { return FSize; }

    // The shortened report of loops.
    void SaveCurIndex();
    void RemoveItemsOfLastLoop();
    void DeleteLastSavedIndex();

    int ItemCount() const { return int(Items.size()); }
    TReportItem *Item(int AIndex) const { return Items.at(size_t(AIndex)).get(); }
    TReportItem *GetLastItem() const { return Items.empty() ? nullptr : Items.back().get(); }
    TReportItem *LastItem() const { return GetLastItem(); }
    TRTFText &RTFGenerator() { return FRTFGenerator; }
    // Every condition line of the report that shows the share of its limit,
    // in report order.
    std::vector<TCheckInfo> Checks() const;

    // The lexemes of a formula or condition text, cut once for every line of
    // that text (loops report the same texts over and over).
    std::shared_ptr<const TLexicalAnalyzer> Lexemes(const QString &AText);
    // The variables of the store that the identifiers of AText name, in the
    // order of the lexemes; a missing one raises the store's error. The
    // pointers stay valid until the next call.
    const std::vector<TVar *> &NamedVars(const QString &AText);
    // The operand names of a condition text (GetVarsNames), kept the same way.
    const QStringList &ConditionNames(const QString &AText);
    // Whether a condition text compares texts: an operand is a quoted text
    // or names a text variable of the store.
    bool IsTextCondition(const QString &AText);

private:
    struct TKeptText;
    TKeptText &Kept(const QString &AText);
    void Append(std::unique_ptr<TReportItem> AItem);
    // A line removed with its loop's pass, of type T, to be made again.
    template <typename T> std::unique_ptr<T> TakeSpare();
    // Adds the item at the end, counts it and checks the size limit.
    void Push(std::unique_ptr<TReportItem> AItem);

    // The lines of the last removed pass of a loop, each kind in the reverse
    // of its order: the next pass makes the same lines again in their storage.
    std::vector<std::unique_ptr<TReportItem>> FSpare[3];
    std::vector<int> FBeginLoopItemIndex;
    std::vector<std::unique_ptr<TReportItem>> Items;
    TRTFText FRTFGenerator;
    TVars *FVars = nullptr;
    qint64 FSizeLimit = DefaultSizeLimit;
    qint64 FSize = 0;
    std::vector<std::unique_ptr<TKeptText>> FLexemes;
    QChar FLexemesSeparator;
    struct TConditionText {
        QString Text;
        QStringList Names;
        // The answer of IsTextCondition for that store and layout stamp.
        const TVars *AnsweredFor = nullptr;
        quint64 AnswerStamp = 0;
        bool ComparesTexts = false;
    };
    TConditionText &KeptCondition(const QString &AText);
    std::vector<TConditionText> FConditionNames;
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
bool CalcAndReportLoopBoolLine(const QString &Expresion, bool fCalcFromDown, TLiveBlock *ALiveBlock,
                               bool fReport);

// Pieces of report text, with the writer's font and colour numbers.
QByteArray GetFormatText(TRTFText &AWriter, const TTextElement &TextElement, const QString &AText);
QByteArray RTFValue(TRTFText &AWriter, const TVar &AVar);
QByteArray RTFInValue(TRTFText &AWriter, const TVar &AVar);
// With at least AMinDigits significant digits (TVar::ValueStr).
QByteArray RTFValue(TRTFText &AWriter, const TVar &AVar, int AMinDigits);
QByteArray RTFInValue(TRTFText &AWriter, const TVar &AVar, int AMinDigits);
QByteArray RTFName(TRTFText &AWriter, const TVar &AVar);
QByteArray RTFRoz(const TVar &AVar);
QByteArray RTFConvertCof(TRTFText &AWriter, const TVar &AVar);

// Free text for a rich-text run: "\", "{" and "}" escaped and characters the
// code page lacks written as \uN? escapes, so no text can break the document.
QString RtfEscapeText(const QString &AText);
