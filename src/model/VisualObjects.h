#pragma once

// The block model: every block of a flowchart is a rectangle in logical
// millimetres that can be drawn and edited, a record of the algorithm file and
// one executable step of the calculation.

#include "LexemeCache.h"
#include "VisualTypes.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class QIODevice;
class TLogicalCanvas; // the drawing surface (LogicalCanvas.h)

// The largest coordinate or link offset a file may hold (in millimetres);
// beyond it, or not a number, CheckStoredCoordinate raises EStreamError.
constexpr long double MaxStoredCoordinate = 1e7L;
void CheckStoredCoordinate(long double AValue);

class TLiveBlock;

// Block type indexes as stored in the algorithm file.
enum TBlockTypeIndex : qint32 {
    btAction = 0,
    btCondition = 1,
    btInput = 2,
    btBeginEnd = 3,
    btMaterial = 4,
    btText = 5,
    btInCondition = 6,
    btLoop = 7,
    btEndLoop = 8,
    btChart = 9,
    btAlgorithm = 10,
};

// Hands a block's step to the task: type index, text, value type, unit,
// description, value list, value, data kind, verdict (in and out), block.
using TExecuteEvent = std::function<void(
    qint32 TypeIndex, const QString &Exprecion, const QString &VarType, const QString &Roz,
    const QString &Description, const QString &ValueList, long double Value, qint32 DataType,
    bool &BooleanResult, TLiveBlock *ALiveBlock)>;

// What one block's step decided: the block to run next, or that the run ends
// here by design; and whether the block is marked calculated only once the
// rest of the run has returned (conditions and loops).
struct TCalcStep {
    TLiveBlock *Next = nullptr;
    bool Ends = false;
    bool MarkAfterRun = false;
};

class TBaseVisualObject {
public:
    using TChangeEvent = std::function<void(TBaseVisualObject *Sender)>;

    TBaseVisualObject() = default;
    virtual ~TBaseVisualObject() = default;
    TBaseVisualObject(const TBaseVisualObject &) = delete;
    TBaseVisualObject &operator=(const TBaseVisualObject &) = delete;

    virtual long double GetTopYLogCord() const;
    virtual long double GetBottomYLogCord() const;
    virtual int GetVertexesCount() const = 0;
    virtual TFloatPoint GetVertex(int AIndex) const = 0;
    virtual void SetVertex(int AIndex, const TFloatPoint &AValue) = 0;
    virtual void Draw(TLogicalCanvas *ACanvas) { (void)ACanvas; }

    // The command protocol: builds the command's record, hands it to the
    // handler of the nearest class that has one and returns its result; an ID
    // without a handler gives 0.
    qint32 SendCommand(qint32 ID, const TCommandParam &Param1 = {},
                       const TCommandParam &Param2 = {});

    void AddBasePoint(long double AX, long double AY);
    TFloatPoint GetBasePoint(int AIndex) const;
    void SetBasePoint(int AIndex, const TFloatPoint &AValue);
    int BasePointsCount() const { return int(FBasePoints.size()); }

    void BeginUpdate();
    void EndUpdate();
    void Change();
    int LockCount() const { return FLockCount; }

    const TChangeEvent &OnChange() const { return FOnChange; }
    void SetOnChange(TChangeEvent AEvent) { FOnChange = std::move(AEvent); }

    bool Dragging() const { return FDragging; }
    quint32 DragHitTest() const { return FDragHitTest; }

protected:
    void CheckBasePointIndex(int AIndex) const;

    // Command handlers. A class replaces the ones it answers differently; the
    // defaults here leave Result 0 where this class has no handler.
    virtual void VOCBeginDrag(TVOCBeginDrag &Msg);
    virtual void VOCEndDrag(TVOCEndDrag &Msg);
    virtual void VOCDrag(TVOCDrag &Msg);
    virtual void VOCVertexMove(TVOCVertexMove &Msg);
    virtual void VOCSideMove(TVOCSideMove &Msg) { (void)Msg; }
    virtual void VOCMove(TVOCMove &Msg);
    virtual void VOCHitTest(TVOCHitTest &Msg) { Msg.Result = qint32(HT_OUT); }
    virtual void VOCGetCursor(TVOCGetCursor &Msg) { Msg.Result = CR_DEFAULT; }
    virtual void VOCConstructPoint(TVOCConstructPoint &Msg) { (void)Msg; }
    virtual void VOCProcessConstruct(TVOCProcessConstruct &Msg) { (void)Msg; }
    virtual void VOCStopConstruct(TVOCStopConstruct &Msg) { (void)Msg; }
    virtual void VOCVControl(TVOCVControl &Msg) { (void)Msg; }
    virtual void VOCCopy(TVOCCopy &Msg) { (void)Msg; }

    std::vector<TFloatPoint> FBasePoints;
    TChangeEvent FOnChange;
    qint32 FLockCount = 0;
    // Transient drag state, never stored.
    bool FDragging = false;
    quint32 FDragHitTest = 0;
    TFloatPoint FDragStartPos;
};

// Creates an object of the class that the container draws next.
using TVisualObjectClass = std::function<std::unique_ptr<TBaseVisualObject>()>;

template <typename T> TVisualObjectClass VisualObjectClassOf()
{
    return [] { return std::unique_ptr<TBaseVisualObject>(new T()); };
}

class TRectVisualObject : public TBaseVisualObject {
public:
    TRectVisualObject();

    int GetVertexesCount() const override { return 4; }
    TFloatPoint GetVertex(int AIndex) const override;
    void SetVertex(int AIndex, const TFloatPoint &AValue) override;

    virtual QString Text() const { return FText; }
    void SetText(const QString &AValue);

protected:
    void VOCSideMove(TVOCSideMove &Msg) override;
    void VOCHitTest(TVOCHitTest &Msg) override;
    void VOCGetCursor(TVOCGetCursor &Msg) override;
    void VOCConstructPoint(TVOCConstructPoint &Msg) override;
    void VOCProcessConstruct(TVOCProcessConstruct &Msg) override;
    void VOCStopConstruct(TVOCStopConstruct &Msg) override;

    bool FConstructing = false;
    qint32 FCurrentPoint = 0;
    QString FText;
};

class TLiveBlock : public TRectVisualObject, public TLexemeHolder {
public:
    TLiveBlock() = default;

    // The vertical band the block and its outgoing link cover (culling).
    long double GetTopYLogCord() const override;
    long double GetBottomYLogCord() const override;

    virtual void SetNext(TLiveBlock *ANext) { FNext = ANext; }
    // Where the link to the next block leaves / where links arrive.
    virtual TFloatPoint GetLinkOutPoint() const;
    TFloatPoint GetLinkInPoint() const;
    // Writes the whole record: type index, the class's fields, the common tail.
    virtual void SaveToSream(QIODevice &AStream) const;
    // Reads the record after its type index.
    virtual void LoadFromSream(QIODevice &AStream, qint32 ALoadedFileFormatVer);
    virtual void Assign(const TLiveBlock &LB);
    virtual qint32 GetTypeIndex() const = 0;
    // The block's step: hands its work to the execute callback and says which
    // block runs next. The executor runs the steps one after another.
    virtual TCalcStep Calc();

    TLiveBlock *Next() const { return FNext; }
    long double GetWidth() const;
    long double GetHeight() const;
    void SetWidth(long double AValue);
    void SetHeight(long double AValue);
    void SetWidthFromMidPoint(long double AValue);
    bool IsLastLoopBlock() const;

    // Turns the decimal separators of a text into the current one.
    static void CheckDecimalSeparator(QString &AText);
    // The same while loading a record, unless a TRawTextLoading is alive.
    static void AdaptLoadedText(QString &AText);

    QString VarType() const { return FType; }
    void SetVarType(const QString &AValue) { FType = AValue; }
    qint32 DataType() const { return FDataType; }
    void SetDataType(qint32 AValue) { FDataType = AValue; }
    QString Roz() const { return FRoz; }
    void SetRoz(const QString &AValue) { FRoz = AValue; }
    QString Descript() const { return FDscr; }
    void SetDescript(const QString &AValue) { FDscr = AValue; }
    const TExecuteEvent &OnExecuteEvent() const { return FExecuteEvent; }
    void SetOnExecuteEvent(TExecuteEvent AEvent) { FExecuteEvent = std::move(AEvent); }
    long double MinWidth() const { return FMinWidth; }
    void SetMinWidth(long double AValue) { FMinWidth = AValue; }
    long double MinHeight() const { return FMinHeight; }
    void SetMinHeight(long double AValue) { FMinHeight = AValue; }
    bool VisibleInReport() const { return FVisibleInReport; }
    void SetVisibleInReport(bool AValue) { FVisibleInReport = AValue; }
    qint32 NextIndex() const { return FNextIndex; }
    void SetNextIndex(qint32 AValue) { FNextIndex = AValue; }
    bool Calculated() const { return fCalculated; }
    void SetCalculated(bool AValue) { fCalculated = AValue; }
    bool Constructing() const { return FConstructing; }
    // Set by the executor while a late mark of this block is pending.
    bool MarkPending() const { return FMarkPending; }
    void SetMarkPending(bool AValue) { FMarkPending = AValue; }
    qint32 CurrentPoint() const { return FCurrentPoint; }

protected:
    // Writes the block's record and places it on the clipboard.
    void VOCCopy(TVOCCopy &Msg) override;

    // The straight link from the link-out point to the next block's link-in.
    void DrawConnector(TLogicalCanvas *ACanvas) const;
    // Typesets AText centred on AX with its top at AY and fits the block to it
    // (FormulaFitTarget); text that cannot be typeset is drawn plain inside
    // the rectangle and the size is kept. True when the formula was drawn.
    bool DrawFittedFormula(TLogicalCanvas *ACanvas, long double AX, long double AY,
                           const QString &AText);
    // The size a block takes around a formula of W x H millimetres.
    virtual void FormulaFitTarget(long double W, long double H, long double &AWidth,
                                  long double &AHeight) const;
    // Plain text in the rectangle.
    void DrawTextInRect(TLogicalCanvas *ACanvas, long double ATextHeight) const;

    // The common tail of every record: both base points and the report flag.
    void SaveTail(QIODevice &AStream) const;
    void LoadTail(QIODevice &AStream, qint32 ALoadedFileFormatVer);
    // Calls the execute callback (when set) and returns the verdict.
    bool DoExecute(qint32 ATypeIndex, const QString &AExprecion, const QString &AValueList,
                   long double AValue, qint32 ADataType, bool ABooleanResult,
                   TLiveBlock *ALiveBlock);

    QString FType;
    qint32 FDataType = 0;
    QString FRoz;
    QString FDscr;
    TLiveBlock *FNext = nullptr;
    TExecuteEvent FExecuteEvent;
    long double FMinWidth = 10;
    long double FMinHeight = 5;
    bool FVisibleInReport = true;
    qint32 FNextIndex = -1;
    bool fCalculated = false;
    bool FMarkPending = false;
};

class TLiveActionBlock : public TLiveBlock {
public:
    void SaveToSream(QIODevice &AStream) const override;
    void LoadFromSream(QIODevice &AStream, qint32 ALoadedFileFormatVer) override;
    void Assign(const TLiveBlock &LB) override;
    qint32 GetTypeIndex() const override { return btAction; }
    TCalcStep Calc() override;
    void Draw(TLogicalCanvas *ACanvas) override;
    // Evaluates the table condition through the callback (true when no
    // callback is set).
    bool CalcTabelCondition();

    bool HasTabelVarFormula() const { return !FTabelVarFormula.isEmpty(); }
    bool HasTabelCondition() const { return !FTabelCondition.isEmpty(); }
    QString TabelVarFormula() const { return FTabelVarFormula; }
    void SetTabelVarFormula(const QString &AValue) { FTabelVarFormula = AValue; }
    QString TabelCondition() const { return FTabelCondition; }
    void SetTabelCondition(const QString &AValue) { FTabelCondition = AValue; }

protected:
    QString FTabelVarFormula;
    QString FTabelCondition;
};

class TLiveConditionBlock : public TLiveBlock {
public:
    TLiveConditionBlock() = default;

    void SetNext(TLiveBlock *ANext) override;
    void SaveToSream(QIODevice &AStream) const override;
    void LoadFromSream(QIODevice &AStream, qint32 ALoadedFileFormatVer) override;
    void Assign(const TLiveBlock &LB) override;
    qint32 GetTypeIndex() const override { return btCondition; }
    TCalcStep Calc() override;
    void Draw(TLogicalCanvas *ACanvas) override;
    // Below the lower of the two branch ends; the bottom with no branches.
    TFloatPoint GetLinkOutPoint() const override;
    virtual TFloatPoint GetLinkFalseOutPoint() const;
    TFloatPoint GetLinkTrueOutPoint() const;
    virtual TLiveBlock *GetLastFalseBlock() const;
    TLiveBlock *GetLastTrueBlock() const;

    TLiveBlock *NextTrue() const { return FNextTrue; }
    void SetNextTrue(TLiveBlock *AValue) { FNextTrue = AValue; }
    TLiveBlock *NextFalse() const { return FNextFalse; }
    void SetNextFalse(TLiveBlock *AValue) { FNextFalse = AValue; }
    long double LinkTrueOffset() const { return FLinkTrueOffset; }
    void SetLinkTrueOffset(long double AValue) { FLinkTrueOffset = AValue; }
    long double LinkFalseOffset() const { return FLinkFalseOffset; }
    void SetLinkFalseOffset(long double AValue) { FLinkFalseOffset = AValue; }
    bool ShowOverloadCof() const { return fShowOverloadCof; }
    void SetShowOverloadCof(bool AValue) { fShowOverloadCof = AValue; }
    qint32 NextTrueIndex() const { return FNextTrueIndex; }
    void SetNextTrueIndex(qint32 AValue) { FNextTrueIndex = AValue; }
    qint32 NextFalseIndex() const { return FNextFalseIndex; }
    void SetNextFalseIndex(qint32 AValue) { FNextFalseIndex = AValue; }

protected:
    void VOCSideMove(TVOCSideMove &Msg) override;
    void VOCHitTest(TVOCHitTest &Msg) override;
    void VOCGetCursor(TVOCGetCursor &Msg) override;
    void FormulaFitTarget(long double W, long double H, long double &AWidth,
                          long double &AHeight) const override;
    // The diamond inscribed in the rectangle.
    void DrawDiamond(TLogicalCanvas *ACanvas) const;

    // Follows FNext from ABranch and returns the last block met whose FNext is
    // this block's FNext.
    TLiveBlock *LastBlockOfBranch(TLiveBlock *ABranch) const;

    long double FLinkTrueOffset = 15;
    long double FLinkFalseOffset = 15;
    TLiveBlock *FNextTrue = nullptr;
    TLiveBlock *FNextFalse = nullptr;
    bool fShowOverloadCof = false;
    qint32 FNextTrueIndex = -1;
    qint32 FNextFalseIndex = -1;
};

class TLiveLoopBlock : public TLiveConditionBlock {
public:
    void SetNext(TLiveBlock *ANext) override;
    void SaveToSream(QIODevice &AStream) const override;
    void LoadFromSream(QIODevice &AStream, qint32 ALoadedFileFormatVer) override;
    qint32 GetTypeIndex() const override { return btLoop; }
    TCalcStep Calc() override;
    void Draw(TLogicalCanvas *ACanvas) override;
    // The point the body hangs from, below the diamond.
    TFloatPoint GetLinkFalseOutPoint() const override;
    TFloatPoint GetLinkLoopOutPoint() const { return GetLinkFalseOutPoint(); }
    TLiveBlock *GetLastFalseBlock() const override;

    bool IsPrevEndOfLoop() const { return fIsPrevEndOfLoop; }
    void SetIsPrevEndOfLoop(bool AValue) { fIsPrevEndOfLoop = AValue; }
    bool MakeRedusedReport() const { return fMakeRedusedReport; }
    void SetMakeRedusedReport(bool AValue) { fMakeRedusedReport = AValue; }

protected:
    void VOCHitTest(TVOCHitTest &Msg) override;

    bool fIsPrevEndOfLoop = false;
    bool fMakeRedusedReport = false;
};

class TLiveEndLoopBlock : public TLiveBlock {
public:
    void SaveToSream(QIODevice &AStream) const override;
    void LoadFromSream(QIODevice &AStream, qint32 ALoadedFileFormatVer) override;
    qint32 GetTypeIndex() const override { return btEndLoop; }
    TCalcStep Calc() override;
    void Draw(TLogicalCanvas *ACanvas) override;
    // The leftmost point of the circle.
    TFloatPoint GetLinkOutPoint() const override;
};

// One input variable of an input block.
struct AStringVars {
    QString Name;
    QString Value;
    QString Roz;
    QString FType;
    QString Dscrpt;
    QString ValueList;
    qint32 DataType = 0;
};

class TLiveInBlock : public TLiveBlock {
public:
    TLiveInBlock() = default;

    void SaveToSream(QIODevice &AStream) const override;
    void LoadFromSream(QIODevice &AStream, qint32 ALoadedFileFormatVer) override;
    void Assign(const TLiveBlock &LB) override;
    qint32 GetTypeIndex() const override { return btInput; }
    TCalcStep Calc() override;
    void Draw(TLogicalCanvas *ACanvas) override;
    // The variable names joined by ", " and closed by ";".
    QString Text() const override;

    void AddVar(const QString &AName, const QString &AValue, const QString &ARoz,
                const QString &AFType, const QString &ADscrpt, const QString &AValList,
                qint32 ADataType);
    void DeleteVar(const QString &AName);
    bool HasName(const QString &AName) const;
    AStringVars *GetStringVars(const QString &AName) const;
    AStringVars *GetStringVarsByIndex(int AIndex) const;
    int Count() const { return int(FStringVars.size()); }
    QString VarName(int AIndex) const;

protected:
    void FormulaFitTarget(long double W, long double H, long double &AWidth,
                          long double &AHeight) const override;

    std::vector<std::unique_ptr<AStringVars>> FStringVars;
};

class TLiveInConditionBlock : public TLiveBlock {
public:
    void SaveToSream(QIODevice &AStream) const override;
    void LoadFromSream(QIODevice &AStream, qint32 ALoadedFileFormatVer) override;
    void Assign(const TLiveBlock &LB) override;
    qint32 GetTypeIndex() const override { return btInCondition; }
    TCalcStep Calc() override;
    void Draw(TLogicalCanvas *ACanvas) override;

protected:
    void FormulaFitTarget(long double W, long double H, long double &AWidth,
                          long double &AHeight) const override;
};

// Why AEntry cannot be one of an algorithm's input conditions, in words for
// the user; empty when it can. A condition compares (a "<", "=" or ">" before
// its last character, not followed by "*" or "/"), every name in it is a
// variable of the input block AIn, and every word that starts with a digit is
// a number.
QString InputConditionProblem(const QString &AEntry, const TLiveInBlock *AIn);

// Material types of a material block.
enum TMaterialType : qint32 {
    mtConcrete = 1,     // concrete of the older norms
    mtArmature = 2,     // reinforcement of the older norms
    mtDSTUConcrete = 3, // concrete of the DSTU norms
    mtDSTUArmature = 4, // reinforcement of the DSTU norms
};

class TLiveMaterialBlock : public TLiveBlock {
public:
    void SaveToSream(QIODevice &AStream) const override;
    void LoadFromSream(QIODevice &AStream, qint32 ALoadedFileFormatVer) override;
    void Assign(const TLiveBlock &LB) override;
    qint32 GetTypeIndex() const override { return btMaterial; }
    TCalcStep Calc() override;
    void Draw(TLogicalCanvas *ACanvas) override;

    qint32 GetMaterial() const { return FMatIndex; }
    qint32 MaterialTypeInd() const { return FMatIndex; }
    // Sets the text to the names of the material's variables (with this
    // block's suffix) and stores the material type.
    void SetMaterial(qint32 AMat);
    qint32 Index() const { return FIndex; }
    void SetIndex(qint32 AValue) { FIndex = AValue; }

protected:
    void FormulaFitTarget(long double W, long double H, long double &AWidth,
                          long double &AHeight) const override;

    qint32 FIndex = 0;
    qint32 FMatIndex = 0;
};

// The height of a text drawn word-wrapped to AWidth with letters
// AFontHeight high, as DrawText draws it; all in millimetres. The editor
// measures with the fonts it draws with; EstimateWrappedTextHeight stands in
// where there are none.
using TTextMeasure =
    std::function<long double(const QString &AText, long double AFontHeight, long double AWidth)>;
long double EstimateWrappedTextHeight(const QString &AText, long double AFontHeight,
                                      long double AWidth);

class TLiveTextBlock : public TLiveBlock {
public:
    // The letters of a comment.
    static constexpr long double TextHeight = 4;
    // The widest a box grows by itself before it grows taller.
    static constexpr long double MaxFittedWidth = 60;

    void SaveToSream(QIODevice &AStream) const override;
    void LoadFromSream(QIODevice &AStream, qint32 ALoadedFileFormatVer) override;
    void Assign(const TLiveBlock &LB) override;
    qint32 GetTypeIndex() const override { return btText; }
    TCalcStep Calc() override;
    void Draw(TLogicalCanvas *ACanvas) override;

    // Set once the user has resized the box by a side or a corner: from then
    // on its size is the user's, whatever the text. Not stored in the file.
    bool SizedByHand() const { return FSizedByHand; }
    void SetSizedByHand(bool AValue) { FSizedByHand = AValue; }
    // Grows the box until its text fits: wider first (about its centre line,
    // up to MaxFittedWidth), then taller (its top stays). It never shrinks,
    // and a box sized by hand keeps its size. Returns how much taller it got.
    long double GrowToText(const TTextMeasure &AMeasure);

protected:
    void VOCSideMove(TVOCSideMove &Msg) override;
    void VOCVertexMove(TVOCVertexMove &Msg) override;

    bool FSizedByHand = false;
};

class TLiveBeginEndBlock : public TLiveBlock {
public:
    void SaveToSream(QIODevice &AStream) const override;
    void LoadFromSream(QIODevice &AStream, qint32 ALoadedFileFormatVer) override;
    void Assign(const TLiveBlock &LB) override;
    qint32 GetTypeIndex() const override { return btBeginEnd; }
    void Draw(TLogicalCanvas *ACanvas) override;
};

class TLiveAlgorithmBlock : public TLiveBlock {
public:
    void SaveToSream(QIODevice &AStream) const override;
    void LoadFromSream(QIODevice &AStream, qint32 ALoadedFileFormatVer) override;
    qint32 GetTypeIndex() const override { return btAlgorithm; }
    TCalcStep Calc() override;
    void Draw(TLogicalCanvas *ACanvas) override;
};

// Blocks that stand outside the flow.
class TCustomUnLinkedBlock : public TLiveBlock {};

class TChartBlock : public TCustomUnLinkedBlock {
public:
    TChartBlock() = default;

    void SaveToSream(QIODevice &AStream) const override;
    void LoadFromSream(QIODevice &AStream, qint32 ALoadedFileFormatVer) override;
    qint32 GetTypeIndex() const override { return btChart; }
    void Draw(TLogicalCanvas *ACanvas) override;

    qint32 XAxesIndex() const { return FXAxesIndex; }
    void SetXAxesIndex(qint32 AValue) { FXAxesIndex = AValue; }
    qint32 YAxesIndex() const { return FYAxesIndex; }
    void SetYAxesIndex(qint32 AValue) { FYAxesIndex = AValue; }
    QString TabelName() const { return FTabelName; }
    void SetTabelName(const QString &AValue) { FTabelName = AValue; }

protected:
    qint32 FXAxesIndex = 0;
    qint32 FYAxesIndex = 0;
    QString FTabelName;
};

// While it lives, records are loaded with their texts exactly as stored (no
// decimal-separator adaptation): for tools that convert files losslessly.
class TRawTextLoading {
public:
    TRawTextLoading();
    ~TRawTextLoading();
    TRawTextLoading(const TRawTextLoading &) = delete;
    TRawTextLoading &operator=(const TRawTextLoading &) = delete;
    static bool Active();

private:
    bool FOld;
};

// Places a copied block record on the clipboard under a format. The windowed
// programs install one that writes the system clipboard; with none installed
// VOC_COPY raises EClipboardError. Returns the previous writer.
using TClipboardWriter = std::function<void(const QString &AFormat, const QByteArray &AData)>;
TClipboardWriter SetClipboardWriter(TClipboardWriter AWriter);

// Creates an empty block of the class a type index names; for any other index
// tells the user through SoftError and returns null.
std::unique_ptr<TLiveBlock> CreateBlockByIndex(qint32 TypeIndex);

// Names of the variables a material type contributes, without suffix, in the
// order the material block lists them.
QStringList MaterialVarNames(qint32 AMat);
