/*
 * Fills a material's property variables from a built-in table row picked by class name.
 * TMarkedMaterial does the lookup and scaling in SetClassName, and each subclass supplies its
 * table through GetDataFromArray, GetNameFromArray and GetClassNamesCount. Constructors run in one
 * order: SetClassList, then the property variables, then the class choice variable (which takes
 * FCurentCalssNameList as its possible values), and SetClassName last. TArmClass reads its table
 * as [class][property]; the DSTU tables are read as [property][class].
 */
#include "MarkedMaterial.h"

#include "MaterialTables.h"

#include <memory>

namespace {

// The unit shown with every stress variable.
const QString Mpa = QStringLiteral("Н/мм^2");

std::unique_ptr<TVar> Presser(const QString &AName, const QString &ADescript)
{
    return std::make_unique<TVar>(0, vtPresser, Mpa, AName, 3, ADescript);
}

// APrec is passed through to TVar. Strains and polynomial coefficients use 6, reinforcement
// coefficients use 3.
std::unique_ptr<TVar> Cof(const QString &AName, qint32 APrec, const QString &ADescript)
{
    return std::make_unique<TVar>(0, vtCof, QString(), AName, APrec, ADescript);
}

} // namespace

// Builds no variables; each subclass adds its own.
TMarkedMaterial::TMarkedMaterial(const QString &AName, qint32 AIndex) : TMaterial(AName, AIndex)
{}

void TMarkedMaterial::Reset()
{
    // Unlike TConClass::Reset, this resets every variable, the class choice included.
    for (int I = 0; I < VarCount(); ++I)
        GetVar(I)->Roz() = GetVar(I)->_InRoz();
}

void TMarkedMaterial::SetClassName(const QString &AClassName)
{
    int Class = -1;
    // Only the first matching name counts, because the loop stops once Class is set.
    for (int I = 0; I < GetClassNamesCount() && Class < 0; ++I)
        if (GetNameFromArray(I) == AClassName)
            Class = I;
    // Thrown before anything changes, so the material keeps its class and values; FMatName names
    // the material in the message.
    if (Class < 0)
        throw ECalcError(QStringLiteral("Клас ") + AClassName +
                         QStringLiteral(" не знайдено в списку допустимих класів для матеріалу ") +
                         FMatName);

    FName = AClassName;
    TVar *ClassChoice = GetClassVar();
    // J is both the variable's index and the table's property index, so each property variable
    // must sit at the same position as its table column. The class choice is skipped.
    for (int J = 0; J < VarCount(); ++J) {
        TVar *V = GetVar(J);
        if (V == ClassChoice)
            continue;
        // The tables hold stresses in MPa; strains and factors stand as they are.
        const long double Scale = V->ValType() == vtPresser ? 1000000 : 1;
        // A stress of 400 in the table becomes 4·10^8.
        V->SetValueCi(double(GetDataFromArray(Class, J) * Scale));
    }
    // The class choice holds the class's table index, which is also its position in
    // FCurentCalssNameList because SetClassList lists every name in table order.
    ClassChoice->SetValueCi(Class);
}

// APropertyCount is the caller's column count. Name lookups pass 1, so only AI is really checked.
void TMarkedMaterial::CheckTableIndex(int AI, int AJ, int APropertyCount) const
{
    if (AI < 0 || AI >= GetClassNamesCount())
        throw ECalcError(QStringLiteral("Індекс класу відсутній"));
    if (AJ < 0 || AJ >= APropertyCount)
        throw ECalcError(QStringLiteral("Індекс змінної відсутній"));
}

// ---------------------------------------------------------------------------

TArmClass::TArmClass(const QString &AName, qint32 AIndex, TBareTag) : TMarkedMaterial(AName, AIndex)
{
    // Sets the material name only, without variables, so a subclass can build its own. Inside
    // TArmClass's constructor, calls resolve to TArmClass's own tables.
    FMatName = QStringLiteral("Арматура");
}

TArmClass::TArmClass(const QString &AName, qint32 AIndex) : TArmClass(AName, AIndex, TBareTag{})
{
    // SetClassList runs first because AddClassVar below hands FCurentCalssNameList to the class
    // choice.
    SetClassList();
    SetVar(0, Presser(SuffixedName(QStringLiteral("R_s")),
                      QStringLiteral(" Розрахунковий опір на розтяг ")));
    SetVar(1, Presser(SuffixedName(QStringLiteral("R_sw")),
                      QStringLiteral(" Розрахунковий опір на розтяг (для поперечних стержнів)")));
    SetVar(2, Presser(SuffixedName(QStringLiteral("R_sc")),
                      QStringLiteral(" Розрахунковий опір на стиск ")));
    SetVar(3, Presser(SuffixedName(QStringLiteral("R_s,ser")),
                      QStringLiteral(" Розрахунковий опір для ІІ граничного стану ")));
    SetVar(4, Presser(SuffixedName(QStringLiteral("E_s")),
                      QStringLiteral(" Модуль пружності сталі ")));
    AddClassVar(QStringLiteral("ArmClass"));
    SetClassName(AName);
}

void TArmClass::AddClassVar(const QString &AName)
{
    // Index VarCount() appends the choice after the property variables, so for reinforcement it is
    // variable 5.
    SetVar(VarCount(),
           std::make_unique<TVar>(0, vtUnType, QString(), SuffixedName(AName), 0,
                                  QStringLiteral("Клас арматури"), FCurentCalssNameList, dtString));
}

long double TArmClass::GetDataFromArray(int AI, int AJ) const
{
    CheckTableIndex(AI, AJ, 5);
    // One row per class, five properties each.
    return arArmClass[AI][AJ];
}

QString TArmClass::GetNameFromArray(int AI) const
{
    CheckTableIndex(AI, 0, 1);
    return QString::fromUtf16(arArmClassName[AI]);
}

int TArmClass::GetClassNamesCount() const
{
    return ArmClassCount;
}

// Every class is offered; none is filtered out.
void TArmClass::SetClassList()
{
    FCurentCalssNameList.clear();
    for (int I = 0; I < GetClassNamesCount(); ++I)
        FCurentCalssNameList << GetNameFromArray(I);
}

// ---------------------------------------------------------------------------

TDSTUArmClass::TDSTUArmClass(const QString &AName, qint32 AIndex)
    : TArmClass(AName, AIndex, TBareTag{})
{
    // The bare base constructor leaves all variables to this constructor, so SetClassName below
    // reads the DSTU tables.
    SetClassList();
    SetVar(0, Presser(SuffixedName(QStringLiteral("f_yk")),
                      QStringLiteral(" Характеристичне значення міцності арматури на границі "
                                     "текучості ")));
    SetVar(1, Presser(SuffixedName(QStringLiteral("f_ywd")),
                      QStringLiteral(" Розрахункове значення міцності поперечної арматури ")));
    SetVar(2, Presser(SuffixedName(QStringLiteral("E_s")),
                      QStringLiteral(" Модуль пружності сталі ")));
    // The strain limit has always been described as the modulus; reports and
    // saved tasks show this text, so it stays.
    SetVar(3, Cof(SuffixedName(QStringLiteral("epsilon_ud")), 3,
                  QStringLiteral(" Модуль пружності сталі ")));
    // The strain and the factor are vtCof, so SetClassName leaves them unscaled.
    SetVar(4, Cof(SuffixedName(QStringLiteral("gamma_s")), 3,
                  QStringLiteral(" Kоефіцієнт надійності для арматури "))); // Latin K
    AddClassVar(QStringLiteral("DSTUArmClass"));
    SetClassName(AName);
}

long double TDSTUArmClass::GetDataFromArray(int AI, int AJ) const
{
    CheckTableIndex(AI, AJ, 5);
    // Transposed against TArmClass: one row per property, one column per class.
    return arDSTUArmClass[AJ][AI];
}

QString TDSTUArmClass::GetNameFromArray(int AI) const
{
    CheckTableIndex(AI, 0, 1);
    return QString::fromUtf16(arDSTUArmClassName[AI]);
}

int TDSTUArmClass::GetClassNamesCount() const
{
    return DSTUArmClassCount;
}

void TDSTUArmClass::SetClassList()
{
    FCurentCalssNameList.clear();
    for (int I = 0; I < DSTUArmClassCount; ++I)
        FCurentCalssNameList << QString::fromUtf16(arDSTUArmClassName[I]);
}

// ---------------------------------------------------------------------------

TDSTUConClass::TDSTUConClass(const QString &AName, qint32 AIndex) : TMarkedMaterial(AName, AIndex)
{
    // Appears in the error SetClassName raises for an unknown class.
    FMatName = QStringLiteral("Бетон важкий");
    SetClassList();

    const QString C1 = QStringLiteral(
        " Характеристичне значення відносних деформацій стиску бетону при максимальних "
        "напруженнях ");
    const QString C1d =
        QStringLiteral(" Розрахункове значення відносних деформацій стиску бетону при максимальних "
                       "напруженнях ");
    const QString Cu =
        QStringLiteral(" Характеристичне значення відносних граничних деформацій стиску бетону ");
    const QString Cud =
        QStringLiteral(" Розрахункове значення відносних граничних деформацій стиску бетону ");
    // Stress entries become vtPresser and are scaled by 10^6 in SetClassName. The others are
    // coefficients with precision 6 and stay as the table holds them.
    const struct {
        const char *Name;
        bool Stress;
        QString Descript;
    } Props[DSTUConPropertyVarCount] = {
        {"f_ckcube", true,
         QStringLiteral(" Характеристичне значення кубикової міцності бетону на стиск ")},
        {"f_cmcube", true,
         QStringLiteral(" Розрахункове значення кубикової міцності бетону на стиск ")},
        {"f_ck", true, QStringLiteral(" Характеристичне значення міцності бетону на стиск ")},
        {"f_cd", true, QStringLiteral(" Розрахункове значення міцності бетону на стиск ")},
        {"f_ctm", true, QStringLiteral("  ")},
        {"f_ctk0.05", true,
         QStringLiteral(" Характеристичне значення міцності бетону на осьовий розтяг 5% вибірки")},
        {"f_ctk0.95", true,
         QStringLiteral(" Характеристичне значення міцності бетону на осьовий розтяг 95% вибірки")},
        {"E_cm", true, QStringLiteral(" Середнє значення початкового модуля пружності бетону ")},
        {"E_ck", true,
         QStringLiteral(" Характеристичне значення початкового модуля пружності бетону ")},
        {"E_cd", true, QStringLiteral(" Розрахункове значення модуля пружності бетону ")},
        {"epsilon_c1ck", false, C1},
        {"epsilon_c1cd", false, C1d},
        {"epsilon_cu1ck", false, Cu},
        {"epsilon_cu1cd", false, Cud},
        {"epsilon_c3ck", false, C1},
        {"epsilon_c3cd", false, C1d},
        {"epsilon_cu3ck", false, Cu},
        {"epsilon_cu3cd", false, Cud},
        {"a_1", false, QStringLiteral(" Kоефіцієнт полінома ")}, // Latin K, as in every report
        {"a_2", false, QStringLiteral(" Kоефіцієнт полінома ")},
        {"a_3", false, QStringLiteral(" Kоефіцієнт полінома ")},
        {"a_4", false, QStringLiteral(" Kоефіцієнт полінома ")},
        {"a_5", false, QStringLiteral(" Kоефіцієнт полінома ")},
    };
    // The order of Props is both the variable order and the table's property order, since
    // SetClassName uses one index for both.
    for (int J = 0; J < DSTUConPropertyVarCount; ++J) {
        const QString Name = SuffixedName(QLatin1String(Props[J].Name));
        SetVar(J, Props[J].Stress ? Presser(Name, Props[J].Descript)
                                  : Cof(Name, 6, Props[J].Descript));
    }
    // Its class choice bears the older reinforcement's name and description:
    // saved tasks and algorithms know it by them.
    SetVar(DSTUConPropertyVarCount,
           std::make_unique<TVar>(0, vtUnType, QString(), SuffixedName(QStringLiteral("ArmClass")),
                                  0, QStringLiteral("Клас арматури"), FCurentCalssNameList,
                                  dtString));
    // The inspector shows the design values only: f_cd, E_cd, epsilon_c1cd, epsilon_cu1cd.
    FarDisplayVarIndex = {3, 9, 11, 13};
    // Runs last, once every variable and the class list exist.
    SetClassName(AName);
}

long double TDSTUConClass::GetDataFromArray(int AI, int AJ) const
{
    CheckTableIndex(AI, AJ, DSTUConPropertyCount);
    // One row per property, one column per class, as for DSTU reinforcement.
    return arDSTUConClass[AJ][AI];
}

QString TDSTUConClass::GetNameFromArray(int AI) const
{
    CheckTableIndex(AI, 0, 1);
    return QString::fromUtf16(arDSTUConClassName[AI]);
}

int TDSTUConClass::GetClassNamesCount() const
{
    return DSTUConClassCount;
}

// Lists every class in table order, which the index SetClassName stores relies on.
void TDSTUConClass::SetClassList()
{
    FCurentCalssNameList.clear();
    for (int I = 0; I < DSTUConClassCount; ++I)
        FCurentCalssNameList << QString::fromUtf16(arDSTUConClassName[I]);
}
