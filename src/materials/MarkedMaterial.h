#pragma once

// Materials that take every property from one row of a built-in table chosen
// by the class name: reinforcement of the older norms, reinforcement and heavy
// concrete of the DSTU norms. The base owns the class names, the class-choice
// variable and the lookup; each descendant supplies its table, names and
// property variables.

#include "calc/Vars.h"

#include <QString>
#include <QStringList>
#include <vector>

class TMarkedMaterial : public TMaterial {
public:
    TMarkedMaterial(const QString &AName, qint32 AIndex);

    // Every property variable goes back to its input unit.
    void Reset() override;
    bool IsKind(TMaterialKind AKind) const override { return AKind == mkSimpleMat; }

    // The table value of property AJ for class AI, in the table's units.
    virtual long double GetDataFromArray(int AI, int AJ) const = 0;
    virtual QString GetNameFromArray(int AI) const = 0;
    virtual int GetClassNamesCount() const = 0;
    int ClassNamesCount() const { return GetClassNamesCount(); }
    // The text variable that holds the index of the chosen class.
    virtual TVar *GetClassVar() const = 0;
    virtual void SetClassVar(std::unique_ptr<TVar> AVar) = 0;
    TVar *ClassVar() const { return GetClassVar(); }

    // The chosen class. A name outside the material's classes raises
    // ECalcError "Клас <name> не знайдено в списку допустимих класів для
    // матеріалу <material>" and leaves class and values as they were.
    const QString &MatClass() const { return FName; }
    void SetClassName(const QString &AClassName);

    // The material's kind as the data inspector names it ("Арматура").
    const QString &MatName() const { return FMatName; }
    const QStringList &CurentCalssNameList() const { return FCurentCalssNameList; }
    // Positions of the variables the data inspector shows; empty: all but the
    // untyped ones.
    const std::vector<qint32> &arDisplayVarIndex() const { return FarDisplayVarIndex; }

protected:
    // Raises ECalcError for a class or property index outside the table.
    void CheckTableIndex(int AI, int AJ, int APropertyCount) const;

    QString FMatName;
    QStringList FCurentCalssNameList;
    std::vector<qint32> FarDisplayVarIndex;
};

// Reinforcement of the older norms.
class TArmClass : public TMarkedMaterial {
public:
    TArmClass(const QString &AName, qint32 AIndex);

    bool IsKind(TMaterialKind AKind) const override
    {
        return AKind == mkArmClass || TMarkedMaterial::IsKind(AKind);
    }
    long double GetDataFromArray(int AI, int AJ) const override;
    QString GetNameFromArray(int AI) const override;
    int GetClassNamesCount() const override;
    TVar *GetClassVar() const override { return GetVar(5); }
    void SetClassVar(std::unique_ptr<TVar> AVar) override { SetVar(5, std::move(AVar)); }
    // Fills the class names from the table.
    virtual void SetClassList();

    TVar *Rs() const { return GetVar(0); }
    TVar *Rsw() const { return GetVar(1); }
    TVar *Rsc() const { return GetVar(2); }
    TVar *Rs_ser() const { return GetVar(3); }
    TVar *Es() const { return GetVar(4); }

protected:
    // For descendants, which build their own lists and variables: a base
    // constructor cannot reach their overrides.
    struct TBareTag {};
    TArmClass(const QString &AName, qint32 AIndex, TBareTag);
    // The class-choice variable at the end, from the names already listed.
    void AddClassVar(const QString &AName);
};

// Reinforcement of the DSTU norms. It is reinforcement for the store: counted
// and numbered with the older reinforcement.
class TDSTUArmClass : public TArmClass {
public:
    TDSTUArmClass(const QString &AName, qint32 AIndex);

    long double GetDataFromArray(int AI, int AJ) const override;
    QString GetNameFromArray(int AI) const override;
    int GetClassNamesCount() const override;
    void SetClassList() override;
};

// Heavy concrete of the DSTU norms.
class TDSTUConClass : public TMarkedMaterial {
public:
    TDSTUConClass(const QString &AName, qint32 AIndex);

    bool IsKind(TMaterialKind AKind) const override
    {
        return AKind == mkDSTUConClass || TMarkedMaterial::IsKind(AKind);
    }
    long double GetDataFromArray(int AI, int AJ) const override;
    QString GetNameFromArray(int AI) const override;
    int GetClassNamesCount() const override;
    TVar *GetClassVar() const override { return GetVar(DSTUConPropertyVarCount); }
    void SetClassVar(std::unique_ptr<TVar> AVar) override
    {
        SetVar(DSTUConPropertyVarCount, std::move(AVar));
    }
    void SetClassList();

    static constexpr int DSTUConPropertyVarCount = 23;
};

// Typed access to the store's table-chosen materials; ECalcError "Індекс матеріалу
// відсутній" when there is no such material.
TArmClass *GetArmClass(const TVars &AVars, int AIndex);
TMarkedMaterial *GetSimpleMatClasses(const TVars &AVars, int AIndex);
