/*
 * Keeps the display unit text and the shown precision for each kind of value in the global set
 * USU. A value type maps through a fixed table to an entry, which indexes the two parallel arrays.
 * An untyped value has no entry, so it gets no unit and borrows the coefficient's precision.
 * Entries out of range read as the empty text or 0, and writes to them are ignored.
 */
#include "UnitSet.h"

#include "model/ComonProcedures.h"

TUnitSet USU;

TUnitSet::TUnitSet()
    : arRoz{QStringLiteral("м"),    QStringLiteral("см"),  QStringLiteral("мм"),
            QStringLiteral("см^2"), QStringLiteral("т"),   QStringLiteral("Н/мм^2"),
            QStringLiteral("т*м"),  QStringLiteral("т/м"), QStringLiteral("т/м^3"),
            QStringLiteral("1"),    QStringLiteral("м^3"), QStringLiteral("см^4"),
            QStringLiteral("1/м"),  QStringLiteral("см^2")},
      arPrec{3, 3, 3, 4, 3, 3, 3, 3, 3, 6, 3, 3, 4, 4}
{}

QString TUnitSet::GetRoz(int AIndex) const
{
    return AIndex >= 0 && AIndex < EntryCount ? arRoz[size_t(AIndex)] : QString();
}

void TUnitSet::SetRoz(int AIndex, const QString &AValue)
{
    if (AIndex >= 0 && AIndex < EntryCount)
        arRoz[size_t(AIndex)] = AValue;
}

int TUnitSet::GetPrec(int AIndex) const
{
    return AIndex >= 0 && AIndex < EntryCount ? arPrec[size_t(AIndex)] : 0;
}

void TUnitSet::SetPrec(int AIndex, int AValue)
{
    if (AIndex >= 0 && AIndex < EntryCount)
        arPrec[size_t(AIndex)] = AValue;
}

int TUnitSet::EntryOfType(TValType AType)
{
    // Indexed by the TValType ordinal, so vtDisplasment (6) gives usDisplasment. vtUnType maps to
    // -1, which would read as the empty text or 0, so both lookups handle it first.
    static const int Entries[ValTypeCount] = {
        usLength,      usCrossSection,     usArea,       usForse, usPresser,         usMoment,
        usDisplasment, usDestrebutedForse, usUnitWeight, usCof,   -1 /* vtUnType */, usIMoment,
        usVolume,      usCurvature,        usArmArea,
    };
    // vtNoType (-1) gives -1 rather than indexing before the table.
    return IsValType(AType) ? Entries[AType] : -1;
}

QString TUnitSet::GetRozByType(TValType AType) const
{
    if (AType == vtUnType)
        return QString();
    if (!IsValType(AType)) {
        SoftError(QStringLiteral("Помилка в коді програми. Неможливо визначити тип змінної "
                                 "оскільки заданого типу змінної не передбачено"));
        return QString();
    }
    return GetRoz(EntryOfType(AType));
}

int TUnitSet::GetPrecByType(TValType AType) const
{
    // An untyped value is shown as precisely as a coefficient.
    if (AType == vtUnType)
        return GetPrec(usCof);
    if (!IsValType(AType)) {
        SoftError(QStringLiteral("Помилка в коді програми. Неможливо визначити точність змінної "
                                 "оскільки заданого типу змінної не передбачено"));
        return 0;
    }
    return GetPrec(EntryOfType(AType));
}
