// The shipped algorithms give the numbers an engineer works out by hand from
// the norms' formulas. Each expected value below was computed independently
// (by hand, with the formulas written next to it) to at least five digits;
// results must agree within 0.1 %.

#include "TaskTestSupport.h"

#include "model/AlgorithmJson.h"

#include <QDirIterator>

namespace {

constexpr double MPa = 1e6;

struct TSamples : TTaskFixture {
    TSamples()
    {
        // The build turns data/alg/*.json into Alg/*.vac; do the same here.
        QDirIterator It(QStringLiteral(KALCET_FUZZ_CORPUS_ROOT "/../../data/alg"), {"*.json"});
        while (It.hasNext()) {
            const QString Json = It.next();
            QFile F(Json);
            EXPECT_TRUE(F.open(QIODevice::ReadOnly));
            TBlockList L;
            QString Name;
            AlgorithmFromJson(F.readAll(), L, Name);
            SaveAllBlocks(ResolveProgramPath("Alg/" + QFileInfo(Json).completeBaseName() + ".vac"),
                          L, Name);
        }
    }

    // Opens a shipped algorithm, sets inputs (in their input units), runs it.
    std::unique_ptr<TAlgorithmTask> RunWith(const QString &AFile,
                                            std::initializer_list<std::pair<const char *, double>> AInputs)
    {
        auto T = Open(AFile);
        for (const auto &[Name, Value] : AInputs)
            T->Vars().GetVar(Name)->SetInValue(Value);
        Run(*T);
        return T;
    }

    static double Base(TAlgorithmTask &T, const char *AName)
    {
        return T.Vars().GetVar(AName)->ValueCi();
    }
};

#define EXPECT_WITHIN_PERMILLE(Actual, Expected)                                                   \
    EXPECT_NEAR((Actual), (Expected), 1e-3 * std::abs(Expected)) << #Actual

} // namespace

// Required tension reinforcement, СНиП 2.03.01-84 п. 3.12, 3.18.
// Defaults: M = 200 кН·м, b = 30 см, h = 60 см, a = 4 см, γb2 = 0.9, B25 (Rb = 14.5 МПа),
// A-III (Rs = 365 МПа).
TEST_F(TSamples, SnipBendingReinforcement)
{
    auto T = RunWith("snip_bending.vac", {});
    EXPECT_WITHIN_PERMILLE(Base(*T, "R_bd"), 13.05 * MPa);  // 0.9 · 14.5
    EXPECT_WITHIN_PERMILLE(Base(*T, "h_0"), 0.56);           // 60 − 4 см
    EXPECT_WITHIN_PERMILLE(Base(*T, "omega"), 0.7456);       // 0.85 − 0.008 · 13.05, формула (26)
    EXPECT_WITHIN_PERMILLE(Base(*T, "sigma_scu"), 400 * MPa); // γb2 < 1
    // ξR = 0.7456 / (1 + 365/400 · (1 − 0.7456/1.1)) = 0.7456 / 1.29399, формула (25)
    EXPECT_WITHIN_PERMILLE(Base(*T, "xi_R"), 0.57620);
    EXPECT_WITHIN_PERMILLE(Base(*T, "alpha_R"), 0.41020);    // 0.57620 · (1 − 0.28810)
    // αm = 200 000 / (13.05e6 · 0.30 · 0.56²) = 200 000 / 1 227 744
    EXPECT_WITHIN_PERMILLE(Base(*T, "alpha_m"), 0.16290);
    EXPECT_WITHIN_PERMILLE(Base(*T, "xi"), 0.17890);         // 1 − √(1 − 2 · 0.16290)
    EXPECT_WITHIN_PERMILLE(Base(*T, "zeta"), 0.91055);       // 1 − 0.5 · 0.17890
    // As = 200 000 / (365e6 · 0.91055 · 0.56) = 10.746 см²
    EXPECT_WITHIN_PERMILLE(Base(*T, "A_s"), 10.746e-4);
    EXPECT_TRUE(Plain(*T).contains("39.71% від граничного значення")); // 0.16290 / 0.41020

    // γb2 = 1: σscu = 500 МПа, ω = 0.85 − 0.008 · 14.5 = 0.734,
    // ξR = 0.734 / (1 + 365/500 · (1 − 0.734/1.1)) = 0.59056.
    auto T1 = RunWith("snip_bending.vac", {{"gamma_b2", 1.0}});
    EXPECT_WITHIN_PERMILLE(Base(*T1, "sigma_scu"), 500 * MPa);
    EXPECT_WITHIN_PERMILLE(Base(*T1, "xi_R"), 0.59056);

    // M = 600 кН·м: αm = 0.48870 > αR, so compressed reinforcement is needed and no As.
    // (γb2 goes back to 0.9: inputs are stored between tasks, like in the workbench.)
    auto T2 = RunWith("snip_bending.vac", {{"M", 600}, {"gamma_b2", 0.9}});
    EXPECT_WITHIN_PERMILLE(Base(*T2, "alpha_m"), 0.48870);
    EXPECT_FALSE(T2->Vars().GetHasVar("A_s"));
    EXPECT_TRUE(Plain(*T2).contains("потрібна стиснута арматура"));
}

// Strength check with given reinforcement, СНиП 2.03.01-84 п. 3.15, формули (15)–(18).
TEST_F(TSamples, SnipStrengthCheck)
{
    // As = 12.32 см²: x = 365e6 · 12.32e-4 / (13.05e6 · 0.30) = 0.114861 м, ξ = 0.20511 ≤ ξR;
    // Mu = 13.05e6 · 0.30 · 0.114861 · (0.56 − 0.057430) = 225.995 кН·м; M/Mu = 88.50 %.
    auto T = RunWith("snip_check.vac", {});
    EXPECT_WITHIN_PERMILLE(Base(*T, "x"), 0.114861);
    EXPECT_WITHIN_PERMILLE(Base(*T, "xi"), 0.20511);
    EXPECT_WITHIN_PERMILLE(Base(*T, "M_u"), 225.995e3);
    EXPECT_TRUE(Plain(*T).contains("88.5% від граничного значення"));
    EXPECT_TRUE(Plain(*T).contains("Міцність перерізу забезпечена"));

    // As = 40 см²: x = 0.372925 м, ξ = 0.66594 > ξR = 0.57620: over-reinforced,
    // Mu = αR · Rbd · b · h0² = 0.41020 · 13.05e6 · 0.30 · 0.3136 = 503.62 кН·м.
    auto T2 = RunWith("snip_check.vac", {{"A_s", 40}});
    EXPECT_WITHIN_PERMILLE(Base(*T2, "xi"), 0.66594);
    EXPECT_WITHIN_PERMILLE(Base(*T2, "M_u"), 503.62e3);
    EXPECT_TRUE(Plain(*T2).contains("Переріз переармовано"));
}

// Element without shear reinforcement, СНиП 2.03.01-84 п. 3.31–3.32.
// Q = 100 кН, b = 30 см, h0 = 56 см, c = 100 см, γb2 = 0.9, B25: Rbt = 1.05 МПа, φb3 = 0.6, φb4 = 1.5.
TEST_F(TSamples, SnipShear)
{
    auto T = RunWith("snip_shear.vac", {});
    EXPECT_WITHIN_PERMILLE(Base(*T, "R_btd"), 0.945 * MPa);     // 0.9 · 1.05
    EXPECT_WITHIN_PERMILLE(Base(*T, "Q_b"), 133.358e3);         // 1.5 · 0.945e6 · 0.3 · 0.56² / 1.0
    EXPECT_WITHIN_PERMILLE(Base(*T, "Q_bmin"), 95.256e3);       // 0.6 · 0.945e6 · 0.3 · 0.56
    EXPECT_WITHIN_PERMILLE(Base(*T, "Q_bmax"), 396.9e3);        // 2.5 · 0.945e6 · 0.3 · 0.56
    EXPECT_TRUE(Plain(*T).contains("74.99% від граничного значення")); // 100 / 133.358
    EXPECT_TRUE(Plain(*T).contains("Поперечна арматура за розрахунком не потрібна"));

    // c = 300 см: Qb = 44.453 кН < Qbmin, so Qb is raised to Qbmin = 95.256 кН; Q > Qb.
    auto T2 = RunWith("snip_shear.vac", {{"c", 300}});
    EXPECT_WITHIN_PERMILLE(Base(*T2, "Q_b"), 95.256e3);
    EXPECT_TRUE(Plain(*T2).contains("Потрібна поперечна арматура за розрахунком"));
}

// Required reinforcement, ДСТУ Б В.2.6-156:2010, rectangular stress block (λ = 0.8, η = 1).
// C20/25: fcd = 14.5 МПа; A400C: fyk = 400 МПа, γs = 1.1.
TEST_F(TSamples, DstuBendingReinforcement)
{
    auto T = RunWith("dstu_bending.vac", {});
    EXPECT_WITHIN_PERMILLE(Base(*T, "f_yd"), 363.636 * MPa);  // 400 / 1.1
    EXPECT_WITHIN_PERMILLE(Base(*T, "mu"), 0.146610);          // 200 000 / (14.5e6 · 0.3 · 0.56²)
    EXPECT_WITHIN_PERMILLE(Base(*T, "mu_lim"), 0.2952);        // 0.8 · 0.45 · (1 − 0.5 · 0.8 · 0.45)
    EXPECT_WITHIN_PERMILLE(Base(*T, "omega"), 0.159298);       // 1 − √(1 − 2 · 0.146610)
    EXPECT_WITHIN_PERMILLE(Base(*T, "x"), 0.111509);           // 0.159298 · 0.56 / 0.8
    EXPECT_WITHIN_PERMILLE(Base(*T, "z"), 0.515396);           // 0.56 − 0.5 · 0.8 · 0.111509
    EXPECT_WITHIN_PERMILLE(Base(*T, "A_s"), 10.6714e-4);       // 200 000 / (363.636e6 · 0.515396)
}

// Simply supported beam, q = 10 · 1.1 + 8 · 1.2 = 20.6 кН/м, l = 6 м, n = 20.
TEST_F(TSamples, BeamDiagrams)
{
    auto T = RunWith("beam.vac", {});
    EXPECT_WITHIN_PERMILLE(Base(*T, "q"), 20.6e3);
    EXPECT_WITHIN_PERMILLE(Base(*T, "M_max"), 92.7e3);  // 20.6 · 6² / 8
    EXPECT_WITHIN_PERMILLE(Base(*T, "Q_max"), 61.8e3);  // 20.6 · 6 / 2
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

// Together the samples use every kind of block.
TEST_F(TSamples, SamplesUseEveryBlockType)
{
    std::set<qint32> Types;
    QDirIterator It(QStringLiteral(KALCET_FUZZ_CORPUS_ROOT "/../../data/alg"), {"*.json"});
    while (It.hasNext()) {
        QFile F(It.next());
        ASSERT_TRUE(F.open(QIODevice::ReadOnly));
        TBlockList L;
        QString Name;
        AlgorithmFromJson(F.readAll(), L, Name);
        for (const auto &B : L)
            Types.insert(B->GetTypeIndex());
    }
    EXPECT_EQ(Types.size(), 11u);
}
