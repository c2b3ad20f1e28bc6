#pragma once

// The block inspector of an editing window: the rows of the selected block's
// kind on the shared property grid, built and filled from the block's
// property table (model/BlockProperties.h). An edit in a row goes through
// that table into the document as one step of its history; the inspector
// then shows the block as the step left it, says in a balloon why an entry
// was refused, and tells the window that an edit was made. As a view of the
// document it keeps the rows that are only shown (where the block is and its
// size) current through every change: a drag, a fit to the text, an undo.

#include "model/BlockProperties.h"
#include "model/VisualDocument.h"
#include "widgets/PropertyGrid.h"

#include <QPointer>

class TAPIBalloon;
class TLiveBlock;
class TLiveDocument;
class TLiveInBlock;
struct AStringVars;

class TObjInspector : public TPropertyGrid, private IDocumentView {
    Q_OBJECT

public:
    // Tags of the rows under an input variable's group row.
    enum TVarRowTag {
        vtName = vrName,
        vtType = vrType,
        vtDefault = vrDefault,
        vtDescription = vrDescription,
        vtPossible = vrPossible,
        vtIsText = vrIsText
    };

    explicit TObjInspector(QWidget *AParent = nullptr);
    ~TObjInspector() override;

    // The block the rows show, or none.
    TLiveBlock *Subject() const { return FSubject; }
    // Makes the block of the document the subject and rebuilds the rows; the
    // edits go into that document.
    void ShowBlock(TLiveDocument &ADocument, TLiveBlock *ABlock);
    // Removes every row and builds the rows of the subject's kind, filled.
    void Regen();
    // Fills the rows from the subject.
    void UpdateValue();
    // The document changed under the rows (a paste, an undo or a redo, an
    // edit made elsewhere): the rows are built anew for the selected block,
    // with the variable groups that were open still open and the same row
    // current. During the inspector's own edit the rows are only filled: the
    // row being edited keeps its editor.
    void Refresh();
    // Removes every row and forgets the subject.
    void ClearAll();

    bool ShowRozMask() const { return fShowRozMask; }
    void SetShowRozMask(bool AValue) { fShowRozMask = AValue; }

    // The input variable a row under a variable group belongs to; null for
    // any other row.
    AStringVars *VarOfRow(const TGridRow *ARow) const;
    // The units a value type offers, for the unit column.
    static QStringList UnitsOfType(const QString &ATypeName, bool AShowRozMask);

    // Writes a row's value into the subject as the user's edit of it (the
    // grid's edits come here too), then shows the subject again.
    void WriteRow(TGridRow *ARow, const QString &AValue);
    // The same for a unit chosen in a row's unit column.
    void WriteUnit(TGridRow *ARow, const QString &AUnit);

    // An entry the row did not take: a balloon at the row says why, while
    // the row shows the stored value again. The balloon frees itself when it
    // closes; the last one is at hand until then.
    void ShowRefusal(TGridRow *ARow, const QString &AReason);
    TAPIBalloon *LastRefusal() const;

Q_SIGNALS:
    void AddVarClick(TGridRow *ARow);
    void DelVarClick(TGridRow *ARow);
    void OpenAlgClick(TGridRow *ARow);
    // An edit went through; ATaken is false when the entry was refused and
    // the algorithm is not to be marked changed.
    void Edited(bool ATaken);

private:
    void DocumentChanged() override;
    void SelectionChanged(int AIndex) override { (void)AIndex; }
    // Fills the rows that are only shown, which change without an edit here.
    void FillShownRows();
    void Watch(TLiveDocument *ADocument);
    TGridRow *AddPropertyRow(TGridRow *AGroup, const TPropertyRow &AProperty);
    TGridRow *AddGroup(const QString &ACaption, const QString &AName);
    void AddVariableGroups(TLiveInBlock &AIn, const TPropertyGroup &AGroup);
    void AddVariableButton(const TPropertyGroup &AGroup);
    void FillRow(TGridRow *ARow, const TPropertyTarget &ATarget);
    void FillVariables(TLiveInBlock &AIn);
    void ButtonClicked(TGridRow *ARow, int AButton);
    // The property a row shows and what it reads and writes; null when the
    // row shows none.
    const TPropertyRow *PropertyOfRow(const TGridRow *ARow) const;
    TPropertyTarget TargetOfRow(const TGridRow *ARow) const;
    TPropertyContext Context() const;
    int MergeKeyFor(const TGridRow *ARow) const;
    // What a write of the row needs; a type row in a run of steps prefers the
    // unit its variable had when the run began.
    TPropertyContext ContextFor(const TGridRow *ARow, int AMergeKey);

    TLiveDocument *FDocument = nullptr;
    TLiveBlock *FSubject = nullptr;
    bool fShowRozMask = false;
    QPointer<TAPIBalloon> FRefusal;
    // The document whose changes the inspector hears.
    TLiveDocument *FWatched = nullptr;
    // An edit of a row is being written.
    bool FWriting = false;
    // The run of type steps under one merge key and the unit before it.
    int FTypeRunKey = -1;
    QString FTypeRunUnit;
};
