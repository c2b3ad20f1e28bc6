/*
 * Implements the flowchart blocks: a visual object whose geometry is a list of base points and
 * whose changes reach one callback, batched by BeginUpdate/EndUpdate. Rectangles keep two corner
 * points, and the live blocks add stream records. Each record starts with a type index and ends
 * with a shared geometry tail, with fields gated by file format version and checked on load.
 * Condition and loop blocks keep their branches joined when re-linked, and text blocks can grow to
 * fit their text. Calc runs one block by handing its text to an execute callback and returns the
 * step to take next; CreateBlockByIndex builds a block from a stored type index.
 */
#include "VisualObjects.h"

#include "ComonProcedures.h"
#include "Errors.h"
#include "TaggedValue.h"

#include <QHash>
#include <QIODevice>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <unordered_set>

// ---------------------------------------------------------------- TBaseVisualObject

long double TBaseVisualObject::GetTopYLogCord() const
{
    // With no base points the result stays 1e11.
    long double Result = 1e11L;
    for (const TFloatPoint &P : FBasePoints)
        Result = std::min(Result, P.Y);
    return Result;
}

long double TBaseVisualObject::GetBottomYLogCord() const
{
    // Starts at 0, so with no base points the result is 0.
    long double Result = 0;
    for (const TFloatPoint &P : FBasePoints)
        Result = std::max(Result, P.Y);
    return Result;
}

void TBaseVisualObject::AddBasePoint(long double AX, long double AY)
{
    FBasePoints.push_back(TFloatPoint{AX, AY});
    Change();
}

void TBaseVisualObject::CheckBasePointIndex(int AIndex) const
{
    // Shared by GetBasePoint and SetBasePoint: an index outside 0..count-1 throws EListError
    // before any point is read or written.
    if (AIndex < 0 || AIndex >= int(FBasePoints.size()))
        throw EListError(AIndex);
}

TFloatPoint TBaseVisualObject::GetBasePoint(int AIndex) const
{
    CheckBasePointIndex(AIndex);
    return FBasePoints[size_t(AIndex)];
}

void TBaseVisualObject::SetBasePoint(int AIndex, const TFloatPoint &AValue)
{
    CheckBasePointIndex(AIndex);
    FBasePoints[size_t(AIndex)] = AValue;
    Change();
}

void TBaseVisualObject::BeginUpdate()
{
    // Calls nest: each BeginUpdate needs its own EndUpdate before notifications resume.
    ++FLockCount;
}

void TBaseVisualObject::EndUpdate()
{
    // An unmatched EndUpdate leaves the count at 0 and still notifies.
    if (FLockCount > 0)
        --FLockCount;
    // One notification for the whole batch, sent even if nothing changed inside it: two
    // SetBasePoint calls between Begin and End give one callback, not two.
    if (FLockCount == 0)
        Change();
}

void TBaseVisualObject::Change()
{
    // Without a callback, or while a batch is open, the change is dropped and not queued.
    if (FOnChange && FLockCount == 0)
        FOnChange(this);
}

// ---------------------------------------------------------------- TRectVisualObject

TRectVisualObject::TRectVisualObject()
{
    // Point 0 is the minimum corner and point 1 the maximum one; the four vertices below are
    // derived from these two.
    AddBasePoint(0, 0);
    AddBasePoint(0, 0);
}

TFloatPoint TRectVisualObject::GetVertex(int AIndex) const
{
    // Vertex 0 is P0, 1 is (P1.X, P0.Y), 2 is P1 and 3 is (P0.X, P1.Y); any other index throws.
    const TFloatPoint &P0 = FBasePoints[0];
    const TFloatPoint &P1 = FBasePoints[1];
    switch (AIndex) {
    case 0:
        return P0;
    case 1:
        return TFloatPoint{P1.X, P0.Y};
    case 2:
        return P1;
    case 3:
        return TFloatPoint{P0.X, P1.Y};
    default:
        throw EListError(AIndex);
    }
}

void TRectVisualObject::SetVertex(int AIndex, const TFloatPoint &AValue)
{
    // The moved corner is clamped against the opposite one: the rectangle may
    // collapse to zero width or height but never turns inside out.
    TFloatPoint P0 = FBasePoints[0];
    TFloatPoint P1 = FBasePoints[1];
    // With P0 = (0,0) and P1 = (10,10), moving vertex 0 to (15,5) gives P0 = (min(15,10), 5) =
    // (10,5): zero width, no inversion.
    switch (AIndex) {
    case 0:
        P0.X = std::min(AValue.X, P1.X);
        P0.Y = std::min(AValue.Y, P1.Y);
        break;
    case 1:
        P1.X = std::max(AValue.X, P0.X);
        P0.Y = std::min(AValue.Y, P1.Y);
        break;
    case 2:
        P1.X = std::max(AValue.X, P0.X);
        P1.Y = std::max(AValue.Y, P0.Y);
        break;
    case 3:
        P0.X = std::min(AValue.X, P1.X);
        P1.Y = std::max(AValue.Y, P0.Y);
        break;
    default:
        throw EListError(AIndex);
    }
    // Both points change under one lock, so views never see a half-moved rectangle.
    BeginUpdate();
    SetBasePoint(0, P0);
    SetBasePoint(1, P1);
    EndUpdate();
}

void TRectVisualObject::SetText(const QString &AValue)
{
    // Setting the same text sends no notification.
    if (AValue == FText)
        return;
    FText = AValue;
    Change();
}

// ---------------------------------------------------------------- TLiveBlock

long double TLiveBlock::GetWidth() const
{
    return FBasePoints[1].X - FBasePoints[0].X;
}

long double TLiveBlock::GetHeight() const
{
    return FBasePoints[1].Y - FBasePoints[0].Y;
}

void TLiveBlock::SetWidth(long double AValue)
{
    // Keeps the left edge and moves point 1, so a negative value puts point 1 left of point 0.
    SetBasePoint(1, TFloatPoint{FBasePoints[0].X + AValue, FBasePoints[1].Y});
}

void TLiveBlock::SetHeight(long double AValue)
{
    SetBasePoint(1, TFloatPoint{FBasePoints[1].X, FBasePoints[0].Y + AValue});
}

void TLiveBlock::SetWidthFromMidPoint(long double AValue)
{
    // Keeps the centre: X from 10 to 30 with AValue 40 gives Mid 20 and a new span of 0 to 40, in
    // one notification.
    const long double Mid = (FBasePoints[0].X + FBasePoints[1].X) / 2;
    BeginUpdate();
    SetBasePoint(0, TFloatPoint{Mid - AValue / 2, FBasePoints[0].Y});
    SetBasePoint(1, TFloatPoint{Mid + AValue / 2, FBasePoints[1].Y});
    EndUpdate();
}

bool TLiveBlock::IsLastLoopBlock() const
{
    // Only an end-loop block answers true; the loop's false-branch search stops at it.
    return dynamic_cast<const TLiveEndLoopBlock *>(this) != nullptr;
}

void TLiveBlock::CheckDecimalSeparator(QString &AText)
{
    // With separator '.', "1,5" becomes "1.5"; with separator ',', "1.5" becomes "1,5".
    const QChar Sep = DecimalSeparator();
    if (Sep == QLatin1Char('.'))
        AText.replace(QLatin1Char(','), QLatin1Char('.'));
    else
        AText.replace(QLatin1Char('.'), Sep);
}

namespace {
// Per thread: a check reading a copy aside must not change how the editor's
// own thread reads, nor the other way round.
thread_local bool GRawTextLoading = false;
} // namespace

// Keeps the flag it replaces and restores it in the destructor, so nested guards unwind to the
// outer state.
TRawTextLoading::TRawTextLoading() : FOld(GRawTextLoading)
{
    GRawTextLoading = true;
}

TRawTextLoading::~TRawTextLoading()
{
    GRawTextLoading = FOld;
}

bool TRawTextLoading::Active()
{
    return GRawTextLoading;
}

void TLiveBlock::AdaptLoadedText(QString &AText)
{
    // While a TRawTextLoading guard lives on this thread, loaded text keeps its separators as
    // stored.
    if (!GRawTextLoading)
        CheckDecimalSeparator(AText);
}

void TLiveBlock::SaveToSream(QIODevice &AStream) const
{
    // The base record is only the geometry tail; each subclass writes its own fields first and
    // then calls this.
    SaveTail(AStream);
}

void TLiveBlock::LoadFromSream(QIODevice &AStream, qint32 ALoadedFileFormatVer)
{
    LoadTail(AStream, ALoadedFileFormatVer);
}

void TLiveBlock::SaveTail(QIODevice &AStream) const
{
    // Tail layout: the four coordinates of the two base points, then the report visibility flag.
    WriteFloat(AStream, FBasePoints[0].X);
    WriteFloat(AStream, FBasePoints[0].Y);
    WriteFloat(AStream, FBasePoints[1].X);
    WriteFloat(AStream, FBasePoints[1].Y);
    WriteBool(AStream, FVisibleInReport);
}

void CheckStoredCoordinate(long double AValue)
{
    // Drawing turns coordinates into pixels: a value that is no number, or
    // one kilometres away, can only come from a damaged file.
    if (!(std::fabs(AValue) <= MaxStoredCoordinate))
        throw EStreamError(QStringLiteral("Файл алгоритму пошкоджено: координата блоку %1 не є "
                                          "числом від -%2 до %2")
                               .arg(double(AValue))
                               .arg(double(MaxStoredCoordinate)));
}

void TLiveBlock::LoadTail(QIODevice &AStream, qint32 ALoadedFileFormatVer)
{
    // Geometry is stored from format 2 and the visibility flag from format 6; older files keep the
    // values the block already has.
    if (ALoadedFileFormatVer >= 2) {
        TFloatPoint P0, P1;
        P0.X = ReadFloat(AStream);
        P0.Y = ReadFloat(AStream);
        P1.X = ReadFloat(AStream);
        P1.Y = ReadFloat(AStream);
        // All four are checked before any is set, so a rejected file leaves the geometry
        // unchanged.
        for (const long double C : {P0.X, P0.Y, P1.X, P1.Y})
            CheckStoredCoordinate(C);
        BeginUpdate();
        SetBasePoint(0, P0);
        SetBasePoint(1, P1);
        EndUpdate();
    }
    if (ALoadedFileFormatVer >= 6)
        FVisibleInReport = ReadBool(AStream);
}

void TLiveBlock::Assign(const TLiveBlock &LB)
{
    FType = LB.FType;
    FDataType = LB.FDataType;
    FRoz = LB.FRoz;
    FDscr = LB.FDscr;
    FExecuteEvent = LB.FExecuteEvent;
    FNextIndex = LB.FNextIndex;
    fCalculated = LB.fCalculated;
    FCurrentPoint = LB.FCurrentPoint;
    FConstructing = LB.FConstructing;
    FText = LB.FText;
    FOnChange = LB.FOnChange;
    // Pointer links are not copied, only FNextIndex; base points are copied up to the shorter
    // list, so the target keeps its own point count.
    const size_t N = std::min(FBasePoints.size(), LB.FBasePoints.size());
    for (size_t I = 0; I < N; ++I)
        FBasePoints[I] = LB.FBasePoints[I];
}

// ---------------------------------------------------------------- TLiveActionBlock

void TLiveActionBlock::SaveToSream(QIODevice &AStream) const
{
    // LoadFromSream starts at FType, so the type index is read by whoever picks the class before
    // calling it.
    WriteInt(AStream, GetTypeIndex());
    WriteText(AStream, FType);
    WriteText(AStream, FText);
    WriteText(AStream, FRoz);
    WriteText(AStream, FDscr);
    WriteText(AStream, FTabelVarFormula);
    WriteText(AStream, FTabelCondition);
    TLiveBlock::SaveToSream(AStream);
}

void TLiveActionBlock::LoadFromSream(QIODevice &AStream, qint32 ALoadedFileFormatVer)
{
    FType = ReadText(AStream);
    FText = ReadText(AStream);
    FRoz = ReadText(AStream);
    FDscr = ReadText(AStream);
    // The table formula and condition exist from format 4 on.
    if (ALoadedFileFormatVer >= 4) {
        FTabelVarFormula = ReadText(AStream);
        FTabelCondition = ReadText(AStream);
    }
    TLiveBlock::LoadFromSream(AStream, ALoadedFileFormatVer);
}

void TLiveActionBlock::Assign(const TLiveBlock &LB)
{
    // The table fields are not copied.
    TLiveBlock::Assign(LB);
}

// ---------------------------------------------------------------- TLiveConditionBlock

TLiveBlock *TLiveConditionBlock::LastBlockOfBranch(TLiveBlock *ABranch) const
{
    // Walks the branch through Next and keeps the last block whose Next is this block's FNext: for
    // a branch A→B→J with FNext = J the result is B. Null means no block of the branch reaches the
    // join.
    TLiveBlock *Result = nullptr;
    std::unordered_set<const TLiveBlock *> Seen; // a damaged flow may form a cycle
    // The set stops the walk at the first block met a second time.
    for (TLiveBlock *B = ABranch; B && Seen.insert(B).second; B = B->Next())
        if (B->Next() == FNext)
            Result = B;
    return Result;
}

TLiveBlock *TLiveConditionBlock::GetLastTrueBlock() const
{
    return LastBlockOfBranch(FNextTrue);
}

TLiveBlock *TLiveConditionBlock::GetLastFalseBlock() const
{
    return LastBlockOfBranch(FNextFalse);
}

void TLiveConditionBlock::SetNext(TLiveBlock *ANext)
{
    // Both branches keep joining at the new successor.
    TLiveBlock *LastTrue = GetLastTrueBlock();
    TLiveBlock *LastFalse = GetLastFalseBlock();
    if (LastTrue)
        LastTrue->SetNext(ANext);
    // When both branches end in the same block, it is re-linked only once.
    if (LastFalse && LastFalse != LastTrue)
        LastFalse->SetNext(ANext);
    FNext = ANext;
}

void TLiveConditionBlock::SaveToSream(QIODevice &AStream) const
{
    // Record: type, text, overload flag, the two link offsets, then the tail. Loading reads the
    // flag from format 5 and the offsets from format 7.
    WriteInt(AStream, GetTypeIndex());
    WriteText(AStream, FText);
    WriteBool(AStream, fShowOverloadCof);
    WriteFloat(AStream, FLinkTrueOffset);
    WriteFloat(AStream, FLinkFalseOffset);
    TLiveBlock::SaveToSream(AStream);
}

void TLiveConditionBlock::LoadFromSream(QIODevice &AStream, qint32 ALoadedFileFormatVer)
{
    FText = ReadText(AStream);
    // Condition text carries numbers, so its decimal separator is adapted.
    AdaptLoadedText(FText);
    if (ALoadedFileFormatVer >= 5)
        fShowOverloadCof = ReadBool(AStream);
    if (ALoadedFileFormatVer >= 7) {
        FLinkTrueOffset = ReadFloat(AStream);
        FLinkFalseOffset = ReadFloat(AStream);
        CheckStoredCoordinate(FLinkTrueOffset);
        CheckStoredCoordinate(FLinkFalseOffset);
    }
    TLiveBlock::LoadFromSream(AStream, ALoadedFileFormatVer);
}

void TLiveConditionBlock::Assign(const TLiveBlock &LB)
{
    TLiveBlock::Assign(LB);
    // Branch indexes are copied only when the source is a condition block as well.
    if (const auto *C = dynamic_cast<const TLiveConditionBlock *>(&LB)) {
        FNextTrueIndex = C->FNextTrueIndex;
        FNextFalseIndex = C->FNextFalseIndex;
    }
}

// ---------------------------------------------------------------- TLiveLoopBlock

TLiveBlock *TLiveLoopBlock::GetLastFalseBlock() const
{
    std::unordered_set<const TLiveBlock *> Seen;
    // Returns the first end-loop block on the false branch, the body, rather than a block that
    // joins FNext.
    for (TLiveBlock *B = FNextFalse; B && Seen.insert(B).second; B = B->Next())
        if (B->IsLastLoopBlock())
            return B;
    return nullptr;
}

void TLiveLoopBlock::SetNext(TLiveBlock *ANext)
{
    // The body ends in the end-loop block, which points back at the head: it
    // is never re-linked.
    if (TLiveBlock *LastTrue = GetLastTrueBlock())
        LastTrue->SetNext(ANext);
    FNext = ANext;
}

void TLiveLoopBlock::SaveToSream(QIODevice &AStream) const
{
    // The extra flag comes after the tail written by the condition record, and LoadFromSream reads
    // it in that same place from format 3 on.
    TLiveConditionBlock::SaveToSream(AStream);
    WriteBool(AStream, fMakeRedusedReport);
}

void TLiveLoopBlock::LoadFromSream(QIODevice &AStream, qint32 ALoadedFileFormatVer)
{
    TLiveConditionBlock::LoadFromSream(AStream, ALoadedFileFormatVer);
    if (ALoadedFileFormatVer >= 3)
        fMakeRedusedReport = ReadBool(AStream);
}

// ---------------------------------------------------------------- simple text blocks

namespace {

void SaveTextRecord(const TLiveBlock &ABlock, QIODevice &AStream)
{
    WriteInt(AStream, ABlock.GetTypeIndex());
    // The qualified call skips virtual dispatch, so a subclass that builds Text() another way
    // still stores the plain text field.
    WriteText(AStream, ABlock.TRectVisualObject::Text());
}

} // namespace

void TLiveEndLoopBlock::SaveToSream(QIODevice &AStream) const
{
    SaveTextRecord(*this, AStream);
    TLiveBlock::SaveToSream(AStream);
}

void TLiveEndLoopBlock::LoadFromSream(QIODevice &AStream, qint32 ALoadedFileFormatVer)
{
    // Mirrors SaveTextRecord: the type index is already consumed, then text, then the tail.
    FText = ReadText(AStream);
    TLiveBlock::LoadFromSream(AStream, ALoadedFileFormatVer);
}

void TLiveInConditionBlock::SaveToSream(QIODevice &AStream) const
{
    SaveTextRecord(*this, AStream);
    TLiveBlock::SaveToSream(AStream);
}

void TLiveInConditionBlock::LoadFromSream(QIODevice &AStream, qint32 ALoadedFileFormatVer)
{
    FText = ReadText(AStream);
    TLiveBlock::LoadFromSream(AStream, ALoadedFileFormatVer);
}

void TLiveInConditionBlock::Assign(const TLiveBlock &LB)
{
    TLiveBlock::Assign(LB);
}

// Returns an empty string when the condition is usable, otherwise a message. It first needs a
// comparison sign, then every operand must be a number or a variable of AIn.
QString InputConditionProblem(const QString &AEntry, const TLiveInBlock *AIn)
{
    bool Sign = false;
    // A sign must be followed by a character other than '*' or '/'; the last character is never
    // tested. "a<=b" passes at '<'.
    for (qsizetype I = 0; I + 1 < AEntry.size() && !Sign; ++I) {
        const QChar C = AEntry[I], Next = AEntry[I + 1];
        Sign = (C == QLatin1Char('<') || C == QLatin1Char('=') || C == QLatin1Char('>')) &&
               Next != QLatin1Char('*') && Next != QLatin1Char('/');
    }
    if (!Sign)
        return QStringLiteral("Умова «%1» нічого не порівнює: потрібен знак <, = або > "
                              "між двома значеннями.")
            .arg(AEntry);
    QString T = AEntry;
    // Brackets are dropped and ';' appended, so the last operand is flushed by the cut loop below:
    // "(x+1)>y" yields x, 1 and y.
    T.remove(QLatin1Char('(')).remove(QLatin1Char(')'));
    T += QLatin1Char(';');
    static const QString Cuts = QStringLiteral("*+-/;<=>^");
    QString Part;
    for (const QChar C : T) {
        if (!Cuts.contains(C)) {
            Part += C;
            continue;
        }
        const QString Name = Part.trimmed();
        Part.clear();
        if (Name.isEmpty())
            continue;
        if (Name[0].isDigit()) {
            // A number, perhaps with the start of an exponent ("1e" of "1e-3").
            static const QRegularExpression Number(QStringLiteral("^\\d+([.,]\\d*)?([eE]\\d*)?$"));
            // The cut characters include '-', so "1e-3" arrives as "1e" and "3", and the pattern
            // accepts both.
            if (Number.match(Name).hasMatch())
                continue;
            return QStringLiteral("Умова «%1»: «%2» не є ні числом, ні вхідною змінною.")
                .arg(AEntry, Name);
        }
        // Without an input block, every name operand is reported as unknown.
        if (!AIn || !AIn->HasName(Name))
            return QStringLiteral("Умова «%1» називає «%2», а такої вхідної змінної немає.")
                .arg(AEntry, Name);
    }
    return QString();
}

void TLiveTextBlock::SaveToSream(QIODevice &AStream) const
{
    SaveTextRecord(*this, AStream);
    TLiveBlock::SaveToSream(AStream);
}

void TLiveTextBlock::LoadFromSream(QIODevice &AStream, qint32 ALoadedFileFormatVer)
{
    FText = ReadText(AStream);
    TLiveBlock::LoadFromSream(AStream, ALoadedFileFormatVer);
}

void TLiveTextBlock::Assign(const TLiveBlock &LB)
{
    TLiveBlock::Assign(LB);
    // The hand-sized flag is copied only from another text block.
    if (const auto *T = dynamic_cast<const TLiveTextBlock *>(&LB))
        FSizedByHand = T->FSizedByHand;
}

void TLiveTextBlock::VOCSideMove(TVOCSideMove &Msg)
{
    const long double W = GetWidth(), H = GetHeight();
    // The size is compared before and after, so a move that keeps width and height does not mark
    // the block as sized by hand.
    TLiveBlock::VOCSideMove(Msg);
    if (GetWidth() != W || GetHeight() != H)
        FSizedByHand = true;
}

void TLiveTextBlock::VOCVertexMove(TVOCVertexMove &Msg)
{
    const long double W = GetWidth(), H = GetHeight();
    TLiveBlock::VOCVertexMove(Msg);
    if (GetWidth() != W || GetHeight() != H)
        FSizedByHand = true;
}

long double TLiveTextBlock::GrowToText(const TTextMeasure &AMeasure)
{
    // A millimetre above and below the lines, so they do not touch the frame.
    constexpr long double Margin = 1;
    const QString T = Text();
    // Returns the height added. It is 0 when the user sized the box, the text is blank or no
    // measure is given. It is also 0 when the box has no area or the text already fits.
    if (FSizedByHand || T.trimmed().isEmpty() || !AMeasure)
        return 0;
    const long double W0 = GetWidth(), H0 = GetHeight();
    const auto Needs = [&](long double AWidth) {
        return AMeasure(T, TextHeight, AWidth) + 2 * Margin;
    };
    if (W0 <= 0 || H0 <= 0 || Needs(W0) <= H0)
        return 0;
    // The narrowest whole width up to the limit at which the text fits the
    // height the box has; at the limit, a taller box.
    long double W = W0;
    if (W0 < MaxFittedWidth) {
        W = MaxFittedWidth;
        if (Needs(MaxFittedWidth) <= H0) {
            // Lo and Hi stay whole numbers, and Hi always fits. If widths from 63 up fit and W0 is
            // 40, Lo moves up and Hi down until they meet at 63.
            long double Lo = std::ceil(W0), Hi = MaxFittedWidth; // Hi always fits
            while (Hi - Lo > 0.5L) {
                const long double Mid = std::floor((Lo + Hi) / 2);
                if (Needs(Mid) <= H0)
                    Hi = Mid;
                else
                    Lo = Mid + 1;
            }
            // The search ends with Hi - Lo at most 0.5, so this picks Lo when it fits and Hi
            // otherwise.
            W = Needs(Lo) <= H0 ? Lo : Hi;
        }
    }
    // Rounded up to whole units and never below the old height, which happens when even the limit
    // width needs more than H0.
    const long double H = std::max(H0, std::ceil(Needs(W)));
    // Width and height change in one notification; the width keeps its centre and the height keeps
    // the top.
    BeginUpdate();
    if (W != W0)
        SetWidthFromMidPoint(W);
    SetHeight(H);
    EndUpdate();
    return H - H0;
}

long double EstimateWrappedTextHeight(const QString &AText, long double AFontHeight,
                                      long double AWidth)
{
    // Letters half as wide as they are high on average, lines a fifth apart.
    const long double CharWidth = AFontHeight / 2, LineHeight = AFontHeight * 1.2L;
    // At least one letter wide, so a zero or negative width does not divide by zero below.
    const long double Room = std::max(AWidth, CharWidth);
    long double Lines = 0;
    // Each paragraph counts at least one line, so empty text gives one line of height.
    for (const QString &Paragraph : AText.split(QLatin1Char('\n'))) {
        long double Used = 0;
        Lines += 1;
        for (const QString &Word : Paragraph.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            const long double Len = Word.size() * CharWidth;
            // With font height 4, letters are 2 wide; at width 10, "abc" uses 6 and "defg" would
            // need 6+2+8 = 16, so it opens a second line.
            const long double WithSpace = Used > 0 ? Used + CharWidth + Len : Len;
            if (WithSpace <= Room) {
                Used = WithSpace;
                continue;
            }
            if (Used > 0)
                Lines += 1;
            // A word longer than a line breaks anywhere.
            const long double Extra = std::ceil(Len / Room) - 1;
            Lines += Extra;
            Used = Len - Extra * Room;
        }
    }
    return Lines * LineHeight;
}

void TLiveBeginEndBlock::SaveToSream(QIODevice &AStream) const
{
    SaveTextRecord(*this, AStream);
    TLiveBlock::SaveToSream(AStream);
}

void TLiveBeginEndBlock::LoadFromSream(QIODevice &AStream, qint32 ALoadedFileFormatVer)
{
    FText = ReadText(AStream);
    // A run starts at "begin" and takes any other text for the end.
    if (FText != QLatin1String("begin") && FText != QLatin1String("end"))
        throw EStreamError(QStringLiteral("Файл пошкоджено: блок початку чи кінця має текст "
                                          "\"%1\"; можливі: begin, end")
                               .arg(FText.left(100)));
    TLiveBlock::LoadFromSream(AStream, ALoadedFileFormatVer);
}

void TLiveBeginEndBlock::Assign(const TLiveBlock &LB)
{
    TLiveBlock::Assign(LB);
}

void TLiveAlgorithmBlock::SaveToSream(QIODevice &AStream) const
{
    SaveTextRecord(*this, AStream);
    TLiveBlock::SaveToSream(AStream);
}

void TLiveAlgorithmBlock::LoadFromSream(QIODevice &AStream, qint32 ALoadedFileFormatVer)
{
    FText = ReadText(AStream);
    TLiveBlock::LoadFromSream(AStream, ALoadedFileFormatVer);
}

// ---------------------------------------------------------------- TLiveInBlock

QString TLiveInBlock::Text() const
{
    // Builds the text from the variable names: a and b give "a, b;", and no variables give an
    // empty string.
    if (FStringVars.empty())
        return QString();
    QStringList Names;
    for (const auto &V : FStringVars)
        Names << V->Name;
    return Names.join(QStringLiteral(", ")) + QLatin1Char(';');
}

void TLiveInBlock::AddVar(const QString &AName, const QString &AValue, const QString &ARoz,
                          const QString &AFType, const QString &ADscrpt, const QString &AValList,
                          qint32 ADataType)
{
    // Names are not checked for duplicates here; Calc resolves repeated names to the first record.
    auto V = std::make_unique<AStringVars>();
    V->Name = AName;
    V->Value = AValue;
    V->Roz = ARoz;
    V->FType = AFType;
    V->Dscrpt = ADscrpt;
    V->ValueList = AValList;
    V->DataType = ADataType;
    FStringVars.push_back(std::move(V));
}

void TLiveInBlock::DeleteVar(const QString &AName)
{
    // Removes only the first variable with that name.
    auto It = std::find_if(FStringVars.begin(), FStringVars.end(),
                           [&](const auto &V) { return V->Name == AName; });
    if (It != FStringVars.end())
        FStringVars.erase(It);
}

bool TLiveInBlock::HasName(const QString &AName) const
{
    return GetStringVars(AName) != nullptr;
}

AStringVars *TLiveInBlock::GetStringVars(const QString &AName) const
{
    for (const auto &V : FStringVars)
        if (V->Name == AName)
            return V.get();
    return nullptr;
}

AStringVars *TLiveInBlock::GetStringVarsByIndex(int AIndex) const
{
    if (AIndex < 0 || AIndex >= Count())
        throw EListError(AIndex);
    return FStringVars[size_t(AIndex)].get();
}

QString TLiveInBlock::VarName(int AIndex) const
{
    return GetStringVarsByIndex(AIndex)->Name;
}

void TLiveInBlock::SaveToSream(QIODevice &AStream) const
{
    WriteInt(AStream, GetTypeIndex());
    // Record: type, variable count, then for each variable six texts and its data type, then the
    // tail.
    WriteInt(AStream, Count());
    for (const auto &V : FStringVars) {
        WriteText(AStream, V->Name, varString);
        WriteText(AStream, V->Value, varString);
        WriteText(AStream, V->Roz, varString);
        WriteText(AStream, V->FType, varString);
        WriteText(AStream, V->Dscrpt, varString);
        WriteText(AStream, V->ValueList, varString);
        WriteInt(AStream, V->DataType);
    }
    TLiveBlock::SaveToSream(AStream);
}

void TLiveInBlock::LoadFromSream(QIODevice &AStream, qint32 ALoadedFileFormatVer)
{
    const qint32 N = ReadInt(AStream);
    // A negative count is rejected; zero reads no records.
    if (N < 0)
        throw EStreamError(
            QStringLiteral("Файл пошкоджено: від'ємна кількість змінних блоку вводу (%1)").arg(N));
    // Records are read one by one, so a count the data cannot hold ends in a
    // read error instead of a large allocation.
    for (qint32 I = 0; I < N; ++I) {
        auto V = std::make_unique<AStringVars>();
        V->Name = ReadText(AStream);
        V->Value = ReadText(AStream);
        V->Roz = ReadText(AStream);
        V->FType = ReadText(AStream);
        V->Dscrpt = ReadText(AStream);
        V->ValueList = ReadText(AStream);
        V->DataType = ReadInt(AStream);
        // The editor writes 0 and 1 only; a run would read any other value
        // as a number taken from the text of a list.
        if (V->DataType != 0 && V->DataType != 1)
            throw EStreamError(QStringLiteral("Файл пошкоджено: вхідна змінна \"%1\" має тип даних "
                                              "%2; можливі: 0 (число), 1 (текст зі списку)")
                                   .arg(V->Name.left(100))
                                   .arg(V->DataType));
        // A name is also a key of the input values file: "M=1" or "[Con0]"
        // would write lines that change the values of other algorithms.
        if (!IsNameText(V->Name))
            throw EStreamError(QStringLiteral("Файл пошкоджено: ім'я вхідної змінної \"%1\" "
                                              "не є ім'ям (латинські літери, літери А..я, цифри "
                                              "і \"_\", першою — літера)")
                                   .arg(V->Name.left(100)));
        // Value and list texts carry numbers, so their separators are adapted unless raw loading
        // is active.
        AdaptLoadedText(V->Value);
        AdaptLoadedText(V->ValueList);
        FStringVars.push_back(std::move(V));
    }
    TLiveBlock::LoadFromSream(AStream, ALoadedFileFormatVer);
}

void TLiveInBlock::Assign(const TLiveBlock &LB)
{
    TLiveBlock::Assign(LB);
    // Copies are appended after any variables the block already has.
    if (const auto *In = dynamic_cast<const TLiveInBlock *>(&LB))
        for (const auto &V : In->FStringVars)
            FStringVars.push_back(std::make_unique<AStringVars>(*V));
}

// ---------------------------------------------------------------- TLiveMaterialBlock

QStringList MaterialVarNames(qint32 AMat)
{
    // Base names without the material number; an unknown type yields an empty list.
    switch (AMat) {
    case mtConcrete:
        return {"R_b",    "R_bt",    "R_b,ser",  "R_bt,ser", "E_b",      "phi_b2", "phi_b3",
                "phi_b4", "alpha_b", "ConClass", "ConType",  "HardType", "DenType"};
    case mtArmature:
        return {"R_s", "R_sc", "R_s,ser", "R_sc,ser", "E_s", "ArmClass"};
    case mtDSTUConcrete:
        return {"f_ck_cube",
                "f_cm_cube",
                "f_ck",
                "f_cd",
                "f_ctm",
                "f_ctk_0.05",
                "f_ctk_0.95",
                "E_cm",
                "E_ck",
                "E_cd",
                "epsilon_c_1_ck",
                "epsilon_c_1_cd",
                "epsilon_cu_1_ck",
                "epsilon_cu_1_cd",
                "epsilon_c_3_ck",
                "epsilon_c_3_cd",
                "epsilon_cu_3_ck",
                "epsilon_cu_3_cd"};
    case mtDSTUArmature:
        return {"f_yk", "f_ywd", "E_s", "epsilon_ud", "gamma_s", "DSTUArmClass"};
    default:
        return {};
    }
}

void TLiveMaterialBlock::SetMaterial(qint32 AMat)
{
    // An unknown type is reported, kept as the index and leaves the text as it was.
    if (AMat < mtConcrete || AMat > mtDSTUArmature) {
        SoftError(QStringLiteral("Типу матеріалу з індексом (%1) не передбачено в "
                                 "TLiveMaterialBlock.SetMaterial")
                      .arg(AMat));
        FMatIndex = AMat;
        return;
    }
    // Number 0 adds no suffix and number 2 gives "R_b2"; the extra entry for mtDSTUConcrete is
    // added after the suffixing and stays bare.
    const QString Suffix = FIndex == 0 ? QString() : QString::number(FIndex);
    QStringList Names = MaterialVarNames(AMat);
    for (QString &N : Names)
        N += Suffix;
    if (AMat == mtDSTUConcrete)
        Names << QStringLiteral("a_i, i=1...5");
    FMatIndex = AMat;
    // SetText notifies only if the joined names differ from the current text.
    SetText(Names.join(QStringLiteral(", ")));
}

void TLiveMaterialBlock::SaveToSream(QIODevice &AStream) const
{
    WriteInt(AStream, GetTypeIndex());
    WriteInt(AStream, FIndex);
    WriteInt(AStream, FMatIndex);
    TLiveBlock::SaveToSream(AStream);
}

void TLiveMaterialBlock::LoadFromSream(QIODevice &AStream, qint32 ALoadedFileFormatVer)
{
    // Read before the material because SetMaterial uses FIndex to build the names.
    FIndex = ReadInt(AStream);
    // The number ends the names of the material's variables ("R_b2"): a
    // negative one would make names no formula can hold ("R_b-3").
    if (FIndex < 0)
        throw EStreamError(
            QStringLiteral("Файл пошкоджено: від'ємний номер матеріалу (%1)").arg(FIndex));
    SetMaterial(ReadInt(AStream));
    TLiveBlock::LoadFromSream(AStream, ALoadedFileFormatVer);
}

void TLiveMaterialBlock::Assign(const TLiveBlock &LB)
{
    TLiveBlock::Assign(LB);
    // Only the number is copied, and only from another material block.
    if (const auto *M = dynamic_cast<const TLiveMaterialBlock *>(&LB))
        FIndex = M->FIndex;
}

// ---------------------------------------------------------------- TChartBlock

void TChartBlock::SaveToSream(QIODevice &AStream) const
{
    WriteInt(AStream, GetTypeIndex());
    WriteInt(AStream, FXAxesIndex);
    WriteInt(AStream, FYAxesIndex);
    WriteText(AStream, FTabelName);
    TLiveBlock::SaveToSream(AStream);
}

void TChartBlock::LoadFromSream(QIODevice &AStream, qint32 ALoadedFileFormatVer)
{
    FXAxesIndex = ReadInt(AStream);
    FYAxesIndex = ReadInt(AStream);
    // Checked together after both are read; the message shows the smaller of the two values.
    if (FXAxesIndex < 0 || FYAxesIndex < 0)
        throw EStreamError(QStringLiteral("Файл пошкоджено: блок графіку має від'ємний номер "
                                          "стовпця таблиці (%1)")
                               .arg(std::min(FXAxesIndex, FYAxesIndex)));
    FTabelName = ReadText(AStream);
    TLiveBlock::LoadFromSream(AStream, ALoadedFileFormatVer);
}

// ---------------------------------------------------------------- factory

std::unique_ptr<TLiveBlock> CreateBlockByIndex(qint32 TypeIndex)
{
    // Maps a stored type index to a new block; an unknown index is reported and gives null, which
    // the caller must handle.
    switch (TypeIndex) {
    case btAction:
        return std::make_unique<TLiveActionBlock>();
    case btCondition:
        return std::make_unique<TLiveConditionBlock>();
    case btInput:
        return std::make_unique<TLiveInBlock>();
    case btBeginEnd:
        return std::make_unique<TLiveBeginEndBlock>();
    case btMaterial:
        return std::make_unique<TLiveMaterialBlock>();
    case btText:
        return std::make_unique<TLiveTextBlock>();
    case btInCondition:
        return std::make_unique<TLiveInConditionBlock>();
    case btLoop:
        return std::make_unique<TLiveLoopBlock>();
    case btEndLoop:
        return std::make_unique<TLiveEndLoopBlock>();
    case btChart:
        return std::make_unique<TChartBlock>();
    case btAlgorithm:
        return std::make_unique<TLiveAlgorithmBlock>();
    default:
        SoftError(QStringLiteral("Халепа! Створюється блок з індексом типу(TypeIndex=%1), якого "
                                 "не існує в процедурі CreateBlockByIndex")
                      .arg(TypeIndex));
        return nullptr;
    }
}

// ---------------------------------------------------------------- steps

namespace {

const QString &EmptyText()
{
    // One shared empty string, so the Calc methods pass a reference without building a temporary
    // each call.
    static const QString Empty;
    return Empty;
}

// Both "." and "," read as the decimal separator.
bool ParseValueText(QString AText, double &AOut)
{
    AText = AText.trimmed();
    // The local separator and then ',' become '.', so with separator ',' both "1,5" and "1.5" read
    // as 1.5; blank text fails.
    AText.replace(DecimalSeparator(), QLatin1Char('.'));
    AText.replace(QLatin1Char(','), QLatin1Char('.'));
    bool Ok = false;
    AOut = AText.toDouble(&Ok);
    return Ok;
}

// An input variable's value text as a number.
long double InputValueToNumber(const AStringVars &AVar)
{
    double D = 0;
    // A number variable whose value does not parse stops the run with EConvertError.
    if (!ParseValueText(AVar.Value, D))
        throw EConvertError(QStringLiteral("Значення «%1» вхідної змінної %2 не є числом")
                                .arg(AVar.Value, AVar.Name));
    return D;
}

} // namespace

bool TLiveBlock::DoExecute(qint32 ATypeIndex, const QString &AExprecion, const QString &AValueList,
                           long double AValue, qint32 ADataType, bool ABooleanResult,
                           TLiveBlock *ALiveBlock)
{
    // Without an event, the default passed in as ABooleanResult is what returns, so every
    // condition then takes its default branch.
    if (FExecuteEvent)
        FExecuteEvent(ATypeIndex, AExprecion, FType, FRoz, FDscr, AValueList, AValue, ADataType,
                      ABooleanResult, ALiveBlock);
    return ABooleanResult;
}

// Begin/end and chart blocks: hand over, mark, no successor.
TCalcStep TLiveBlock::Calc()
{
    DoExecute(GetTypeIndex(), FText, EmptyText(), 0, FDataType, false, this);
    fCalculated = true;
    return TCalcStep{nullptr, true, false};
}

TCalcStep TLiveActionBlock::Calc()
{
    DoExecute(btAction, FText, EmptyText(), 0, FDataType, false, this);
    fCalculated = true;
    return TCalcStep{FNext, false, false};
}

bool TLiveActionBlock::CalcTabelCondition()
{
    return DoExecute(btCondition, FTabelCondition, EmptyText(), 0, FDataType, true, this);
}

TCalcStep TLiveTextBlock::Calc()
{
    DoExecute(btText, FText, EmptyText(), 0, FDataType, false, this);
    fCalculated = true;
    return TCalcStep{FNext, false, false};
}

TCalcStep TLiveAlgorithmBlock::Calc()
{
    DoExecute(btAlgorithm, FText, EmptyText(), 0, FDataType, false, this);
    fCalculated = true;
    return TCalcStep{FNext, false, false};
}

TCalcStep TLiveConditionBlock::Calc()
{
    // The verdict picks a branch; a missing branch falls back to FNext.
    const bool Verdict = DoExecute(btCondition, FText, EmptyText(), 0, FDataType, true, this);
    TLiveBlock *Next = FNext;
    if (Verdict && FNextTrue)
        Next = FNextTrue;
    else if (!Verdict && FNextFalse)
        Next = FNextFalse;
    return TCalcStep{Next, false, true};
}

TCalcStep TLiveLoopBlock::Calc()
{
    // The loop condition is an exit condition: the body runs while it is false.
    const bool Verdict =
        DoExecute(btLoop, FText, EmptyText(), 0, FDataType, fIsPrevEndOfLoop, this);
    fIsPrevEndOfLoop = false;
    TLiveBlock *Next = (!Verdict && FNextFalse) ? FNextFalse : FNext;
    return TCalcStep{Next, false, true};
}

TCalcStep TLiveEndLoopBlock::Calc()
{
    DoExecute(btEndLoop, FText, EmptyText(), 0, FDataType, false, this);
    fCalculated = true;
    // Marks the head only when the successor is a loop block, which sets its default verdict for
    // the next evaluation.
    if (auto *Head = dynamic_cast<TLiveLoopBlock *>(FNext))
        Head->SetIsPrevEndOfLoop(true);
    return TCalcStep{FNext, false, false};
}

TCalcStep TLiveInBlock::Calc()
{
    // Each variable is looked up by its name: a duplicate name passes the
    // first record of that name again. The first records are indexed once,
    // so that many inputs take time in proportion to their number.
    QHash<QString, const AStringVars *> First;
    First.reserve(Count());
    // Filled from the back so the first record of a name overwrites later ones: with names a, b,
    // a, the third entry reports the first a's value and attributes.
    for (auto R = FStringVars.rbegin(); R != FStringVars.rend(); ++R)
        First.insert((*R)->Name, R->get()); // the first of a name is inserted last
    for (int I = 0; I < Count(); ++I) {
        const AStringVars *V = First.value(FStringVars[size_t(I)]->Name);
        // A text variable's value is its text: it carries the number 0 unless
        // the text happens to be one.
        double D = 0;
        const long double Value =
            V->DataType == 0 ? InputValueToNumber(*V) : (ParseValueText(V->Value, D) ? D : 0);
        if (FExecuteEvent) {
            // An input gives no verdict, so the result the event may write is thrown away, and no
            // block pointer is passed.
            bool Dummy = false;
            FExecuteEvent(btInput, V->Name, V->FType, V->Roz, V->Dscrpt, V->ValueList, Value,
                          V->DataType, Dummy, nullptr);
        }
    }
    fCalculated = true;
    return TCalcStep{nullptr, true, false};
}

TCalcStep TLiveMaterialBlock::Calc()
{
    // The material type index goes in the data type slot, and no block pointer is passed.
    DoExecute(btMaterial, FText, EmptyText(), 0, FMatIndex, false, nullptr);
    fCalculated = true;
    return TCalcStep{nullptr, true, false};
}

TCalcStep TLiveInConditionBlock::Calc()
{
    // Reports the text with no block pointer, and returns no next block, like the begin/end step.
    DoExecute(btInCondition, FText, EmptyText(), 0, FDataType, false, nullptr);
    fCalculated = true;
    return TCalcStep{nullptr, true, false};
}
