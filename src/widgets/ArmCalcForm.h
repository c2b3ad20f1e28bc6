#pragma once

// The reinforcement selection table: the areas of 1 to 9 and of n bars of
// every bar diameter, with the cells that cover a required area (with at
// most 30 % to spare) in red. Shown without blocking, beside the report.

#include "materials/ArmCalc.h"

#include <QDialog>
#include <vector>

class QDoubleSpinBox;
class QLabel;
class QRadioButton;
class QSpinBox;
class QTableWidget;

class TArmCalcForm : public QDialog {
    Q_OBJECT

public:
    explicit TArmCalcForm(QWidget *AParent = nullptr);

    double Value() const { return FValue; }
    // The number a cell shows, row = bar table row, column 1..10 (10 is "n").
    double CellValue(int ARow, int AColumn) const;
    bool CellMarked(int ARow, int AColumn) const;

    QTableWidget *NextGrid;
    QDoubleSpinBox *NxNumberEdit;
    QLabel *Label3;
    QSpinBox *NxSpinEdit;
    QRadioButton *rbMm2;
    QRadioButton *rbCm2;

private:
    void FillValues();
    void Colour();
    void UnitChanged();

    double FValue = 0;
    std::vector<TArmCalcRow> FCells;
    std::vector<std::array<bool, ArmCalcNumberColumns>> FMarked;
};
