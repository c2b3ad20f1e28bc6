/*
 * Turns name and text pairs into changes of a task's input variables, table-chosen materials and
 * concrete choices, and lists everything that can be set this way. SetInputs routes each name in
 * turn: a concrete choice name is gathered per concrete, a material's class variable name goes to
 * SetMaterial, and any other name to SetVariable, which parses the number, resolves its unit and
 * checks the allowed list. Gathered concrete choices are applied after all the others, one
 * concrete at a time, by ApplyConcrete, which puts a concrete back to its previous choices when
 * the resulting class or mark is not allowed. SetInputUnit and EditInputValue serve the data
 * inspector's unit and value columns for number inputs only.
 */
#include "TaskInputs.h"

#include "TaskTypes.h"
#include "materials/ConClass.h"
#include "materials/MarkedMaterial.h"
#include "model/ComonProcedures.h"
#include "model/Errors.h"

#include <QRegularExpression>
#include <cmath>
#include <map>

namespace {

// An empty list still gives the message a word for "none", so a refusal always says what is
// allowed.
QString Quoted(const QStringList &AList)
{
    if (AList.isEmpty())
        return QStringLiteral("немає");
    QStringList Q;
    for (const QString &S : AList)
        Q << QStringLiteral("\"%1\"").arg(S);
    return Q.join(QStringLiteral(", "));
}

// Always throws; callers rely on this to skip the rest of their branch. The allowed list goes into
// the exception as well as into the message.
[[noreturn]] void NotAllowed(const QString &AName, const QString &AValue,
                             const QStringList &AAllowed)
{
    throw EInputError(QStringLiteral("%1: значення \"%2\" не допускається; можливі: %3")
                          .arg(AName, AValue, Quoted(AAllowed)),
                      AName, AAllowed);
}

// The units a number of this variable may be given in; empty for a
// dimensionless one (coefficients, untyped values).
QStringList OfferedUnits(const TVar &AVar)
{
    QStringList Units;
    for (const QString &U : AVar.GetPosibleRoz()) {
        const QString T = U.trimmed();
        // Blank entries and entries starting with "<" are not offered as units.
        if (!T.isEmpty() && !T.startsWith(QLatin1Char('<')))
            Units << T;
    }
    return Units;
}

// Units compare as the unit column compares them: the case of Latin letters
// does not count ("Н/мм^2" and "н/мм^2" are not the same: Cyrillic case does),
// and a short pressure name stands for its unit.
QString UnitKey(const QString &AUnit)
{
    QString Key = TRoz().CheckRozMask(AUnit.trimmed());
    for (QChar &C : Key)
        if (C.unicode() < 128)
            C = C.toLower();
    return Key;
}

// The entry of AOffered that AUnit names, or an empty text.
QString FindUnit(const QStringList &AOffered, const QString &AUnit)
{
    const QString Key = UnitKey(AUnit);
    // Returns the offered entry as written, not the caller's spelling, so the unit that gets
    // stored uses the offered form.
    for (const QString &U : AOffered)
        if (UnitKey(U) == Key)
            return U;
    return QString();
}

bool SameNumber(double A, double B)
{
    // Exact equality catches zeros and identical values; otherwise the gap may be at most 1e-12 of
    // the larger magnitude. For 0.30000000000000004 and 0.3 the gap is about 5.6e-17, far below
    // 3e-13, so they match; 0 and 1e-300 do not.
    return A == B || std::fabs(A - B) <= 1e-12 * std::max(std::fabs(A), std::fabs(B));
}

TVar *FindInput(TTask &ATask, const QString &AName)
{
    // Only the first InputVarCount variables are searched, so values computed during a run cannot
    // be set by name.
    for (int I = 0; I < ATask.InputVarCount(); ++I)
        if (ATask.Vars().GetVar(I)->Name() == AName)
            return ATask.Vars().GetVar(I);
    return nullptr;
}

QStringList SettableNames(TTask &ATask)
{
    QStringList Names;
    // Built from ListInputs, so the refusal also names concrete choices and material classes, not
    // only input variables.
    for (const TInputInfo &I : ListInputs(ATask))
        Names << I.Name;
    return Names;
}

[[noreturn]] void NoSuchInput(TTask &ATask, const QString &AName)
{
    throw EInputError(QStringLiteral("вхідної змінної \"%1\" в алгоритмі немає. Вхідні змінні: %2")
                          .arg(AName, SettableNames(ATask).join(QStringLiteral(", "))),
                      AName);
}

TVar *NumberInput(TTask &ATask, const QString &AName)
{
    TVar *V = FindInput(ATask, AName);
    if (!V)
        NoSuchInput(ATask, AName);
    // A text variable stores an index into its list rather than a quantity, so unit and value
    // editing refuse it.
    if (V->DataType() == dtString)
        throw EInputError(QStringLiteral("%1 — текстова змінна, одиниць не має").arg(AName), AName);
    return V;
}

QString ChosenText(const TVar &AVar)
{
    const QStringList *List = AVar.PosibleVal();
    // For a text variable ValueCi is the chosen index; no list or an index out of range gives an
    // empty text.
    const int Index = int(AVar.ValueCi());
    return List && Index >= 0 && Index < List->size() ? List->at(Index) : QString();
}

// ---------------------------------------------------------------- concretes

enum TConPart { cpNone, cpClass, cpType, cpHard, cpMark };

TConPart ConcretePart(const TConClass &AC, const QString &AName)
{
    // Each concrete's names carry its own suffix, so "ConClass_1" is matched only by the concrete
    // whose SuffixedName produces it.
    if (AName == AC.SuffixedName(QStringLiteral("ConClass")))
        return cpClass;
    if (AName == AC.SuffixedName(QStringLiteral("ConType")))
        return cpType;
    if (AName == AC.SuffixedName(QStringLiteral("HardType")))
        return cpHard;
    if (AName == AC.SuffixedName(QStringLiteral("DenType")))
        return cpMark;
    return cpNone;
}

QStringList ConTypeNames()
{
    QStringList Names;
    // One name per enum value from 0 up to the count, in enum order.
    for (int T = 0; T < ConTypeCount; ++T)
        Names << GetStrConType(TConType(T));
    return Names;
}

QStringList HardeningNames()
{
    QStringList Names;
    for (int H = 0; H < HardeningTypeCount; ++H)
        Names << GetHardeningTypeStr(THardeningType(H));
    return Names;
}

// The concrete whose choice AName is, with its index; -1 when none.
int FindConcrete(TTask &ATask, const QString &AName, TConPart &APart)
{
    // The first concrete whose names match wins; on -1, APart is left as cpNone from the last
    // concrete checked, or unchanged when there are no concretes.
    for (int I = 0; I < ATask.Vars().ConCount(); ++I) {
        APart = ConcretePart(*GetConClass(ATask.Vars(), I), AName);
        if (APart != cpNone)
            return I;
    }
    return -1;
}

// Reads one choice into AChoice; refuses names no concrete knows.
void TakeChoice(const TConClass &AC, TConPart APart, const QString &AName, const QString &AValue,
                TConChoice &AChoice)
{
    // Only fills AChoice; nothing is applied to the concrete here, so a refusal at this stage
    // leaves it unchanged. The class text is taken as given and is checked only once it is
    // applied.
    switch (APart) {
    case cpClass:
        AChoice.ConClass = AValue;
        break;
    case cpType: {
        TConType Type;
        if (!ConTypeByName(AValue, Type))
            NotAllowed(AName, AValue, ConTypeNames());
        AChoice.ConType = Type;
        break;
    }
    case cpHard: {
        THardeningType Hard;
        if (!HardeningTypeByName(AValue, Hard))
            NotAllowed(AName, AValue, HardeningNames());
        AChoice.HardeningType = Hard;
        break;
    }
    case cpMark: {
        qint32 Mark;
        // The marks offered in the refusal are those of the concrete's current choices, not of the
        // choices gathered so far.
        if (!DensytyTypeByText(AValue, Mark))
            NotAllowed(AName, AValue, AC.CurDensityTypeList());
        AChoice.DensytyType = Mark;
        break;
    }
    case cpNone:
        break;
    }
}

void ApplyConcrete(TConClass &AC, const TConChoice &AChoice, const QString &AGivenText)
{
    // Kept so that Refuse can restore the concrete exactly.
    const TConChoice Old = AC.Choices();
    try {
        AC.ApplyChoices(AChoice);
    } catch (const EKalcetError &E) {
        // The message names all the pairs given for this concrete, since any of them may be the
        // cause.
        throw EInputError(QStringLiteral("%1: %2").arg(AGivenText, E.Message()), AGivenText);
    }
    // The class and the mark must be among those the chosen type allows: the
    // tables have no values for the others (a class outside the list would
    // calculate with a strength of -1 MPa). A class kept from before that the
    // new choices do not allow is refused as well, naming what was given.
    const auto Refuse = [&](const char *ABase, bool AGiven) {
        const QString Name = AC.SuffixedName(QLatin1String(ABase));
        const bool Class = QLatin1String(ABase) == QLatin1String("ConClass");
        const QString Value = Class ? AC.ConClass() : AC.GetStrDenType();
        const QStringList Allowed = Class ? AC.CurConClassNameList() : AC.CurDensityTypeList();
        // Value and Allowed are read before this restore, so the message describes the refused
        // state while the concrete is left as it was.
        AC.ApplyChoices(Old);
        if (AGiven)
            NotAllowed(Name, Value, Allowed);
        throw EInputError(QStringLiteral("%1: поточний клас бетону \"%2\" тут не допускається; "
                                         "задайте й %3, можливі: %4")
                              .arg(AGivenText, Value, Name, Quoted(Allowed)),
                          Name, Allowed);
    };
    // Checked even when no class was given: a new type alone can leave the current class outside
    // its list, and the flag chooses which message explains that.
    if (!AC.CurConClassNameList().contains(AC.ConClass()))
        Refuse("ConClass", AChoice.ConClass.has_value());
    // The mark is checked only when one was given.
    if (AChoice.DensytyType && !AC.CurDensityTypeList().contains(AC.GetStrDenType()))
        Refuse("DenType", true);
}

TMarkedMaterial *FindMaterial(TTask &ATask, const QString &AName)
{
    for (int I = 0; I < ATask.Vars().SimpleMatCount(); ++I) {
        TMarkedMaterial *M = GetSimpleMatClasses(ATask.Vars(), I);
        // A material without a class variable cannot be named, so it is skipped.
        if (M->GetClassVar() && M->GetClassVar()->Name() == AName)
            return M;
    }
    return nullptr;
}

QStringList ClassNames(const TMarkedMaterial &AM)
{
    QStringList Names;
    for (int J = 0; J < AM.ClassNamesCount(); ++J)
        Names << AM.GetNameFromArray(J);
    return Names;
}

void SetMaterial(TMarkedMaterial &AM, const QString &AName, const QString &AValue)
{
    try {
        // Any refusal from SetClassName is replaced by a message that lists the material's class
        // names.
        AM.SetClassName(AValue);
    } catch (const EKalcetError &) {
        NotAllowed(AName, AValue, ClassNames(AM));
    }
}

// ---------------------------------------------------------------- variables

void SetVariable(TTask &ATask, const QString &AName, const QString &AValue)
{
    TVar *V = FindInput(ATask, AName);
    if (!V)
        NoSuchInput(ATask, AName);
    // Texts for a text variable; numbers in the input unit otherwise. An empty copy means no
    // restriction.
    const QStringList Allowed = V->PosibleVal() ? *V->PosibleVal() : QStringList();
    if (V->DataType() == dtString) {
        // An exact match: case and inner spaces count, after the trimming SetInputs does. The
        // entry's index becomes the stored value.
        const qsizetype I = Allowed.indexOf(AValue);
        if (I < 0)
            NotAllowed(AName, AValue, Allowed);
        V->SetValueCi(double(I));
        return;
    }
    double X = 0;
    QString Unit;
    if (!SplitNumberAndUnit(AValue, X, Unit))
        throw EInputError(QStringLiteral("%1: \"%2\" не є числом").arg(AName, AValue), AName);
    const QStringList Offered = OfferedUnits(*V);
    double Base = 0;
    if (Unit.isEmpty()) {
        // A bare number is in the variable's input unit; dividing by that unit's factor gives the
        // stored value, and the allowed-list check below multiplies it back.
        Base = double(X / V->_InRoz().GetConvertCof());
    } else if (Offered.isEmpty()) {
        throw EInputError(
            QStringLiteral(
                "%1 — безрозмірна величина, одиниця \"%2\" не потрібна: вкажіть лише число")
                .arg(AName, Unit),
            AName);
    } else {
        const QString Found = FindUnit(Offered, Unit);
        if (Found.isEmpty())
            throw EInputError(QStringLiteral("%1: одиниця \"%2\" не підходить; можливі: %3")
                                  .arg(AName, Unit, Offered.join(QStringLiteral(", "))),
                              AName, Offered);
        TRoz R;
        // The matching entry goes into a separate TRoz, so the conversion uses the given unit
        // while the variable's input unit stays as it was.
        R.SetStrRoz(R.CheckRozMask(Found));
        Base = double(X / R.GetConvertCof());
    }
    if (!Allowed.isEmpty()) {
        // A list of numbers in the input unit: only those.
        const double In = double(Base * V->_InRoz().GetConvertCof());
        bool Listed = false;
        for (const QString &A : Allowed) {
            double Y = 0;
            QString Rest;
            // An entry counts only when it is a bare number with nothing after it; entries with
            // trailing text never match.
            Listed =
                Listed || (SplitNumberAndUnit(A, Y, Rest) && Rest.isEmpty() && SameNumber(In, Y));
        }
        if (!Listed)
            NotAllowed(AName, AValue, Allowed);
    }
    // Stored only after every check has passed, so any refusal leaves the variable unchanged.
    V->SetValueCi(Base);
}

} // namespace

bool SplitNumberAndUnit(const QString &AText, double &ANumber, QString &AUnit)
{
    // Optional sign, digits with "." or "," as the separator (either side of it may be empty but
    // not both), an optional exponent, then the rest as the unit: "0,6 м" splits into "0,6" and
    // "м", and "600мм" into "600" and "мм".
    static const QRegularExpression Number(
        QStringLiteral("^\\s*([-+]?(?:\\d+(?:[.,]\\d*)?|[.,]\\d+)(?:[eE][-+]?\\d+)?)(.*)$"),
        QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch M = Number.match(AText);
    if (!M.hasMatch())
        return false;
    // ANumber and AUnit are written even when ReadTypedNumber rejects the text; only the return
    // value tells the caller to ignore them.
    const TTypedNumber N = ReadTypedNumber(M.capturedView(1));
    ANumber = N.Value;
    AUnit = M.captured(2).trimmed();
    return N.Ok();
}

std::vector<TInputInfo> ListInputs(TTask &ATask)
{
    std::vector<TInputInfo> List;
    TVars &Vars = ATask.Vars();
    for (int I = 0; I < ATask.InputVarCount(); ++I) {
        TVar *V = Vars.GetVar(I);
        TInputInfo Info;
        Info.Name = V->Name();
        Info.Description = V->Descript();
        Info.Var = V;
        if (V->PosibleVal())
            Info.Allowed = *V->PosibleVal();
        if (V->DataType() == dtString) {
            Info.Kind = TInputKind::Text;
            Info.Value = ChosenText(*V);
        } else {
            Info.Value = V->InValueStr();
            Info.Units = OfferedUnits(*V);
            // A dimensionless number gets no Unit, so the listing shows none.
            if (!Info.Units.isEmpty())
                Info.Unit = V->InRozStr();
        }
        List.push_back(Info);
    }
    for (int I = 0; I < Vars.ConCount(); ++I) {
        TConClass *C = GetConClass(Vars, I);
        // The entries for one concrete share Material = C and differ in name, value, allowed list
        // and property variable.
        const auto Add = [&](const char *ABase, const QString &AValue, const QStringList &AAllowed,
                             TVar *AVar) {
            TInputInfo Info;
            Info.Kind = TInputKind::ConcreteClass;
            Info.Name = C->SuffixedName(QLatin1String(ABase));
            Info.Value = AValue;
            Info.Description = QStringLiteral("Бетон");
            Info.Allowed = AAllowed;
            Info.Var = AVar;
            Info.Material = C;
            List.push_back(Info);
        };
        Add("ConClass", C->ConClass(), C->CurConClassNameList(), C->ConClassVar());
        Add("ConType", C->GetStrConType(), ConTypeNames(), C->ConTypeVar());
        // The hardening list comes from the concrete itself, while the type list is always the
        // full enum.
        Add("HardType", C->GetStrConHard(), C->HardTypeList(), C->HardeningTypeVar());
        // Heavy and fine-grained concrete have no density mark.
        if (!C->CurDensityTypeList().isEmpty())
            Add("DenType", C->GetStrDenType(), C->CurDensityTypeList(), C->DensytyTypeVar());
    }
    for (int I = 0; I < Vars.SimpleMatCount(); ++I) {
        TMarkedMaterial *M = GetSimpleMatClasses(Vars, I);
        if (!M->GetClassVar())
            continue;
        TInputInfo Info;
        Info.Kind = TInputKind::MaterialClass;
        Info.Name = M->GetClassVar()->Name();
        Info.Value = M->MatClass();
        Info.Description = M->MatName();
        Info.Allowed = ClassNames(*M);
        Info.Var = M->GetClassVar();
        Info.Material = M;
        List.push_back(Info);
    }
    return List;
}

void SetInput(TTask &ATask, const QString &AName, const QString &AText)
{
    // A single assignment takes the same path, so a concrete choice is applied at once, combined
    // with the concrete's other choices as they stand.
    SetInputs(ATask, {{AName, AText}});
}

void SetInputs(TTask &ATask, const std::vector<std::pair<QString, QString>> &AAssignments)
{
    struct TGathered {
        TConChoice Choice;
        QStringList Given; // "NAME=VALUE", for messages
    };
    // Keyed by concrete index, so the concretes are applied in index order, whatever order they
    // were named in.
    std::map<int, TGathered> Concretes;
    for (const auto &[Name, RawValue] : AAssignments) {
        // Only the value is trimmed; names must match exactly.
        const QString Value = RawValue.trimmed();
        TConPart Part = cpNone;
        const int Con = FindConcrete(ATask, Name, Part);
        if (Con >= 0) {
            // A name given twice for one concrete overwrites the earlier choice, while Given keeps
            // both texts for the message.
            TakeChoice(*GetConClass(ATask.Vars(), Con), Part, Name, Value, Concretes[Con].Choice);
            Concretes[Con].Given << QStringLiteral("%1=%2").arg(Name, Value);
        } else if (TMarkedMaterial *M = FindMaterial(ATask, Name)) {
            SetMaterial(*M, Name, Value);
        } else {
            SetVariable(ATask, Name, Value);
        }
    }
    // Reached only when every other assignment succeeded; a refusal above throws before any
    // concrete is changed.
    for (const auto &[Index, G] : Concretes)
        ApplyConcrete(*GetConClass(ATask.Vars(), Index), G.Choice, G.Given.join(QLatin1Char(' ')));
}

void SetInputUnit(TTask &ATask, const QString &AName, const QString &AUnit)
{
    TVar *V = NumberInput(ATask, AName);
    const QStringList Offered = OfferedUnits(*V);
    if (Offered.isEmpty())
        throw EInputError(QStringLiteral("%1 — безрозмірна величина, одиниці не має").arg(AName),
                          AName);
    const QString Found = FindUnit(Offered, AUnit);
    if (Found.isEmpty())
        throw EInputError(QStringLiteral("%1: одиниця \"%2\" не підходить; можливі: %3")
                              .arg(AName, AUnit, Offered.join(QStringLiteral(", "))),
                          AName, Offered);
    // The same unit spelled in another Latin case returns without touching the variable.
    if (UnitKey(Found) == UnitKey(V->InRozStr()))
        return;
    V->_InRoz().SetStrRoz(V->_InRoz().CheckRozMask(Found));
}

TInputEdit EditInputValue(TTask &ATask, const QString &AName, const QString &AText)
{
    TVar *V = NumberInput(ATask, AName);
    TInputEdit Edit;
    Edit.Text = AText.trimmed();
    // Both "." and "," become the current separator; Corrected compares against the trimmed input,
    // so only this rewrite is reported. With "," in force, "0.6" becomes "0,6" and Corrected is
    // true.
    TTask::CheckDecimalSeparator(Edit.Text);
    Edit.Corrected = Edit.Text != AText.trimmed();
    const TTypedNumber Typed = ReadTypedNumber(Edit.Text);
    if (!Typed.Ok())
        throw EInputError(QStringLiteral("%1: \"%2\": %3").arg(AName, Edit.Text, Typed.Reason()),
                          AName);
    const double X = Typed.Value;
    // The comparison is made in the input unit, so retyping the number already shown stores
    // nothing and runs no checks.
    if (SameNumber(X, V->GetInValue()))
        return Edit;
    // The stored value is saved before SetInValue converts the new number from the input unit.
    const double Old = V->ValueCi();
    V->SetInValue(X);
    ATask.MakeCurrent();
    QString Hint;
    // Every check whose text contains the name is evaluated; at the first that fails, Hint holds
    // that check's text.
    if (!ATask.ChackEnteredVal(AName, Hint)) {
        // Restoring the saved stored value puts the variable back exactly, with no round trip
        // through the input unit.
        V->SetValueCi(Old);
        Edit.FailedCheck = Hint;
        return Edit;
    }
    Edit.Changed = true;
    return Edit;
}
