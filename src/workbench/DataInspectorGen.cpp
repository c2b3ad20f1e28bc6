// The task's data inspector generation: which rows a task's inputs and
// materials get, and in which order.

#include "DataInspectorForm.h"
#include "InspectorStyle.h"
#include "materials/ConClass.h"
#include "materials/MarkedMaterial.h"
#include "tasks/TaskTypes.h"
#include "widgets/PropertyGrid.h"

// Fills the inspector for a task between one BeginUpdate and EndUpdate. Each input, up to the
// smaller of the input count and the variable count, goes under its type's category, which is
// created on first use. Concrete and table-material categories follow, and UpdateAll then reads
// every value in.
void DataInspectorGen(TDataInspectorForm &AForm, TAlgorithmTask &ATask)
{
    TVars &Vars = ATask.Vars();
    AForm.DataInspector->BeginUpdate();
    for (int I = 0; I < ATask.InputVarCount() && I < Vars.VarCount(); ++I) {
        TVar *V = Vars.GetVar(I);
        const QString Cat = InspectorStyle::CategoryByType(V->ValType());
        if (!AForm.HasCategory(Cat))
            AForm.AddCategory(Cat);
        AForm.AddVarRow(Cat, V, false);
    }
    for (int I = 0; I < Vars.ConCount(); ++I)
        AForm.AddConCategory(GetConClass(Vars, I));
    for (int I = 0; I < Vars.SimpleMatCount(); ++I)
        AForm.AddSimpleMatCategory(GetSimpleMatClasses(Vars, I));
    AForm.DataInspector->EndUpdate();
    AForm.UpdateAll();
}
