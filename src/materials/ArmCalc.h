#pragma once

// What the reinforcement pickers compute, apart from their windows: the area
// of a number of bars or of bars at a spacing per metre in the unit of the
// row it goes into, the picker's caption, and the cells and marking of the
// selection table. Bar areas come from the bar table of the materials.

#include <QString>
#include <array>

// Units of an area row, by their place in the row's unit list.
enum TArmRozIndex : int { riM2 = 0, riCm2 = 1, riMm2 = 2 };

// Bars in one metre at a spacing in mm: the integer part of 1000 / spacing.
int BarsPerMetre(int AStep);
// mm² → the row's unit; another index is reported through SoftError and
// gives 0.
double ArmRozFactor(int ARozIndex);
// " м2", " см2", " мм2"; empty for another index.
QString ArmRozText(int ARozIndex);

// The picker's state: a count of bars (Step -1) or a spacing (Count -1).
struct TArmAreaChoice {
    int Diametr = 10;
    int Step = -1;
    int Count = 1;
};
// Area in the row's unit: count × bar area, or bars per metre × bar area.
double ArmArea(const TArmAreaChoice &AChoice, int ARozIndex);
// «3ø12, As=3.39 см2» or «ø12 крок 150, As=6.78 см2/м.п».
QString ArmAreaCaption(const TArmAreaChoice &AChoice, double AArea, int ARozIndex);

// The selection table: 16 rows (the bar table's diameters), columns 1 to 9
// bars and n bars.
constexpr int ArmCalcNumberColumns = 10; // 1..9, then n
using TArmCalcRow = std::array<double, ArmCalcNumberColumns>;
// The values of one diameter's row; 0.01 per mm² with cm², else 1.
TArmCalcRow ArmCalcRowValues(int ARow, int AN, bool ACm2);
// A cell is marked when it covers the required area with at most 30 % spare.
bool ArmCalcMarked(double AValue, double ARequired);
