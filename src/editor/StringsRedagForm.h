#pragma once

// The list-editing dialog: the possible values of an input variable (numbers
// or texts) or the input conditions of an algorithm, one entry at a time.

#include <QDialog>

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

    // The ">" button: adds the entry box's text when the mode lets it in.
    // True when it was added.
    bool IncludeEntry(const QString &AText);
    // What OK stores for a variable: the list and, for texts, the data type.
    void StoreToVar();

    // A condition entry: a comparison sign before the last character, not
    // followed by "*" or "/", and every name in it an input variable.
    static bool CheckCondition(const QString &AEntry, const TLiveInBlock *AIn);

    QLineEdit *eValue;
    QPushButton *IncludeBtn;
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
