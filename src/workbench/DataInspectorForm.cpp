/*
 * A property grid that shows the current task's variables and materials and turns the user's edits
 * into changes of the task's inputs. SetTask clears the grid and passes the form to
 * DataInspectorGen, and the rows come from the fill methods here. Each row links to its TVar,
 * TConClass or TMarkedMaterial and is tagged with its kind. The grid's signals are routed by that
 * tag: value edits go to ChangeVar or ChangeSimpleMat, unit changes go to ChangeSuffix, and button
 * presses open the concrete or bar-area window. Edits end by refreshing the rows from their linked
 * objects, and a refused value raises an error balloon at the grid's edge plus a hint at the row.
 */
#include "DataInspectorForm.h"

#include "InspectorStyle.h"
#include "materials/ConClass.h"
#include "materials/MarkedMaterial.h"
#include "model/ComonProcedures.h"
#include "model/Errors.h"
#include "tasks/TaskInputs.h"
#include "tasks/TaskTypes.h"
#include "widgets/APIBalloon.h"
#include "widgets/ArmAreaForm.h"
#include "widgets/MatConForm.h"
#include "widgets/PropertyGrid.h"

#include <QCoreApplication>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace {

// Fixed captions of the first row in a concrete and in a material category; the category captions
// come from ConCaption and MatCaption.
const QString ConRowCaption = QStringLiteral("Клас Бетону");
const QString MatRowCaption = QStringLiteral("Клас");
QString RefusedText()
{
    return QCoreApplication::translate("TDataInspectorForm", "Умова Не виконується!");
}

QString NotTakenText()
{
    return QCoreApplication::translate("TDataInspectorForm", "Значення не прийнято");
}

// Why a typed number was not taken, with what was typed.
QString UnreadableText(const QString &AText, const TTypedNumber &ANumber)
{
    QString Reason;
    // Empty returns on its own with no quoted text; None falls in with NotANumber, so a value
    // refused without a reason still reads as "not a number".
    switch (ANumber.Refusal) {
    case TNumberRefusal::Empty:
        return QCoreApplication::translate("TDataInspectorForm", "порожнє значення");
    case TNumberRefusal::OutOfRange:
        Reason = QCoreApplication::translate("TDataInspectorForm", "число поза межами");
        break;
    case TNumberRefusal::NotANumber:
    case TNumberRefusal::None:
        Reason = QCoreApplication::translate("TDataInspectorForm", "не число");
        break;
    }
    // The typed text is trimmed before quoting, so " abc " is shown as «abc».
    return QCoreApplication::translate("TDataInspectorForm", "«%1»: %2")
        .arg(AText.trimmed(), Reason);
}

// Width of the "..." button on bar-area and concrete rows.
constexpr int ButtonWidth = 18;

// A text variable: its value is the index of the chosen text.
bool IsTextChoice(const TVar &AVar)
{
    return AVar.DataType() == dtString && AVar.PosibleVal();
}

// Coefficients have no unit; neither have untyped values nor texts, whose
// unit list would offer nothing to choose.
bool ShowsUnit(const TVar &AVar)
{
    // All four tests must hold; a row without a unit also gets no unit list and no value tool tip,
    // since UpdateVar checks ShowSuffix.
    return AVar.ValType() != vtCof && AVar.ValType() != vtUnType && IsValType(AVar.ValType()) &&
           AVar.DataType() != dtString;
}

// Unit texts compared as the unit tables compare them: Latin letters in
// either case, every other character exactly.
bool SameUnitText(const QString &A, const QString &B)
{
    // Equal length first, so the loop can index both strings; "KN" and "kN" match, but Cyrillic
    // "Н" and "н" do not.
    if (A.size() != B.size())
        return false;
    for (qsizetype I = 0; I < A.size(); ++I) {
        QChar X = A[I], Y = B[I];
        if (X.unicode() < 128)
            X = X.toLower();
        if (Y.unicode() < 128)
            Y = Y.toLower();
        if (X != Y)
            return false;
    }
    return true;
}

QString ConCaption(const TConClass &ACon)
{
    // The index is shown only when it is non-zero, between "Бетон " and the class text.
    return QStringLiteral("Бетон ") +
           (ACon.arIndex() != 0 ? QString::number(ACon.arIndex()) : QString()) + ACon.ConClass() +
           QLatin1Char(' ') + ACon.GetStrConType();
}

QString MatCaption(const TMarkedMaterial &AMat)
{
    return AMat.MatName() + QLatin1Char(' ') +
           (AMat.arIndex() != 0 ? QString::number(AMat.arIndex()) : QString()) + AMat.MatClass();
}

// The value in base units and in every unit offered for its type, for the
// row's tool tip.
QString ValueInUnits(const TVar &AVar)
{
    QStringList Lines;
    bool HasBase = false;
    // Each unit is parsed by TRoz; its coefficient converts the base value, and a coefficient of
    // exactly 1 marks the base unit.
    for (const QString &Unit : AVar.GetPosibleRoz()) {
        if (Unit.trimmed().isEmpty())
            continue;
        try {
            const TRoz R(Unit);
            const long double Cof = R.GetConvertCof();
            const bool Base = Cof == 1.0L;
            HasBase = HasBase || Base;
            Lines << QStringLiteral("= %1 %2%3")
                         .arg(NumberText(double(AVar.ValueCi() * Cof)), Unit,
                              Base ? QCoreApplication::translate("TDataInspectorForm",
                                                                 "   (базові одиниці)")
                                   : QString());
        } catch (const EKalcetError &) {
            // A unit the lexer refuses is simply not listed.
        }
    }
    // When no listed unit has coefficient 1, the base value is put first on its own line, so the
    // tip always gives it.
    if (!HasBase)
        Lines.prepend((QStringLiteral("= %1").arg(NumberText(AVar.ValueCi())) +
                       QCoreApplication::translate("TDataInspectorForm", "   (базові одиниці)")));
    return Lines.join(QLatin1Char('\n'));
}

} // namespace

TDataInspectorForm::TDataInspectorForm(QWidget *AParent) : QWidget(AParent)
{
    setObjectName(QStringLiteral("DataInspector"));
    setMinimumWidth(120);
    QFont F = font();
    F.setFamily(QStringLiteral("Tahoma"));
    setFont(F);

    DataInspector = new TPropertyGrid(this);
    DataInspector->setObjectName(QStringLiteral("DataInspectorGrid"));
    DataInspector->SetCategoryColor(QColor(180, 200, 224));
    DataInspector->SetRowHeight(18);
    DataInspector->SetSuffixWidth(65);
    DataInspector->SetSplitterPos(160);
    auto *Layout = new QVBoxLayout(this);
    Layout->setContentsMargins(0, 0, 0, 0);
    Layout->addWidget(DataInspector);
    setFocusProxy(DataInspector);

    connect(DataInspector, &TPropertyGrid::ValueChanged, this, &TDataInspectorForm::Change);
    connect(DataInspector, &TPropertyGrid::SuffixChanged, this, &TDataInspectorForm::ChangeSuffix);
    // Only two tags have buttons: concrete rows open the concrete window, and variable rows get a
    // button only for bar areas, as AddVarRow sets.
    connect(DataInspector, &TPropertyGrid::ButtonPressed, this, [this](TGridRow *Row, int) {
        if (Row->Tag() == rlConClass)
            ConButtonClick(Row);
        else if (Row->Tag() == rlVar)
            ArmAreaButtonClick(Row);
    });

    BalloonHint1 = new TAPIBalloon(this);
    BalloonHint1->SetBalloonIcon(biNoIcon);
    // This balloon carries the hint at the row; the error balloons are separate and are made for
    // each refusal in ErrorBaloonShow.
    BalloonHint1->SetTimeOut(5000);
}

TDataInspectorForm::~TDataInspectorForm() = default;

TAPIBalloon *TDataInspectorForm::LastErrorBalloon() const
{
    return FLastError.data();
}

TArmAreaForm &TDataInspectorForm::ArmAreaForm()
{
    // One window for the program's life: it keeps the last bars chosen.
    if (!FArmAreaForm)
        FArmAreaForm = new TArmAreaForm(this);
    return *FArmAreaForm;
}

void TDataInspectorForm::SetTask(TAlgorithmTask *ATask)
{
    // Cleared before the new pointer is stored, so no row stays linked to the old task's objects.
    ClearAll();
    FTask = ATask;
    // The input lookup is keyed by the old task's variables, so it is dropped as well.
    FInputIndex.clear();
    if (FTask)
        DataInspectorGen(*this, *FTask);
}

void TDataInspectorForm::CommitEdit()
{
    DataInspector->CommitEdit();
    setFocus(Qt::OtherFocusReason);
}

void TDataInspectorForm::showEvent(QShowEvent *AEvent)
{
    QWidget::showEvent(AEvent);
    // Rows are refreshed on each show, since the values may have changed while the form was
    // hidden.
    UpdateAll();
}

// ---------------------------------------------------------------- filling

TGridRow *TDataInspectorForm::AddCategory(const QString &CatName)
{
    return DataInspector->AddCategory(CatName);
}

bool TDataInspectorForm::HasCategory(const QString &CatName) const
{
    return Category(CatName) != nullptr;
}

TGridRow *TDataInspectorForm::Category(const QString &CatName) const
{
    return DataInspector->FindCategory(CatName);
}

TGridRow *TDataInspectorForm::AddVarRow(const QString &CatName, TVar *AVar, bool AReadOnly)
{
    TGridRow *Cat = Category(CatName);
    // A category is made on first use, so rows of one category can be added in any order.
    if (!Cat)
        Cat = AddCategory(CatName);
    TGridRowKind Kind = gkText;
    // Bar-area values get a button, variables with a value list get a drop-down, and all others
    // get a text field.
    if (AVar->ValType() == vtArmArea)
        Kind = gkButton;
    else if (AVar->PosibleVal())
        Kind = gkList;
    TGridRow *Row =
        DataInspector->AddRow(Kind, Cat,
                              QLatin1Char('[') + CaptionReplaceGreekSymbol(AVar->Name()) +
                                  QStringLiteral("] ") + AVar->Descript(),
                              AVar->Name());
    Row->SetLink(AVar);
    Row->SetTag(rlVar);
    Row->SetHint(AVar->Descript());
    // Typing is reported when confirmed: a half-typed number is no value.
    Row->SetApplyWhileTyping(false);
    // Button rows are not made read-only here; their value is changed through the bar-area window.
    if (Kind == gkButton) {
        Row->SetButtonCaption(QStringLiteral("..."));
        Row->SetButtonWidth(ButtonWidth);
    } else {
        Row->SetReadOnly(AReadOnly);
    }
    Row->SetShowSuffix(ShowsUnit(*AVar));
    const int Icon = InspectorStyle::IconIndexByType(AVar->ValType());
    if (Icon >= 0)
        Row->SetIcon(InspectorStyle::Icons()[size_t(Icon)]);
    Row->SetFontColor(InspectorStyle::FontColorByType(AVar->ValType()));
    // Filled first, so the row already shows the current value and unit when the default is set.
    UpdateVar(Row);
    // The value the algorithm gives an input, shown in the unit of the row;
    // a material's value is its own default.
    double Default = AVar->ValueCi();
    // For an input, the algorithm's default replaces the current value; a default of 0.2 in base
    // units with a row unit of coefficient 1000 is shown as 200.
    if (const int Input = FTask ? InputIndex(AVar) : -1; Input >= 0)
        Default = FTask->InputDefault(Input);
    if (IsTextChoice(*AVar)) {
        const int Index = int(Default);
        // For a text choice the default is an index; an index outside the list leaves no default
        // text.
        Row->SetDefaultValue(Index >= 0 && Index < AVar->PosibleVal()->size()
                                 ? AVar->PosibleVal()->at(Index)
                                 : QString());
    } else {
        Row->SetDefaultValue(NumberText(double(Default * AVar->_InRoz().GetConvertCof())));
    }
    return Row;
}

TGridRow *TDataInspectorForm::AddConCategory(TConClass *ConClass)
{
    TGridRow *Cat = AddCategory(ConCaption(*ConClass));
    TGridRow *Row = DataInspector->AddRow(gkButton, Cat, ConRowCaption);
    Row->SetLink(ConClass);
    Row->SetTag(rlConClass);
    Row->SetButtonCaption(QStringLiteral("..."));
    Row->SetButtonWidth(ButtonWidth);
    Row->SetReadOnly(true); // chosen in the concrete's own window
    Row->SetShowSuffix(false);
    Row->SetValue(ConClass->ConClass());
    const QString Name = Cat->Caption();
    // The concrete's variables 0 to 4, five rows, all read-only.
    for (int I = 0; I <= 4; ++I)
        AddVarRow(Name, ConClass->GetVar(I), true);
    return Cat;
}

TGridRow *TDataInspectorForm::AddSimpleMatCategory(TMarkedMaterial *MatClass)
{
    TGridRow *Cat = AddCategory(MatCaption(*MatClass));
    TGridRow *Row = DataInspector->AddRow(gkList, Cat, MatRowCaption);
    Row->SetLink(MatClass);
    Row->SetTag(rlSimpleMat);
    Row->SetShowSuffix(false);
    Row->SetItems(MatClass->CurentCalssNameList());
    Row->SetValue(MatClass->MatClass());
    const QString Name = Cat->Caption();
    const std::vector<qint32> &Shown = MatClass->arDisplayVarIndex();
    // With a display list, only its valid indices are shown, in its order; without one, every
    // variable except the untyped ones is shown.
    if (!Shown.empty()) {
        for (qint32 I : Shown)
            if (I >= 0 && I < MatClass->VarCount())
                AddVarRow(Name, MatClass->GetVar(I), true);
    } else {
        for (int I = 0; I < MatClass->VarCount(); ++I)
            if (MatClass->GetVar(I)->ValType() != vtUnType)
                AddVarRow(Name, MatClass->GetVar(I), true);
    }
    return Cat;
}

// ---------------------------------------------------------------- refreshing

void TDataInspectorForm::UpdateCategoryCaption(TGridRow *ARow)
{
    TGridRow *Cat = ARow->ParentRow();
    if (!Cat)
        return;
    if (ARow->Tag() == rlConClass)
        Cat->SetCaption(ConCaption(*ARow->LinkAs<TConClass>()));
    else if (ARow->Tag() == rlSimpleMat)
        Cat->SetCaption(MatCaption(*ARow->LinkAs<TMarkedMaterial>()));
}

void TDataInspectorForm::UpdateVar(TGridRow *Item)
{
    if (!Item || !Item->Link())
        return;
    switch (Item->Tag()) {
    case rlVar: {
        const TVar *V = Item->LinkAs<TVar>();
        // On a list row, a text choice selects by index, truncated, and a number selects the entry
        // whose parsed value equals the input value.
        if (Item->Kind() == gkList) {
            const QStringList &List = *V->PosibleVal();
            Item->SetItems(List);
            int Index = -1;
            if (IsTextChoice(*V)) {
                const double I = std::trunc(V->ValueCi());
                if (I >= 0 && I < List.size())
                    Index = int(I);
            } else {
                // The entry that reads as the input value.
                const double Value = QString::number(V->GetInValue(), 'g', 15).toDouble();
                for (int I = 0; I < List.size() && Index < 0; ++I) {
                    const TTypedNumber X = ReadTypedNumber(List[I]);
                    if (X.Ok() && X.Value == Value)
                        Index = I;
                }
            }
            // -1 when nothing matches, so the row shows no entry.
            Item->SetItemIndex(Index);
        } else {
            Item->SetValue(NumberText(V->GetInValue()));
        }
        if (Item->ShowSuffix()) {
            Item->SetSuffixItems(V->GetPosibleRoz());
            Item->SetSuffix(V->InRozStr());
            Item->SetHint(V->Descript() + QStringLiteral("\n\n") + ValueInUnits(*V));
        }
        break;
    }
    case rlSimpleMat: {
        const TMarkedMaterial *M = Item->LinkAs<TMarkedMaterial>();
        Item->SetItems(M->CurentCalssNameList());
        // Set only when it differs, so an unchanged class does not reset the list row.
        if (Item->Value() != M->MatClass())
            Item->SetItemIndex(M->CurentCalssNameList().indexOf(M->MatClass()));
        UpdateCategoryCaption(Item);
        break;
    }
    case rlConClass: {
        const TConClass *C = Item->LinkAs<TConClass>();
        if (Item->Value() != C->ConClass())
            Item->SetValue(C->ConClass());
        UpdateCategoryCaption(Item);
        break;
    }
    default:
        break;
    }
}

void TDataInspectorForm::UpdateAll()
{
    if (!FTask)
        return;
    DataInspector->BeginUpdate();
    for (TGridRow *Row : DataInspector->Rows())
        UpdateVar(Row);
    DataInspector->EndUpdate();
}

void TDataInspectorForm::ClearAll()
{
    DataInspector->Clear();
}

TGridRow *TDataInspectorForm::RowOfVar(const TVar *AVar) const
{
    for (TGridRow *Row : DataInspector->Rows())
        if (Row->Tag() == rlVar && Row->Link() == AVar)
            return Row;
    return nullptr;
}

TGridRow *TDataInspectorForm::RowOfMaterial(const void *AMaterial) const
{
    for (TGridRow *Row : DataInspector->Rows())
        if ((Row->Tag() == rlSimpleMat || Row->Tag() == rlConClass) && Row->Link() == AMaterial)
            return Row;
    return nullptr;
}

// ---------------------------------------------------------------- editing

void TDataInspectorForm::Change(TGridRow *ARow, const QString &AText)
{
    if (!ARow || !ARow->Link() || !FTask)
        return;
    // Inputs stay as they are while a run reads them.
    if (FTask->Running()) {
        // UpdateAll puts the shown text back to the value the run keeps.
        UpdateAll();
        return;
    }
    // Concrete rows are read-only, so only these two tags take a typed value.
    if (ARow->Tag() == rlVar)
        ChangeVar(ARow, ARow->LinkAs<TVar>(), AText);
    else if (ARow->Tag() == rlSimpleMat)
        ChangeSimpleMat(ARow, ARow->LinkAs<TMarkedMaterial>(), AText);
}

bool TDataInspectorForm::IsInput(const TVar *AVar) const
{
    return InputIndex(AVar) >= 0;
}

int TDataInspectorForm::InputIndex(const TVar *AVar) const
{
    if (!FTask)
        return -1;
    // The smaller of the two counts, so no index past the task's variables is read.
    const int Count = std::min(FTask->InputVarCount(), FTask->Vars().VarCount());
    // Built again when the inputs are no longer those it was built for.
    if (int(FInputIndex.size()) != Count) {
        FInputIndex.clear();
        for (int I = 0; I < Count; ++I)
            FInputIndex.emplace(FTask->Vars().GetVar(I), I);
    }
    const auto It = FInputIndex.find(AVar);
    // A hit is checked again against the task, since the map is rebuilt only when the count
    // changes and may hold a pointer no longer at that index.
    return It != FInputIndex.end() && It->second < Count && FTask->Vars().GetVar(It->second) == AVar
               ? It->second
               : -1;
}

void TDataInspectorForm::ChangeVar(TGridRow *ARow, TVar *AVar, const QString &AText)
{
    // Only inputs are edited here; the rows of materials are read-only.
    if (!IsInput(AVar)) {
        UpdateAll();
        return;
    }
    const QString Name = AVar->Name();
    try {
        if (IsTextChoice(*AVar)) {
            // The old value is kept so that a failed check can restore it.
            const double Old = AVar->ValueCi();
            SetInput(*FTask, Name, AText);
            // The check runs only when the choice actually changed.
            if (AVar->ValueCi() != Old)
                CheckOrRollBack(ARow, AVar, Old);
        } else {
            const TTypedNumber Typed = ReadTypedNumber(AText);
            if (!Typed.Ok()) {
                // The row shows the value again, and the balloon says why.
                ShowRefusal(ARow, NotTakenText(), UnreadableText(AText, Typed));
                UpdateAll();
                return;
            }
            const TInputEdit Edit = EditInputValue(*FTask, Name, AText);
            // The edit result decides what follows: a failed check is shown, and an edit that
            // neither changed nor corrected the value returns without a refresh.
            if (!Edit.FailedCheck.isEmpty())
                ShowRefusal(ARow, RefusedText(), Edit.FailedCheck);
            else if (!Edit.Changed && !Edit.Corrected)
                return; // the same number: nothing happens
        }
    } catch (const EInputError &E) {
        // Not one of the texts: the row shows the value again.
        ShowRefusal(ARow, NotTakenText(), E.Message());
    } catch (const EKalcetError &E) {
        // A check the algorithm cannot evaluate is the algorithm's fault, not
        // the value's: the value stays and the run will say the same.
        SoftError(E.Message());
    }
    // Reached on every outcome except an unchanged number, so the row shows the value the task now
    // holds.
    UpdateAll();
}

void TDataInspectorForm::CheckOrRollBack(TGridRow *ARow, TVar *AVar, double AOldValue)
{
    QString Hint;
    // When the check refuses, the old base value is put back directly, and the check's hint
    // becomes the balloon's text.
    if (!FTask->ChackEnteredVal(AVar->Name(), Hint)) {
        AVar->SetValueCi(AOldValue);
        ShowRefusal(ARow, RefusedText(), Hint);
    }
}

QRect TDataInspectorForm::RowRectOnScreen(TGridRow *ARow) const
{
    QTreeWidget *View = DataInspector->View();
    const QRect R = View->visualItemRect(ARow);
    // The item rectangle is in viewport coordinates, so mapping from the viewport gives its place
    // on screen.
    return QRect(View->viewport()->mapToGlobal(R.topLeft()), R.size());
}

void TDataInspectorForm::ShowRefusal(TGridRow *ARow, const QString &AHeadline, const QString &AWhat)
{
    const QRect Row = RowRectOnScreen(ARow);
    // The error balloon goes at the grid's right edge, one row height below the row's top: a row
    // at y 300 with height 18 gives y 318.
    const QPoint P(DataInspector->mapToGlobal(QPoint(DataInspector->width(), 0)).x(),
                   Row.top() + DataInspector->RowHeight());
    ErrorBaloonShow(P.x(), P.y(), AWhat, AHeadline);
    // The hint stays at the row itself, clear of the balloon at the edge.
    BalloonHint1->SetTitle(AHeadline);
    BalloonHint1->SetDescription({AWhat});
    BalloonHint1->Show(Row.left() + 24, Row.bottom());
}

TAPIBalloon *TDataInspectorForm::ErrorBaloonShow(int X, int Y, const QString &Title,
                                                 const QString &Description)
{
    auto *B = new TAPIBalloon(this);
    B->SetBalloonIcon(biError);
    B->SetTitle(Title);
    B->SetDescription({Description});
    // Each balloon deletes itself after it closes; FLastError keeps only the newest.
    connect(B, &TAPIBalloon::AfterClose, B, &QObject::deleteLater);
    FLastError = B;
    // Shown 5 pixels up and left of the point given.
    B->Show(X - 5, Y - 5);
    return B;
}

void TDataInspectorForm::ChangeSimpleMat(TGridRow *ARow, TMarkedMaterial *AMat,
                                         const QString &AText)
{
    // Only a different class, and only when the material has a class variable, goes to SetInput;
    // an error is shown and the rows are refreshed anyway.
    if (AText != AMat->MatClass() && AMat->GetClassVar()) {
        try {
            SetInput(*FTask, AMat->GetClassVar()->Name(), AText);
        } catch (const EKalcetError &E) {
            ErrorBox(E.Message());
        }
    }
    UpdateCategoryCaption(ARow);
    UpdateAll();
}

void TDataInspectorForm::ChangeSuffix(TGridRow *ARow, const QString &AUnit)
{
    if (!ARow || ARow->Tag() != rlVar || !ARow->Link())
        return;
    TVar *V = ARow->LinkAs<TVar>();
    // The base value stays: the number shown is converted.
    try {
        // Inputs change their unit through the task; other variables, such as a material's, get
        // the unit set directly when it differs as SameUnitText compares.
        if (FTask && IsInput(V))
            SetInputUnit(*FTask, V->Name(), AUnit);
        else if (!SameUnitText(AUnit, V->InRozStr()))
            V->_InRoz().SetStrRoz(AUnit); // a material's design value
    } catch (const EKalcetError &E) {
        ErrorBox(E.Message());
    }
    // Only this row is refreshed, so its number follows the new unit.
    UpdateVar(ARow);
}

QPoint TDataInspectorForm::PickerPlace(TGridRow *ARow) const
{
    // Pickers open at the form's right edge, level with the row's top.
    return QPoint(mapToGlobal(QPoint(width(), 0)).x(), RowRectOnScreen(ARow).top());
}

void TDataInspectorForm::ConButtonClick(TGridRow *ARow)
{
    // No picker opens during a run, so the inputs stay as the run reads them.
    if (!FTask || FTask->Running())
        return;
    TMatConForm Form(this);
    Form.SetCon(ARow->LinkAs<TConClass>());
    Form.move(PickerPlace(ARow));
    Form.exec();
    // The window is modal, and the grid is refreshed after it because the window may have changed
    // the linked concrete.
    UpdateAll();
}

void TDataInspectorForm::ArmAreaButtonClick(TGridRow *ARow)
{
    if (!FTask || FTask->Running())
        return;
    TArmAreaForm &Form = ArmAreaForm();
    Form.SetSourceEdit(ARow);
    Form.move(PickerPlace(ARow));
    Form.exec();
    // The shared window lets go of the row, which a later SetTask clears from the grid.
    Form.SetSourceEdit(nullptr);
    UpdateAll();
}
