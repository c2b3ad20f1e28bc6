#include "TypesUnit.h"

#include "Roz.h"
#include "UnitSet.h"
#include "model/ComonProcedures.h"

namespace {

// Indexed by TValType; the persisted form of a value type.
const char16_t *const ValTypeNames[ValTypeCount] = {
    u"Довжина", u"Переріз",    u"Площа",          u"Сила",
    u"Тиск",    u"Момент",     u"Переміщення",    u"Погонне навантаження",
    u"Густина", u"Коефіцієнт", u"Без типу",       u"Момент інерції",
    u"Об'єм",   u"Кривизна",   u"Площа арматури",
};

// Greek letter names in the order they are replaced: a later name never
// matches inside an earlier one's result ("xsigma" is x and sigma).
const struct {
    const char *Name;
    const char *Report; // rich-text escape: the letter, then an empty control word
    char16_t Caption;
} GreekNames[] = {
    {"gamma", "\\u947?\\c", u'γ'},
    {"sigma", "\\u963?\\c", u'σ'},
    {"alpha", "\\u945?\\c", u'α'},
    {"xsi", "\\u958?\\c", u'ξ'},
    {"omega", "\\u969?\\c", u'ω'},
    // The report shows a capital delta (increments), captions the small one.
    {"delta", "\\u916?\\c", u'δ'},
    // "nju" is nu in both places (the letter eta would be another quantity).
    {"nju", "\\u957?\\c", u'ν'},
    {"phi", "\\u966?\\c", u'φ'},
    {"mju", "\\u956?\\c", u'μ'},
    {"beta", "\\u946?\\c", u'β'},
    {"epsilon", "\\u949?\\c", u'ε'},
    {"chi", "\\u967?\\c", u'χ'},
};

char16_t AsciiLower(char16_t C)
{
    return C >= u'A' && C <= u'Z' ? char16_t(C + 32) : C;
}

// Replaces every occurrence of the Latin name, ignoring the case of Latin
// letters only, so no other character can pass for one of them.
QString ReplaceName(const QString &AText, const char *AName, const QString &ABy)
{
    const qsizetype Len = qsizetype(qstrlen(AName));
    QString Result;
    Result.reserve(AText.size());
    qsizetype I = 0;
    while (I < AText.size()) {
        bool Match = I + Len <= AText.size();
        for (qsizetype K = 0; Match && K < Len; ++K)
            Match = AsciiLower(AText.at(I + K).unicode()) == char16_t(AName[K]);
        if (Match) {
            Result += ABy;
            I += Len;
        } else {
            Result += AText.at(I);
            ++I;
        }
    }
    return Result;
}

} // namespace

TValType GetVarType(const QString &AName)
{
    for (int I = 0; I < ValTypeCount; ++I)
        if (AName == QStringView(ValTypeNames[I]))
            return TValType(I);
    return vtNoType;
}

QString GetStrVarType(TValType AType)
{
    if (!IsValType(AType)) {
        SoftError(QStringLiteral("Помилка в коді програми. Заданого типу змінної не існує"));
        return QString();
    }
    return QString::fromUtf16(ValTypeNames[AType]);
}

QStringList VarTypeNamesForEditor()
{
    static const TValType Order[] = {
        _vtLinear,   vtCrossSection, vtDisplasment,      vtArea,       vtVolume, vtForse,
        vtPresser,   vtMoment,       vtDestrebutedForse, vtUnitWeight, vtCof,    vtIMoment,
        vtCurvature, vtArmArea,      vtUnType,
    };
    QStringList Result;
    for (TValType T : Order)
        Result << GetStrVarType(T);
    return Result;
}

QString PosibleRozByType(TValType ValType, bool fShowRozMask)
{
    // Force units in the order offered with products and quotients.
    static const char16_t *const Forces[] = {u"Н", u"кН", u"т", u"кг"};
    static const char16_t *const Lengths[] = {u"м", u"см", u"мм"};
    QStringList Units;
    auto Combined = [&](const QString &AOper, const QString &APow) {
        for (const char16_t *F : Forces)
            for (const char16_t *L : Lengths)
                Units << QString::fromUtf16(F) + AOper + QString::fromUtf16(L) + APow;
    };
    auto Lengths_ = [&](const QString &APrefix, const QString &APow) {
        for (const char16_t *L : Lengths)
            Units << APrefix + QString::fromUtf16(L) + APow;
    };
    switch (ValType) {
    case _vtLinear:
    case vtCrossSection:
    case vtDisplasment:
        Lengths_(QString(), QString());
        break;
    case vtArea:
    case vtArmArea:
        Lengths_(QString(), QStringLiteral("^2"));
        break;
    case vtForse:
        for (const char16_t *F : Forces)
            Units << QString::fromUtf16(F);
        break;
    case vtPresser: {
        Combined(QStringLiteral("/"), QStringLiteral("^2"));
        if (fShowRozMask) {
            TRoz Masked; // mask on
            for (QString &U : Units)
                U = Masked.GetRozMask(U);
        }
        break;
    }
    case vtMoment:
        Combined(QStringLiteral("*"), QString());
        break;
    case vtDestrebutedForse:
        Combined(QStringLiteral("/"), QString());
        break;
    case vtUnitWeight:
        Combined(QStringLiteral("/"), QStringLiteral("^3"));
        break;
    case vtCof:
        Units << QString();
        break;
    case vtIMoment:
        Lengths_(QString(), QStringLiteral("^4"));
        break;
    case vtVolume:
        Lengths_(QString(), QStringLiteral("^3"));
        break;
    case vtCurvature:
        Lengths_(QStringLiteral("1/"), QString());
        break;
    default:
        Units << QStringLiteral("<NO DATA>");
        break;
    }
    QString Result;
    for (const QString &U : Units)
        Result += U + QLatin1Char('\n');
    return Result;
}

long double GetForceCofByRozType(TValType AType)
{
    return TRoz(USU.GetRozByType(AType)).GetForseCof();
}

long double GetLengthCofByRozType(TValType AType)
{
    return TRoz(USU.GetRozByType(AType)).GetLengthCof();
}

QString ConvertToUnicodeSymbols_(const QString &AText)
{
    // The report is single-byte text: narrow first, so what the code page
    // lacks is "?" before any name is looked for.
    QString Text = FromCP1251(ToCP1251(AText));

    // Each escape ends in the empty control word "\c". A rich-text reader
    // takes the Latin letters of either case, digits and "-" right after a
    // control word into it, so "alpha1" would lose its "1" and "alphaR" its
    // "R", and it takes one space after it as its end. A mark, which the
    // narrowed text cannot contain, stands after each escape until every
    // name is replaced; it also keeps a later name from matching across an
    // escape's "c" ("gammahi" must not turn into chi). It then becomes the
    // one space that ends the control word where such a character (or a
    // space) follows, and vanishes elsewhere.
    const QChar Mark(char16_t(0xE000));
    for (const auto &G : GreekNames)
        Text = ReplaceName(Text, G.Name, QLatin1String(G.Report) + Mark);

    QString Result;
    Result.reserve(Text.size());
    for (qsizetype I = 0; I < Text.size(); ++I) {
        if (Text.at(I) != Mark) {
            Result += Text.at(I);
            continue;
        }
        const char16_t Next = I + 1 < Text.size() ? Text.at(I + 1).unicode() : 0;
        if ((Next >= u'a' && Next <= u'z') || (Next >= u'A' && Next <= u'Z') ||
            (Next >= u'0' && Next <= u'9') || Next == u'-' || Next == u' ')
            Result += QLatin1Char(' ');
    }
    return Result;
}

QString CaptionReplaceGreekSymbol(const QString &AText)
{
    QString Text = AText;
    for (const auto &G : GreekNames)
        Text = ReplaceName(Text, G.Name, QString(QChar(G.Caption)));
    return Text;
}
