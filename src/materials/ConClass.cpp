/*
 * Turns the four choices of an older-norm concrete (type, hardening, density mark, class) into its
 * strengths, modulus and coefficients, read from arClassCon and the three modulus tables. The
 * setters cascade: SetConType rebuilds the marks, corrects the mark, rebuilds classes and
 * hardening kinds and refreshes the coefficients, while SetHardeningType and SetDensytyType
 * rebuild the class list. Only SetConClass and a restore write the strengths and modulus. Each
 * setter ends in RefreshChoiceVars, which keeps the choice variables' lists and indexes in step
 * with the fields, and ApplyChoices snapshots the whole state and puts it back if any step throws.
 */
#include "ConClass.h"

#include "MaterialTables.h"

#include <memory>
#include <vector>

namespace {

// Strength rows of arClassCon. Not the type ordinals: porous and cellular
// concrete stand the other way round there.
enum { srHeavy, srFineA, srFineB, srFineC, srLite, srAerated, srCellular };

// Rows of the modulus tables: one per type up to fine-grained C, then one per
// density mark of each of the three marked types.
constexpr int EbRowLite = 4, EbRowAerated = 17, EbRowCellular = 30;
// Marks go in steps of 100. Porous concrete also starts at D800, so RebuildDensityList and EbRow
// use LiteMarkFirst for it as well.
constexpr int LiteMarkFirst = 800, LiteMarkLast = 2000;
constexpr int AeratedMarkLast = 1400; // offered marks; the modulus rows go on to D2000
constexpr int CellularMarkFirst = 500, CellularMarkLast = 1200;

// Classes (indexes into arConClassName, first to last) allowed for a mark.
struct TMarkClasses {
    // An inclusive range of indexes into arConClassName, handed to ClassNames.
    int Mark, First, Last;
};
// For example, D1400 allows classes 4 to 12, which is nine names.
constexpr TMarkClasses LiteClasses[] = {
    {800, 3, 6},   {900, 3, 6},   {1000, 3, 8},   {1100, 3, 8},  {1200, 3, 9},
    {1300, 3, 9},  {1400, 4, 12}, {1500, 4, 12},  {1600, 5, 13}, {1700, 5, 13},
    {1800, 7, 14}, {1900, 7, 14}, {2000, 10, 14},
};
constexpr TMarkClasses AeratedClasses[] = {
    {800, 3, 5}, {900, 3, 5}, {1000, 3, 5}, {1100, 6, 6}, {1200, 6, 6}, {1300, 6, 6}, {1400, 4, 6},
};
// Cellular concrete has two tables, picked in RebuildClassList by whether the hardening is
// autoclaving.
constexpr TMarkClasses CellularAutoclaveClasses[] = {
    {500, 0, 1}, {600, 0, 3},  {700, 1, 4},  {800, 3, 5},
    {900, 4, 6}, {1000, 5, 7}, {1100, 6, 9}, {1200, 7, 9},
};
constexpr TMarkClasses CellularOtherClasses[] = {
    {500, 0, 0}, {600, 0, 1},  {700, 1, 2},  {800, 2, 4},
    {900, 4, 5}, {1000, 5, 6}, {1100, 6, 7}, {1200, 7, 8},
};

// The possible values of "ConType". Porous and cellular concrete stand here
// in the other order than their ordinals, as saved data has them.
const QStringList &ConTypeVarNames()
{
    // The index RefreshChoiceVars stores for the type is a position in this list, found by its
    // text: ctCellular (5) is stored as 6 and ctAerated (6) as 5.
    static const QStringList Names = {
        QStringLiteral("Важкий"),
        QStringLiteral("Мілкозернистий групи А"),
        QStringLiteral("Мілкозернистий групи Б"),
        QStringLiteral("Мілкозернистий групи В"),
        QStringLiteral("Легкий з дрібним щільним заповнювачем"),
        QStringLiteral("Легкий з дрібним поризованим заповнювачем"),
        QStringLiteral("Комірчастий"),
    };
    return Names;
}

// In ordinal order (natural, autoclave, steam), so an index into this list is the THardeningType
// itself. GetHardeningTypeStr, HardeningTypeByName and the hardening choice variable all rely on
// that.
const QStringList &HardeningNames()
{
    static const QStringList Names = {
        QStringLiteral("Природній"),
        QStringLiteral("Автоклавний"),
        QStringLiteral("В парових кімнатах"),
    };
    return Names;
}

// 800 gives "D800"; -1 gives "D-1", which no mark list contains.
QString MarkText(qint32 AMark)
{
    return QLatin1Char('D') + QString::number(AMark);
}

// Wraps the text between the report's bold-on and bold-off codes.
QString Bold(const QString &AText)
{
    return QStringLiteral("\\b\\ ") + AText + QStringLiteral("\\b0\\");
}

// Both ends are included; AFirst greater than ALast gives an empty list.
QStringList ClassNames(int AFirst, int ALast)
{
    QStringList Result;
    for (int I = AFirst; I <= ALast; ++I)
        Result << QString::fromUtf16(arConClassName[I]);
    return Result;
}

// Returns the range of the first row whose mark matches. A mark outside the table or not a
// multiple of 100 falls to the fallback below.
template <size_t N> QStringList ClassNamesByMark(const TMarkClasses (&ATable)[N], qint32 AMark)
{
    for (const TMarkClasses &R : ATable)
        if (R.Mark == AMark)
            return ClassNames(R.First, R.Last);
    // A mark the type does not know leaves the lowest class only.
    return {QString::fromUtf16(arConClassName[0])};
}

// Searches every class name, not just the current list, so SetConClass accepts a class the current
// choices do not offer.
int ClassIndex(const QString &AName)
{
    for (int I = 0; I < ConClassCount; ++I)
        if (AName == QStringView(arConClassName[I]))
            return I;
    return -1;
}

std::unique_ptr<TVar> Strength(const QString &AName, const QString &ADescript)
{
    return std::make_unique<TVar>(0, vtPresser, QStringLiteral("Н/мм^2"), AName, 3, ADescript);
}

std::unique_ptr<TVar> Coefficient(const QString &AName, const QString &ADescript)
{
    return std::make_unique<TVar>(0, vtCof, QString(), AName, 4, ADescript);
}

std::unique_ptr<TVar> Choice(const QString &AName, const QString &ADescript,
                             const QStringList &APosibleVal)
{
    // Its value is an index into APosibleVal; RefreshChoiceVars keeps both current.
    return std::make_unique<TVar>(0, vtUnType, QString(), AName, 0, ADescript, APosibleVal,
                                  dtString);
}

} // namespace

QString GetStrConType(TConType AType)
{
    switch (AType) {
    case ctHavy:
        return QStringLiteral("Важкий");
    case ctFineA:
        return QStringLiteral("Мілкозернистий групи А");
    case ctFineB:
        return QStringLiteral("Мілкозернистий групи Б");
    case ctFineC:
        return QStringLiteral("Мілкозернистий групи В");
    case ctLite:
        return QStringLiteral("Легкий з дрібним щільним заповнювачем");
    case ctCellular:
        return QStringLiteral("Комірчастий");
    case ctAerated:
        return QStringLiteral("Легкий з дрібним поризованим заповнювачем");
    }
    // Reached only for a value outside the enum.
    return QString();
}

QString GetHardeningTypeStr(THardeningType AType)
{
    // The bounds check keeps a damaged ordinal from indexing the three names.
    return AType >= 0 && AType < HardeningTypeCount ? HardeningNames()[AType] : QString();
}

bool ConTypeByName(const QString &AName, TConType &AType)
{
    // The alias is checked before the loop; every other name must equal a GetStrConType text
    // exactly.
    if (AName == QStringLiteral("Поризований")) {
        AType = ctAerated;
        return true;
    }
    for (int I = 0; I < ConTypeCount; ++I)
        if (AName == ::GetStrConType(TConType(I))) {
            AType = TConType(I);
            return true;
        }
    return false;
}

bool HardeningTypeByName(const QString &AName, THardeningType &AType)
{
    // The position in HardeningNames is the ordinal, so "Автоклавний" gives htAutoclaving (1).
    const int I = HardeningNames().indexOf(AName);
    if (I < 0)
        return false;
    AType = THardeningType(I);
    return true;
}

bool DensytyTypeByText(const QString &AText, qint32 &AMark)
{
    // The first character is taken for the "D" whatever it is.
    bool Ok = false;
    // "D1200" gives 1200. For "D" or an empty text, Ok is false and AMark keeps its value.
    const qint32 Mark = AText.mid(1).toInt(&Ok);
    if (Ok)
        AMark = Mark;
    return Ok;
}

// ---------------------------------------------------------------------------

TConClass::TConClass(const QString &AName, TConType AConType, THardeningType AHardeningType,
                     qint32 ADensytyType, qint32 AIndex)
    : TMaterial(AName, AIndex)
{
    // The variables must exist before the setters write into them. The type must be set before the
    // hardening, because SetHardeningType checks the kinds that SetConType collects.
    BuildVars();
    SetConType(AConType);
    SetHardeningType(AHardeningType);
    SetDensytyType(ADensytyType);
    SetConClass(AName);
}

// These indexes are the fixed positions the header's accessors read; every value is 0 until the
// setters run.
void TConClass::BuildVars()
{
    const QString PhiDescript = QStringLiteral(
        "Коефіцієнт що враховує вид бетону (при розрахунку на поперечну силу)[пос. до СНиП "
        "2.03.01-84 т.21]");
    SetVar(0,
           Strength(SuffixedName(QStringLiteral("R_b")), QStringLiteral("Міцність бет. на стиск")));
    SetVar(1, Strength(SuffixedName(QStringLiteral("R_bt")),
                       QStringLiteral("Міцність бет. на розтяг")));
    SetVar(2, Strength(SuffixedName(QStringLiteral("R_b,ser")),
                       QStringLiteral("Міцність бет. на стиск(II граничний стан)")));
    SetVar(3, Strength(SuffixedName(QStringLiteral("R_bt,ser")),
                       QStringLiteral("Міцність бет. на розтяг(II граничний стан)")));
    SetVar(4,
           Strength(SuffixedName(QStringLiteral("E_b")), QStringLiteral("Модуль пружності бет.")));
    SetVar(5, Choice(SuffixedName(QStringLiteral("ConType")), QStringLiteral("Тип бетону"),
                     ConTypeVarNames()));
    SetVar(6, Choice(SuffixedName(QStringLiteral("HardType")),
                     QStringLiteral("Тип твердненя бетону"), HardeningNames()));
    SetVar(7, Choice(SuffixedName(QStringLiteral("ConClass")), QStringLiteral("Клас бетону"), {}));
    SetVar(8, Choice(SuffixedName(QStringLiteral("DenType")),
                     QStringLiteral("Клас бетону за щільністю"), {}));
    SetVar(9, Coefficient(SuffixedName(QStringLiteral("alpha_b")),
                          QStringLiteral("Коефіцієнт для визначення характеристики стисеної зони "
                                         "бетону omega[пос. до СНиП 2.03.01-84 п. 3.14]")));
    SetVar(10, Coefficient(SuffixedName(QStringLiteral("phi_b2")), PhiDescript));
    SetVar(11, Coefficient(SuffixedName(QStringLiteral("phi_b3")), PhiDescript));
    SetVar(12, Coefficient(SuffixedName(QStringLiteral("phi_b4")), PhiDescript));
}

void TConClass::Reset()
{
    // Only the strengths and the modulus (variables 0 to 4) are reset; the choice variables and
    // coefficients are left as they are.
    for (int I = 0; I <= 4; ++I)
        GetVar(I)->Roz() = GetVar(I)->_InRoz();
}

// Holds every field ApplyChoices can change, plus each variable's SI value by index.
struct TConClass::TState {
    TConType ConType;
    THardeningType HardeningType;
    qint32 DensytyType;
    QString Name;
    QStringList Classes, Marks, HardNames;
    THardTypeSet HardSet;
    std::vector<double> Values;
};

TConClass::TState TConClass::SaveState() const
{
    TState S{FConType,      FHardeningType,       FDensytyType,
             FName,         FCurConClassNameList, FCurDensityTypeList,
             FHardTypeList, FCurHardTypeList,     {}};
    for (int I = 0; I < VarCount(); ++I)
        S.Values.push_back(GetVar(I)->ValueCi());
    return S;
}

// Fields are written directly rather than through the setters, so the restore runs no checks or
// rebuilds that could throw again. RefreshChoiceVars then puts the saved class and mark lists back
// into the choice variables' possible values, which Values does not hold.
void TConClass::RestoreState(const TState &AState)
{
    FConType = AState.ConType;
    FHardeningType = AState.HardeningType;
    FDensytyType = AState.DensytyType;
    FName = AState.Name;
    FCurConClassNameList = AState.Classes;
    FCurDensityTypeList = AState.Marks;
    FHardTypeList = AState.HardNames;
    FCurHardTypeList = AState.HardSet;
    for (int I = 0; I < VarCount(); ++I)
        GetVar(I)->SetValueCi(AState.Values[size_t(I)]);
    RefreshChoiceVars();
}

void TConClass::ApplyChoices(const TConChoice &AChoice)
{
    // The snapshot is taken before any change, so the catch below can return to it whichever step
    // failed.
    const TState Old = SaveState();
    try {
        if (AChoice.ConType) {
            SetConType(*AChoice.ConType);
            // Keeping a hardening the new type has no values for would give
            // it a modulus of 0.
            if (!AChoice.HardeningType && !FCurHardTypeList.Contains(FHardeningType))
                for (THardeningType H : {htNatural, htStrem, htAutoclaving})
                    if (FCurHardTypeList.Contains(H)) {
                        // Kinds are tried in the order natural, steam, autoclave. Switching to
                        // cellular concrete from natural hardening picks autoclaving, the only
                        // kind cellular concrete allows.
                        SetHardeningType(H);
                        break;
                    }
        }
        if (AChoice.HardeningType)
            SetHardeningType(*AChoice.HardeningType);
        if (AChoice.DensytyType)
            SetDensytyType(*AChoice.DensytyType);
        // The class is applied even when not given, so strengths and modulus are looked up again
        // for the new type, mark and hardening.
        SetConClass(AChoice.ConClass ? *AChoice.ConClass : Old.Name);
    } catch (...) {
        // Restores the state, then rethrows the same error to the caller.
        RestoreState(Old);
        throw;
    }
}

TConChoice TConClass::Choices() const
{
    return {FConType, FHardeningType, FDensytyType, FName};
}

void TConClass::SetConType(TConType AType)
{
    // Saved task files hold the ordinal as a byte; a damaged one must not
    // index past the tables.
    if (AType < 0 || AType >= ConTypeCount)
        throw ECalcError(QStringLiteral("Не допустимий тип бетону!"));
    FConType = AType;
    // The mark list is rebuilt first because the correction below reads it. Types without marks
    // get -1, and a mark the new type does not offer becomes its first one, D800 or D500.
    RebuildDensityList();
    // Heavy and fine-grained concrete have no marks.
    if (FCurDensityTypeList.isEmpty())
        SetDensytyType(-1);
    else if (!FCurDensityTypeList.contains(MarkText(FDensytyType)))
        SetDensytyType(FCurDensityTypeList.first());
    // The class list, hardening kinds and coefficients all depend on the type and on the mark just
    // corrected.
    RebuildClassList();
    RebuildHardTypeList();
    RefreshCoefficients();
    RefreshChoiceVars();
}

void TConClass::SetConType(const QString &AName)
{
    TConType Type;
    if (ConTypeByName(AName, Type))
        SetConType(Type);
}

void TConClass::SetHardeningType(THardeningType AType)
{
    // Checked against the kinds of the current type, so the type has to be set first.
    if (!FCurHardTypeList.Contains(AType))
        throw ECalcError(QStringLiteral("Не допустимий тип тверденння!"));
    FHardeningType = AType;
    // The classes of cellular concrete depend on the hardening; a list left
    // from the old kind would offer classes the new one does not allow.
    RebuildClassList();
    RefreshChoiceVars();
}

void TConClass::SetConHard(const QString &AName)
{
    THardeningType Type;
    if (HardeningTypeByName(AName, Type))
        SetHardeningType(Type);
}

void TConClass::SetDensytyType(qint32 AMark)
{
    // The mark is not checked against the offered list. An unlisted mark leaves only the lowest
    // class and, in EbRow, no modulus row.
    FDensytyType = AMark;
    RebuildClassList();
    RefreshCoefficients();
    RefreshChoiceVars();
}

void TConClass::SetDensytyType(const QString &AText)
{
    qint32 Mark;
    if (DensytyTypeByText(AText, Mark))
        SetDensytyType(Mark);
}

QString TConClass::GetStrDenType() const
{
    // For -1 this gives "D-1", which RefreshChoiceVars does not find, so the mark choice index
    // becomes -1.
    return MarkText(FDensytyType);
}

QString TConClass::GetRTFConType() const
{
    return Bold(GetStrConType());
}

QString TConClass::GetRTFHardType() const
{
    return Bold(GetStrConHard());
}

void TConClass::SetConClass(const QString &AName)
{
    const int Class = ClassIndex(AName);
    if (Class < 0)
        throw ECalcError(QStringLiteral("Клас бетону не знайдено!"));
    FName = AName;
    // The four table values are in MPa and are scaled by 10^6 into SI. A type's row comes from
    // StrengthRow, not from its ordinal.
    const double *Strengths = arClassCon[Class][StrengthRow()];
    for (int I = 0; I < 4; ++I)
        GetVar(I)->SetValueCi(Strengths[I] * 1000000);

    // Steam and autoclave hardening have their own tables; natural hardening, and any other value,
    // reads arConEbNatural.
    const double(*Table)[EbRowCount] = FHardeningType == htAutoclaving ? arConEbAutoclave
                                       : FHardeningType == htStrem     ? arConEbSteam
                                                                       : arConEbNatural;
    const int Row = EbRow();
    // The modulus table is in thousands of MPa, hence the factor 1000 × 10^6; a row of -1 gives 0.
    Eb()->SetValueCi(Row < 0 ? 0 : Table[Class][Row] * 1000 * 1000000);
    RefreshChoiceVars();
}

// Maps the type to its strength row. Porous and cellular concrete swap places here: ctCellular (5)
// reads row 6 and ctAerated (6) reads row 5.
int TConClass::StrengthRow() const
{
    switch (FConType) {
    case ctHavy:
        return srHeavy;
    case ctFineA:
        return srFineA;
    case ctFineB:
        return srFineB;
    case ctFineC:
        return srFineC;
    case ctLite:
        return srLite;
    case ctAerated:
        return srAerated;
    case ctCellular:
        return srCellular;
    }
    // Reached only for a value outside the enum.
    return srHeavy;
}

int TConClass::EbRow() const
{
    // Heavy concrete and the three fine-grained types have one row each, numbered as their
    // ordinals 0 to 3.
    if (FConType <= ctFineC)
        return FConType;
    const bool Cellular = FConType == ctCellular;
    const int First = Cellular ? CellularMarkFirst : LiteMarkFirst;
    const int Last = Cellular ? CellularMarkLast : LiteMarkLast;
    // A mark the tables have no row for has no modulus (the tables' 0),
    // rather than borrowing the row of heavy concrete.
    if (FDensytyType < First || FDensytyType > Last || FDensytyType % 100 != 0)
        return -1;
    // Porous concrete is checked against LiteMarkFirst and LiteMarkLast too, so D1500 to D2000 set
    // directly still find a row.
    const int Base = Cellular ? EbRowCellular : FConType == ctLite ? EbRowLite : EbRowAerated;
    // Worked examples: lightweight D1000 is row 4 + (1000 − 800)/100 = 6; porous D1400 is 17 + 6 =
    // 23; cellular D700 is 30 + 2 = 32.
    return Base + (FDensytyType - First) / 100;
}

void TConClass::RebuildDensityList()
{
    FCurDensityTypeList.clear();
    // Last = -1 keeps the loop below from running for types without marks.
    int First = 0, Last = -1;
    switch (FConType) {
    case ctLite:
        First = LiteMarkFirst;
        Last = LiteMarkLast;
        break;
    case ctCellular:
        First = CellularMarkFirst;
        Last = CellularMarkLast;
        break;
    case ctAerated:
        First = LiteMarkFirst;
        Last = AeratedMarkLast;
        break;
    default:
        break; // no marks
    }
    // Lightweight concrete gets D800 to D2000 (13 marks), cellular D500 to D1200 (8), porous D800
    // to D1400 (7).
    for (int Mark = First; Mark <= Last; Mark += 100)
        FCurDensityTypeList << MarkText(Mark);
}

void TConClass::RebuildClassList()
{
    // The heavy and fine-grained lists are fixed. The others depend on the current mark, and the
    // cellular list also on the hardening, so both of those setters call this again.
    switch (FConType) {
    case ctHavy: // B3.5 .. B60
        FCurConClassNameList = ClassNames(4, 18);
        break;
    case ctFineA: // B3.5 .. B40
        FCurConClassNameList = ClassNames(4, 14);
        break;
    case ctFineB: // B3.5 .. B30
        FCurConClassNameList = ClassNames(4, 12);
        break;
    case ctFineC: // B15 .. B60
        FCurConClassNameList = ClassNames(9, 18);
        break;
    case ctLite:
        FCurConClassNameList = ClassNamesByMark(LiteClasses, FDensytyType);
        break;
    case ctAerated:
        FCurConClassNameList = ClassNamesByMark(AeratedClasses, FDensytyType);
        break;
    case ctCellular:
        FCurConClassNameList = FHardeningType == htAutoclaving
                                   ? ClassNamesByMark(CellularAutoclaveClasses, FDensytyType)
                                   : ClassNamesByMark(CellularOtherClasses, FDensytyType);
        break;
    }
}

void TConClass::RebuildHardTypeList()
{
    FCurHardTypeList.Clear();
    FHardTypeList.clear();
    // Allow keeps the set and the displayed names in step, one name per included kind.
    auto Allow = [this](THardeningType AType, const char16_t *AName) {
        FCurHardTypeList.Include(AType);
        FHardTypeList << QString::fromUtf16(AName);
    };
    // Heavy, lightweight and porous concrete allow all three kinds; fine-grained A and B allow
    // natural and steam; fine-grained C and cellular allow only autoclaving.
    switch (FConType) {
    case ctHavy:
    case ctLite:
    case ctAerated:
        Allow(htNatural, u"Природний");
        Allow(htStrem, u"Парові Камери");
        Allow(htAutoclaving, u"Автоклавний");
        break;
    case ctFineA:
    case ctFineB:
        Allow(htNatural, u"Природний");
        Allow(htStrem, u"Парові Камери");
        break;
    case ctFineC:
    case ctCellular:
        Allow(htAutoclaving, u"Автоклавний");
        break;
    }
}

void TConClass::RefreshCoefficients()
{
    // C{} leaves all four at 0 for a type outside the enum.
    struct TCofs {
        double Alpha, Phi2, Phi3, Phi4;
    } C{};
    switch (FConType) {
    case ctHavy:
        C = {0.85, 2.0, 0.6, 1.5};
        break;
    case ctFineA:
        C = {0.8, 1.7, 0.5, 1.2};
        break;
    case ctFineB:
    case ctFineC:
        C = {0.75, 1.7, 0.5, 1.2};
        break;
    // Lightweight concrete of D1900 or D2000 has its own coefficients, which is why SetDensytyType
    // refreshes them.
    case ctLite:
        C = FDensytyType == 1900 || FDensytyType == 2000 ? TCofs{0.8, 1.9, 0.5, 1.2}
                                                         : TCofs{0.8, 1.75, 0.4, 1.0};
        break;
    case ctCellular:
        C = {0.8, 2.0, 0.6, 1.5};
        break;
    case ctAerated:
        C = {0.8, 1.5, 0.4, 1.0};
        break;
    }
    Alpha_b()->SetValueCi(C.Alpha);
    Phi_b2()->SetValueCi(C.Phi2);
    Phi_b3()->SetValueCi(C.Phi3);
    Phi_b4()->SetValueCi(C.Phi4);
}

void TConClass::RefreshChoiceVars()
{
    // A text condition reads the chosen text as PosibleVal[value], so each
    // choice variable carries the list it chooses from and the index of the
    // current choice in it (-1 when the choice is not in the list).
    ConTypeVar()->SetValueCi(ConTypeVarNames().indexOf(GetStrConType()));
    // Stored as the ordinal, which is also its position in HardeningNames.
    HardeningTypeVar()->SetValueCi(FHardeningType);
    *ConClassVar()->PosibleVal() = FCurConClassNameList;
    // Gives -1 when the current class is not among the offered ones, for instance between a change
    // of mark and the next SetConClass.
    ConClassVar()->SetValueCi(FCurConClassNameList.indexOf(FName));
    *DensytyTypeVar()->PosibleVal() = FCurDensityTypeList;
    DensytyTypeVar()->SetValueCi(FCurDensityTypeList.indexOf(GetStrDenType()));
}
