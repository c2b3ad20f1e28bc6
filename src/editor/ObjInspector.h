#pragma once

// The block inspector of an editing window: the rows of the selected block's
// kind on the shared property grid. The rows carry the names and tags the
// write-back matches on (InspectorWriteBack.h); the inspector itself only
// builds and fills them and says which button was pressed.

#include "widgets/PropertyGrid.h"

#include <QPointer>

class TAPIBalloon;
class TLiveBlock;
class TLiveInBlock;
struct AStringVars;

class TObjInspector : public TPropertyGrid {
    Q_OBJECT

public:
    // Tags of the rows under an input variable's group row.
    enum TVarRowTag { vtName = 1, vtType, vtDefault, vtDescription, vtPossible, vtIsText };

    explicit TObjInspector(QWidget *AParent = nullptr);

    // The block the rows show, or none.
    TLiveBlock *Subject() const { return FSubject; }
    // Makes the block the subject and rebuilds the rows.
    void ShowBlock(TLiveBlock *ABlock);
    // Removes every row and builds the rows of the subject's kind, filled.
    void Regen();
    // Fills the rows from the subject.
    void UpdateValue();
    // Removes every row and forgets the subject.
    void ClearAll();

    bool ShowRozMask() const { return fShowRozMask; }
    void SetShowRozMask(bool AValue) { fShowRozMask = AValue; }

    // The input variable a row under a variable group belongs to; null for
    // any other row.
    AStringVars *VarOfRow(const TGridRow *ARow) const;
    // The units a value type offers, for the unit column.
    static QStringList UnitsOfType(const QString &ATypeName, bool AShowRozMask);
    // Numbers as the inspector shows them: the current decimal separator.
    static QString NumberText(long double AValue);

    // An entry the row did not take: a balloon at the row says why, while
    // the row shows the stored value again. The balloon frees itself when it
    // closes; the last one is at hand until then.
    void ShowRefusal(TGridRow *ARow, const QString &AReason);
    TAPIBalloon *LastRefusal() const;

Q_SIGNALS:
    void AddVarClick(TGridRow *ARow);
    void DelVarClick(TGridRow *ARow);
    void OpenAlgClick(TGridRow *ARow);

private:
    TGridRow *AddItem(TGridRowKind AKind, TGridRow *AParent, const QString &ACaption,
                      const QString &AName, const QString &AEmptyText, const QString &AHint,
                      bool AReadOnly = false);
    TGridRow *AddGroup(const QString &ACaption, const QString &AName = QString());
    void AddReport();
    void AddGeometry();
    void AddInputRows(TLiveInBlock *AIn);
    void FillInput(TLiveInBlock *AIn);
    void ButtonClicked(TGridRow *ARow, int AButton);

    TLiveBlock *FSubject = nullptr;
    bool fShowRozMask = false;
    QPointer<TAPIBalloon> FRefusal;
};
