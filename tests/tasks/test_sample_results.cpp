// The shipped algorithms give the numbers an engineer works out by hand from
// the norms' formulas. Each expected value below was computed independently
// (by hand, with the formulas written next to it) to at least five digits;
// results must agree within 0.1 %.

#include "TaskTestSupport.h"

#include "materials/ConClass.h"
#include "materials/MarkedMaterial.h"

namespace {

constexpr double MPa = 1e6;
constexpr double kN = 1e3;
constexpr double cm2 = 1e-4;

using TValues = std::initializer_list<std::pair<const char *, double>>;
using TChoices = std::initializer_list<std::pair<const char *, const char *>>;

// Sets a material's class or kind the way the data inspector does.
void SetChoice(TVars &AVars, const QString &AName, const QString &AValue)
{
    for (int I = 0; I < AVars.ConCount(); ++I) {
        TConClass *C = GetConClass(AVars, I);
        if (AName == C->SuffixedName(QStringLiteral("ConClass")))
            return C->SetConClass(AValue);
        if (AName == C->SuffixedName(QStringLiteral("ConType")))
            return C->SetConType(AValue);
    }
    for (int I = 0; I < AVars.SimpleMatCount(); ++I) {
        TMarkedMaterial *M = GetSimpleMatClasses(AVars, I);
        if (M->GetClassVar() && AName == M->GetClassVar()->Name())
            return M->SetClassName(AValue);
    }
    ADD_FAILURE() << "no material choice " << AName.toStdString();
}

struct TSamples : TTaskFixture {
    TSamples()
    {
        // The build turns data/alg/*.json into Alg/*.vac; do the same here.
        SaveShippedAlgorithms(ResolveProgramPath("Alg"));
    }

    // Opens a shipped algorithm with its default inputs (no stored ones),
    // sets inputs (in their input units) and material choices, runs it.
    std::unique_ptr<TAlgorithmTask> RunWith(const QString &AFile, TValues AInputs,
                                            TChoices AChoices = {})
    {
        QFile::remove(VarsIniFileName());
        auto T = Open(AFile);
        for (const auto &[Name, Value] : AInputs)
            T->Vars().GetVar(Name)->SetInValue(Value);
        for (const auto &[Name, Value] : AChoices)
            SetChoice(T->Vars(), QString::fromUtf8(Name), QString::fromUtf8(Value));
        // Every case is one the input conditions let through.
        for (int I = 0; I < T->InputVarCount(); ++I) {
            QString Hint;
            EXPECT_TRUE(T->ChackEnteredVal(T->Vars().GetVar(I)->Name(), Hint))
                << AFile.toStdString() << ": " << Hint.toStdString();
        }
        Run(*T);
        return T;
    }

    static double Base(TAlgorithmTask &T, const char *AName)
    {
        EXPECT_TRUE(T.Vars().GetHasVar(AName)) << AName;
        return T.Vars().GetHasVar(AName) ? T.Vars().GetVar(AName)->ValueCi() : qQNaN();
    }
};

#define EXPECT_WITHIN_PERMILLE(Actual, Expected)                                                   \
    EXPECT_NEAR((Actual), (Expected), 1e-3 * std::abs(Expected)) << #Actual

} // namespace

// Required tension reinforcement, СНиП 2.03.01-84 п. 3.12, 3.18, 5.16.
// Defaults: M = 200 кН·м, b = 30 см, h = 60 см, a = 4 см, γb2 = 0.9, heavy B25 (Rb = 14.5 МПа,
// αb = 0.85), A-III (Rs = 365 МПа); h0 = 0.56 м.
TEST_F(TSamples, SnipBendingReinforcement)
{
    auto T = RunWith("snip_bending.vac", {});
    EXPECT_WITHIN_PERMILLE(Base(*T, "R_bd"), 13.05 * MPa); // 0.9 · 14.5
    EXPECT_WITHIN_PERMILLE(Base(*T, "h_0"), 0.56);         // 60 − 4 см
    EXPECT_WITHIN_PERMILLE(Base(*T, "omega"), 0.7456); // 0.85 − 0.008 · 13.05, формула (26)
    EXPECT_WITHIN_PERMILLE(Base(*T, "sigma_scu"), 500 * MPa); // γb2 ≤ 1
    EXPECT_WITHIN_PERMILLE(Base(*T, "sigma_sR"), 365 * MPa);  // Rs of A-III
    // ξR = 0.7456 / (1 + 365/500 · (1 − 0.7456/1.1)) = 0.7456 / 1.235190, формула (25)
    EXPECT_WITHIN_PERMILLE(Base(*T, "xsi_R"), 0.603630);
    EXPECT_WITHIN_PERMILLE(Base(*T, "alpha_R"), 0.421446); // 0.603630 · (1 − 0.301815)
    // αm = 200 000 / (13.05e6 · 0.30 · 0.56²) = 200 000 / 1 227 744
    EXPECT_WITHIN_PERMILLE(Base(*T, "alpha_m"), 0.162900);
    EXPECT_WITHIN_PERMILLE(Base(*T, "xsi"), 0.178904);  // 1 − √(1 − 2 · 0.162900)
    EXPECT_WITHIN_PERMILLE(Base(*T, "zeta"), 0.910548); // 1 − 0.5 · 0.178904
    // As = 200 000 / (365e6 · 0.910548 · 0.56) = 10.746 см² > As,min = 0.0005 · 30 · 56 = 0.84 см²
    EXPECT_WITHIN_PERMILLE(Base(*T, "A_s"), 10.746 * cm2);
    EXPECT_WITHIN_PERMILLE(Base(*T, "A_smin"), 0.84 * cm2);
    EXPECT_TRUE(Plain(*T).contains("38.65% від граничного значення")); // 0.162900 / 0.421446
    EXPECT_FALSE(Plain(*T).contains("мінімальним армуванням"));

    // M = 600 кН·м: αm = 600 000 / 1 227 744 = 0.488701 > αR: compressed reinforcement is
    // needed and there is no As.
    auto T2 = RunWith("snip_bending.vac", {{"M", 600}});
    EXPECT_WITHIN_PERMILLE(Base(*T2, "alpha_m"), 0.488701);
    EXPECT_FALSE(T2->Vars().GetHasVar("A_s"));
    EXPECT_TRUE(Plain(*T2).contains("потрібна стиснута арматура"));
}

// The boundary depth ξR for the cases that used to come out too high (M = 200 кН·м,
// b = 30 см, h0 = 56 см throughout).
TEST_F(TSamples, SnipBoundaryDepthOutsideHeavyConcreteAndMildBars)
{
    const struct {
        const char *Case;
        TValues Inputs;
        TChoices Choices;
        double Omega, SigmaScu, SigmaSR, XsiR, AlphaR, As;
    } Cases[] = {
        // Fine-grained group B: αb = 0.75, Rb = 14.5 МПа; ω = 0.75 − 0.008 · 13.05 = 0.6456;
        // ξR = 0.6456 / (1 + 365/500 · (1 − 0.6456/1.1)) = 0.6456 / 1.301556 = 0.496022;
        // αR = 0.496022 · (1 − 0.248011) = 0.373003; As as for heavy concrete, 10.746 см².
        {"fine-grained B",
         {},
         {{"ConType", "Мілкозернистий групи Б"}},
         0.6456,
         500,
         365,
         0.496022,
         0.373003,
         10.746},
        // γb2 = 1.1: Rbd = 15.95 МПа, ω = 0.85 − 0.1276 = 0.7224, σscu = 400 МПа;
        // ξR = 0.7224 / (1 + 365/400 · (1 − 0.7224/1.1)) = 0.7224 / 1.313236 = 0.550091;
        // αR = 0.398791; αm = 200 000 / (15.95e6 · 0.3 · 0.3136) = 0.133282,
        // ξ = 0.143591, ζ = 0.928204, As = 200 000 / (365e6 · 0.928204 · 0.56) = 10.5416 см².
        {"gamma_b2 = 1.1", {{"gamma_b2", 1.1}}, {}, 0.7224, 400, 365, 0.550091, 0.398791, 10.5416},
        // γb2 = 1.0: ω = 0.85 − 0.116 = 0.734, σscu = 500 МПа;
        // ξR = 0.734 / (1 + 365/500 · (1 − 0.734/1.1)) = 0.590559; αR = 0.416179;
        // αm = 200 000 / (14.5e6 · 0.3 · 0.3136) = 0.146610, ζ = 0.920351, As = 10.6315 см².
        {"gamma_b2 = 1.0", {{"gamma_b2", 1.0}}, {}, 0.734, 500, 365, 0.590559, 0.416179, 10.6315},
        // A-V: Rs = 680 МПа, σsR = 680 + 400 = 1080 МПа;
        // ξR = 0.7456 / (1 + 1080/500 · (1 − 0.7456/1.1)) = 0.7456 / 1.695913 = 0.439645;
        // αR = 0.343001; As = 200 000 / (680e6 · 0.910548 · 0.56) = 5.76807 см².
        {"A-V", {}, {{"ArmClass", "A-V"}}, 0.7456, 500, 1080, 0.439645, 0.343001, 5.76807},
        // A-IV: Rs = 510 МПа, σsR = 910 МПа; ξR = 0.7456 / (1 + 910/500 · 0.322182) = 0.470004;
        // αR = 0.359552; As = 200 000 / (510e6 · 0.910548 · 0.56) = 7.69075 см².
        {"A-IV", {}, {{"ArmClass", "A-IV"}}, 0.7456, 500, 910, 0.470004, 0.359552, 7.69075},
    };
    for (const auto &C : Cases) {
        SCOPED_TRACE(C.Case);
        auto T = RunWith("snip_bending.vac", C.Inputs, C.Choices);
        EXPECT_WITHIN_PERMILLE(Base(*T, "omega"), C.Omega);
        EXPECT_WITHIN_PERMILLE(Base(*T, "sigma_scu"), C.SigmaScu * MPa);
        EXPECT_WITHIN_PERMILLE(Base(*T, "sigma_sR"), C.SigmaSR * MPa);
        EXPECT_WITHIN_PERMILLE(Base(*T, "xsi_R"), C.XsiR);
        EXPECT_WITHIN_PERMILLE(Base(*T, "alpha_R"), C.AlphaR);
        EXPECT_WITHIN_PERMILLE(Base(*T, "A_s"), C.As * cm2);
    }
}

TEST_F(TSamples, SnipBendingMinimumReinforcementGovernsASmallMoment)
{
    // M = 5 кН·м: αm = 5 000 / 1 227 744 = 0.0040725, ξ = 0.0040808, ζ = 0.997960,
    // As = 5 000 / (365e6 · 0.997960 · 0.56) = 0.24512 см² < As,min = 0.84 см².
    auto T = RunWith("snip_bending.vac", {{"M", 5}});
    EXPECT_WITHIN_PERMILLE(Base(*T, "alpha_m"), 0.0040725);
    EXPECT_WITHIN_PERMILLE(Base(*T, "A_s"), 0.84 * cm2);
    EXPECT_TRUE(Plain(*T).contains("Площа арматури приймається за мінімальним армуванням"));
    EXPECT_TRUE(Plain(*T).contains("A_s=A_smin="));
}

// Strength check with given reinforcement, СНиП 2.03.01-84 п. 3.15, формули (15)–(18), п. 5.16.
TEST_F(TSamples, SnipStrengthCheck)
{
    // As = 12.32 см²: x = 365e6 · 12.32e-4 / (13.05e6 · 0.30) = 0.114861 м, ξ = 0.205109 ≤ ξR;
    // Mu = 13.05e6 · 0.30 · 0.114861 · (0.56 − 0.057430) = 225.995 кН·м; M/Mu = 88.50 %.
    auto T = RunWith("snip_check.vac", {});
    EXPECT_WITHIN_PERMILLE(Base(*T, "x"), 0.114861);
    EXPECT_WITHIN_PERMILLE(Base(*T, "xsi"), 0.205109);
    EXPECT_WITHIN_PERMILLE(Base(*T, "xsi_R"), 0.603630);
    EXPECT_WITHIN_PERMILLE(Base(*T, "M_u"), 225.995 * kN);
    EXPECT_TRUE(Plain(*T).contains("88.5% від граничного значення"));
    EXPECT_TRUE(Plain(*T).contains("Міцність перерізу забезпечена"));
    EXPECT_TRUE(Plain(*T).contains("Мінімальне армування забезпечено"));

    // As = 40 см²: x = 0.372925 м, ξ = 0.665937 > ξR = 0.603630: over-reinforced,
    // Mu = αR · Rbd · b · h0² = 0.421446 · 1 227 744 = 517.427 кН·м.
    auto T2 = RunWith("snip_check.vac", {{"A_s", 40}});
    EXPECT_WITHIN_PERMILLE(Base(*T2, "xsi"), 0.665937);
    EXPECT_WITHIN_PERMILLE(Base(*T2, "M_u"), 517.427 * kN);
    EXPECT_TRUE(Plain(*T2).contains("Переріз переармовано"));

    // As = 0.5 см² < As,min = 0.84 см² with M = 5 кН·м: x = 0.0046616 м,
    // Mu = 13.05e6 · 0.3 · 0.0046616 · (0.56 − 0.0023308) = 10.177 кН·м, strength holds but
    // the minimum reinforcement is not there.
    auto T3 = RunWith("snip_check.vac", {{"A_s", 0.5}, {"M", 5}});
    EXPECT_WITHIN_PERMILLE(Base(*T3, "M_u"), 10.177 * kN);
    EXPECT_TRUE(Plain(*T3).contains("Міцність перерізу забезпечена"));
    EXPECT_TRUE(Plain(*T3).contains("Армування менше за мінімальне"));

    // γb2 = 1.1 and A-V, the two corrections together: Rbd = 15.95 МПа, ω = 0.7224,
    // σscu = 400 МПа, σsR = 1080 МПа; ξR = 0.7224 / (1 + 1080/400 · (1 − 0.7224/1.1))
    // = 0.7224 / 1.926836 = 0.374915. x = 680e6 · 12.32e-4 / (15.95e6 · 0.3) = 0.175080 м,
    // ξ = 0.312644 ≤ ξR; Mu = 15.95e6 · 0.3 · 0.175080 · (0.56 − 0.087540) = 395.808 кН·м.
    auto T4 = RunWith("snip_check.vac", {{"gamma_b2", 1.1}}, {{"ArmClass", "A-V"}});
    EXPECT_WITHIN_PERMILLE(Base(*T4, "xsi_R"), 0.374915);
    EXPECT_WITHIN_PERMILLE(Base(*T4, "xsi"), 0.312644);
    EXPECT_WITHIN_PERMILLE(Base(*T4, "M_u"), 395.808 * kN);
}

// T-section with the flange in compression, СНиП 2.03.01-84 п. 3.16.
// b = 20 см, h = 60 см, a = 4 см, b'f = 60 см, h'f = 10 см, B25, A-III, γb2 = 0.9.
// Mf = 13.05e6 · 0.6 · 0.1 · (0.56 − 0.05) = 399.330 кН·м.
TEST_F(TSamples, SnipTSection)
{
    // M = 300 кН·м ≤ Mf: in the flange. αm = 300 000 / (13.05e6 · 0.6 · 0.3136) = 0.122175,
    // ξ = 1 − √(1 − 0.244351) = 0.130719, As = 13.05e6 · 0.6 · 0.130719 · 0.56 / 365e6
    // = 15.7035 см².
    auto T = RunWith("snip_tbeam.vac", {});
    EXPECT_WITHIN_PERMILLE(Base(*T, "M_f"), 399.330 * kN);
    EXPECT_WITHIN_PERMILLE(Base(*T, "alpha_m"), 0.122175);
    EXPECT_WITHIN_PERMILLE(Base(*T, "xsi"), 0.130719);
    EXPECT_WITHIN_PERMILLE(Base(*T, "A_s"), 15.7035 * cm2);
    EXPECT_TRUE(Plain(*T).contains("проходить у полиці"));

    // M = 500 кН·м > Mf: in the web. The overhangs take 13.05e6 · 0.4 · 0.1 · 0.51
    // = 266.220 кН·м; αm = (500 − 266.220) / (13.05e3 · 0.2 · 0.3136) = 0.285621,
    // ξ = 0.345205, As = (13.05e6 · 0.2 · 0.345205 · 0.56 + 13.05e6 · 0.4 · 0.1) / 365e6
    // = (504.551 + 522.000) кН / 365 МПа = 28.1247 см².
    auto T2 = RunWith("snip_tbeam.vac", {{"M", 500}});
    EXPECT_WITHIN_PERMILLE(Base(*T2, "alpha_m"), 0.285621);
    EXPECT_WITHIN_PERMILLE(Base(*T2, "xsi"), 0.345205);
    EXPECT_WITHIN_PERMILLE(Base(*T2, "A_s"), 28.1247 * cm2);
    EXPECT_TRUE(Plain(*T2).contains("проходить у ребрі"));

    // M = 5 кН·м: As = 0.24487 см² < As,min = 0.0005 · 20 · 56 = 0.56 см² (web width).
    auto T3 = RunWith("snip_tbeam.vac", {{"M", 5}});
    EXPECT_WITHIN_PERMILLE(Base(*T3, "A_smin"), 0.56 * cm2);
    EXPECT_WITHIN_PERMILLE(Base(*T3, "A_s"), 0.56 * cm2);

    // A-V in the web: σsR = 1080 МПа, ξR = 0.439645, αR = 0.343001 ≥ αm = 0.285621;
    // As = 1026.551 кН / 680 МПа = 15.0963 см².
    auto T4 = RunWith("snip_tbeam.vac", {{"M", 500}}, {{"ArmClass", "A-V"}});
    EXPECT_WITHIN_PERMILLE(Base(*T4, "xsi_R"), 0.439645);
    EXPECT_WITHIN_PERMILLE(Base(*T4, "A_s"), 15.0963 * cm2);

    // The flange width counted [п. 3.16] (l = 6 м):
    const struct {
        const char *Case;
        TValues Inputs;
        double Bfd, As; // м, см² (As 0: not checked)
    } Flanges[] = {
        // b'f = 300 см: each overhang 140 см is cut to l/6 = 100 см, b'f = 220 см.
        {"span", {{"b_f", 300}, {"M", 500}}, 2.2, 0},
        // h'f = 5 см < 0.1h = 6 см: each overhang 90 см is cut to 6h'f = 30 см, b'f = 80 см.
        {"thin flange", {{"b_f", 200}, {"h_f", 5}}, 0.8, 0},
        // h'f = 2 см < 0.05h = 3 см: the flange is not counted, a rectangle 20 × 60 см:
        // αm = 150 000 / (13.05e6 · 0.2 · 0.3136) = 0.183263, ξ = 0.204089,
        // As = 13.05e6 · 0.2 · 0.204089 · 0.56 / 365e6 = 8.1725 см² (7.36 см² with the flange).
        {"no flange", {{"M", 150}, {"b_f", 600}, {"h_f", 2}}, 0.2, 8.1725},
    };
    for (const auto &F : Flanges) {
        SCOPED_TRACE(F.Case);
        auto T5 = RunWith("snip_tbeam.vac", F.Inputs);
        EXPECT_WITHIN_PERMILLE(Base(*T5, "b_fd"), F.Bfd);
        if (F.As > 0) {
            EXPECT_WITHIN_PERMILLE(Base(*T5, "A_s"), F.As * cm2);
        }
    }
}

// Rectangular section with compressed reinforcement, СНиП 2.03.01-84 п. 3.15, 3.19.
// b = 30 см, h0 = 56 см, a' = 4 см, B25, A-III (Rsc = 365 МПа), γb2 = 0.9: αR = 0.421446,
// ξR = 0.603630.
TEST_F(TSamples, SnipCompressedReinforcement)
{
    // M = 600 кН·м: αm = 0.488701 > αR.
    // A's = (600 000 − 0.421446 · 1 227 744) / (365e6 · 0.52) = 82 573 / 189.8e6 = 4.35051 см²;
    // As = (0.603630 · 13.05e6 · 0.3 · 0.56 + 365e6 · 4.35051e-4) / 365e6 = 40.6080 см².
    auto T = RunWith("snip_compressed.vac", {});
    EXPECT_WITHIN_PERMILLE(Base(*T, "alpha_m"), 0.488701);
    EXPECT_WITHIN_PERMILLE(Base(*T, "A_sc"), 4.35051 * cm2);
    EXPECT_WITHIN_PERMILLE(Base(*T, "A_s"), 40.6080 * cm2);

    // M = 300 кН·м: αm = 0.244351 ≤ αR, no compressed bars; ξ = 0.284948, ζ = 0.857526,
    // As = 300 000 / (365e6 · 0.857437 · 0.56) = 17.1156 см².
    auto T2 = RunWith("snip_compressed.vac", {{"M", 300}});
    EXPECT_EQ(Base(*T2, "A_sc"), 0);
    EXPECT_WITHIN_PERMILLE(Base(*T2, "A_s"), 17.1156 * cm2);
    EXPECT_TRUE(Plain(*T2).contains("Стиснута арматура за розрахунком не потрібна"));

    // M = 5 кН·м: As = 0.24512 см² is raised to As,min = 0.0005 · 30 · 56 = 0.84 см² [п. 5.16].
    auto T3 = RunWith("snip_compressed.vac", {{"M", 5}});
    EXPECT_EQ(Base(*T3, "A_sc"), 0);
    EXPECT_WITHIN_PERMILLE(Base(*T3, "A_s"), 0.84 * cm2);
    EXPECT_TRUE(Plain(*T3).contains("Площа арматури приймається за мінімальним армуванням"));
}

// Element without shear reinforcement, СНиП 2.03.01-84 п. 3.31–3.32.
// Q = 100 кН, b = 30 см, h0 = 56 см, c = 100 см, γb2 = 0.9, B25: Rbt = 1.05 МПа, φb3 = 0.6, φb4 = 1.5.
TEST_F(TSamples, SnipShear)
{
    auto T = RunWith("snip_shear.vac", {});
    EXPECT_WITHIN_PERMILLE(Base(*T, "R_btd"), 0.945 * MPa); // 0.9 · 1.05
    EXPECT_WITHIN_PERMILLE(Base(*T, "Q_b"), 133.358 * kN);  // 1.5 · 0.945e6 · 0.3 · 0.56² / 1.0
    EXPECT_WITHIN_PERMILLE(Base(*T, "Q_bmin"), 95.256 * kN); // 0.6 · 0.945e6 · 0.3 · 0.56
    EXPECT_WITHIN_PERMILLE(Base(*T, "Q_bmax"), 396.9 * kN);  // 2.5 · 0.945e6 · 0.3 · 0.56
    EXPECT_TRUE(Plain(*T).contains("74.99% від граничного значення")); // 100 / 133.358
    EXPECT_TRUE(Plain(*T).contains("Поперечна арматура за розрахунком не потрібна"));

    // For heavy concrete φb4/φb3 = 2.5, so Qb never falls below Qbmin within c ≤ 2.5h0.
    // Fine-grained group A (Rbt = 1.05 МПа, φb3 = 0.5, φb4 = 1.2) with c = 138 см:
    // Qb = 1.2 · 0.945e6 · 0.3 · 0.3136 / 1.38 = 77.309 кН < Qbmin = 0.5 · 0.945e6 · 0.3 · 0.56
    // = 79.380 кН, so Qb is raised to Qbmin; Q = 100 кН > Qb.
    auto T2 = RunWith("snip_shear.vac", {{"c", 138}}, {{"ConType", "Мілкозернистий групи А"}});
    EXPECT_WITHIN_PERMILLE(Base(*T2, "Q_bmin"), 79.380 * kN);
    EXPECT_WITHIN_PERMILLE(Base(*T2, "Q_b"), 79.380 * kN);
    EXPECT_TRUE(Plain(*T2).contains("Q_b приймається не меншим за Q_bmin"));
    EXPECT_TRUE(Plain(*T2).contains("Потрібна поперечна арматура за розрахунком"));

    // φn = 1: 1 + φn is taken as 1.5. Qb = 1.5 · 1.5 · 0.945e6 · 0.3 · 0.3136 = 200.038 кН,
    // Qbmin = 0.6 · 1.5 · 158.76 кН = 142.884 кН. The input keeps the value entered.
    auto T3 = RunWith("snip_shear.vac", {{"phi_n", 1}});
    EXPECT_WITHIN_PERMILLE(Base(*T3, "Q_b"), 200.038 * kN);
    EXPECT_WITHIN_PERMILLE(Base(*T3, "Q_bmin"), 142.884 * kN);
    EXPECT_EQ(Base(*T3, "phi_n"), 1);
    EXPECT_TRUE(Plain(*T3).contains("приймається не більшим за 1.5"));

    // φn = 0.3 stays: Qb = 1.5 · 1.3 · 0.945e6 · 0.3 · 0.3136 = 173.366 кН.
    auto T4 = RunWith("snip_shear.vac", {{"phi_n", 0.3}});
    EXPECT_WITHIN_PERMILLE(Base(*T4, "Q_b"), 173.366 * kN);
}

// Member with stirrups, СНиП 2.03.01-84 п. 3.30–3.33. Q = 150 кН, b = 30 см, h0 = 56 см,
// s = 15 см, Asw = 1.01 см², c = 100 см, γb2 = 0.9, βb = 0.01, B25 (Rb = 14.5, Rbt = 1.05,
// Eb = 30 000 МПа, φb2 = 2, φb3 = 0.6, φb4 = 1.5): Rbd = 13.05 МПа, Rbtd = 0.945 МПа.
TEST_F(TSamples, SnipStirrups)
{
    // A-III stirrups (Rsw = 290 МПа, Es = 200 000 МПа):
    // μw = 1.01e-4 / (0.3 · 0.15) = 0.0022444, φw1 = 1 + 5 · 6.6667 · 0.0022444 = 1.074815,
    // φb1 = 1 − 0.01 · 13.05 = 0.8695; 0.3 · φw1 · φb1 · Rbd · b · h0 = 614.673 кН (72).
    // qsw = 290e6 · 1.01e-4 / 0.15 = 195.267 кН/м ≥ 0.6 · 0.945e6 · 0.3 / 2 = 85.05 кН/м (82).
    // Mb = 2 · 0.945e6 · 0.3 · 0.3136 = 177.811 кН·м (76); Qb = Mb / 1.0 = 177.811 кН.
    // c0 = √(177.811 / 195.267) = 0.954260 м, within 0.56 … 1.12 and ≤ c;
    // Qsw = 195.267 · 0.954260 = 186.335 кН; Qb + Qsw = 364.146 кН (75).
    // smax = 1.5 · 0.945e6 · 0.3 · 0.3136 / 150 000 = 0.889056 м (83).
    auto T = RunWith("snip_stirrups.vac", {});
    EXPECT_WITHIN_PERMILLE(Base(*T, "phi_w1"), 1.074815);
    EXPECT_WITHIN_PERMILLE(Base(*T, "phi_b1"), 0.8695);
    EXPECT_WITHIN_PERMILLE(Base(*T, "Q_s"), 614.673 * kN);
    EXPECT_WITHIN_PERMILLE(Base(*T, "q_sw"), 195.267 * kN);
    EXPECT_WITHIN_PERMILLE(Base(*T, "M_b"), 177.811 * kN);
    EXPECT_WITHIN_PERMILLE(Base(*T, "Q_b"), 177.811 * kN);
    EXPECT_WITHIN_PERMILLE(Base(*T, "c_0"), 0.954260);
    EXPECT_WITHIN_PERMILLE(Base(*T, "Q_sw"), 186.335 * kN);
    EXPECT_WITHIN_PERMILLE(Base(*T, "Q_u"), 364.146 * kN);
    EXPECT_WITHIN_PERMILLE(Base(*T, "s_max"), 0.889056);
    EXPECT_TRUE(Plain(*T).contains("Міцність похилого перерізу забезпечена"));

    // c = 250 см, φn = 0.4, φf = 0.3: φf + φn = 0.7 is taken as 0.5.
    // Mb = 2 · 1.5 · 0.945e6 · 0.3 · 0.3136 = 266.717 кН·м; Mb / c = 106.687 кН is raised to
    // 0.6 · 1.5 · 0.945e6 · 0.3 · 0.56 = 142.884 кН; c0 = √(266.717 / 195.267) = 1.16872 м
    // > 2h0, so c0 = 1.12 м and Qsw = 218.699 кН; Qb + Qsw = 361.583 кН.
    // smax takes φn alone: 1.5 · 1.4 · 0.945e6 · 0.3 · 0.3136 / 150 000 = 1.24468 м.
    auto T2 = RunWith("snip_stirrups.vac", {{"c", 250}, {"phi_n", 0.4}, {"phi_f", 0.3}});
    EXPECT_WITHIN_PERMILLE(Base(*T2, "phi_fn"), 0.5);
    EXPECT_WITHIN_PERMILLE(Base(*T2, "M_b"), 266.717 * kN);
    EXPECT_WITHIN_PERMILLE(Base(*T2, "Q_b"), 142.884 * kN);
    EXPECT_WITHIN_PERMILLE(Base(*T2, "c_0"), 1.12);
    EXPECT_WITHIN_PERMILLE(Base(*T2, "Q_u"), 361.583 * kN);
    EXPECT_WITHIN_PERMILLE(Base(*T2, "s_max"), 1.24468);

    // s = 5 см, Asw = 4 см²: μw = 0.0266667, 1 + 5 · 6.6667 · 0.0266667 = 1.889 is taken as
    // 1.3; (72) gives 0.3 · 1.3 · 0.8695 · 13.05e6 · 0.3 · 0.56 = 743.454 кН.
    // qsw = 290e6 · 4e-4 / 0.05 = 2320 кН/м, c0 = √(177.811 / 2320) = 0.27684 м < h0, so
    // c0 = 0.56 м, Qsw = 1299.2 кН.
    auto T3 = RunWith("snip_stirrups.vac", {{"s", 5}, {"A_sw", 4}});
    EXPECT_WITHIN_PERMILLE(Base(*T3, "phi_w1"), 1.3);
    EXPECT_WITHIN_PERMILLE(Base(*T3, "Q_s"), 743.454 * kN);
    EXPECT_WITHIN_PERMILLE(Base(*T3, "c_0"), 0.56);
    EXPECT_WITHIN_PERMILLE(Base(*T3, "Q_sw"), 1299.2 * kN);

    // c = h0 = 56 см: c0 = 0.954260 м is cut to c; Qb = 177.811 / 0.56 = 317.520 кН,
    // Qsw = 195.267 · 0.56 = 109.349 кН.
    // A-I stirrups (Rsw = 175 МПа, Es = 210 000 МПа) with c = 100 см: qsw = 117.833 кН/м,
    // φw1 = 1 + 5 · 7 · 0.0022444 = 1.078556; c0 = √(177.811 / 117.833) = 1.228414 м
    // > 1.12 and > c, so c0 = 1.0 м; Qsw = 117.833 кН; Q = 300 кН > Qb + Qsw = 295.644 кН;
    // smax = 177.811 · 1.5 / 2 / 300 = 0.444528 м.
    auto T4 = RunWith("snip_stirrups.vac", {{"c", 56}});
    EXPECT_WITHIN_PERMILLE(Base(*T4, "c_0"), 0.56);
    EXPECT_WITHIN_PERMILLE(Base(*T4, "Q_b"), 317.520 * kN);
    EXPECT_WITHIN_PERMILLE(Base(*T4, "Q_sw"), 109.349 * kN);
    auto T5 = RunWith("snip_stirrups.vac", {{"Q", 300}}, {{"ArmClass", "A-I"}});
    EXPECT_WITHIN_PERMILLE(Base(*T5, "q_sw"), 117.833 * kN);
    EXPECT_WITHIN_PERMILLE(Base(*T5, "phi_w1"), 1.078556);
    EXPECT_WITHIN_PERMILLE(Base(*T5, "c_0"), 1.0);
    EXPECT_WITHIN_PERMILLE(Base(*T5, "Q_u"), 295.644 * kN);
    EXPECT_WITHIN_PERMILLE(Base(*T5, "s_max"), 0.444528);
    EXPECT_TRUE(Plain(*T5).contains("Міцність похилого перерізу не забезпечена"));

    // The largest spacing takes 1 + φn at most 1.5 too [п. 3.31]: Q = 400 кН, φn = 1:
    // smax = 1.5 · 1.5 · 0.945e6 · 0.3 · 0.3136 / 400 000 = 0.500094 м < s = 0.6 м.
    auto T6 = RunWith("snip_stirrups.vac", {{"Q", 400}, {"s", 60}, {"A_sw", 2.26}, {"phi_n", 1}});
    EXPECT_WITHIN_PERMILLE(Base(*T6, "s_max"), 0.500094);
    EXPECT_TRUE(Plain(*T6).contains("Крок хомутів більший за найбільший допустимий"));

    // Stirrups that break (82) are not counted; the member is checked as one without
    // stirrups [п. 3.32]. Q = 225 кН, b = 40 см, s = 30 см, Asw = 0.28 см², c = 112 см, A-I:
    // qsw = 175e6 · 0.28e-4 / 0.3 = 16.333 кН/м < 0.6 · 0.945e6 · 0.4 / 2 = 113.4 кН/м;
    // Qb = 1.5 · 0.945e6 · 0.4 · 0.3136 / 1.12 = 158.76 кН (within 127.008 … 529.2 кН), Qsw = 0;
    // Q = 225 кН > 158.76 кН.
    auto T7 =
        RunWith("snip_stirrups.vac", {{"Q", 225}, {"b", 40}, {"s", 30}, {"A_sw", 0.28}, {"c", 112}},
                {{"ArmClass", "A-I"}});
    EXPECT_WITHIN_PERMILLE(Base(*T7, "q_sw"), 16.3333 * kN);
    EXPECT_WITHIN_PERMILLE(Base(*T7, "Q_b"), 158.76 * kN);
    EXPECT_EQ(Base(*T7, "Q_sw"), 0);
    EXPECT_WITHIN_PERMILLE(Base(*T7, "Q_u"), 158.76 * kN);
    EXPECT_TRUE(Plain(*T7).contains("умову (82) не виконано"));
    EXPECT_TRUE(Plain(*T7).contains("Міцність похилого перерізу не забезпечена"));
    EXPECT_FALSE(Plain(*T7).contains("Міцність похилого перерізу забезпечена"));
}

// Required reinforcement, ДСТУ Б В.2.6-156:2010, rectangular stress block (λ = 0.8, η = 1).
// C20/25: fcd = 14.5 МПа; A400C: fyk = 400 МПа, γs = 1.1.
TEST_F(TSamples, DstuBendingReinforcement)
{
    auto T = RunWith("dstu_bending.vac", {});
    EXPECT_WITHIN_PERMILLE(Base(*T, "f_yd"), 363.636 * MPa); // 400 / 1.1
    EXPECT_WITHIN_PERMILLE(Base(*T, "mu"), 0.146610);        // 200 000 / (14.5e6 · 0.3 · 0.56²)
    EXPECT_WITHIN_PERMILLE(Base(*T, "mu_lim"), 0.2952); // 0.8 · 0.45 · (1 − 0.5 · 0.8 · 0.45)
    EXPECT_WITHIN_PERMILLE(Base(*T, "omega"), 0.159298);    // 1 − √(1 − 2 · 0.146610)
    EXPECT_WITHIN_PERMILLE(Base(*T, "x"), 0.111509);        // 0.159298 · 0.56 / 0.8
    EXPECT_WITHIN_PERMILLE(Base(*T, "z"), 0.515396);        // 0.56 − 0.5 · 0.8 · 0.111509
    EXPECT_WITHIN_PERMILLE(Base(*T, "A_s"), 10.6714 * cm2); // 200 000 / (363.636e6 · 0.515396)
}

// Simply supported beam, q = 10 · 1.1 + 8 · 1.2 = 20.6 кН/м, l = 6 м, n = 20.
TEST_F(TSamples, BeamDiagrams)
{
    auto T = RunWith("beam.vac", {});
    EXPECT_WITHIN_PERMILLE(Base(*T, "q"), 20.6e3);
    EXPECT_WITHIN_PERMILLE(Base(*T, "M_max"), 92.7e3); // 20.6 · 6² / 8
    EXPECT_WITHIN_PERMILLE(Base(*T, "Q_max"), 61.8e3); // 20.6 · 6 / 2
    TResTabel *Table = T->GetTabel(QStringLiteral("Епюри"));
    ASSERT_NE(Table, nullptr);
    EXPECT_EQ(Table->ColCouunt(), 3);
    EXPECT_EQ(Table->RowCouunt(), 21); // i = 0 … 20
    // Row 5: x = 1.5 м, M = 20.6 · 1.5 · 4.5 / 2 = 69.525 кН·м, Q = 20.6 · (3 − 1.5) = 30.9 кН.
    EXPECT_WITHIN_PERMILLE(Table->GetVar(0, 5)->ValueCi(), 1.5);
    EXPECT_WITHIN_PERMILLE(Table->GetVar(1, 5)->ValueCi(), 69.525e3);
    EXPECT_WITHIN_PERMILLE(Table->GetVar(2, 5)->ValueCi(), 30.9e3);
    // Row 10, mid-span: M = Mmax, Q = 0; row 20: Q = −Qmax.
    EXPECT_WITHIN_PERMILLE(Table->GetVar(1, 10)->ValueCi(), 92.7e3);
    EXPECT_NEAR(Table->GetVar(2, 10)->ValueCi(), 0, 1e-6);
    EXPECT_WITHIN_PERMILLE(Table->GetVar(2, 20)->ValueCi(), -61.8e3);
    ASSERT_EQ(T->ChartCount(), 2);
    EXPECT_EQ(T->GetChart(0)->ResTabel(), Table);
    EXPECT_EQ(T->GetChart(1)->GetFYCol(0), 2);
}

// Steel beam, ДБН В.2.6-198:2014: I-beam with Wx = 472 см³, Sx = 268 см³, Ix = 7080 см⁴,
// tw = 6.5 мм; Ry = 240 МПа, γc = 1; qn = 15 кН/м, l = 6 м, E = 206 000 МПа, l/250.
TEST_F(TSamples, SteelBeam)
{
    // σ = 81 000 / 472e-6 = 171.610 МПа (71.50 % of Ry); Rs = 0.58 · 240 = 139.2 МПа;
    // τ = 54 000 · 268e-6 / (7080e-8 · 6.5e-3) = 31.4472 МПа;
    // f = 5 · 15 000 · 6⁴ / (384 · 206e9 · 7080e-8) = 17.3554 мм ≤ 24 мм.
    auto T = RunWith("steel_beam.vac", {});
    EXPECT_WITHIN_PERMILLE(Base(*T, "sigma"), 171.610 * MPa);
    EXPECT_WITHIN_PERMILLE(Base(*T, "R_s"), 139.2 * MPa);
    EXPECT_WITHIN_PERMILLE(Base(*T, "tau"), 31.4472 * MPa);
    EXPECT_WITHIN_PERMILLE(Base(*T, "f"), 17.3554e-3);
    EXPECT_WITHIN_PERMILLE(Base(*T, "f_u"), 24e-3);
    EXPECT_TRUE(Plain(*T).contains("71.5% від граничного значення"));
    EXPECT_FALSE(Plain(*T).contains("не забезпечена"));

    // M = 150 кН·м, Q = 200 кН: σ = 317.797 МПа > 240 МПа; τ = 116.471 МПа ≤ 139.2 МПа.
    auto T2 = RunWith("steel_beam.vac", {{"M", 150}, {"Q", 200}});
    EXPECT_WITHIN_PERMILLE(Base(*T2, "sigma"), 317.797 * MPa);
    EXPECT_WITHIN_PERMILLE(Base(*T2, "tau"), 116.471 * MPa);
    EXPECT_TRUE(Plain(*T2).contains("Міцність за нормальними напруженнями не забезпечена"));
    EXPECT_TRUE(Plain(*T2).contains("Міцність за дотичними напруженнями забезпечена"));
}

// Timber beam, ДБН В.2.6-161:2017: C24 (fm,k = 24, fv,k = 4, E0,mean = 11 000 МПа),
// kmod = 0.8, γM = 1.3, kcr = 0.67; M = 10 кН·м, Q = 10 кН, qn = 4 кН/м, l/300.
TEST_F(TSamples, TimberBeam)
{
    // 15 × 25 см, l = 4 м: W = 0.15 · 0.25² / 6 = 1.5625e-3 м³, σm = 6.4 МПа,
    // fm,d = 0.8 · 24 / 1.3 = 14.7692 МПа; τ = 1.5 · 10 000 / (0.67 · 0.15 · 0.25) = 0.597015 МПа,
    // fv,d = 0.8 · 4 / 1.3 = 2.46154 МПа; I = 0.15 · 0.25³ / 12 = 1.953125e-4 м⁴,
    // finst = 5 · 4000 · 4⁴ / (384 · 11e9 · 1.953125e-4) = 6.2061 мм; with creep (kdef = 0.6)
    // f = 6.2061 · 1.6 = 9.9298 мм ≤ 13.3333 мм.
    auto T = RunWith("timber_beam.vac", {});
    EXPECT_WITHIN_PERMILLE(Base(*T, "W"), 1.5625e-3);
    EXPECT_WITHIN_PERMILLE(Base(*T, "sigma_m"), 6.4 * MPa);
    EXPECT_WITHIN_PERMILLE(Base(*T, "f_md"), 14.7692 * MPa);
    EXPECT_WITHIN_PERMILLE(Base(*T, "tau"), 0.597015 * MPa);
    EXPECT_WITHIN_PERMILLE(Base(*T, "f_vd"), 2.46154 * MPa);
    EXPECT_WITHIN_PERMILLE(Base(*T, "I"), 1.953125e-4);
    EXPECT_WITHIN_PERMILLE(Base(*T, "f_inst"), 6.2061e-3);
    EXPECT_WITHIN_PERMILLE(Base(*T, "f"), 9.9298e-3);
    EXPECT_FALSE(Plain(*T).contains("не забезпечена"));
    EXPECT_FALSE(Plain(*T).contains("Прогин перевищує граничний"));

    // The creep alone can break the limit: b × h = 15 × 22 см: I = 1.33100e-4 м⁴,
    // finst = 9.1069 мм ≤ 13.3333 мм, but f = 14.5710 мм > 13.3333 мм.
    auto T3 = RunWith("timber_beam.vac", {{"h", 22}});
    EXPECT_WITHIN_PERMILLE(Base(*T3, "f_inst"), 9.1069e-3);
    EXPECT_WITHIN_PERMILLE(Base(*T3, "f"), 14.5710e-3);
    EXPECT_TRUE(Plain(*T3).contains("Прогин перевищує граничний"));

    // 10 × 20 см, l = 5 м: σm = 10 000 / 6.6667e-4 = 15.0 МПа > 14.7692 МПа;
    // τ = 1.11940 МПа; finst = 5 · 4000 · 5⁴ / (384 · 11e9 · 6.6667e-5) = 44.3892 мм,
    // f = 71.0227 мм > 16.6667 мм.
    auto T2 = RunWith("timber_beam.vac", {{"b", 10}, {"h", 20}, {"l", 5}});
    EXPECT_WITHIN_PERMILLE(Base(*T2, "sigma_m"), 15.0 * MPa);
    EXPECT_WITHIN_PERMILLE(Base(*T2, "tau"), 1.11940 * MPa);
    EXPECT_WITHIN_PERMILLE(Base(*T2, "f"), 71.0227e-3);
    EXPECT_TRUE(Plain(*T2).contains("Міцність на згин не забезпечена"));
    EXPECT_TRUE(Plain(*T2).contains("Прогин перевищує граничний"));
}

// Pad foundation, ДБН В.2.1-10:2018: N = 600 кН, b × l = 1.8 × 2.4 м, d = 1.5 м,
// γmt = 20 кН/м³, R = 250 кПа.
TEST_F(TSamples, PadFoundation)
{
    // A = 4.32 м², W = 1.8 · 2.4² / 6 = 1.728 м³; p = 600 / 4.32 + 20 · 1.5 = 168.889 кПа;
    // M = 60 кН·м: pmax = 168.889 + 34.722 = 203.611 кПа ≤ 300 кПа, pmin = 134.167 кПа.
    auto T = RunWith("pad_foundation.vac", {});
    EXPECT_WITHIN_PERMILLE(Base(*T, "A"), 4.32);
    EXPECT_WITHIN_PERMILLE(Base(*T, "W"), 1.728);
    EXPECT_WITHIN_PERMILLE(Base(*T, "p"), 168.889e3);
    EXPECT_WITHIN_PERMILLE(Base(*T, "p_max"), 203.611e3);
    EXPECT_WITHIN_PERMILLE(Base(*T, "p_min"), 134.167e3);
    EXPECT_TRUE(Plain(*T).contains("Відриву краю підошви немає"));

    // M = 300 кН·м: M/W = 173.611 кПа; pmax = 342.500 кПа > 1.2R = 300 кПа,
    // pmin = −4.7222 кПа < 0.
    auto T2 = RunWith("pad_foundation.vac", {{"M", 300}});
    EXPECT_WITHIN_PERMILLE(Base(*T2, "p_max"), 342.5e3);
    EXPECT_WITHIN_PERMILLE(Base(*T2, "p_min"), -4.7222e3);
    EXPECT_TRUE(Plain(*T2).contains("Крайовий тиск перевищує 1.2*R"));
    EXPECT_TRUE(Plain(*T2).contains("Край підошви відривається"));
}

// Masonry pier, ДБН В.2.6-162:2010 (СНиП II-22-81 п. 3.11а, 4.1, табл. 18): N = 400 кН,
// l0 = 3 м, R = 1.7 МПа, α = 1000, mg = 1. φ comes from the table by λh and α, linear between
// rows and between columns.
TEST_F(TSamples, MasonryPier)
{
    // 64 × 51 см: A = 0.3264 м² > 0.3 м², γc = 1; λh = 3 / 0.51 = 5.88235 between the rows 4
    // and 6: φ(α = 1000) = 1 + (0.96 − 1) · 1.88235 / 2 = 0.962353;
    // Nu = 0.962353 · 1.7e6 · 0.3264 = 533.990 кН; N/Nu = 74.91 %.
    auto T = RunWith("masonry_pier.vac", {});
    EXPECT_WITHIN_PERMILLE(Base(*T, "A"), 0.3264);
    EXPECT_WITHIN_PERMILLE(Base(*T, "lambda_h"), 5.88235);
    EXPECT_WITHIN_PERMILLE(Base(*T, "phi"), 0.962353);
    EXPECT_EQ(Base(*T, "gamma_c"), 1);
    EXPECT_WITHIN_PERMILLE(Base(*T, "N_u"), 533.990 * kN);
    EXPECT_TRUE(Plain(*T).contains("74.91% від граничного значення"));

    const struct {
        const char *Case;
        TValues Inputs;
        double Phi, GammaC, Nu;
        bool Holds;
    } Cases[] = {
        // 38 × 38 см: A = 0.1444 м², γc = 0.8; λh = 7.89474: φ = 0.96 − 0.04 · 0.947368
        // = 0.922105; Nu = 0.922105 · 0.8 · 1.7e6 · 0.1444 = 181.087 кН < N.
        {"small pier", {{"b", 38}, {"h", 38}}, 0.922105, 0.8, 181.087, false},
        // Exactly 0.3 м² (60 × 50 см) is reduced too ("0,3 м² і менше"); λh = 6: φ = 0.96;
        // Nu = 0.96 · 0.8 · 1.7e6 · 0.3 = 391.68 кН < 400 кН.
        {"0.3 m2", {{"b", 60}, {"h", 50}}, 0.96, 0.8, 391.68, false},
        // α = 600 between the columns 500 and 750 at λh = 3 / 0.3 = 10 (a row of the table):
        // φ = 0.79 + (0.84 − 0.79) · 100 / 250 = 0.81; 40 × 30 см, A = 0.12 м²:
        // Nu = 0.81 · 0.8 · 1.7e6 · 0.12 = 132.192 кН.
        {"alpha between columns",
         {{"b", 40}, {"h", 30}, {"alpha", 600}, {"N", 100}},
         0.81,
         0.8,
         132.192,
         true},
        // λh = 25 (l0 = 12.75 м, h = 51 см) between the rows 22 and 26 at α = 1500:
        // φ = 0.69 + (0.61 − 0.69) · 3 / 4 = 0.63; Nu = 0.63 · 1.7e6 · 0.3264 = 349.574 кН.
        {"slender", {{"l_0", 12.75}, {"alpha", 1500}, {"N", 300}}, 0.63, 1, 349.574, true},
        // α < 200 and λh > 16: the table has no φ, so the pier does not pass.
        {"beyond the table", {{"alpha", 150}, {"l_0", 9}, {"b", 60}, {"h", 50}}, 0, 0.8, 0, false},
    };
    for (const auto &C : Cases) {
        SCOPED_TRACE(C.Case);
        auto T2 = RunWith("masonry_pier.vac", C.Inputs);
        EXPECT_NEAR(Base(*T2, "phi"), C.Phi, 1e-3 * C.Phi + 1e-12);
        EXPECT_WITHIN_PERMILLE(Base(*T2, "gamma_c"), C.GammaC);
        EXPECT_NEAR(Base(*T2, "N_u"), C.Nu * kN, 1e-3 * C.Nu * kN + 1e-9);
        EXPECT_EQ(Plain(*T2).contains("Несуча здатність стовпа забезпечена"), C.Holds);
        EXPECT_EQ(Plain(*T2).contains("Несуча здатність стовпа не забезпечена"), !C.Holds);
    }
}

// The defaults pass every input condition; impossible values are refused.
TEST_F(TSamples, InputConditionsPassDefaultsAndRefuseImpossibleValues)
{
    for (const TShippedAlgorithm &A : ShippedAlgorithms()) {
        const QString &File = A.Vac;
        SCOPED_TRACE(File.toStdString());
        QFile::remove(VarsIniFileName());
        auto T = Open(File);
        for (int I = 0; I < T->InputVarCount(); ++I) {
            QString Hint;
            EXPECT_TRUE(T->ChackEnteredVal(T->Vars().GetVar(I)->Name(), Hint))
                << Hint.toStdString();
        }
    }

    const struct {
        const char *File, *Name;
        double Value;
    } Refused[] = {
        {"snip_bending.vac", "a", 0},
        {"snip_bending.vac", "h", 3},
        {"snip_shear.vac", "c", 50},
        {"snip_shear.vac", "c", 150},
        {"snip_shear.vac", "phi_n", -0.1},
        {"snip_tbeam.vac", "b_f", 10},
        {"snip_tbeam.vac", "h_f", 0},
        {"snip_tbeam.vac", "h_f", 56},
        {"snip_compressed.vac", "a_c", 56},
        {"snip_stirrups.vac", "c", 50},
        {"snip_stirrups.vac", "s", 0},
        {"snip_stirrups.vac", "A_sw", 0},
        {"steel_beam.vac", "W_x", 0},
        {"timber_beam.vac", "k_cr", 1.2},
        {"pad_foundation.vac", "R", 0},
        {"pad_foundation.vac", "b", 0},
        {"masonry_pier.vac", "h", 70},
        {"masonry_pier.vac", "l_0", 13},
        // Values the norms do not allow.
        {"snip_bending.vac", "gamma_b2", 5},
        {"snip_bending.vac", "gamma_b2", 0.5},
        {"snip_stirrups.vac", "gamma_b2", 1.2},
        {"steel_beam.vac", "gamma_c", 5},
        {"steel_beam.vac", "gamma_c", 0.5},
        {"timber_beam.vac", "k_mod", 3},
        {"timber_beam.vac", "gamma_M", 0.1},
        {"timber_beam.vac", "k_def", -1},
        {"beam.vac", "gamma_fg", -1},
        {"beam.vac", "gamma_fv", 0.5},
        {"beam.vac", "n", 2.5},
        {"beam.vac", "n", 0},
        {"masonry_pier.vac", "alpha", 50},
        {"masonry_pier.vac", "alpha", 2000},
        {"snip_tbeam.vac", "l", 0},
    };
    for (const auto &R : Refused) {
        SCOPED_TRACE(std::string(R.File) + " " + R.Name + " = " + std::to_string(R.Value));
        QFile::remove(VarsIniFileName());
        auto T = Open(R.File);
        T->Vars().GetVar(R.Name)->SetInValue(R.Value);
        QString Hint;
        EXPECT_FALSE(T->ChackEnteredVal(R.Name, Hint));
        EXPECT_FALSE(Hint.isEmpty());
    }
}

// Together the samples use every kind of block.
TEST_F(TSamples, SamplesUseEveryBlockType)
{
    std::set<qint32> Types;
    for (const TShippedAlgorithm &A : ShippedAlgorithms())
        for (const auto &B : A.Blocks)
            Types.insert(B->GetTypeIndex());
    EXPECT_EQ(Types.size(), 11u);
}
