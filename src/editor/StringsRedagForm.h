#pragma once

// The list-editing dialog: the possible values of an input variable (numbers
// or texts) or the input conditions of an algorithm, one entry at a time.

#include <QDialog>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class TRadioGroup;
class TLiveInBlock;
struct AStringVars;

enum TInDataType { _idtFloat, _idtCondition, _idtString };

class TStringsRedagForm : public QDialog {
    Q_OBJECT

public:
    explicit TStringsRedagForm(QWidget *AParent = nullptr);

    TInDataType InDataType() const { return FMode; }
    void SetInDataType(TInDataType AMode);
    // The input block whose variables conditions may name.
    void SetInBlock(const TLiveInBlock *AIn) { FInBlock = AIn; }
    // A variable's possible values in the mode of its data type; OK stores
    // the list back into it (StoreToVar).
    void EditVar(AStringVars *AVar);

    // The entries joined with ";" / taken apart at ";".
    QString ListText() const;
    void SetListText(const QString &AText);
    QStringList Entries() const;

    // The ">" button and Enter in the entry box: adds the text when the mode
    // lets it in and empties the box; a text refused stays in the box,
    // selected so that what is typed next replaces it, and the message line
    // says why. The box keeps the keyboard either way. True when it was added.
    bool IncludeEntry(const QString &AText);
    // Why AEntry cannot be added in the present mode; empty when it can.
    QString EntryProblem(const QString &AEntry) const;
    // What OK stores for a variable: the list and, for texts, the data type.
    void StoreToVar();

    // A condition entry: a comparison sign before the last character, not
    // followed by "*" or "/", every name in it an input variable and every
    // word starting with a digit a number (InputConditionProblem says why not).
    static bool CheckCondition(const QString &AEntry, const TLiveInBlock *AIn);

    QLineEdit *eValue;
    QPushButton *IncludeBtn;
    // Beside the entry box: why the last entry was refused.
    QLabel *lMessage;
    QListWidget *lbList;
    TRadioGroup *rgVarDataType;

protected:
    bool eventFilter(QObject *AObject, QEvent *AEvent) override;

private:
    void ListChanged();

    TInDataType FMode = _idtFloat;
    const TLiveInBlock *FInBlock = nullptr;
    AStringVars *FVar = nullptr;
};
