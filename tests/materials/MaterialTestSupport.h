#pragma once

// Small helpers shared by the material tests.

#include "calc/Roz.h"
#include "calc/Vars.h"

#include <QString>
#include <functional>
#include <gtest/gtest.h>
#include <string>

inline std::string S(const QString &AText)
{
    return AText.toStdString();
}

// A stress variable's value in MPa (it is held in N/m^2).
inline double Mpa(const TVar *AVar)
{
    return AVar->ValueCi() / 1e6;
}

// The message of the ECalcError the action raises.
inline QString CalcError(const std::function<void()> &AAction)
{
    try {
        AAction();
    } catch (const ECalcError &E) {
        return E.Message();
    }
    return QStringLiteral("<no error>");
}

// What a property variable is: name, type, precision, unit and description.
struct TVarShape {
    const char *Name;
    TValType Type;
    int Prec;
    bool Stress; // unit "Н/мм^2"; otherwise none
    QString Descript;
};

inline void ExpectShape(const TVar *AVar, const TVarShape &AShape, const QString &ASuffix)
{
    const QString Name = QString::fromUtf8(AShape.Name) + ASuffix;
    SCOPED_TRACE(S(Name));
    EXPECT_EQ(AVar->Name(), Name);
    EXPECT_EQ(AVar->ValType(), AShape.Type);
    EXPECT_EQ(AVar->_CIPrecision(), AShape.Prec);
    EXPECT_EQ(AVar->Descript(), AShape.Descript);
    const QString Unit = AShape.Stress ? TRoz(QStringLiteral("Н/мм^2")).GetStrRoz() : QString();
    EXPECT_EQ(AVar->InRozStr(), Unit);
    EXPECT_EQ(AVar->RozStr(), Unit);
    EXPECT_EQ(AVar->DataType(), AShape.Type == vtUnType ? dtString : dtFloat);
}
