/*
 * Checks the value-type and unit helpers: the two-way mapping between each TValType ordinal and
 * its stored name, the unit lists offered per type, the default units and precisions of TUnitSet,
 * the force and length factors read from the program-wide USU set, and the rewriting of Greek
 * letter names for reports and captions. Soft errors are captured through TMessageRecorder, so
 * each test that expects silence or a report keeps a recorder alive around the calls it checks.
 * The unit-list test feeds every offered unit back through TRoz, which ties the list text to unit
 * parsing and printing.
 */
#include "calc/Roz.h"
#include "calc/TypesUnit.h"
#include "calc/UnitSet.h"
#include "model/ComonProcedures.h"

#include <gtest/gtest.h>

TEST(ValType, NamesAreThePersistedForm)
{
    const QStringList Names = {
        "Довжина", "Переріз",    "Площа",          "Сила",
        "Тиск",    "Момент",     "Переміщення",    "Погонне навантаження",
        "Густина", "Коефіцієнт", "Без типу",       "Момент інерції",
        "Об'єм",   "Кривизна",   "Площа арматури",
    };
    // The list must cover every ordinal from 0 to ValTypeCount - 1, so the loop below checks both
    // directions for every type, and a new type without a name fails here first.
    ASSERT_EQ(Names.size(), ValTypeCount);
    for (int I = 0; I < ValTypeCount; ++I) {
        EXPECT_EQ(GetStrVarType(TValType(I)), Names[I]) << I;
        EXPECT_EQ(GetVarType(Names[I]), TValType(I)) << I;
    }
}

TEST(ValType, UnknownNamesAndOrdinals)
{
    // The recorder collects soft errors raised while it lives; the first loop must leave it empty,
    // while each of the two bad ordinals below adds one entry.
    TMessageRecorder Rec;
    // Compared exactly; no text matches a real type.
    for (const QString &Text : {QString("довжина"), QString("Довжина "), QString()})
        EXPECT_FALSE(IsValType(GetVarType(Text))) << Text.toStdString();
    EXPECT_TRUE(Rec.SoftErrors.isEmpty());

    // Ordinal 15 is past the last named type, and vtNoType has no name either; both give an empty
    // string and one soft error each, hence the two identical expected entries.
    EXPECT_EQ(GetStrVarType(TValType(15)), "");
    EXPECT_EQ(GetStrVarType(vtNoType), "");
    EXPECT_EQ(Rec.SoftErrors,
              QStringList(2, "Помилка в коді програми. Заданого типу змінної не існує"));
}

TEST(ValType, EditorOffersTheNamesInItsOwnOrder)
{
    // The editor order differs from the ordinal order: displacement and volume move up next to
    // length and area, and the untyped entry comes last.
    EXPECT_EQ(VarTypeNamesForEditor(),
              (QStringList{"Довжина", "Переріз", "Переміщення", "Площа", "Об'єм", "Сила", "Тиск",
                           "Момент", "Погонне навантаження", "Густина", "Коефіцієнт",
                           "Момент інерції", "Кривизна", "Площа арматури", "Без типу"}));
}

TEST(PosibleRoz, OffersUnitsPerTypeOneALine)
{
    // Each unit is followed by a newline, so a coefficient with no unit still yields one line
    // holding an empty name.
    EXPECT_EQ(PosibleRozByType(vtCrossSection, true), "м\nсм\nмм\n");
    EXPECT_EQ(PosibleRozByType(vtArmArea, true), "м^2\nсм^2\nмм^2\n");
    EXPECT_EQ(PosibleRozByType(vtForse, true), "Н\nкН\nт\nкг\n");
    EXPECT_EQ(PosibleRozByType(vtCurvature, true), "1/м\n1/см\n1/мм\n");
    EXPECT_EQ(PosibleRozByType(vtCof, true), "\n");
    // The untyped value and an unknown ordinal get a placeholder line rather than an empty list.
    EXPECT_EQ(PosibleRozByType(vtUnType, true), "<NO DATA>\n");
    EXPECT_EQ(PosibleRozByType(TValType(99), false), "<NO DATA>\n");

    // The mask flag changes only the leading pressure entries: the masked list starts with named
    // units such as Па and МПа, the plain one with force-per-area spellings, and from the seventh
    // entry on both are identical.
    const QStringList Masked = PosibleRozByType(vtPresser, true).split('\n');
    const QStringList Plain = PosibleRozByType(vtPresser, false).split('\n');
    EXPECT_EQ(Masked.mid(0, 6), (QStringList{"Па", "Н/см^2", "МПа", "кПа", "кН/см^2", "кН/мм^2"}));
    EXPECT_EQ(Plain.mid(0, 4), (QStringList{"Н/м^2", "Н/см^2", "Н/мм^2", "кН/м^2"}));
    EXPECT_EQ(Masked.mid(6), Plain.mid(6));
    EXPECT_EQ(PosibleRozByType(vtMoment, true).split('\n').mid(0, 4),
              (QStringList{"Н*м", "Н*см", "Н*мм", "кН*м"}));
}

TEST(PosibleRoz, EveryOfferedUnitReadsBackAsItsTypeAndText)
{
    // The lists are what users pick from: each entry must read, write back
    // unchanged and denote its type (the three lengths and two areas share one).
    for (int T = 0; T < ValTypeCount; ++T) {
        // Coefficients and untyped values offer no real unit to parse, so they are skipped.
        if (T == vtCof || T == vtUnType)
            continue;
        TValType Expected = TValType(T);
        if (T == vtCrossSection || T == vtDisplasment)
            Expected = _vtLinear;
        if (T == vtArmArea)
            Expected = vtArea;
        for (bool Mask : {true, false}) {
            QStringList Units = PosibleRozByType(TValType(T), Mask).split('\n');
            // Every list ends in a newline, so splitting leaves an empty last element; taking it
            // off checks that ending and keeps an empty unit out of the inner loop.
            ASSERT_EQ(Units.takeLast(), "");
            for (const QString &U : Units) {
                TRoz R;
                // The mask is set to the list's own setting so that the printed form can match the
                // text the unit came from.
                R.SetRozMask(Mask);
                R.SetStrRoz(U);
                EXPECT_EQ(R.GetStrRoz(), U) << T;
                EXPECT_EQ(R.GetRozType(), Expected) << U.toStdString();
            }
        }
    }
}

TEST(UnitSet, DefaultsByValueType)
{
    // A default-constructed set holds the starting units and precisions; the table has one row for
    // each value type, including cross section and displacement, whose units differ from plain
    // length.
    const TUnitSet S;
    const struct {
        TValType Type;
        QString Roz;
        int Prec;
    } Cases[] = {
        {_vtLinear, "м", 3},        {vtCrossSection, "см", 3},
        {vtArea, "см^2", 4},        {vtForse, "т", 3},
        {vtPresser, "Н/мм^2", 3},   {vtMoment, "т*м", 3},
        {vtDisplasment, "мм", 3},   {vtDestrebutedForse, "т/м", 3},
        {vtUnitWeight, "т/м^3", 3}, {vtCof, "1", 6},
        {vtUnType, "", 6},          {vtIMoment, "см^4", 3},
        {vtVolume, "м^3", 3},       {vtCurvature, "1/м", 4},
        {vtArmArea, "см^2", 4},
    };
    TMessageRecorder Rec;
    for (const auto &C : Cases) {
        EXPECT_EQ(S.GetRozByType(C.Type), C.Roz) << C.Type;
        EXPECT_EQ(S.GetPrecByType(C.Type), C.Prec) << C.Type;
    }
    EXPECT_TRUE(Rec.SoftErrors.isEmpty());
    // The named accessors and the index-based GetRoz read the same entries as the by-type lookups.
    EXPECT_EQ(S.Displasment(), "мм");
    EXPECT_EQ(S.GetRoz(TUnitSet::usVolume), "м^3");
    EXPECT_EQ(S.CurvaturePrec(), 4);
}

TEST(UnitSet, EntriesAreSetByIndexOrProperty)
{
    TUnitSet S;
    // Setting by property and by index both target the reinforcement-area entry, and the by-type
    // lookup then sees both changes.
    S.SetArmArea("мм^2");
    S.SetPrec(TUnitSet::usArmArea, 1);
    EXPECT_EQ(S.GetRozByType(vtArmArea), "мм^2");
    EXPECT_EQ(S.GetPrecByType(vtArmArea), 1);
    EXPECT_EQ(S.GetRozByType(vtArea), "см^2"); // areas of sections keep their own entry
    // Index 14 lies outside the set, so the write is dropped and the read gives an empty string; a
    // negative index likewise reads as precision 0.
    S.SetRoz(14, "м");                         // outside the set: ignored
    EXPECT_EQ(S.GetRoz(14), "");
    EXPECT_EQ(S.GetPrec(-1), 0);
}

TEST(UnitSet, UnknownOrdinalsAreReportedAndGiveNothing)
{
    TMessageRecorder Rec;
    const TUnitSet S;
    // Both ordinals are outside the enum; each call returns its empty default and files its own
    // message, one about the type and then one about the precision, in call order.
    EXPECT_EQ(S.GetRozByType(TValType(15)), "");
    EXPECT_EQ(S.GetPrecByType(TValType(-3)), 0);
    EXPECT_EQ(Rec.SoftErrors,
              (QStringList{"Помилка в коді програми. Неможливо визначити тип змінної оскільки "
                           "заданого типу змінної не передбачено",
                           "Помилка в коді програми. Неможливо визначити точність змінної "
                           "оскільки заданого типу змінної не передбачено"}));
}

TEST(UnitSet, CoefficientsOfTheDisplayUnits)
{
    // USU is global, so the test saves it, resets it to defaults and restores it at the end;
    // otherwise later tests would see the changed moment unit.
    const TUnitSet Saved = USU;
    USU = TUnitSet();
    // With the default moment unit т*м the force factor is 0.0001 and the length factor 1; -1
    // means the type has no such part, as length has no force and force has no length.
    EXPECT_EQ(GetForceCofByRozType(vtMoment), 0.0001L);
    EXPECT_EQ(GetLengthCofByRozType(vtMoment), 1.0L);
    EXPECT_EQ(GetForceCofByRozType(vtPresser), 1.0L);
    EXPECT_EQ(GetLengthCofByRozType(vtPresser), 1000.0L);
    EXPECT_EQ(GetLengthCofByRozType(vtCrossSection), 100.0L);
    EXPECT_EQ(GetForceCofByRozType(_vtLinear), -1.0L);
    EXPECT_EQ(GetLengthCofByRozType(vtForse), -1.0L);
    {
        TMessageRecorder Rec;
        // Coefficients and untyped values also return -1, but as an expected case with no message;
        // only the unknown ordinal 20 is reported.
        for (TValType T : {vtCof, vtUnType}) {
            EXPECT_EQ(GetForceCofByRozType(T), -1.0L) << T;
            EXPECT_EQ(GetLengthCofByRozType(T), -1.0L) << T;
        }
        EXPECT_TRUE(Rec.SoftErrors.isEmpty());
        EXPECT_EQ(GetForceCofByRozType(TValType(20)), -1.0L);
        EXPECT_EQ(Rec.SoftErrors.size(), 1);
    }
    // The program-wide set is what counts.
    USU.SetMoment("кН*мм");
    // After switching to кН*мм the factors become 0.001 and 1000, so each call reads the current
    // USU rather than a stored value.
    EXPECT_EQ(GetForceCofByRozType(vtMoment), 0.001L);
    EXPECT_EQ(GetLengthCofByRozType(vtMoment), 1000.0L);
    USU = Saved;
}

TEST(GreekNames, ReportEscapesAndCaptions)
{
    const struct {
        QString Name;
        QString Report;
        QString Caption;
    } Cases[] = {
        {"phi_b2", "\\u966?\\c_b2", "φ_b2"},
        {"Delta", "\\u916?\\c", "δ"}, // capital in the report, small on screen
        {"gamma_f", "\\u947?\\c_f", "γ_f"},
        {"SIGMA", "\\u963?\\c", "σ"},
        {"nju", "\\u957?\\c", "ν"},
        {"mju_s", "\\u956?\\c_s", "μ_s"},
        {"xsi_R", "\\u958?\\c_R", "ξ_R"},
        {"omega", "\\u969?\\c", "ω"},
        {"beta", "\\u946?\\c", "β"},
        {"epsilon_b", "\\u949?\\c_b", "ε_b"},
        {"chi", "\\u967?\\c", "χ"},
        {"R_b", "R_b", "R_b"},
        // Earlier names are replaced first: "xsigma" is x and sigma.
        {"xsigma", "x\\u963?\\c", "xσ"},
        // Two names in a row need no space between the escapes.
        {"gammaalpha", "\\u947?\\c\\u945?\\c", "γα"},
        // A later name must not match across an escape's "c".
        {"gammaHi", "\\u947?\\c Hi", "γHi"},
        // Cyrillic stays (code page 1251); what the code page lacks is "?".
        {"Мост_ω", "Мост_?", "Мост_ω"},
    };
    // Each name goes through both converters: the report form uses rich-text escapes for the Greek
    // letter, and the caption form uses the letter itself.
    for (const auto &C : Cases) {
        EXPECT_EQ(ConvertToUnicodeSymbols_(C.Name), C.Report) << C.Name.toStdString();
        EXPECT_EQ(CaptionReplaceGreekSymbol(C.Name), C.Caption) << C.Name.toStdString();
    }
}

TEST(GreekNames, ControlWordEndsWithASpaceWhereAReaderWouldSwallowTheName)
{
    // A rich-text reader takes Latin letters of either case, digits and "-"
    // after "\c" into the control word, and a space after it as its end;
    // only there one space ends it.
    const struct {
        QString Name;
        QString Report;
    } Cases[] = {
        {"alpha1", "\\u945?\\c 1"},   {"sigmax", "\\u963?\\c x"}, {"gamma-1", "\\u947?\\c -1"},
        {"gammahi", "\\u947?\\c hi"}, {"alphaX", "\\u945?\\c X"}, {"alphaR", "\\u945?\\c R"},
        {"gamma b", "\\u947?\\c  b"}, // the space read as the end, then the space
        {"phi_b2", "\\u966?\\c_b2"},  {"betaі", "\\u946?\\cі"}, // Ukrainian і is no Latin letter
        {"alpha(", "\\u945?\\c("},
    };
    // One space is added only when the next character would otherwise join the control word; an
    // underscore, a bracket or a non-Latin letter ends it on its own.
    for (const auto &C : Cases)
        EXPECT_EQ(ConvertToUnicodeSymbols_(C.Name), C.Report) << C.Name.toStdString();
}
