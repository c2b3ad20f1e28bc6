// Materials in the variable store: their numbering, the names it gives their
// variables and the counts and indexes by kind.
#include "MaterialTestSupport.h"

#include "materials/ConClass.h"
#include "materials/MarkedMaterial.h"

#include <gtest/gtest.h>

// Puts materials into a TVars store and checks how they are numbered and named. Each add returns
// the new material, and the store names its variables with "_N" when N, its number within its
// numbering group, is not 0. Old-norm concrete has its own numbering, both reinforcement kinds
// share one, and DSTU concrete has its own. The store also reports counts and lookups by kind,
// where an out-of-range index is refused. A material whose construction fails is neither added nor
// numbered.
TEST(MaterialStore, NumbersConcretesAndSuffixesTheLaterOnes)
{
    TVars Vars;
    // A plain variable added first shows that material numbers count materials of a kind, not
    // positions in the store.
    Vars.Add(std::make_unique<TVar>(2, _vtLinear, "м", "l", 3, ""));
    TConClass *First = Vars.AddConClass("B25", ctHavy, htNatural, -1);
    TConClass *Second = Vars.AddConClass("B5", ctLite, htStrem, 1600);
    EXPECT_EQ(First->arIndex(), 0);
    EXPECT_EQ(Second->arIndex(), 1);
    EXPECT_EQ(Vars.ConCount(), 2);
    EXPECT_EQ(GetConClass(Vars, 1), Second);

    for (const char *Name :
         {"R_b_1", "R_bt_1", "R_b,ser_1", "R_bt,ser_1", "E_b_1", "ConType_1", "HardType_1",
          "ConClass_1", "DenType_1", "alpha_b_1", "phi_b2_1", "phi_b3_1", "phi_b4_1"})
        EXPECT_TRUE(Vars.HasVar(QString::fromUtf8(Name))) << Name;
    // The first concrete's R_b is unsuffixed and equals the B25 heavy-concrete table value, 14.5.
    // The second concrete's values appear only under "_1".
    EXPECT_DOUBLE_EQ(Mpa(Vars.GetVar("R_b")), 14.5);
    EXPECT_DOUBLE_EQ(Mpa(Vars.GetVar("R_b_1")), 2.8);
    EXPECT_DOUBLE_EQ(Mpa(Vars.GetVar("E_b_1")), 10000);
    EXPECT_EQ(Vars.GetVar("ConType_1"), Second->ConTypeVar());

    // Reinforcement after them is the first of its kind: no suffix.
    TArmClass *Arm = Vars.AddArmClass("A-III");
    EXPECT_EQ(Arm->arIndex(), 0);
    EXPECT_EQ(Vars.GetVar("R_s"), Arm->Rs());
}

// Adds the kinds interleaved so that any numbering by store position or by the wrong kind gives a
// different index.
TEST(MaterialStore, BothReinforcementsShareOneNumbering)
{
    // The order makes every other count differ from the one each kind is
    // numbered by.
    TVars Vars;
    TArmClass *Old = Vars.AddArmClass("A-III");
    TDSTUArmClass *Dstu = Vars.AddDSTUArmClass("A400C");
    TDSTUConClass *Con = Vars.AddDSTUConClass("C20/25");
    TDSTUArmClass *Dstu2 = Vars.AddDSTUArmClass("B500");
    TConClass *OldCon = Vars.AddConClass("B15", ctHavy, htNatural, -1);
    TDSTUConClass *Con2 = Vars.AddDSTUConClass("C8/10");

    // Old, Dstu and Dstu2 take 0, 1 and 2 from the shared reinforcement numbering, while Con and
    // Con2 take 0 and 1 from DSTU concrete's numbering. OldCon is 0 because its numbering counts
    // only old-norm concrete.
    EXPECT_EQ(Old->arIndex(), 0);
    EXPECT_EQ(Dstu->arIndex(), 1);
    EXPECT_EQ(Con->arIndex(), 0);
    EXPECT_EQ(Dstu2->arIndex(), 2);
    EXPECT_EQ(OldCon->arIndex(), 0);
    EXPECT_EQ(Con2->arIndex(), 1);
    for (const char *Name : {"f_yk_1", "f_ywd_1", "E_s_1", "epsilon_ud_1", "gamma_s_1",
                             "DSTUArmClass_1", "f_yk_2", "a_5_1", "ArmClass_1"})
        EXPECT_TRUE(Vars.HasVar(QString::fromUtf8(Name))) << Name;
    // The "_1" and "_2" names resolve to Dstu's A400C and Dstu2's B500 values, and f_ck_1 to the
    // C8/10 concrete added last.
    EXPECT_DOUBLE_EQ(Mpa(Vars.GetVar("f_yk_1")), 400);
    EXPECT_DOUBLE_EQ(Vars.GetVar("epsilon_ud_2")->ValueCi(), 0.012);
    EXPECT_DOUBLE_EQ(Mpa(Vars.GetVar("f_ck")), 18.5);
    EXPECT_DOUBLE_EQ(Mpa(Vars.GetVar("f_ck_1")), 7.5);

    EXPECT_EQ(Vars._ArmCount(), 3);
    // SimpleMatCount counts the five marked materials, which are all three reinforcements and both
    // DSTU concretes. ConCount counts only OldCon.
    EXPECT_EQ(Vars.SimpleMatCount(), 5);
    EXPECT_EQ(Vars.DSTUConCount(), 2);
    EXPECT_EQ(Vars.ConCount(), 1);
    EXPECT_EQ(GetArmClass(Vars, 0), Old);
    EXPECT_EQ(GetArmClass(Vars, 2), Dstu2);
    // Marked materials are indexed in adding order: Old 0, Dstu 1, Con 2, Dstu2 3, Con2 4.
    EXPECT_EQ(GetSimpleMatClasses(Vars, 2), Con);
    EXPECT_EQ(GetSimpleMatClasses(Vars, 4), Con2);
    EXPECT_EQ(GetConClass(Vars, 0), OldCon);
    // Counting all six materials in adding order, the second DSTU concrete, Con2, is at position
    // 5. OldCon at 4 is counted too.
    EXPECT_EQ(Vars.GetIndexOfMaterial(1, mkDSTUConClass), 5);

    // The DSTU concrete's class choice is named like the older
    // reinforcement's: a lookup by name finds the one added first.
    EXPECT_EQ(Vars.GetVar("ArmClass"), Old->GetClassVar());
    // Con2 is number 1, so its class choice is "ArmClass_1". Both Old and Con have an unsuffixed
    // "ArmClass", and the lookup above finds Old's, the first added.
    EXPECT_EQ(Vars.GetVar("ArmClass_1"), Con2->GetClassVar());

    // Three reinforcements give indexes 0 to 2, and one old-norm concrete gives only 0.
    EXPECT_EQ(CalcError([&] { GetArmClass(Vars, 3); }), "Індекс матеріалу відсутній");
    EXPECT_EQ(CalcError([&] { GetConClass(Vars, 1); }), "Індекс матеріалу відсутній");
}

TEST(MaterialStore, AMaterialThatCannotBeBuiltIsNotAdded)
{
    TVars Vars;
    Vars.AddArmClass("A-I");
    EXPECT_EQ(CalcError([&] { Vars.AddDSTUArmClass("A-VII"); }),
              "Клас A-VII не знайдено в списку допустимих класів для матеріалу Арматура");
    // Fine-grained concrete of type C with natural hardening is refused with its own message
    // before any variable is added.
    EXPECT_EQ(CalcError([&] { Vars.AddConClass("B25", ctFineC, htNatural, -1); }),
              "Не допустимий тип тверденння!");
    EXPECT_EQ(CalcError([&] { Vars.AddDSTUConClass("B25"); }),
              "Клас B25 не знайдено в списку допустимих класів для матеріалу Бетон важкий");
    EXPECT_EQ(Vars._ArmCount(), 1);
    EXPECT_EQ(Vars.ConCount(), 0);
    EXPECT_EQ(Vars.SimpleMatCount(), 1);
    // The failed one took no number.
    EXPECT_EQ(Vars.AddDSTUArmClass("B500")->arIndex(), 1);
}
