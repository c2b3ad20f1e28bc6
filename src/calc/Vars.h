#pragma once

// The variable store of a calculation: input values, unit variables, computed
// values and materials with their property variables. A variable holds its
// value in base units (metre, newton) and two dimensions: the unit the user
// typed it in and the unit it is calculated and reported in.

#include "Roz.h"
#include "TypesUnit.h"
#include "model/Errors.h"

#include <QString>
#include <QStringList>
#include <QStringView>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

class TLexemeHolder;

enum TDataType : int {
    dtFloat = 0,  // a number
    dtString = 1, // a text: the value is the index of the chosen text in PosibleVal
};

class TVar;
// Raised with FieldChangeIndex 1 after every write of the value through
// SetValue or SetInValue.
using TVarChangeEvent = std::function<void(TVar *AVar, int FieldChangeIndex)>;

class TVar {
public:
    // A number whose input and calculation units are both read from ARoz;
    // AValue is in that unit. A bad unit text raises ESyntaxError.
    TVar(long double AValue, TValType AType, const QString &ARoz, const QString &AName,
         qint32 APrec, const QString &ADescript);
    // The same with a data type and a copy of the possible texts.
    TVar(long double AValue, TValType AType, const QString &ARoz, const QString &AName,
         qint32 APrec, const QString &ADescript, const QStringList &APosibleVal,
         TDataType ADataType);
    // A copy of everything but the change event (result tables keep copies).
    TVar(const TVar &AOther);
    TVar &operator=(const TVar &) = delete;
    ~TVar() = default;
    // Becomes what the copy constructor would make of AOther, keeping its
    // own storage where it can (report lines of long loops reuse theirs).
    void AssignCopy(const TVar &AOther);

    // The value in base units, read and written directly (no change event).
    double ValueCi() const { return FValue; }
    void SetValueCi(double AValue) { FValue = AValue; }

    TValType ValType() const { return FType; }
    TDataType DataType() const { return FDataType; }

    const QString &Name() const { return FName; }
    // Renaming a variable that a store or a material holds changes what
    // lookups by name find, so their caches are dropped.
    void SetName(const QString &AName);

    qint32 _CIPrecision() const { return FPrecision; }
    void Set_CIPrecision(qint32 AValue) { FPrecision = AValue; }
    qint32 GetPrecision() const { return FPrecision; }

    const QString &Descript() const { return FDescript; }
    void SetDescript(const QString &AValue) { FDescript = AValue; }

    // The input unit and the calculation unit. Formulas switch the
    // calculation unit in place to their own units.
    TRoz &_InRoz() { return FInRoz; }
    const TRoz &_InRoz() const { return FInRoz; }
    TRoz &Roz() { return FRoz; }
    const TRoz &Roz() const { return FRoz; }

    // The possible texts of a text variable or material choice; null for a
    // plain number.
    QStringList *PosibleVal() { return FPosibleVal.get(); }
    const QStringList *PosibleVal() const { return FPosibleVal.get(); }

    const TVarChangeEvent &OnChange() const { return FOnChange; }
    void SetOnChange(TVarChangeEvent AEvent) { FOnChange = std::move(AEvent); }

    // The value in the calculation unit, and in the input unit.
    double GetValue() const;
    void SetValue(double AValue);
    double _Value() const { return GetValue(); }
    double GetInValue() const;
    void SetInValue(double AValue);
    double _InValue() const { return GetInValue(); }

    // The value as report text: as many decimals as the precision after the
    // first decimal place at which the number stops reading as zero.
    QString GetValueStr() const;
    QString ValueStr() const { return GetValueStr(); }
    QString GetInValueStr() const;
    QString InValueStr() const { return GetInValueStr(); }
    // The same with at least AMinDigits significant digits where the
    // precision would show fewer: a value written into a report line must
    // let the reader recompute the line's result from it.
    QString ValueStr(int AMinDigits) const;
    QString InValueStr(int AMinDigits) const;

    QString GetRozStr() const { return FRoz.GetStrRoz(); }
    QString RozStr() const { return GetRozStr(); }
    QString GetInRozStr() const { return FInRoz.GetStrRoz(); }
    QString InRozStr() const { return GetInRozStr(); }

    // The factor from the input unit to the calculation unit as report text
    // ("*10^-3"); empty when the two units agree.
    QString GetConvertCofStr() const;
    QString ConvertCofStr() const { return GetConvertCofStr(); }

    // The units offered for the variable's type, with the calculation unit's
    // pressure mask setting.
    QStringList GetPosibleRoz() const;
    QStringList PosibleRoz() const { return GetPosibleRoz(); }

private:
    friend class TVars;
    friend class TMaterial;
    void Changed();

    double FValue = 0;
    TValType FType = vtUnType;
    TDataType FDataType = dtFloat;
    QString FName;
    qint32 FPrecision = 0;
    QString FDescript;
    TRoz FInRoz;
    TRoz FRoz;
    std::unique_ptr<QStringList> FPosibleVal;
    TVarChangeEvent FOnChange;
    bool FListed = false; // held by a store or a material
};

// Kinds of materials the store counts and indexes. A material class answers
// for its own kind and for the kinds of its ancestors, so a descendant counts
// as its ancestor everywhere (DSTU reinforcement is reinforcement, and both
// reinforcements and DSTU concrete are chosen from class tables).
enum TMaterialKind : int {
    mkConClass,     // concrete of the older norms
    mkDSTUConClass, // DSTU concrete
    mkArmClass,     // reinforcement of either norm
    mkSimpleMat,    // any material chosen by class name from a table
};

class TMaterial {
public:
    // AIndex is the material's number among the store's materials of its
    // kind; property variables of a material numbered above 0 carry the
    // suffix "_" + number.
    TMaterial(const QString &AName, qint32 AIndex);
    virtual ~TMaterial();
    TMaterial(const TMaterial &) = delete;
    TMaterial &operator=(const TMaterial &) = delete;

    // Sets the calculation units of the property variables back to their
    // input units (formulas may have switched them).
    virtual void Reset() = 0;
    // Whether the material is of that kind, its own or an ancestor's.
    virtual bool IsKind(TMaterialKind AKind) const = 0;

    const QString &Name() const { return FName; }
    qint32 arIndex() const { return FIndex; }

    int VarCount() const { return int(FVars.size()); }
    // Raises ECalcError for an index with no variable.
    TVar *GetVar(int AIndex) const;
    // Replaces the variable at AIndex, or appends it when AIndex is past the end.
    void SetVar(int AIndex, std::unique_ptr<TVar> AVar);

    // The name in bold for the report, single-byte text.
    QString GetRTFName() const;
    QString RTFName() const { return GetRTFName(); }

    // The name of a property variable of this material: "R_b", "R_b_1", ...
    QString SuffixedName(const QString &ABaseName) const;

protected:
    QString FName;
    qint32 FIndex = 0;

private:
    std::vector<std::unique_ptr<TVar>> FVars; // in the fixed order of the kind
};

// The materials the store can add (declared with the materials).
enum TConType : int;
enum THardeningType : int;
class TConClass;
class TArmClass;
class TDSTUArmClass;
class TDSTUConClass;

class TVars {
public:
    TVars() = default;
    ~TVars();
    TVars(const TVars &) = delete;
    TVars &operator=(const TVars &) = delete;

    // Entries that are variables, and materials of each kind.
    int VarCount() const;
    // Keeps the first ANewCount variables and frees the rest; materials stay
    // where they are. A count at or above VarCount changes nothing.
    void SetVarCount(int ANewCount);
    int MaterialCount(TMaterialKind AKind) const;
    int ConCount() const { return MaterialCount(mkConClass); }
    int DSTUConCount() const { return MaterialCount(mkDSTUConClass); }
    int _ArmCount() const { return MaterialCount(mkArmClass); }
    int SimpleMatCount() const { return MaterialCount(mkSimpleMat); }

    // Appends; the store owns what it holds.
    TVar *Add(std::unique_ptr<TVar> AVar);
    TMaterial *AddMaterial(std::unique_ptr<TMaterial> AMaterial);

    // The first variable of that name in list order, looking into each
    // material's variables where the material stands. GetVar raises
    // ECalcError "Змінна \" name \" не знайдена!" when there is none.
    TVar *GetVar(const QString &AName) const;
    TVar *FindVar(QStringView AName) const;
    bool GetHasVar(const QString &AName) const { return FindVar(AName) != nullptr; }
    bool HasVar(const QString &AName) const { return GetHasVar(AName); }

    // Computes a formula line "name=formula" into the variable of that name,
    // keeping its type, units, precision and description, or into a new
    // variable that is appended. ALexeme is the block that owns the formula:
    // it keeps the formula's lexemes for later runs. A formula that fails
    // adds and changes no variable.
    TVar *CalcAndAddVar(const QString &Expresion, const QString &ADescript, TValType AType,
                        TLexemeHolder *ALexeme);
    // For a formula that reads the variable it assigns ("i=i+1"): the result
    // is returned to the caller without touching the store, and the caller
    // copies its base value over. Null, after a message, when the store lacks
    // the variable.
    std::unique_ptr<TVar> RecursiveCalcAndAddVar(const QString &Expresion, const QString &ADescript,
                                                 TValType AType, TLexemeHolder *ALexeme);

    // The i-th variable (materials not counted); the setter replaces and frees it.
    TVar *GetVar(int AIndex) const;
    void SetVar(int AIndex, std::unique_ptr<TVar> AVar);
    // The i-th material of a kind; the setter replaces and frees it.
    TMaterial *GetMaterial(int AIndex, TMaterialKind AKind) const;
    void SetMaterial(int AIndex, TMaterialKind AKind, std::unique_ptr<TMaterial> AMaterial);

    // List positions; ECalcError "Індекс змінної відсутній" or
    // "Індекс матеріалу відсутній" when there is no such entry.
    int GetIndexOfVar(int AIndex) const;
    int GetIndexOfMaterial(int AIndex, TMaterialKind AKind) const;

    // Materials of the norms, numbered among the store's materials of their
    // kind (both reinforcements share one numbering). A class a material
    // does not know raises ECalcError and nothing is added. Defined with the
    // materials.
    TConClass *AddConClass(const QString &AName, TConType CType, THardeningType Hardening,
                           qint32 ADensytyType);
    TArmClass *AddArmClass(const QString &AName);
    TDSTUArmClass *AddDSTUArmClass(const QString &AName);
    TDSTUConClass *AddDSTUConClass(const QString &AName);

private:
    struct TEntry {
        std::unique_ptr<TVar> Var;
        std::unique_ptr<TMaterial> Material;
    };
    struct TNameHash {
        using is_transparent = void;
        size_t operator()(QStringView AName) const noexcept { return qHash(AName); }
    };
    struct TNameEqual {
        using is_transparent = void;
        bool operator()(QStringView A, QStringView B) const noexcept { return A == B; }
    };

    std::vector<TEntry> FVars;
    // Name to first variable; rebuilt when the layout stamp has moved.
    mutable std::unordered_map<QString, TVar *, TNameHash, TNameEqual> FNameIndex;
    mutable quint64 FNameIndexStamp = 0;
    // The entry of each variable in order, so that the I-th variable is found
    // without counting from the start (callers walk all inputs by index).
    const std::vector<int> &VarPositions() const;
    mutable std::vector<int> FVarPositions;
    mutable quint64 FVarPositionsStamp = 0;
    mutable bool FVarPositionsValid = false;
};

// The significant digits a number text shows: "0.0015625" has 5, "240" 3.
int SignificantDigits(QStringView AText);

// Caches of name lookups (the store's own index, formulas that remember which
// variable each name found) stay valid while this stamp stands still. Every
// change that can alter what a name finds moves it on: adding, replacing or
// removing variables and materials, a rename, a store going away.
quint64 VarsLayoutStamp();
void VarsLayoutChanged();
