#pragma once

// The dimension of a value: a product of powers of one length unit and one
// force unit. Values are held in metres and newtons; the dimension says in
// which units they are shown, and reads and writes unit texts such as "кН*м".

#include "TypesUnit.h"

#include <QString>
#include <vector>

enum TSimpleRozType : int {
    srtLength = 0,
    srtForse = 1,
    srtTime = 2, // has no unit word; never comes from a unit text
    srtOne = 3,  // the neutral "1"; never stored in a dimension
};

// One factor: its unit is Cof of them per base unit (1000 for "мм", 0.001 for
// "кН"), raised to Pow, which may be negative or fractional.
struct TSimpleRoz {
    TSimpleRozType FType = srtOne;
    long double Cof = 1;
    long double Pow = 1;
};

// The factor a unit word stands for ("мм", "кН", "1", ...), matched without
// regard to letter case; false for any other word.
bool UnitWordToSimpleRoz(const QString &AWord, TSimpleRoz &ARoz);

// A power as a unit text writes it, with the current decimal separator, and
// how the text reads back. A power is usually an exponent a formula gave, a
// double: it is written as the shortest text of that double ("0.3333333333333333",
// not the 20 digits of its extended value), and a text of at most 17
// significant digits reads as the double it names. Any other extended power
// is written with at least 18 digits and reads back as that extended value.
QString PowerToStr(long double APow);
bool PowerTextToExtended(const QString &AText, long double &APow);

class TRoz {
public:
    TRoz() = default;
    // Reads a unit text; raises ESyntaxError as SetStrRoz does.
    explicit TRoz(const QString &AStrRoz);

    // Appends a copy without any of the checks of multiplication.
    void Add(const TSimpleRoz &ARoz);
    void Clear() { FSimpleRozs.clear(); }

    // Multiplication keeps at most one factor per kind: the unit of the first
    // factor of a kind wins («м*мм» is "м^2"), a power summing to exactly zero
    // removes the factor, and "1" is ignored.
    void MultiplayOn(const TSimpleRoz &ARoz);
    void MultiplayOn(const TRoz &ARoz);
    void DivadeOn(const TSimpleRoz &ARoz);
    // Raises ARoz to the power -1 in place and multiplies it in: the operand
    // is left inverted, which the formula evaluator relies on.
    void DivadeOn(TRoz &ARoz);
    void Power(long double AExponent);

    // True with the list index of the first factor of that kind.
    bool HasRozType(TSimpleRozType AType, int &AIndex) const;
    int ItemCount() const { return int(FSimpleRozs.size()); }
    // A pointer into the list: changing the factor changes the dimension.
    TSimpleRoz *GetItem(int AIndex) { return &FSimpleRozs.at(size_t(AIndex)); }
    const TSimpleRoz *GetItem(int AIndex) const { return &FSimpleRozs.at(size_t(AIndex)); }

    // The unit text. Reading empties the dimension first and raises
    // ESyntaxError on a bad text, leaving the factors read so far.
    void SetStrRoz(const QString &AText);
    QString GetStrRoz() const;
    QString StrRoz() const { return GetStrRoz(); }
    // The unit word of one factor with its absolute power ("мм^2").
    static QString GetSimpleRozStr(const TSimpleRoz &ARoz);

    // How many display units make one base unit: the product of Cof^Pow.
    long double GetConvertCof() const;
    long double ConvertCof() const { return GetConvertCof(); }

    // The coefficient of the force (length) factor, or -1 without one.
    // Setting -1 removes the factor; setting anything on a dimension without
    // such a factor does nothing.
    long double GetForseCof() const { return GetCof(srtForse); }
    void SetForseCof(long double ACof) { SetCof(srtForse, ACof); }
    long double ForseCof() const { return GetForseCof(); }
    long double GetLengthCof() const { return GetCof(srtLength); }
    void SetLengthCof(long double ACof) { SetCof(srtLength, ACof); }
    long double LengthCof() const { return GetLengthCof(); }

    // The value type the dimension denotes, by the powers of force and length.
    TValType GetRozType() const;
    TValType RozType() const { return GetRozType(); }

    // While on, "МПа", "кПа" and "Па" stand for "Н/мм^2", "кН/м^2", "Н/м^2".
    bool RozMask() const { return fShowRozMask; }
    void SetRozMask(bool AValue) { fShowRozMask = AValue; }
    // Short name to unit text, and unit text to short name; other texts, or
    // any text while the mask is off, come back unchanged.
    QString CheckRozMask(const QString &AText) const;
    QString GetRozMask(const QString &AText) const;

private:
    long double GetCof(TSimpleRozType AType) const;
    void SetCof(TSimpleRozType AType, long double ACof);

    bool fShowRozMask = true;
    std::vector<TSimpleRoz> FSimpleRozs; // in the order first multiplied in
};
