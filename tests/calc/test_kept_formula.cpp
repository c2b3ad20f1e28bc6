// A block keeps what reading its formula or condition decided and computes
// the next passes from that. Whatever happens between passes, each pass must
// give exactly what reading the text afresh gives: here every pass runs twice,
// once through a block that lives through the whole sequence and once through
// a new block, over twin stores, and everything observable is compared.

#include "calc/Expresion.h"
#include "calc/UnitSet.h"
#include "calc/Vars.h"
#include "model/ComonProcedures.h"
#include "model/Errors.h"
#include "model/VisualObjects.h"

#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <map>

namespace {

std::string S(const QString &AText)
{
    return AText.toStdString();
}

void Fill(TVars &AVars)
{
    auto Add = [&](double AValue, TValType AType, const char *ARoz, const char *AName) {
        AVars.Add(std::make_unique<TVar>(AValue, AType, QString::fromUtf8(ARoz),
                                         QString::fromUtf8(AName), 3, QString()));
    };
    Add(12, vtDestrebutedForse, "кН/м", "q");
    Add(6, _vtLinear, "м", "l");
    Add(30, vtCrossSection, "см", "b");
    Add(46, vtCrossSection, "см", "h");
    Add(14.5, vtPresser, "МПа", "R");
    Add(0.3, vtCof, "", "k");
    Add(10, vtForse, "т", "N");
    Add(0, vtMoment, "т*м", "M");
    Add(0, _vtLinear, "м", "x");
    Add(0, vtCof, "", "am");
    Add(0, vtUnType, "", "r");
    Add(0, vtUnType, "", "z");
}

// Every variable's value (to the bit), calculation and input unit.
std::string State(const TVars &AVars)
{
    std::string Out;
    for (int I = 0; I < AVars.VarCount(); ++I) {
        const TVar *V = AVars.GetVar(I);
        const double D = V->ValueCi();
        quint64 Bits;
        std::memcpy(&Bits, &D, sizeof Bits);
        Out += S(V->Name()) + "=" + std::to_string(Bits) + "[" + S(V->RozStr()) + "|" +
               S(V->InRozStr()) + "] ";
    }
    return Out;
}

template <class F> std::string Outcome(F AAction)
{
    try {
        return AAction();
    } catch (const EKalcetError &E) {
        return "error: " + S(E.Message());
    }
}

std::string SideText(const TVar *ASide)
{
    if (!ASide)
        return "-";
    return S(ASide->ValueStr()) + " " + S(ASide->RozStr()) + " " + S(ASide->Name()) + " " +
           std::to_string(ASide->_CIPrecision()) + " " + std::to_string(ASide->ValType());
}

// The kept side (blocks that live through the sequence) and the fresh side
// (a new block for every pass) of one sequence.
struct TTwins {
    std::unique_ptr<TVars> KeptStore = std::make_unique<TVars>();
    std::unique_ptr<TVars> FreshStore = std::make_unique<TVars>();
    std::map<QString, std::unique_ptr<TLiveActionBlock>> Blocks;

    TTwins()
    {
        Fill(*KeptStore);
        Fill(*FreshStore);
    }
    TLiveActionBlock *BlockOf(const QString &AKey)
    {
        auto &B = Blocks[AKey];
        if (!B)
            B = std::make_unique<TLiveActionBlock>();
        return B.get();
    }

    // The same change to both stores.
    void Both(const std::function<void(TVars &)> &AChange)
    {
        AChange(*KeptStore);
        AChange(*FreshStore);
    }

    void Line(const QString &ALine, TValType AType)
    {
        auto Run = [&](TVars &AVars, TLiveActionBlock *ABlock) {
            return Outcome([&] {
                       TVar *V = AVars.CalcAndAddVar(ALine, QString(), AType, ABlock);
                       return S(V->Name()) + " ";
                   }) +
                   State(AVars);
        };
        TLiveActionBlock Fresh;
        const std::string A = Run(*KeptStore, BlockOf(ALine));
        const std::string B = Run(*FreshStore, &Fresh);
        EXPECT_EQ(A, B) << S(ALine);
    }

    void Recursive(const QString &ALine, TValType AType)
    {
        auto Run = [&](TVars &AVars, TLiveActionBlock *ABlock) {
            return Outcome([&] {
                       std::unique_ptr<TVar> R =
                           AVars.RecursiveCalcAndAddVar(ALine, QString(), AType, ABlock);
                       std::string Out =
                           S(R->Name()) + " " + SideText(R.get()) + " " + S(R->InRozStr()) + " ";
                       AVars.GetVar(R->Name())->SetValueCi(R->ValueCi());
                       return Out;
                   }) +
                   State(AVars);
        };
        TLiveActionBlock Fresh;
        const std::string A = Run(*KeptStore, BlockOf("rec:" + ALine));
        const std::string B = Run(*FreshStore, &Fresh);
        EXPECT_EQ(A, B) << S(ALine);
    }

    void Condition(const QString &AText)
    {
        auto Run = [&](TVars &AVars, TLiveActionBlock *ABlock) {
            return Outcome([&] {
                       TBoolExpresion E(AText, &USU, &AVars, ABlock);
                       return std::string(E.Result() ? "true " : "false ") + S(E.Oper()) + " " +
                              SideText(E.LeftResult()) + " " + SideText(E.RightResult()) + " ";
                   }) +
                   State(AVars);
        };
        TLiveActionBlock Fresh;
        const std::string A = Run(*KeptStore, BlockOf("cond:" + AText));
        const std::string B = Run(*FreshStore, &Fresh);
        EXPECT_EQ(A, B) << S(AText);
    }
};

struct KeptFormula : ::testing::Test {
    TDecimalSeparatorScope Point{QLatin1Char('.')};
    KeptFormula() { USU = TUnitSet(); }
    ~KeptFormula() override { USU = TUnitSet(); }
};

const struct {
    const char *Line;
    TValType Type;
} Lines[] = {
    {"M=q*l^2/8", vtMoment},
    {"x=l*100/b", _vtLinear},  // switches l and b to its own units
    {"am=M/(R*b*h^2)", vtCof}, // the first variables met decide
    {"r=(l+b)*(k-1)/h^2+sin(k)-Abs(-N)/N", vtUnType},
    {"z=b^k+h^(1/3)", vtUnType}, // a unit raised to a variable's value
    {"z=N/l/l*2^-2", vtUnType},
    {"x=Abs(l-b)", _vtLinear},
    {"x=-l+b*2-(-b)/k^0.5", _vtLinear}, // signs; numbers and names as right operands
    {"z=h^(2*k)*h^2", vtUnType},
};

const char *const Conditions[] = {
    "M<=q*l^2/8", // sides of one type
    "x>25",       // a length against a bare number
    "am*2>=k",    "N/l<>q", "b^k>1", "-l*2<=b^2/h-k",
    "b^(2*k)>1", // the variable inside a product of the power
};

void AllPasses(TTwins &T)
{
    for (const auto &L : Lines)
        T.Line(QString::fromUtf8(L.Line), L.Type);
    for (const char *C : Conditions)
        T.Condition(QString::fromUtf8(C));
    T.Recursive("k=k+l/b", vtCof);
}

TEST_F(KeptFormula, EveryPassGivesWhatReadingAfreshGives)
{
    TTwins T;
    // What may happen between passes: new values (also non-finite ones),
    // units switched by other formulas or typed anew, the unit set changed,
    // variables replaced, renamed or added, another store.
    const std::function<void(TVars &)> Changes[] = {
        [](TVars &V) { V.GetVar("q")->SetValueCi(15000); },
        [](TVars &V) { V.GetVar("l")->Roz().SetStrRoz("мм"); },
        [](TVars &V) { V.GetVar("b")->Roz().SetStrRoz("м"); },
        [](TVars &V) { V.GetVar("N")->Roz().SetStrRoz("кН"); },
        [](TVars &) { USU.SetMoment("кН*м"); },
        [](TVars &) { USU.SetLength("мм"); },
        [](TVars &V) { V.GetVar("h")->SetValueCi(std::numeric_limits<double>::quiet_NaN()); },
        [](TVars &V) { V.GetVar("h")->SetValueCi(0); },
        [](TVars &V) {
            V.SetVar(V.GetIndexOfVar(1),
                     std::make_unique<TVar>(700, _vtLinear, "см", "l", 3, QString()));
        },
        [](TVars &V) { V.GetVar("k")->SetValueCi(2); },
        [](TVars &V) { V.GetVar("N")->Roz().SetStrRoz("кН*м^2/м^2"); },
        [](TVars &V) { V.GetVar("N")->Roz().SetStrRoz("Н"); },
        [](TVars &V) { V.GetVar("R")->_InRoz().SetStrRoz("кПа"); },
        [](TVars &V) { V.GetVar("M")->Roz().SetStrRoz("кН*м"); },
        [](TVars &V) { V.GetVar("M")->_InRoz().SetStrRoz("кН*мм"); },
        [](TVars &V) { V.GetVar("x")->SetName("x0"); },
        [](TVars &V) { V.GetVar("x0")->SetName("x"); },
        [](TVars &V) { V.GetVar("b")->Roz().SetStrRoz("см*см/см"); },
        [](TVars &V) { V.Add(std::make_unique<TVar>(1, vtCof, QString(), "w", 3, QString())); },
    };
    AllPasses(T);
    AllPasses(T);
    for (const auto &Change : Changes) {
        T.Both(Change);
        AllPasses(T);
        AllPasses(T);
    }
}

TEST_F(KeptFormula, ABlockMovedToAnotherStoreReadsItsVariables)
{
    TTwins T;
    AllPasses(T);
    // The kept blocks now serve a third store with the same names.
    T.KeptStore = std::make_unique<TVars>();
    T.FreshStore = std::make_unique<TVars>();
    T.Both([](TVars &V) {
        Fill(V);
        V.GetVar("l")->SetValueCi(9);
    });
    AllPasses(T);
    AllPasses(T);
}

TEST_F(KeptFormula, ErrorsStayTheSameOnEveryPass)
{
    TTwins T;
    for (int Pass = 0; Pass < 3; ++Pass) {
        T.Line("M=q*missing", vtMoment);
        T.Line("M=q*(l", vtMoment);
        T.Line("M=q*l)", vtMoment);
        T.Condition("q*l");
        T.Condition("l>missing");
        T.Condition("l>1)");
        // A variable goes missing after passes that found it.
        T.Line("z=w*2", vtUnType);
        T.Condition("w>1");
        if (Pass == 0)
            T.Both([](TVars &V) {
                V.Add(std::make_unique<TVar>(1, vtCof, QString(), "w", 3, QString()));
            });
        if (Pass == 1)
            T.Both([](TVars &V) { V.GetVar("w")->SetName("w0"); });
    }
}

} // namespace
