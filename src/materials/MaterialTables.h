#pragma once

// Design values of the materials, as the norms tabulate them. Strengths and
// moduli are in MPa (the concrete moduli of the older norms in 1000 MPa); the
// material classes scale them to base units.

#include <QString>

// Concrete of the older norms.
constexpr int ConClassCount = 19;   // "B1" .. "B60"
constexpr int StrengthRowCount = 7; // heavy, fine A, fine B, fine C, lightweight, porous, cellular
constexpr int EbRowCount = 38;      // see ConEbRow
extern const char16_t *const arConClassName[ConClassCount];
// R_b, R_bt, R_b,ser, R_bt,ser by class and strength row; -1: no value.
extern const double arClassCon[ConClassCount][StrengthRowCount][4];
// E_b in 1000 MPa by class and row, one table per hardening kind; 0: no value.
// Rows: 0..3 heavy and fine-grained A, B, C; 4..16 lightweight D800..D2000;
// 17..29 porous D800..D2000; 30..37 cellular D500..D1200.
extern const double arConEbNatural[ConClassCount][EbRowCount];
extern const double arConEbSteam[ConClassCount][EbRowCount];
extern const double arConEbAutoclave[ConClassCount][EbRowCount];

// Reinforcement of the older norms: R_s, R_sw, R_sc, R_s,ser, E_s per class.
constexpr int ArmClassCount = 7;
extern const char16_t *const arArmClassName[ArmClassCount];
extern const double arArmClass[ArmClassCount][5];

// Reinforcement of the DSTU norms: f_yk, f_ywd, E_s, epsilon_ud, gamma_s
// (one row per property, one column per class).
constexpr int DSTUArmClassCount = 6;
extern const char16_t *const arDSTUArmClassName[DSTUArmClassCount];
extern const double arDSTUArmClass[5][DSTUArmClassCount];

// Heavy concrete of the DSTU norms: 23 properties per class (one row per
// property, one column per class).
constexpr int DSTUConClassCount = 11;
constexpr int DSTUConPropertyCount = 23;
extern const char16_t *const arDSTUConClassName[DSTUConClassCount];
extern const double arDSTUConClass[DSTUConPropertyCount][DSTUConClassCount];

// Reinforcing bars: diameter in mm, area of one bar in mm^2, mass in kg/m.
constexpr int ArmArrayCount = 16;
struct TArmBar {
    int Diameter;
    double Area;
    double Mass;
};
extern const TArmBar arArmArray[ArmArrayCount];

// Area of one bar of the diameter in mm^2; an unknown diameter is reported
// through SoftError and gives 0.
double GetArea(int ADiameter);
