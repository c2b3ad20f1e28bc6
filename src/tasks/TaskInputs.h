#pragma once

// Editing a task's inputs and materials by name and text. The data inspector
// and the command-line tool both go through here, so a value typed in the
// window and one given on the command line are stored the same way.
//
// Names:
//   - an input variable by its name ("h");
//   - a concrete of the older norms by its choice names: "ConClass",
//     "ConType", "HardType", "DenType" (with "_1", "_2", ... for the second
//     and later concretes, as its property variables are named);
//   - a material chosen from a table by the name of its class variable
//     ("ArmClass", "DSTUArmClass", "DSTUConClass", ...).
//
// Texts:
//   - a number input: a number in the input unit ("60"), or a number followed
//     by one of the units offered for its type ("600мм", "0.6 м"); "." and ","
//     both read as the decimal separator. A variable with a list of allowed
//     numbers takes only those.
//   - a text input: one of its texts, exactly.
//   - a material: a class name; a concrete's choices: a type, hardening or
//     density-mark name as "inputs" lists them.
//
// Every refusal raises EInputError (model/Errors.h) with a message that names
// the input, the value and what is allowed; the task is then left as it was.

#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

class TTask;
class TVar;
class TMaterial;

enum class TInputKind {
    Number,        // a number input, possibly with a list of allowed numbers
    Text,          // a text input: one of its texts
    ConcreteClass, // a concrete's class, type, hardening or density mark
    MaterialClass, // the class of a material chosen from a table
};

// One settable input as the listing shows it.
struct TInputInfo {
    TInputKind Kind = TInputKind::Number;
    QString Name;                  // what SetInput takes
    QString Value;                 // the number in Unit, the chosen text or class
    QString Unit;                  // the input unit; empty for dimensionless values
    QString Description;           // the variable's description or the material's kind
    QStringList Allowed;           // texts, classes or numbers; empty: any number
    QStringList Units;             // the units a number may be given in; empty: none
    TVar *Var = nullptr;           // the input variable, or the material's choice variable
    TMaterial *Material = nullptr; // the material, for the last two kinds
};

// The task's inputs in store order, then for each concrete of the older
// norms its class, type, hardening and (only for the types that have marks)
// density mark, then each material chosen from a table.
std::vector<TInputInfo> ListInputs(TTask &ATask);

// Sets one input, material class or concrete choice from text. A concrete
// choice is applied with the concrete's other choices as they stand.
void SetInput(TTask &ATask, const QString &AName, const QString &AText);

// Sets several at once, in the given order, except that the choices given
// for one concrete are gathered and applied together in their fixed order
// (type, hardening, mark, class) after the others, so "ConClass=B25
// ConType=..." gives the same concrete in any order. Stops at the first
// refusal; what was set before it stays.
void SetInputs(TTask &ATask, const std::vector<std::pair<QString, QString>> &AAssignments);

// The unit column of the data inspector: the input unit of a number input
// becomes AUnit, one of the units offered for its type (compared ignoring the
// case of Latin letters). The value stays, so the number shown is converted.
void SetInputUnit(TTask &ATask, const QString &AName, const QString &AUnit);

// The data inspector's edit of a number input, typed in its input unit.
struct TInputEdit {
    bool Changed = false;   // a new value was stored (and kept)
    bool Corrected = false; // the text's decimal separator was put right
    QString Text;           // the text as read, after the correction
    QString FailedCheck;    // the input check that refused it; the old value is back
};
// The text's separators are normalised; a text that is no number raises
// EInputError and changes nothing; the same number as now changes nothing and
// runs no check. Otherwise the value is stored and every input check that
// mentions the name is evaluated (TTask::ChackEnteredVal): at the first that
// does not hold, the old value is stored again and FailedCheck names it.
TInputEdit EditInputValue(TTask &ATask, const QString &AName, const QString &AText);

// The number at the start of AText ("." or ","), and what follows it,
// trimmed; false when the text does not start with a number.
bool SplitNumberAndUnit(const QString &AText, double &ANumber, QString &AUnit);
