#pragma once

// The reinforcement area picker: a bar diameter with a number of bars or a
// spacing per metre gives an area in the unit of the grid row it was opened
// from, which "Додати площу" adds to the row's value and "Замінити площу"
// puts in its place. The window keeps its choices from one opening to the
// next.

#include "materials/ArmCalc.h"

#include <QDialog>
#include <QPointer>

class QLabel;
class QPushButton;
class QSpinBox;
class TCategoryButtons;
class TGridRow;
class TPropertyGrid;

class TArmAreaForm : public QDialog {
    Q_OBJECT

public:
    explicit TArmAreaForm(QWidget *AParent = nullptr);

    // The row to fill; its unit's place in its unit list gives the unit of
    // the area. Null forgets the row.
    void SetSourceEdit(TGridRow *ARow);
    // Null when none was given or the row has gone since.
    TGridRow *SourceEdit() const;
    int RozIndex() const { return FRozIndex; }
    int Diametr() const { return FChoice.Diametr; }
    int Step() const { return FChoice.Step; }
    int Count() const { return FChoice.Count; }
    double Area() const { return FArea; }

    TCategoryButtons *cbArmDiametr;
    TCategoryButtons *cbArmStep;
    QSpinBox *nxseCount;
    QLabel *lArea;
    QPushButton *bAddArea;
    QPushButton *bReplaceArea;

protected:
    void showEvent(QShowEvent *AEvent) override;

private:
    void Compute();
    void ShowControls();
    void DiametrClicked(int ACategory, int AButton);
    void StepClicked(int ACategory, int AButton);
    void CountChanged(int AValue);
    void WriteArea(bool AAdd);
    void SetCountGreyed(bool AGreyed);

    QPointer<TPropertyGrid> FGrid;
    TGridRow *FSource = nullptr;
    int FRozIndex = riM2;
    TArmAreaChoice FChoice;
    double FArea = 0;
};
