/*
 * Applies one edited inspector row to the subject block. WriteBackValue picks a branch by the
 * block's dynamic type and the row's name. Rows under an input block's variable group go to
 * WriteInputVar, which checks them by tag before storing. A refused entry restores the row's shown
 * value and returns false. WriteBackUnit stores a new unit and runs WriteBackValue again.
 */
#include "InspectorWriteBack.h"

#include "ObjInspector.h"
#include "model/ComonProcedures.h"
#include "model/VisualObjects.h"

#include <functional>

bool IsIdentifierText(const QString &AText)
{
    if (AText.isEmpty())
        return false;
    // Only Latin letters, digits and "_" pass: "x1" and "_a" are identifiers, while "1x", an empty
    // text and any Cyrillic name are not.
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

namespace {

bool Checked(const QString &AValue)
{
    // Only the exact text "True" counts as checked; "true" and "1" do not.
    return AValue == QLatin1String("True");
}

// What the balloon says of an entry that is no number: the entry and why.
QString RefusedEntry(const QString &AEntry, const TTypedNumber &ANumber)
{
    const QString Entry = AEntry.trimmed();
    // A blank entry gives only the reason, without empty quotes.
    return Entry.isEmpty() ? ANumber.Reason()
                           : QStringLiteral("«%1»: %2").arg(Entry, ANumber.Reason());
}

bool WriteInputVar(TObjInspector &AInsp, TLiveInBlock &AIn, TGridRow *ARow, const QString &AValue)
{
    AStringVars *V = AInsp.VarOfRow(ARow);
    if (!V)
        return true;
    switch (ARow->Tag()) {
    case TObjInspector::vtName: {
        // An unchanged name is refused too, so nothing is marked changed for it.
        if (AValue == V->Name || AIn.HasName(AValue)) {
            // Another variable's name: the row shows the old one again.
            ARow->SetValue(V->Name);
            return false;
        }
        // The group row is known by the variable's name; a name no row can
        // take (no identifier, or another row's name) is dropped.
        TGridRow *Group = ARow->ParentRow();
        if (!IsIdentifierText(AValue) || AInsp.FindByName(AValue)) {
            ARow->SetValue(V->Name);
            return false;
        }
        Group->SetName(AValue);
        V->Name = AValue;
        AInsp.UpdateValue();
        return true;
    }
    case TObjInspector::vtType:
        if (AValue != V->FType && !AValue.isEmpty()) {
            V->FType = AValue;
            const QStringList Units = TObjInspector::UnitsOfType(AValue, AInsp.ShowRozMask());
            // A new type resets the unit to the first unit of that type, or to empty when it has
            // none; an empty type is ignored.
            V->Roz = Units.isEmpty() ? QString() : Units.first();
            AInsp.UpdateValue();
        }
        return true;
    case TObjInspector::vtDefault: {
        if (AValue == V->Value)
            return true;
        const TTypedNumber N = ReadTypedNumber(AValue);
        // A readable number is shown in the inspector's number form and stored as shown. An
        // unreadable one keeps the old value and raises a balloon.
        ARow->SetValue(N.Ok() ? TObjInspector::NumberText(N.Value) : V->Value);
        if (!N.Ok()) {
            AInsp.ShowRefusal(ARow, RefusedEntry(AValue, N));
            return false;
        }
        V->Value = ARow->Value();
        AInsp.UpdateValue();
        return true;
    }
    case TObjInspector::vtDescription:
        V->Dscrpt = AValue;
        return true;
    case TObjInspector::vtPossible:
        // Lists of text variables (DataType 1) are stored unchecked. For other variables every
        // entry split by ";" must read as a number, so "1;x;3" is refused at "x" and the row is
        // restored.
        if (V->DataType != 1) {
            const QStringList Entries = AValue.split(QLatin1Char(';'), Qt::SkipEmptyParts);
            for (const QString &E : Entries) {
                // Whitespace-only entries, such as the middle one of "1; ;3", are skipped.
                if (E.trimmed().isEmpty())
                    continue;
                const TTypedNumber N = ReadTypedNumber(E);
                if (!N.Ok()) {
                    ARow->SetValue(V->ValueList);
                    AInsp.ShowRefusal(ARow, RefusedEntry(E, N));
                    return false;
                }
            }
        }
        V->ValueList = AValue;
        return true;
    case TObjInspector::vtIsText:
        // Checked maps to DataType 1, the value the list check treats as text.
        V->DataType = Checked(AValue) ? 1 : 0;
        return true;
    default:
        return true;
    }
}

// An integer, or the row shows the stored one again.
void WriteIndex(TGridRow *ARow, const QString &AValue, qint32 AOld,
                const std::function<void(qint32)> &ASet)
{
    bool Ok = false;
    // Surrounding blanks are trimmed, so " 7 " sets 7, while "7a" shows the old index again and
    // sets nothing.
    const int N = AValue.trimmed().toInt(&Ok);
    if (Ok)
        ASet(N);
    else
        ARow->SetValue(QString::number(AOld));
}

} // namespace

bool WriteBackValue(TObjInspector &AInspector, TGridRow *ARow, const QString &AValue)
{
    TLiveBlock *B = AInspector.Subject();
    if (!B || !ARow)
        return true;
    const QString &N = ARow->Name();
    const bool Visible = N == QLatin1String("Visible");
    // Subjects are tried in this order and only the first matching branch runs. A row name that a
    // branch does not know writes nothing, but the block's Change is still called below.
    if (dynamic_cast<TLiveAlgorithmBlock *>(B)) {
        if (N == QLatin1String("FileName"))
            B->SetText(AValue);
    } else if (auto *Ch = dynamic_cast<TChartBlock *>(B)) {
        if (N == QLatin1String("TabelName"))
            Ch->SetTabelName(AValue);
        else if (N == QLatin1String("XColumnIndex"))
            WriteIndex(ARow, AValue, Ch->XAxesIndex(), [Ch](qint32 V) { Ch->SetXAxesIndex(V); });
        else if (N == QLatin1String("YColumnIndex"))
            WriteIndex(ARow, AValue, Ch->YAxesIndex(), [Ch](qint32 V) { Ch->SetYAxesIndex(V); });
    } else if (auto *A = dynamic_cast<TLiveActionBlock *>(B)) {
        if (N == QLatin1String("Formula"))
            A->SetText(AValue);
        else if (N == QLatin1String("Description"))
            A->SetDescript(AValue);
        else if (N == QLatin1String("Type")) {
            if (AValue != A->VarType() && !AValue.isEmpty())
                A->SetVarType(AValue);
        } else if (N == QLatin1String("TabelFormula"))
            A->SetTabelVarFormula(AValue);
        else if (N == QLatin1String("TabelCondition"))
            A->SetTabelCondition(AValue);
        else if (Visible)
            A->SetVisibleInReport(Checked(AValue));
    } else if (auto *C = dynamic_cast<TLiveConditionBlock *>(B)) {
        if (N == QLatin1String("Condition"))
            C->SetText(AValue);
        else if (N == QLatin1String("ShowOverloadCof"))
            C->SetShowOverloadCof(Checked(AValue));
        else if (N == QLatin1String("MakeReducedReport")) {
            // This applies only when the condition subject is also a loop block.
            if (auto *L = dynamic_cast<TLiveLoopBlock *>(C))
                L->SetMakeRedusedReport(Checked(AValue));
        } else if (Visible)
            C->SetVisibleInReport(Checked(AValue));
    } else if (dynamic_cast<TLiveTextBlock *>(B)) {
        if (N == QLatin1String("Text"))
            B->SetText(AValue);
        else if (Visible)
            B->SetVisibleInReport(Checked(AValue));
    } else if (auto *In = dynamic_cast<TLiveInBlock *>(B)) {
        const TGridRow *P = ARow->ParentRow();
        // Rows without a parent, or under "Geometry", write nothing here and fall through.
        // Variable rows run WriteInputVar; Change is called even when it refused, and its result
        // is returned.
        if (P && P->Name() != QLatin1String("Geometry")) {
            const bool Keep = WriteInputVar(AInspector, *In, ARow, AValue);
            B->Change();
            return Keep;
        }
    }
    B->Change();
    return true;
}

bool WriteBackUnit(TObjInspector &AInspector, TGridRow *ARow, const QString &AUnit)
{
    auto *In = dynamic_cast<TLiveInBlock *>(AInspector.Subject());
    AStringVars *V = AInspector.VarOfRow(ARow);
    // Only a default-value row of an input block with a variable behind it takes a unit; anything
    // else is accepted as is.
    if (!In || !V || ARow->Tag() != TObjInspector::vtDefault)
        return true;
    if (AUnit != V->Roz) {
        V->Roz = AUnit;
        // Passing the row's current value back through WriteBackValue calls the block's Change.
        // When that value equals the stored default, it is not read again.
        WriteBackValue(AInspector, ARow, ARow->Value());
        AInspector.UpdateValue();
    }
    return true;
}
