/*
 * Works out reinforcement areas in mm² from a bar diameter and either a bar count or a spacing,
 * then converts them to cm² or m² and builds caption text. It also fills a table row with
 * multiples of one bar's area and checks whether a value suits a required area.
 */
#include "materials/ArmCalc.h"

#include "materials/MaterialTables.h"
#include "model/ComonProcedures.h"

int BarsPerMetre(int AStep)
{
    // Integer division: a step of 150 gives 6 bars, not 6.67. A zero or negative step gives 0.
    return AStep > 0 ? 1000 / AStep : 0;
}

double ArmRozFactor(int ARozIndex)
{
    switch (ARozIndex) {
    case riM2:
        return 0.000001;
    case riCm2:
        return 0.01;
    case riMm2:
        return 1;
    // An unknown unit index reports a soft error and gives 0, so ArmArea then yields 0.
    default:
        SoftError(QStringLiteral("Внутрішня помилка. Індекс розмірності не правильний"));
        return 0;
    }
}

QString ArmRozText(int ARozIndex)
{
    switch (ARozIndex) {
    case riM2:
        return QStringLiteral(" м2");
    case riCm2:
        return QStringLiteral(" см2");
    case riMm2:
        return QStringLiteral(" мм2");
    default:
        return QString();
    }
}

double ArmArea(const TArmAreaChoice &AChoice, int ARozIndex)
{
    double Mm2 = 0;
    // A positive Count takes precedence over Step. When neither is positive, the area stays 0.
    if (AChoice.Count > 0)
        Mm2 = GetArea(AChoice.Diametr) * AChoice.Count;
    else if (AChoice.Step > 0)
        Mm2 = GetArea(AChoice.Diametr) * BarsPerMetre(AChoice.Step);
    return Mm2 * ArmRozFactor(ARozIndex);
}

QString ArmAreaCaption(const TArmAreaChoice &AChoice, double AArea, int ARozIndex)
{
    const QString Area = NumberText(AArea) + ArmRozText(ARozIndex);
    // The caption is per running metre only when the spacing drove the area, as in ArmArea.
    if (AChoice.Step > 0 && AChoice.Count <= 0)
        return QStringLiteral("ø%1 крок %2, As=").arg(AChoice.Diametr).arg(AChoice.Step) + Area +
               QStringLiteral("/м.п");
    return QStringLiteral("%1ø%2, As=").arg(AChoice.Count).arg(AChoice.Diametr) + Area;
}

TArmCalcRow ArmCalcRowValues(int ARow, int AN, bool ACm2)
{
    TArmCalcRow Values{};
    // A row outside the table gives all zeros.
    if (ARow < 0 || ARow >= ArmArrayCount)
        return Values;
    const double Factor = ACm2 ? 0.01 : 1;
    const double Area = arArmArray[ARow].Area;
    // Columns 0 to 8 hold 1 to 9 bars; column 9 holds AN bars. For example, AN=12, Area 113.1 and
    // ACm2 give 13.572.
    for (int K = 1; K <= 9; ++K)
        Values[size_t(K - 1)] = K * Area * Factor;
    Values[9] = AN * Area * Factor;
    return Values;
}

bool ArmCalcMarked(double AValue, double ARequired)
{
    // With a required 10, values from 10 through 13 are marked.
    return ARequired <= AValue && AValue <= 1.3 * ARequired;
}
