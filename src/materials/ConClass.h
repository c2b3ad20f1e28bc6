#pragma once

// Concrete of the older norms. Its design values come from the built-in tables
// by four choices, each narrowing the next: the concrete type decides the
// hardening kinds, density marks and classes allowed; the density mark and,
// for cellular concrete, the hardening decide the classes of lightweight,
// porous and cellular concrete. Formulas read the values by name ("R_b",
// "E_b_1") like any other variable.

#include "calc/Vars.h"

#include <QString>
#include <QStringList>
#include <optional>

// Ordinals are stored in saved task files.
enum TConType : int {
    ctHavy = 0,
    ctFineA = 1, // fine-grained, group A
    ctFineB = 2,
    ctFineC = 3,
    ctLite = 4, // lightweight with dense fine aggregate
    ctCellular = 5,
    ctAerated = 6, // lightweight with porous fine aggregate
};
constexpr int ConTypeCount = 7;

// Ordinals are stored in saved task files.
enum THardeningType : int {
    htNatural = 0,
    htAutoclaving = 1,
    htStrem = 2, // steam chambers
};
constexpr int HardeningTypeCount = 3;

// The hardening kinds allowed for a concrete type.
class THardTypeSet {
public:
    bool Contains(THardeningType AType) const
    {
        return AType >= 0 && AType < HardeningTypeCount && (FBits & (1u << AType)) != 0;
    }
    void Include(THardeningType AType) { FBits |= 1u << AType; }
    void Clear() { FBits = 0; }
    bool operator==(const THardTypeSet &) const = default;

private:
    unsigned FBits = 0;
};

// The type names, in the order of the ordinals.
QString GetStrConType(TConType AType);
QString GetHardeningTypeStr(THardeningType AType);

// The four choices of a concrete as one request; a choice left empty keeps
// the concrete's own.
struct TConChoice {
    std::optional<TConType> ConType;
    std::optional<THardeningType> HardeningType;
    std::optional<qint32> DensytyType;
    std::optional<QString> ConClass;
};

// The choices by their names as the concrete shows and stores them; false for
// a text that names none ("Поризований" is porous concrete as well).
bool ConTypeByName(const QString &AName, TConType &AType);
bool HardeningTypeByName(const QString &AName, THardeningType &AType);
// "D" followed by the number (the first character is not looked at).
bool DensytyTypeByText(const QString &AText, qint32 &AMark);

class TConClass : public TMaterial {
public:
    // Builds the thirteen property variables, then sets type, hardening,
    // density mark and class in this order (the class last, as every caller
    // does). A hardening the type does not allow or a class that is not a
    // concrete class raises ECalcError, and no concrete comes into being.
    TConClass(const QString &AName, TConType AConType, THardeningType AHardeningType,
              qint32 ADensytyType, qint32 AIndex);

    // The strengths and the modulus go back to their input units.
    void Reset() override;

    // Applies the given choices in the one order in which each narrows the
    // next (type, hardening, density mark) and then the class, the given or
    // the current one, so the values follow all four choices whatever order
    // the user gave them in. A new type whose hardening kinds exclude the
    // current one, with no hardening given, takes its first allowed kind. A
    // choice the concrete refuses raises ECalcError and leaves the concrete
    // exactly as it was. Every caller that sets several choices at once
    // (command line, saved tasks, stored inputs, the concrete editor) goes
    // through here.
    void ApplyChoices(const TConChoice &AChoice);
    // The current choices, all four given.
    TConChoice Choices() const;
    bool IsKind(TMaterialKind AKind) const override { return AKind == mkConClass; }

    // The class. Its strengths and modulus are looked up for the current
    // type, mark and hardening; a class the current list does not allow is
    // no error and gets whatever the tables hold (-1 MPa, a modulus of 0).
    // A name that is no concrete class raises ECalcError "Клас бетону не
    // знайдено!" and changes nothing.
    const QString &ConClass() const { return FName; }
    void SetConClass(const QString &AName);

    // Choosing the type rebuilds the allowed marks, classes and hardening
    // kinds and keeps the current hardening even where the new type does not
    // allow it. Values are refreshed only by SetConClass.
    TConType ConType() const { return FConType; }
    void SetConType(TConType AType);
    // By name; "Поризований" is taken for porous concrete as well. Any other
    // text changes nothing.
    void SetConType(const QString &AName);
    QString GetStrConType() const { return ::GetStrConType(FConType); }
    QString StrConType() const { return GetStrConType(); }

    // A kind the current type does not allow raises ECalcError "Не
    // допустимий тип тверденння!" and the old kind stays.
    THardeningType HardeningType() const { return FHardeningType; }
    void SetHardeningType(THardeningType AType);
    // "Природній", "Автоклавний", "В парових кімнатах"; other texts change nothing.
    void SetConHard(const QString &AName);
    QString GetStrConHard() const { return ::GetHardeningTypeStr(FHardeningType); }
    QString GetHardeningTypeStr() const { return GetStrConHard(); }
    QString StrConHardening() const { return GetStrConHard(); }

    // The density mark as a number (800 for "D800"), -1 for the types that
    // have none.
    qint32 DensytyType() const { return FDensytyType; }
    void SetDensytyType(qint32 AMark);
    // "D" followed by the number; a text without a number changes nothing.
    void SetDensytyType(const QString &AText);
    QString GetStrDenType() const;
    QString StrDenType() const { return GetStrDenType(); }

    // The type and hardening names in bold for the report, single-byte text.
    QString GetRTFConType() const;
    QString GetRTFHardType() const;

    // What the current choices allow.
    const QStringList &CurConClassNameList() const { return FCurConClassNameList; }
    const QStringList &CurDensityTypeList() const { return FCurDensityTypeList; }
    THardTypeSet CurHardTypeList() const { return FCurHardTypeList; }
    const QStringList &HardTypeList() const { return FHardTypeList; }

    // The property variables in their fixed order.
    TVar *Rb() const { return GetVar(0); }
    TVar *Rbt() const { return GetVar(1); }
    TVar *Rb_ser() const { return GetVar(2); }
    TVar *Rbt_ser() const { return GetVar(3); }
    TVar *Eb() const { return GetVar(4); }
    TVar *ConTypeVar() const { return GetVar(5); }
    TVar *HardeningTypeVar() const { return GetVar(6); }
    TVar *ConClassVar() const { return GetVar(7); }
    TVar *DensytyTypeVar() const { return GetVar(8); }
    TVar *Alpha_b() const { return GetVar(9); }
    TVar *Phi_b2() const { return GetVar(10); }
    TVar *Phi_b3() const { return GetVar(11); }
    TVar *Phi_b4() const { return GetVar(12); }

private:
    struct TState;
    TState SaveState() const;
    void RestoreState(const TState &AState);
    void BuildVars();
    void RebuildClassList();
    void RebuildDensityList();
    void RebuildHardTypeList();
    void RefreshCoefficients();
    // The choice variables follow the lists they choose from.
    void RefreshChoiceVars();
    int StrengthRow() const;
    int EbRow() const;

    TConType FConType = ctHavy;
    THardeningType FHardeningType = htNatural;
    qint32 FDensytyType = -1;
    QStringList FCurConClassNameList;
    QStringList FCurDensityTypeList;
    THardTypeSet FCurHardTypeList;
    QStringList FHardTypeList;
};

// The store's i-th concrete of the older norms; ECalcError "Індекс матеріалу
// відсутній" when there is none.
TConClass *GetConClass(const TVars &AVars, int AIndex);
