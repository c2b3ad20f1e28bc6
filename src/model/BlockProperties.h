#pragma once

// The rows the block inspector shows for each kind of block, described once:
// a row's name, caption, kind, empty text and hint, how it reads its value
// from a block and how a typed value is written back (or refused, and why).
// The editor's inspector builds and fills its rows from here and sends an
// edit through EditProperty into the document's history; the widgets' sample
// gallery builds its input-block sample from the same rows.
//
// Names and captions are the design's, spelled as they are ("Wigth",
// "TabelFormula", "PosibleVars"): the editor and its tests find rows by them.

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class TLiveBlock;
class TLiveDocument;
struct AStringVars;

enum class TPropertyKind {
    Text,     // free text
    Number,   // a number typed as text
    TypeList, // one of the value types' names (the list is the calc layer's)
    Memo,     // several entries, each closed by ";"
    Check,    // "True" or "False"
    File,     // a file name, picked with the row's button
};

// Tags of an input variable's rows, in the order they are shown.
enum TVariableRow : int { vrName = 1, vrType, vrDefault, vrDescription, vrPossible, vrIsText };

// What a row reads and writes: a block, and for the rows of an input
// variable that variable of the block.
struct TPropertyTarget {
    TLiveBlock *Block = nullptr;
    AStringVars *Var = nullptr;
};

// What became of a typed value.
struct TPropertyWrite {
    // Not taken: the block is as it was and the algorithm is not marked
    // changed.
    bool Refused = false;
    // Why, for a message at the row; empty when the row just shows the
    // stored value again.
    QString Reason;
};

// What writing needs from the layers above: the units a value type offers.
// A variable given a new type keeps the preferred unit when the type offers
// it, else its own unit when the type offers that, else the type's first.
// The preferred unit is the one the user had before stepping through the
// types, so that passing a type without it does not lose it.
struct TPropertyContext {
    std::function<QStringList(const QString &ATypeName)> UnitsOfType;
    QString PreferredUnit;
};

struct TPropertyRow {
    using TRead = std::function<QString(const TPropertyTarget &)>;
    using TWrite = std::function<TPropertyWrite(const TPropertyTarget &, const QString &AValue,
                                                const TPropertyContext &)>;

    TPropertyKind Kind = TPropertyKind::Text;
    // What the row is found by; empty for a variable's rows, known by Tag.
    QString Name;
    QString Caption;
    // Shown greyed while the value is empty.
    QString EmptyText;
    QString Hint;
    int Tag = 0;
    bool ReadOnly = false;
    // Taken when the edit is confirmed, not at every key: half-typed, the
    // value would be refused or would rename a variable at every key.
    bool WholeEntry = false;
    TRead Read;
    // Null for a row that is only shown.
    TWrite Write;
    // A unit column: the unit shown, the units offered and a chosen one
    // written (the block changes only when it differs). Null without one.
    TRead ReadUnit;
    std::function<QStringList(const TPropertyTarget &, const TPropertyContext &)> Units;
    std::function<void(const TPropertyTarget &, const QString &AUnit)> WriteUnit;
};

enum class TPropertyGroupKind {
    Category,    // a heading with its rows under it
    Variable,    // repeated for each variable of an input block, named after
                 // it; its button deletes the variable
    AddVariable, // the button that adds a variable; no rows
};

struct TPropertyGroup {
    TPropertyGroupKind Kind = TPropertyGroupKind::Category;
    // A variable's group is named after the variable and captioned by
    // VariableCaption.
    QString Name;
    QString Caption;
    std::vector<TPropertyRow> Rows;
};

// The groups a block of the type index shows, in order; none for the begin
// and end, material and end-loop blocks.
const std::vector<TPropertyGroup> &BlockPropertyGroups(qint32 ATypeIndex);

// A block's coordinate or size as the Geometry rows show it: at most two
// decimals, no trailing zeros, the program's decimal separator.
QString GeometryText(long double AValue);

// "Var: h=0.5м": the caption of a variable's group.
QString VariableCaption(const AStringVars &AVar);

// A typed value written into a row's target as one step of the document's
// history, "Змінити " and the row's caption in the Edit menu; steps with the
// same merge key (>= 0) in a row become one. A row without a target variable
// where it needs one writes nothing.
TPropertyWrite EditProperty(TLiveDocument &ADoc, const TPropertyRow &ARow,
                            const TPropertyTarget &ATarget, const QString &AValue,
                            const TPropertyContext &AContext, int AMergeKey = -1);
// A unit chosen in the row's unit column: one step, "Змінити одиницю".
void EditPropertyUnit(TLiveDocument &ADoc, const TPropertyRow &ARow, const TPropertyTarget &ATarget,
                      const QString &AUnit);

// An identifier: a Latin letter or "_" first, then letters, digits and "_".
bool IsIdentifierText(const QString &AText);
