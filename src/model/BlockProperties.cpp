/*
 * Builds the property-inspector rows for each kind of block and applies the edits made through
 * them. A row is a set of closures. Read turns a field of the target block or input variable into
 * text. Write parses text back and returns a TPropertyWrite, which is a refusal, with an optional
 * reason, when its first field is true; the default-valued result means the value was accepted.
 * Some rows add unit closures. BlockPropertyGroups builds the groups for each kind once, as
 * function statics, and EditProperty and EditPropertyUnit run a row's closures inside a TEditScope
 * on the document and then call Change on the block.
 */
#include "BlockProperties.h"

#include "ComonProcedures.h"
#include "LiveDocument.h"
#include "VisualObjects.h"

#include <cmath>

namespace {

QString CheckText(bool AValue)
{
    return AValue ? QStringLiteral("True") : QStringLiteral("False");
}

bool Checked(const QString &AValue)
{
    // Only the exact text "True" counts as set, so any other text, "true" included, clears the
    // flag.
    return AValue == QLatin1String("True");
}

// What the message says of an entry that is no number: the entry and why.
QString RefusedEntry(const QString &AEntry, const TTypedNumber &ANumber)
{
    // For example, the entry " abc " gives "«abc»: " followed by the reason, while an entry of
    // only spaces gives the reason alone.
    const QString Entry = AEntry.trimmed();
    return Entry.isEmpty() ? ANumber.Reason()
                           : QStringLiteral("«%1»: %2").arg(Entry, ANumber.Reason());
}

TPropertyWrite Refusal(const QString &AReason = QString())
{
    // A refusal without a reason carries an empty text.
    return TPropertyWrite{true, AReason};
}

TPropertyRow Row(TPropertyKind AKind, const char16_t *AName, const char16_t *ACaption,
                 const char16_t *AEmpty, const char16_t *AHint)
{
    TPropertyRow R;
    R.Kind = AKind;
    R.Name = QString::fromUtf16(AName);
    R.Caption = QString::fromUtf16(ACaption);
    R.EmptyText = QString::fromUtf16(AEmpty);
    R.Hint = QString::fromUtf16(AHint);
    return R;
}

// A row of a block of class T: reads with AGet, writes with ASet.
template <class T>
TPropertyRow BlockRow(TPropertyRow ARow, std::function<QString(const T &)> AGet,
                      std::function<TPropertyWrite(T &, const QString &)> ASet = nullptr)
{
    ARow.Read = [AGet](const TPropertyTarget &A) {
        // Because of the cast, a row given a block of another class reads as empty text and,
        // below, writes nothing and returns an accepted result.
        const auto *B = dynamic_cast<const T *>(A.Block);
        return B ? AGet(*B) : QString();
    };
    // Without ASet the row has no Write, and EditProperty then only calls Change.
    if (ASet)
        ARow.Write = [ASet](const TPropertyTarget &A, const QString &AValue,
                            const TPropertyContext &) {
            auto *B = dynamic_cast<T *>(A.Block);
            return B ? ASet(*B, AValue) : TPropertyWrite();
        };
    return ARow;
}

// A text row over a block's text field: every text is taken.
template <class T>
TPropertyRow TextRow(TPropertyRow ARow, QString (T::*AGet)() const,
                     void (T::*ASet)(const QString &))
{
    return BlockRow<T>(
        std::move(ARow), [AGet](const T &B) { return (B.*AGet)(); },
        [ASet](T &B, const QString &AValue) {
            (B.*ASet)(AValue);
            // The setter's result is always accepted, so any text is stored, an empty one
            // included.
            return TPropertyWrite();
        });
}

template <class T>
TPropertyRow CheckRow(TPropertyRow ARow, bool (T::*AGet)() const, void (T::*ASet)(bool))
{
    return BlockRow<T>(
        std::move(ARow), [AGet](const T &B) { return CheckText((B.*AGet)()); },
        [ASet](T &B, const QString &AValue) {
            (B.*ASet)(Checked(AValue));
            return TPropertyWrite();
        });
}

// A column index of a chart: an entry that is no integer leaves the index
// as it is.
TPropertyRow IndexRow(TPropertyRow ARow, qint32 (TChartBlock::*AGet)() const,
                      void (TChartBlock::*ASet)(qint32))
{
    // As with the variable name, WholeEntry marks the row to be written once the entry is complete
    // rather than at each key.
    ARow.WholeEntry = true;
    return BlockRow<TChartBlock>(
        std::move(ARow), [AGet](const TChartBlock &B) { return QString::number((B.*AGet)()); },
        [ASet](TChartBlock &B, const QString &AValue) {
            bool Ok = false;
            // For example, " 3 " becomes 3 after trimming, while "3.5" or "x" fails toInt: the
            // index stays as it was, yet the write is not refused.
            const int N = AValue.trimmed().toInt(&Ok);
            if (Ok)
                (B.*ASet)(N);
            return TPropertyWrite();
        });
}

// The value type of an action's result: an empty choice keeps the one there is.
TPropertyRow ResultTypeRow()
{
    return BlockRow<TLiveActionBlock>(
        Row(TPropertyKind::TypeList, u"Type", u"Type", u"<Enter Result Type>", u"Result Type"),
        [](const TLiveActionBlock &B) { return B.VarType(); },
        [](TLiveActionBlock &B, const QString &AValue) {
            // Choosing the current type again writes nothing either.
            if (AValue != B.VarType() && !AValue.isEmpty())
                B.SetVarType(AValue);
            return TPropertyWrite();
        });
}

TPropertyGroup DataGroup(std::vector<TPropertyRow> ARows)
{
    return {TPropertyGroupKind::Category, QStringLiteral("Data"), QStringLiteral("Data"),
            std::move(ARows)};
}

TPropertyGroup ReportGroup()
{
    return {TPropertyGroupKind::Category,
            QStringLiteral("Report"),
            QStringLiteral("Report"),
            {CheckRow<TLiveBlock>(
                Row(TPropertyKind::Check, u"Visible", u"Visible", u"", u"<Visible in report>"),
                &TLiveBlock::VisibleInReport, &TLiveBlock::SetVisibleInReport)}};
}

// Where the block is and its size, in millimetres; shown only.
TPropertyGroup GeometryGroup()
{
    TPropertyGroup G{
        TPropertyGroupKind::Category, QStringLiteral("Geometry"), QStringLiteral("Geometry"), {}};
    // The names, "Wigth" among them, are used as they stand; NameOfARow compares variable names
    // against them.
    const struct {
        const char16_t *Name;
        std::function<long double(const TLiveBlock &)> Get;
    } Sides[] = {{u"Left", [](const TLiveBlock &B) { return B.GetBasePoint(0).X; }},
                 {u"Top", [](const TLiveBlock &B) { return B.GetBasePoint(0).Y; }},
                 {u"Wigth", [](const TLiveBlock &B) { return B.GetWidth(); }},
                 {u"Height", [](const TLiveBlock &B) { return B.GetHeight(); }}};
    for (const auto &S : Sides) {
        // These rows get no setter and are marked ReadOnly, so no edit reaches the block; each
        // Read closure holds its own copy of the getter, since Sides lasts only for this call.
        TPropertyRow R = BlockRow<TLiveBlock>(
            Row(TPropertyKind::Number, S.Name, S.Name, u"", u""),
            [Get = S.Get](const TLiveBlock &B) { return GeometryText(Get(B)); });
        R.ReadOnly = true;
        G.Rows.push_back(std::move(R));
    }
    return G;
}

TPropertyGroup ConditionData(bool ALoop)
{
    std::vector<TPropertyRow> Rows{
        TextRow<TLiveBlock>(Row(TPropertyKind::Text, u"Condition", u"Condition",
                                u"<Enter Condition>", u"Condition"),
                            &TLiveBlock::Text, &TLiveBlock::SetText),
        CheckRow<TLiveConditionBlock>(
            Row(TPropertyKind::Check, u"ShowOverloadCof", u"ShowOverloadCof", u"",
                ALoop ? u"<Show Overload Cof" : u"<Show Overload Cof>"),
            &TLiveConditionBlock::ShowOverloadCof, &TLiveConditionBlock::SetShowOverloadCof)};
    // Only a loop gets the reduced-report row, whose closures cast to TLiveLoopBlock.
    if (ALoop)
        Rows.push_back(CheckRow<TLiveLoopBlock>(
            Row(TPropertyKind::Check, u"MakeReducedReport", u"MakeReducedReport",
                u"<Make reduced report>", u"<Save only last loop step>"),
            &TLiveLoopBlock::MakeRedusedReport, &TLiveLoopBlock::SetMakeRedusedReport));
    return DataGroup(std::move(Rows));
}

// ---------------------------------------------------------------- input variables

// A row of an input variable: reads and writes the variable of the target.
TPropertyRow VarRow(TPropertyRow ARow, int ATag, std::function<QString(const AStringVars &)> AGet,
                    std::function<TPropertyWrite(TLiveInBlock &, AStringVars &, const QString &,
                                                 const TPropertyContext &)>
                        ASet)
{
    ARow.Tag = ATag;
    // Without a variable in the target the row reads as empty text.
    ARow.Read = [AGet](const TPropertyTarget &A) { return A.Var ? AGet(*A.Var) : QString(); };
    ARow.Write = [ASet](const TPropertyTarget &A, const QString &AValue,
                        const TPropertyContext &AContext) {
        auto *In = dynamic_cast<TLiveInBlock *>(A.Block);
        // A write goes ahead only when the block is an input block and a variable is given;
        // otherwise the result is accepted and nothing changes.
        return In && A.Var ? ASet(*In, *A.Var, AValue, AContext) : TPropertyWrite();
    };
    return ARow;
}

// A name no row of the input block's inspector has: its groups are known by
// their names, a variable's by the variable's.
bool NameOfARow(const QString &AName)
{
    // Reached only from a write, after the Input static exists; calling it while InputGroups is
    // being built would re-enter that static's initialisation. The variable rows and the variable
    // group have empty names, so the names matched are "Geometry", "Add", "Left", "Top", "Wigth"
    // and "Height": a variable cannot be named Top.
    for (const TPropertyGroup &G : BlockPropertyGroups(btInput)) {
        if (G.Name == AName)
            return true;
        for (const TPropertyRow &R : G.Rows)
            if (R.Name == AName)
                return true;
    }
    return false;
}

std::vector<TPropertyRow> VariableRows()
{
    std::vector<TPropertyRow> Rows;
    // Another variable's name, a name that is no identifier or one of
    // another row: the variable keeps its name.
    Rows.push_back(VarRow(
        Row(TPropertyKind::Text, u"", u"VarName", u"<Enter Var Name>", u"Var Name"), vrName,
        [](const AStringVars &V) { return V.Name; },
        [](TLiveInBlock &In, AStringVars &V, const QString &AValue, const TPropertyContext &) {
            // The checks stop at the first one that holds, and none of these refusals carries a
            // reason; entering the current name again is refused too. For example, with variables
            // a and b, renaming a to b, to "2x" or to "Add" is refused.
            if (AValue == V.Name || In.HasName(AValue) || !IsIdentifierText(AValue) ||
                NameOfARow(AValue))
                return Refusal();
            V.Name = AValue;
            return TPropertyWrite();
        }));
    // A new type keeps the unit when it offers it, else brings the first unit
    // it offers; an empty choice keeps the type.
    Rows.push_back(VarRow(
        Row(TPropertyKind::TypeList, u"", u"Type", u"<Enter Var Type>", u"Var Type"), vrType,
        [](const AStringVars &V) { return V.FType; },
        [](TLiveInBlock &, AStringVars &V, const QString &AValue,
           const TPropertyContext &AContext) {
            // For example, for a new type with units m and mm and a preferred unit of mm, the unit
            // becomes mm; with no preferred unit and a current unit of cm, it becomes m; for a
            // type with no units it becomes empty. A current unit the new type offers stays when
            // the preferred one does not match.
            if (AValue != V.FType && !AValue.isEmpty()) {
                V.FType = AValue;
                const QStringList Units =
                    AContext.UnitsOfType ? AContext.UnitsOfType(AValue) : QStringList();
                if (!AContext.PreferredUnit.isEmpty() && Units.contains(AContext.PreferredUnit))
                    V.Roz = AContext.PreferredUnit;
                else if (V.Roz.isEmpty() || !Units.contains(V.Roz))
                    V.Roz = Units.isEmpty() ? QString() : Units.first();
            }
            return TPropertyWrite();
        }));
    // Either separator is read; the number is stored in the current one.
    TPropertyRow Default = VarRow(
        Row(TPropertyKind::Number, u"", u"DefaultValue", u"<Enter Default Value>",
            u"Default Value"),
        vrDefault, [](const AStringVars &V) { return V.Value; },
        [](TLiveInBlock &, AStringVars &V, const QString &AValue, const TPropertyContext &) {
            // Entering the stored text again is accepted without parsing, so a value already
            // stored is never refused.
            if (AValue == V.Value)
                return TPropertyWrite();
            const TTypedNumber N = ReadTypedNumber(AValue);
            if (!N.Ok())
                return Refusal(RefusedEntry(AValue, N));
            // The stored text comes from NumberText, not from the entry, so the entry's own
            // spelling is not kept.
            V.Value = NumberText(N.Value);
            return TPropertyWrite();
        });
    Default.WholeEntry = true;
    // The unit closures read, list and write Roz, offering the units of the variable's type; with
    // no UnitsOfType in the context there is nothing to choose from.
    Default.ReadUnit = [](const TPropertyTarget &A) { return A.Var ? A.Var->Roz : QString(); };
    Default.Units = [](const TPropertyTarget &A, const TPropertyContext &AContext) {
        return A.Var && AContext.UnitsOfType ? AContext.UnitsOfType(A.Var->FType) : QStringList();
    };
    Default.WriteUnit = [](const TPropertyTarget &A, const QString &AUnit) {
        if (A.Var)
            A.Var->Roz = AUnit;
    };
    Rows.push_back(std::move(Default));
    Rows.push_back(VarRow(
        Row(TPropertyKind::Text, u"", u"Description", u"<Enter Description>", u"Description"),
        vrDescription, [](const AStringVars &V) { return V.Dscrpt; },
        [](TLiveInBlock &, AStringVars &V, const QString &AValue, const TPropertyContext &) {
            V.Dscrpt = AValue;
            return TPropertyWrite();
        }));
    // The values a number variable may take are numbers; a text variable's
    // are any texts.
    Rows.push_back(VarRow(
        Row(TPropertyKind::Memo, u"", u"PosibleVars", u"<Enter PosibleVars ; or Leave Empty>",
            u"<Enter PosibleVars or Leave Empty>"),
        vrPossible, [](const AStringVars &V) { return V.ValueList; },
        [](TLiveInBlock &, AStringVars &V, const QString &AValue, const TPropertyContext &) {
            // DataType 1 marks a text variable, as the IsTextValue row writes it. For other
            // variables each non-blank entry must parse: "1;2;x" is refused with «x» and its
            // reason, leaving the list unchanged, while in "1;;2" the empty entry is skipped. The
            // list is stored as entered.
            if (V.DataType != 1)
                for (const QString &E : AValue.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
                    if (E.trimmed().isEmpty())
                        continue;
                    const TTypedNumber N = ReadTypedNumber(E);
                    if (!N.Ok())
                        return Refusal(RefusedEntry(E, N));
                }
            V.ValueList = AValue;
            return TPropertyWrite();
        }));
    Rows.back().WholeEntry = true;
    Rows.push_back(VarRow(
        Row(TPropertyKind::Check, u"", u"IsTextValue", u"<Is Value type Text>",
            u"<Check if Value type is text >"),
        vrIsText, [](const AStringVars &V) { return CheckText(V.DataType == 1); },
        [](TLiveInBlock &, AStringVars &V, const QString &AValue, const TPropertyContext &) {
            // Only 0 and 1 are written, so any other stored DataType becomes one of them after the
            // first edit.
            V.DataType = Checked(AValue) ? 1 : 0;
            return TPropertyWrite();
        }));
    // Half-typed, a name would rename the variable at every key.
    Rows.front().WholeEntry = true;
    return Rows;
}

std::vector<TPropertyGroup> InputGroups()
{
    // The variable group has no name and the caption "Var: ", the same prefix VariableCaption puts
    // before each variable; the Add group has no rows.
    return {
        {TPropertyGroupKind::Variable, QString(), QStringLiteral("Var: "), VariableRows()},
        GeometryGroup(),
        {TPropertyGroupKind::AddVariable, QStringLiteral("Add"), QStringLiteral("Add Var"), {}}};
}

} // namespace

bool IsIdentifierText(const QString &AText)
{
    // Accepts only ASCII letters, the underscore and, after the first character, digits: "x1" and
    // "_a" pass, while "1x", "a b", a Cyrillic letter and an empty text fail.
    if (AText.isEmpty())
        return false;
    for (qsizetype I = 0; I < AText.size(); ++I) {
        const QChar C = AText[I];
        const bool Letter = (C >= QLatin1Char('a') && C <= QLatin1Char('z')) ||
                            (C >= QLatin1Char('A') && C <= QLatin1Char('Z')) ||
                            C == QLatin1Char('_');
        const bool Digit = C >= QLatin1Char('0') && C <= QLatin1Char('9');
        if (!Letter && !(Digit && I > 0))
            return false;
    }
    return true;
}

const std::vector<TPropertyGroup> &BlockPropertyGroups(qint32 ATypeIndex)
{
    // Each list is built on the first call and lasts for the program, so the returned references
    // stay valid. A type with no list of its own, the begin/end block among them, gets the empty
    // None.
    static const std::vector<TPropertyGroup> None;
    static const std::vector<TPropertyGroup> Action{
        DataGroup({TextRow<TLiveBlock>(Row(TPropertyKind::Text, u"Formula", u"Formula",
                                           u"<Enter Formula>", u"Formula"),
                                       &TLiveBlock::Text, &TLiveBlock::SetText),
                   ResultTypeRow(),
                   TextRow<TLiveBlock>(Row(TPropertyKind::Text, u"Description", u"Description",
                                           u"<Enter Description>", u"Description"),
                                       &TLiveBlock::Descript, &TLiveBlock::SetDescript)}),
        {TPropertyGroupKind::Category,
         QStringLiteral("ResultTabel"),
         QStringLiteral("Result Tabel"),
         {TextRow<TLiveActionBlock>(Row(TPropertyKind::Text, u"TabelFormula", u"Tabel Formula",
                                        u"<Enter Tabel name and cell>", u"Tabel name and cell"),
                                    &TLiveActionBlock::TabelVarFormula,
                                    &TLiveActionBlock::SetTabelVarFormula),
          TextRow<TLiveActionBlock>(
              Row(TPropertyKind::Text, u"TabelCondition", u"Tabel write condition",
                  u"<Enter condition>", u"Tabel write condition"),
              &TLiveActionBlock::TabelCondition, &TLiveActionBlock::SetTabelCondition)}},
        ReportGroup(),
        GeometryGroup()};
    static const std::vector<TPropertyGroup> Condition{ConditionData(false), ReportGroup(),
                                                       GeometryGroup()};
    static const std::vector<TPropertyGroup> Loop{ConditionData(true), ReportGroup(),
                                                  GeometryGroup()};
    static const std::vector<TPropertyGroup> Text{
        DataGroup({TextRow<TLiveBlock>(
            Row(TPropertyKind::Text, u"Text", u"Text", u"<Enter Text>", u"Text"), &TLiveBlock::Text,
            &TLiveBlock::SetText)}),
        ReportGroup(), GeometryGroup()};
    static const std::vector<TPropertyGroup> Algorithm{
        DataGroup({TextRow<TLiveBlock>(
            Row(TPropertyKind::File, u"FileName", u"FileName", u"<Enter File Name>", u"File Name"),
            &TLiveBlock::Text, &TLiveBlock::SetText)}),
        GeometryGroup()};
    static const std::vector<TPropertyGroup> Chart{
        DataGroup({TextRow<TChartBlock>(Row(TPropertyKind::Text, u"TabelName", u"TabelName",
                                            u"<Enter Tabel Name>", u"Tabel Name"),
                                        &TChartBlock::TabelName, &TChartBlock::SetTabelName),
                   IndexRow(Row(TPropertyKind::Number, u"XColumnIndex", u"XColumnIndex",
                                u"<Enter X Column Index>", u"X Column Index"),
                            &TChartBlock::XAxesIndex, &TChartBlock::SetXAxesIndex),
                   IndexRow(Row(TPropertyKind::Number, u"YColumnIndex", u"YColumnIndex",
                                u"<Enter Y Column Index>", u"Y Column Index"),
                            &TChartBlock::YAxesIndex, &TChartBlock::SetYAxesIndex)}),
        GeometryGroup()};
    // An input-condition block shows only its geometry.
    static const std::vector<TPropertyGroup> InCondition{GeometryGroup()};
    static const std::vector<TPropertyGroup> Input = InputGroups();
    switch (ATypeIndex) {
    case btAction:
        return Action;
    case btCondition:
        return Condition;
    case btLoop:
        return Loop;
    case btText:
        return Text;
    case btAlgorithm:
        return Algorithm;
    case btChart:
        return Chart;
    case btInCondition:
        return InCondition;
    case btInput:
        return Input;
    default:
        return None;
    }
}

QString GeometryText(long double AValue)
{
    // Rounded to hundredths first: the 'g' format then drops the zeros, and
    // the sum with 0.0 turns a rounded -0 into 0.
    return NumberText(std::round(double(AValue) * 100.0) / 100.0 + 0.0);
}

QString VariableCaption(const AStringVars &AVar)
{
    // For example, name L, value 2.5 and unit m give "Var: L=2.5m", with the unit right after the
    // value.
    return QStringLiteral("Var: ") + AVar.Name + QLatin1Char('=') + AVar.Value + AVar.Roz;
}

TPropertyWrite EditProperty(TLiveDocument &ADoc, const TPropertyRow &ARow,
                            const TPropertyTarget &ATarget, const QString &AValue,
                            const TPropertyContext &AContext, int AMergeKey)
{
    // With no block, no edit scope is opened, nothing changes and the result is accepted.
    if (!ATarget.Block)
        return TPropertyWrite();
    // The write and Change run inside the scope, labelled with the row's caption; AMergeKey is
    // passed on to the scope.
    TEditScope Scope(ADoc, QStringLiteral("Змінити ") + ARow.Caption, AMergeKey);
    TPropertyWrite Result;
    if (ARow.Write)
        Result = ARow.Write(ATarget, AValue, AContext);
    // Change is called after the write, whether or not it was refused, and also for rows that have
    // no Write.
    ATarget.Block->Change();
    return Result;
}

void EditPropertyUnit(TLiveDocument &ADoc, const TPropertyRow &ARow, const TPropertyTarget &ATarget,
                      const QString &AUnit)
{
    // The scope opens before the checks. With no block, no unit closures, or a unit equal to the
    // current one, nothing is written.
    TEditScope Scope(ADoc, QStringLiteral("Змінити одиницю"));
    if (!ATarget.Block || !ARow.ReadUnit || !ARow.WriteUnit || AUnit == ARow.ReadUnit(ATarget))
        return;
    ARow.WriteUnit(ATarget, AUnit);
    ATarget.Block->Change();
}
