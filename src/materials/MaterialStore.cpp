// The store's material operations: adding the materials of the norms and
// reaching them by kind with their own types.

#include "ConClass.h"
#include "MarkedMaterial.h"

#include <memory>

namespace {

// The i-th material of a kind as the class that kind stands for. Anything else
// there (no material, another class answering for the kind) is reported like a
// missing index rather than handed out as the wrong type.
template <class T> T *MaterialAs(const TVars &AVars, int AIndex, TMaterialKind AKind)
{
    T *Result = dynamic_cast<T *>(AVars.GetMaterial(AIndex, AKind));
    if (!Result)
        throw ECalcError(QStringLiteral("Індекс матеріалу відсутній"));
    return Result;
}

// The material is built before it is added: a class it does not know raises
// in its constructor and the store stays as it was.
template <class T> T *Append(TVars &AVars, std::unique_ptr<T> AMaterial)
{
    T *Result = AMaterial.get();
    AVars.AddMaterial(std::move(AMaterial));
    return Result;
}

} // namespace

TConClass *TVars::AddConClass(const QString &AName, TConType CType, THardeningType Hardening,
                              qint32 ADensytyType)
{
    return Append(*this,
                  std::make_unique<TConClass>(AName, CType, Hardening, ADensytyType, ConCount()));
}

TArmClass *TVars::AddArmClass(const QString &AName)
{
    return Append(*this, std::make_unique<TArmClass>(AName, _ArmCount()));
}

TDSTUArmClass *TVars::AddDSTUArmClass(const QString &AName)
{
    return Append(*this, std::make_unique<TDSTUArmClass>(AName, _ArmCount()));
}

TDSTUConClass *TVars::AddDSTUConClass(const QString &AName)
{
    return Append(*this, std::make_unique<TDSTUConClass>(AName, DSTUConCount()));
}

TConClass *GetConClass(const TVars &AVars, int AIndex)
{
    return MaterialAs<TConClass>(AVars, AIndex, mkConClass);
}

TArmClass *GetArmClass(const TVars &AVars, int AIndex)
{
    return MaterialAs<TArmClass>(AVars, AIndex, mkArmClass);
}

TMarkedMaterial *GetSimpleMatClasses(const TVars &AVars, int AIndex)
{
    return MaterialAs<TMarkedMaterial>(AVars, AIndex, mkSimpleMat);
}
