#pragma once

// The data inspector: the current task's inputs grouped by kind of quantity
// and its materials with their class choosers and design values, in a
// property grid with a unit chooser per value. A typed value is checked at
// once against the algorithm's input conditions; one that breaks a condition
// is rolled back and an error balloon says which. The rows read and write the
// task's own variables and materials, so what a run or a saved task sees is
// always what the inspector shows.

#include <QPointer>
#include <QWidget>
#include <unordered_map>

class TAlgorithmTask;
class TAPIBalloon;
class TArmAreaForm;
class TConClass;
class TGridRow;
class TMarkedMaterial;
class TPropertyGrid;
class TVar;

class TDataInspectorForm : public QWidget {
    Q_OBJECT

public:
    // What a row's link points at (the row's tag).
    enum TRowLink { rlNone = 0, rlVar = 1, rlSimpleMat = 2, rlConClass = 3 };

    explicit TDataInspectorForm(QWidget *AParent = nullptr);
    ~TDataInspectorForm() override;

    TAlgorithmTask *Task() const { return FTask; }
    // Clears the rows, then fills them for the task (DataInspectorGen).
    void SetTask(TAlgorithmTask *ATask);
    void Clear() { SetTask(nullptr); }
    // Rows read the task's values again (after a task file was opened).
    void RefreshAll() { UpdateAll(); }
    // Takes the focus, so that an edit in progress is committed.
    void CommitEdit();
    QSize sizeHint() const override { return {295, 400}; }

    // Filling.
    TGridRow *AddCategory(const QString &CatName);
    bool HasCategory(const QString &CatName) const;
    TGridRow *Category(const QString &CatName) const;
    TGridRow *AddVarRow(const QString &CatName, TVar *AVar, bool AReadOnly);
    TGridRow *AddConCategory(TConClass *ConClass);
    TGridRow *AddSimpleMatCategory(TMarkedMaterial *MatClass);

    // Refreshing from the linked objects.
    void UpdateVar(TGridRow *Item);
    void UpdateAll();
    void ClearAll();

    // An error balloon with its stem at (X - 5, Y - 5) on the screen; it
    // frees itself when it closes.
    TAPIBalloon *ErrorBaloonShow(int X, int Y, const QString &Title, const QString &Description);

    // The grid's events.
    void Change(TGridRow *ARow, const QString &AText);
    void ChangeSuffix(TGridRow *ARow, const QString &AUnit);
    void ConButtonClick(TGridRow *ARow);
    void ArmAreaButtonClick(TGridRow *ARow);

    // The value row of a variable, the class row of a material.
    TGridRow *RowOfVar(const TVar *AVar) const;
    TGridRow *RowOfMaterial(const void *AMaterial) const;

    // The rows' grid, the hint at a refused row and the error balloon shown
    // last (null once it has closed).
    TPropertyGrid *DataInspector;
    TAPIBalloon *BalloonHint1;
    TAPIBalloon *LastErrorBalloon() const;
    TArmAreaForm &ArmAreaForm();

protected:
    void showEvent(QShowEvent *AEvent) override;

private:
    void ChangeVar(TGridRow *ARow, TVar *AVar, const QString &AText);
    void ChangeSimpleMat(TGridRow *ARow, TMarkedMaterial *AMat, const QString &AText);
    bool IsInput(const TVar *AVar) const;
    // The variable's number among the task's inputs, or -1.
    int InputIndex(const TVar *AVar) const;
    // Checks the inputs that name the variable and, when one fails, stores
    // the old value again and shows the balloons.
    void CheckOrRollBack(TGridRow *ARow, TVar *AVar, double AOldValue);
    // The error balloon at the inspector's edge (AWhat its title) and the
    // hint at the row (AHeadline its title).
    void ShowRefusal(TGridRow *ARow, const QString &AHeadline, const QString &AWhat);
    // Where a picker opened from the row goes: just right of the inspector,
    // level with the row.
    QPoint PickerPlace(TGridRow *ARow) const;
    QRect RowRectOnScreen(TGridRow *ARow) const;
    void UpdateCategoryCaption(TGridRow *ARow);

    TAlgorithmTask *FTask = nullptr;
    TArmAreaForm *FArmAreaForm = nullptr;
    QPointer<TAPIBalloon> FLastError;
    // Input variable to its number: rows ask for every input, and a walk
    // through the inputs for each would make a large task quadratic.
    mutable std::unordered_map<const TVar *, int> FInputIndex;
};

// The rows of a task's inputs and materials (the task's data inspector
// generation): each input under the category of its type, each concrete of
// the older norms, then each material chosen from a table, all refreshed.
void DataInspectorGen(TDataInspectorForm &AForm, TAlgorithmTask &ATask);
