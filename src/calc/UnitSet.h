#pragma once

// The display unit set: in which unit and with how many decimals each kind of
// quantity is shown. One program-wide instance, USU, is filled from the
// settings file at start-up and edited in the options dialog.

#include "TypesUnit.h"

#include <QString>
#include <array>

class TUnitSet {
public:
    static constexpr int EntryCount = 14;

    // Entry indexes; they differ from the TValType ordinals.
    enum TEntry : int {
        usLength = 0,
        usCrossSection = 1,
        usDisplasment = 2,
        usArea = 3,
        usForse = 4,
        usPresser = 5,
        usMoment = 6,
        usDestrebutedForse = 7,
        usUnitWeight = 8,
        usCof = 9,
        usVolume = 10,
        usIMoment = 11,
        usCurvature = 12,
        usArmArea = 13,
    };

    TUnitSet(); // the defaults

    // An index outside the set reads as the empty text or 0 and is not stored.
    QString GetRoz(int AIndex) const;
    void SetRoz(int AIndex, const QString &AValue);
    int GetPrec(int AIndex) const;
    void SetPrec(int AIndex, int AValue);

    // Through the table of value types. The empty unit for vtUnType; an
    // ordinal outside the table is reported through SoftError.
    QString GetRozByType(TValType AType) const;
    int GetPrecByType(TValType AType) const;

    // The entry of a value type, or -1 for vtUnType and unknown ordinals.
    static int EntryOfType(TValType AType);

#define KALCET_UNIT_ENTRY(Name)                                                                    \
    QString Name() const                                                                           \
    {                                                                                              \
        return GetRoz(us##Name);                                                                   \
    }                                                                                              \
    void Set##Name(const QString &AValue)                                                          \
    {                                                                                              \
        SetRoz(us##Name, AValue);                                                                  \
    }                                                                                              \
    int Name##Prec() const                                                                         \
    {                                                                                              \
        return GetPrec(us##Name);                                                                  \
    }                                                                                              \
    void Set##Name##Prec(int AValue)                                                               \
    {                                                                                              \
        SetPrec(us##Name, AValue);                                                                 \
    }
    KALCET_UNIT_ENTRY(Length)
    KALCET_UNIT_ENTRY(CrossSection)
    KALCET_UNIT_ENTRY(Displasment)
    KALCET_UNIT_ENTRY(Area)
    KALCET_UNIT_ENTRY(Forse)
    KALCET_UNIT_ENTRY(Presser)
    KALCET_UNIT_ENTRY(Moment)
    KALCET_UNIT_ENTRY(DestrebutedForse)
    KALCET_UNIT_ENTRY(UnitWeight)
    KALCET_UNIT_ENTRY(Cof)
    KALCET_UNIT_ENTRY(Volume)
    KALCET_UNIT_ENTRY(IMoment)
    KALCET_UNIT_ENTRY(Curvature)
    KALCET_UNIT_ENTRY(ArmArea)
#undef KALCET_UNIT_ENTRY

    std::array<QString, EntryCount> arRoz;
    std::array<int, EntryCount> arPrec;
};

// The program-wide unit set. It starts with the defaults, so code that runs
// before the settings are read (tools, tests) still finds sound units; the
// main window loads it from the settings file at start-up.
extern TUnitSet USU;
