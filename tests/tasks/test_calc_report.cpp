#include "calc/Vars.h"
#include "model/ComonProcedures.h"
#include "tasks/CalcReport.h"
#include "tasks/RtfReader.h"

#include <array>
#include <gtest/gtest.h>
#include <optional>

namespace {

struct TReportFixture : ::testing::Test {
    TVars Vars;
    TCalcReport Report;
    TReportOptions Saved = ReportOptions();
    TReportFixture() { Report.SetVars(&Vars); }
    ~TReportFixture() override { ReportOptions() = Saved; }

    TVar *Add(const char *AName, double AValue, TValType AType, const char *ARoz)
    {
        return Vars.Add(std::make_unique<TVar>(AValue, AType, ARoz, AName, 3, ""));
    }
    // The text of the last item's paragraph as a word processor shows it.
    QString LastLine()
    {
        return RtfToPlainText("{\\rtf1 " + Report.GetLastItem()->GetRTFText() + "}");
    }
    // The runs of the whole document.
    TRtfDocument Doc() { return ParseRtf(Report.GetRTFText()); }
};

// A copy of the first run holding AText: the document is often a temporary,
// and a pointer into it would outlive it.
std::optional<TRtfRun> FindRun(const TRtfDocument &D, const QString &AText)
{
    for (const auto &P : D.Paragraphs)
        for (const auto &R : P.Runs)
            if (R.Text.contains(AText))
                return R;
    return std::nullopt;
}

} // namespace

TEST_F(TReportFixture, ConditionWithTheUseOfTheLimit)
{
    TVar L(12.5, vtMoment, "т*м", "Res", 3, "");
    TVar R(15, vtMoment, "т*м", "Res", 3, "");
    Add("M", 12.5, vtMoment, "т*м");
    Add("Mu", 15, vtMoment, "т*м");
    Report.AddCondition("M<=Mu", true, &L, &R, true);
    EXPECT_EQ(LastLine(),
              QString("Умова: M=12.5(т*м)<=Mu=15(т*м) ( 83.33% від граничного значення) "));
    const std::optional<TRtfRun> Blue = FindRun(Doc(), "83.33");
    ASSERT_TRUE(Blue);
    EXPECT_EQ((std::array<int, 3>{Blue->R, Blue->G, Blue->B}), (std::array<int, 3>{0, 0, 255}));

    // Failed: the sign is mirrored to what holds, the share is red.
    TVar L2(16, vtMoment, "т*м", "Res", 3, "");
    Vars.GetVar("M")->SetValue(16);
    Report.AddCondition("M<=Mu", false, &L2, &R, true);
    EXPECT_EQ(LastLine(),
              QString("Умова: M=16(т*м)>=Mu=15(т*м) ( 106.67% від граничного значення) "));
    const std::optional<TRtfRun> Red = FindRun(Doc(), "106.67");
    ASSERT_TRUE(Red);
    EXPECT_EQ((std::array<int, 3>{Red->R, Red->G, Red->B}), (std::array<int, 3>{255, 0, 0}));

    // Without the flag: "Оскільки ... тоді:".
    Report.AddCondition("M<=Mu", false, &L2, &R, false);
    EXPECT_EQ(LastLine(), QString("Оскільки M=16(т*м)>=Mu=15(т*м) тоді: "));

    // A limit of nought has no share to print ("inf%" is no number), in red
    // for a failed check, and the check has no share for the tables.
    TVar Zero(0, vtMoment, "т*м", "Res", 3, "");
    Vars.GetVar("Mu")->SetValue(0);
    Report.AddCondition("M<=Mu", false, &L2, &Zero, true);
    EXPECT_EQ(LastLine(), QString("Умова: M=16(т*м)>=Mu=0(т*м) ( частку від граничного значення "
                                  "не визначено) "));
    const std::optional<TRtfRun> NoShare = FindRun(Doc(), "частку");
    ASSERT_TRUE(NoShare);
    EXPECT_EQ(NoShare->R, 255);
    const TCheckInfo Last = Report.Checks().back();
    EXPECT_TRUE(Last.NoShare);
    EXPECT_FALSE(Last.HasPercent);
    EXPECT_FALSE(Last.Verdict);
    EXPECT_EQ(Last.Right, "0 т*м");
}

TEST_F(TReportFixture, ConditionSidesAndMirroredSigns)
{
    Add("a", 2, vtCof, "");
    Add("b", 3, vtCof, "");
    TVar L(6, vtCof, "", "Res", 3, ""), R(100, vtCof, "", "Res", 3, "");
    const struct {
        const char *Expr;
        bool Res;
        const char *Line;
    } Cases[] = {
        {"a*b<100", true, "Оскільки a*b=2*3=6<100 тоді: "},
        // A failed strict sign is written as its true negation; the others
        // are mirrored, which holds as written.
        {"a*b<100", false, "Оскільки a*b=2*3=6>=100 тоді: "},
        {"a*b>100", false, "Оскільки a*b=2*3=6<=100 тоді: "},
        {"a*b>100", true, "Оскільки a*b=2*3=6>100 тоді: "},
        {"a*b<=100", false, "Оскільки a*b=2*3=6>=100 тоді: "},
        {"a*b>=100", false, "Оскільки a*b=2*3=6<=100 тоді: "},
        {"a*b=100", false, "Оскільки a*b=2*3=6<>100 тоді: "},
        {"a*b<>100", false, "Оскільки a*b=2*3=6=100 тоді: "},
    };
    for (const auto &C : Cases) {
        Report.AddCondition(C.Expr, C.Res, &L, &R, false);
        EXPECT_EQ(LastLine(), QString(C.Line)) << C.Expr;
    }
    // Shares for the other signs: greater-than takes R/L, equality the larger over the smaller.
    TVar Big(120, vtCof, "", "Res", 3, "");
    Report.AddCondition("a*b>100", true, &Big, &R, true);
    EXPECT_TRUE(LastLine().contains("83.33%"));
    Report.AddCondition("a*b=100", false, &Big, &R, true);
    EXPECT_TRUE(LastLine().contains("120%"));
}

TEST_F(TReportFixture, TextComparisonShowsNoShare)
{
    Vars.Add(std::make_unique<TVar>(0, vtUnType, "", "Klas", 0, "", QStringList{"A400", "A500"},
                                    dtString));
    Report.AddCondition("Klas='A400'", true, nullptr, nullptr, true);
    const QString Line = LastLine();
    EXPECT_TRUE(Line.startsWith("Оскільки")) << Line.toStdString();
    EXPECT_FALSE(Line.contains("%"));
}

TEST_F(TReportFixture, TextVariablesShowTheirChosenTexts)
{
    TVar *Klas = Vars.Add(std::make_unique<TVar>(0, vtUnType, "", "Klas", 0, "Клас",
                                                 QStringList{"A400", "A500"}, dtString));
    Vars.Add(std::make_unique<TVar>(1, vtUnType, "", "Kl2", 0, "", QStringList{"A400", "A500"},
                                    dtString));
    Report.AddInComment(*Klas);
    EXPECT_EQ(LastLine(), QString("Клас: Klas=A400"));
    const struct {
        const char *Expr;
        bool Res;
        const char *Line;
    } Cases[] = {
        {"Klas='A500'", false, "Оскільки Klas=A400<>A500 тоді: "},
        {"Klas = 'A400'", true, "Оскільки Klas=A400=A400 тоді: "},
        {"'A500'<>Klas", true, "Оскільки A500<>Klas=A400 тоді: "},
        {"Klas=Kl2", false, "Оскільки Klas=A400<>Kl2=A500 тоді: "},
    };
    for (const auto &C : Cases) {
        Report.AddCondition(C.Expr, C.Res, nullptr, nullptr, false);
        EXPECT_EQ(LastLine(), QString(C.Line)) << C.Expr;
    }
}

TEST_F(TReportFixture, GreekNameBeforeACapitalLetterKeepsIt)
{
    Add("alphaR", 3, vtCof, "");
    Add("gamma1", 2, vtCof, "");
    TVar K(6, vtCof, "", "k", 3, "");
    Report.AddFormula("alphaR*gamma1", K);
    EXPECT_EQ(LastLine(), QString("\tk=αR*γ1=3*2=6;"));
}

TEST_F(TReportFixture, NamesAndUnitsCannotBreakTheDocument)
{
    // Inputs are named by whoever wrote the file: such a name reaches the
    // report as text, never as control words or groups.
    TVar *In = Add("x}{\\par\\b INJ", 2, vtUnType, "");
    In->SetDescript("d");
    Report.AddInComment(*In);
    Add("a", 2, vtCof, "");
    TVar Res(4, vtUnType, "м", "y}{\\b", 3, "");
    Report.AddFormula("a*2", Res);
    Report.AddText(QStringLiteral("кінець"));
    const QByteArray Rtf = Report.GetRTFText();
    EXPECT_EQ(RtfToPlainText(Rtf), QString("d: x}{\\par\\b INJ=2\n\ty}{\\b=a*2=2*2=4(м);\nкінець"));
    // Every group closes where it opened: the document ends at its last byte.
    int Depth = 0, Closed = -1;
    for (int I = 0; I < Rtf.size(); ++I) {
        if (Rtf[I] == '\\') {
            ++I;
            continue;
        }
        Depth += Rtf[I] == '{' ? 1 : Rtf[I] == '}' ? -1 : 0;
        if (Depth == 0 && Closed < 0)
            Closed = I;
    }
    EXPECT_EQ(Closed, Rtf.size() - 1);
}

TEST_F(TReportFixture, UntypedResultWithoutAUnitEndsWithoutBrackets)
{
    Add("a", 2, vtCof, "");
    TVar X(6, vtUnType, "", "x", 3, "");
    Report.AddFormula("a*3", X);
    EXPECT_EQ(LastLine(), QString("\tx=a*3=2*3=6;"));
    TVar Y(6, vtUnType, "м", "y", 3, "");
    Report.AddFormula("a*3", Y);
    EXPECT_EQ(LastLine(), QString("\ty=a*3=2*3=6(м);"));
}

TEST_F(TReportFixture, NegativeValuesAfterASignAreBracketed)
{
    Add("a", 2, vtCof, "");
    Add("b", -2, vtCof, "");
    TVar X(4, vtCof, "", "x", 3, "");
    const struct {
        const char *Expr;
        const char *Line;
    } Cases[] = {
        {"-b", "\tx=-b=-(-2)=4;"},
        {"a-b", "\tx=a-b=2-(-2)=4;"},
        {"a+b", "\tx=a+b=2+(-2)=4;"},
        {"a*-b", "\tx=a*-b=2*-(-2)=4;"},
        {"a/b", "\tx=a/b=2/(-2)=4;"},
        {"a^b", "\tx=a^b=2^(-2)=4;"},
        // Where no sign goes before it, the value stands as it is.
        {"b*a", "\tx=b*a=-2*2=4;"},
        {"abs(b)", "\tx=abs(b)=abs(-2)=4;"},
        {"a*(b)", "\tx=a*(b)=2*(-2)=4;"},
    };
    for (const auto &C : Cases) {
        Report.AddFormula(C.Expr, X);
        EXPECT_EQ(LastLine(), QString(C.Line)) << C.Expr;
    }
    // The same in a condition's side.
    TVar L(4, vtCof, "", "Res", 3, ""), R(0, vtCof, "", "Res", 3, "");
    Report.AddCondition("a-b>0", true, &L, &R, false);
    EXPECT_EQ(LastLine(), QString("Оскільки a-b=2-(-2)=4>0 тоді: "));
}

TEST_F(TReportFixture, AConstantIsNotSubstituted)
{
    Add("a", 2, vtCof, "");
    const struct {
        const char *Expr;
        double Value;
        TValType Type;
        const char *Roz;
        const char *Line;
    } Cases[] = {
        {"0.0005", 0.0005, vtCof, "", "\tx=0.0005;"},
        {"1", 1, vtCof, "", "\tx=1;"},
        {"10", 10, vtCrossSection, "см", "\tx=10(см);"},
        // A computed constant keeps its result, a number written otherwise
        // than its value too.
        {"2*3", 6, vtCof, "", "\tx=2*3=6;"},
        {"1.50", 1.5, vtCof, "", "\tx=1.50=1.5;"},
        // A formula with a name is substituted as before.
        {"a", 2, vtCof, "", "\tx=a=2=2;"},
    };
    for (const auto &C : Cases) {
        TVar X(C.Value, C.Type, C.Roz, "x", 6, "");
        Report.AddFormula(C.Expr, X);
        EXPECT_EQ(LastLine(), QString(C.Line)) << C.Expr;
    }
    // A side of a condition made of numbers shows its value only.
    TVar L(2, vtCof, "", "Res", 3, ""), R(6, vtCof, "", "Res", 3, "");
    Report.AddCondition("a<2*3", true, &L, &R, false);
    EXPECT_EQ(LastLine(), QString("Оскільки a=2<2*3=6 тоді: "));
}

TEST_F(TReportFixture, SubstitutedValuesLetTheLineBeRecomputed)
{
    // W=b*h^2/6 for 15x25 cm is 0.0015625 m^3; cut to the display
    // precision it read 0.001562, and 10/0.001562 is 6.402, not 6.4.
    Add("W", 0.0015625, vtVolume, "м^3");
    Add("M", 10, vtCof, "");
    TVar Sigma(6.4, vtCof, "", "s", 3, "");
    Report.AddFormula("M/W*10^-3", Sigma);
    EXPECT_EQ(LastLine(), QString("\ts=M/W*10^-3=10/0.0015625*10^-3=6.4;"));
    // Values carry two digits more than the result shows: 17.781+18.633 is
    // 36.414, the result 36.415.
    Add("Q_b", 17.781283, vtCof, "");
    Add("Q_sw", 18.633427, vtCof, "");
    TVar Sum(17.781283 + 18.633427, vtCof, "", "Q_u", 3, "");
    Report.AddFormula("Q_b+Q_sw", Sum);
    EXPECT_EQ(LastLine(), QString("\tQ_u=Q_b+Q_sw=17.78128+18.63343=36.415;"));
    // A result shows four significant digits however low its precision.
    TVar E(2.71828, vtCof, "", "e", 0, "");
    Report.AddFormula("Q_b/Q_b*2.71828", E);
    EXPECT_TRUE(LastLine().endsWith("=2.718;")) << LastLine().toStdString();
    // A condition's sides the same way.
    TVar L(0.0015625, vtCof, "", "Res", 3, ""), R(0.002, vtCof, "", "Res", 3, "");
    Report.AddCondition("W*1<0.002", true, &L, &R, false);
    EXPECT_EQ(LastLine(), QString("Оскільки W*1=0.0015625*1=0.001563<0.002 тоді: "));
}

TEST_F(TReportFixture, AConditionWithAnEmptyBranchIsAStatement)
{
    Add("a", 1, vtCof, "");
    TVar L(1, vtCof, "", "Res", 3, ""), R(2, vtCof, "", "Res", 3, "");
    Report.AddCondition("a<2", true, &L, &R, false, true, true);
    EXPECT_EQ(LastLine(), QString("Перевірка: a=1<2."));
    // The relation that holds for a failed condition, as ever.
    Report.AddCondition("a>2", false, &L, &R, false, true, true);
    EXPECT_EQ(LastLine(), QString("Перевірка: a=1<=2."));
    Report.AddCondition("a<2", true, &L, &R, false, true, false);
    EXPECT_EQ(LastLine(), QString("Оскільки a=1<2 тоді: "));
    // A check with its share reads the same either way.
    Report.AddCondition("a<2", true, &L, &R, true, true, true);
    EXPECT_EQ(LastLine(), QString("Умова: a=1<2 ( 50% від граничного значення) "));
}

TEST_F(TReportFixture, LineBreaksInACommentStay)
{
    for (const char *Break : {"\n", "\r\n", "\r"}) {
        Report.AddComment(QString("Перший рядок") + Break + "другий [СНиП п.1]");
        EXPECT_EQ(LastLine(), QString("Перший рядок\nдругий [СНиП п.1]")) << Break;
    }
}

TEST_F(TReportFixture, FormulaLineNamesValuesAndResult)
{
    Add("q", 2, vtCof, "");
    Add("l", 6, vtCof, "");
    TVar M(9, vtMoment, "т*м", "M", 3, "");
    Report.AddFormula("q*l^2/8", M);
    EXPECT_EQ(LastLine(), QString("\tM=q*l^2/8=2*6^2/8=9(т*м);"));
    // The result's name in the computed-name style, numbers in the comment style.
    const TRtfDocument D = Doc();
    EXPECT_TRUE(FindRun(D, "M")->Bold);
    TVar K(0.75, vtCof, "", "k", 4, "");
    Report.AddFormula("q-1.25", K);
    EXPECT_EQ(LastLine(), QString("\tk=q-1.25=2-1.25=0.75;"));
}

TEST_F(TReportFixture, ConversionCoefficientFollowsTheOption)
{
    TVar *B = Add("b", 30, vtCrossSection, "см");
    B->Roz().SetStrRoz("м");
    TVar Res(0.6, vtCrossSection, "м", "x", 3, "");
    Report.AddFormula("2*b", Res);
    EXPECT_EQ(LastLine(), QString("\tx=2*b=2*(30*10^-2)=0.6(м);"));
    ReportOptions().fShowConvertCof = false;
    Report.AddFormula("2*b", Res);
    EXPECT_EQ(LastLine(), QString("\tx=2*b=2*0.3=0.6(м);"));
    ReportOptions().fShowRozInFormula = true;
    Report.AddFormula("2*b", Res);
    EXPECT_EQ(LastLine(), QString("\tx=2*b=2*0.3м=0.6(м);"));
}

TEST_F(TReportFixture, UnreportableLexemeIsLeftOutWithAMessage)
{
    Add("a", 1, vtCof, "");
    TVar Res(1, vtCof, "", "x", 3, "");
    TMessageRecorder Rec;
    Report.AddFormula("'t'+a", Res);
    ASSERT_EQ(Rec.SoftErrors.size(), 2); // once per pass
    EXPECT_EQ(Rec.SoftErrors[0],
              QString("Внутрішня помилка створеня звіту. Не передбачено лекскмиt"));
    EXPECT_EQ(LastLine(), QString("\tx=+a=+1=1;"));
}

TEST_F(TReportFixture, CommentsAndNormReferences)
{
    const struct {
        const char *Text;
        const char *Comment;
        const char *SNiP;
        const char *Line;
    } Cases[] = {
        {"Коефіцієнт умов роботи [СНиП 2.03.01-84 табл.15] п.2", "Коефіцієнт умов роботи  п.2",
         "[СНиП 2.03.01-84 табл.15]", "Коефіцієнт умов роботи  п.2[СНиП 2.03.01-84 табл.15]"},
        {"a [x] b [y]", "a [x] b ", "[y]", "a [x] b [y]"},
        {"без посилання ]", "без посилання ]", "", "без посилання ]"},
        {"дужки {і} \\слеш", "дужки {і} \\слеш", "", "дужки {і} \\слеш"},
    };
    for (const auto &C : Cases) {
        Report.AddComment(C.Text);
        auto *Item = static_cast<TCommentItem *>(Report.GetLastItem());
        EXPECT_EQ(Item->Comment(), QString(C.Comment)) << C.Text;
        EXPECT_EQ(Item->SNiP(), QString(C.SNiP)) << C.Text;
        EXPECT_EQ(LastLine(), QString(C.Line)) << C.Text;
    }
    Report.AddComment("");
    EXPECT_TRUE(Report.GetLastItem()->GetRTFText().isEmpty());
}

TEST_F(TReportFixture, InputLineAndTheWholeDocument)
{
    TVar *H = Add("h", 60, vtCrossSection, "см");
    H->SetDescript("Висота перерізу");
    Report.AddText(QStringLiteral("Заголовок"));
    Report.AddInComment(*H);
    const QByteArray Once = Report.GetRTFText();
    EXPECT_EQ(Report.GetRTFText(), Once); // asking twice gives the same document
    EXPECT_EQ(RtfToPlainText(Once), QString("Заголовок\nВисота перерізу: h=60 (см)"));
    EXPECT_TRUE(Once.startsWith("{\\rtf1\\ansi\\ansicpg1251"));
    Report.Clear();
    EXPECT_EQ(Report.ItemCount(), 0);
    EXPECT_EQ(RtfToPlainText(Report.GetRTFText()), QString());
}

TEST_F(TReportFixture, LoopStack)
{
    Report.AddText(QStringLiteral("до циклу"));
    Report.SaveCurIndex();
    for (int Pass = 0; Pass < 3; ++Pass) {
        if (Pass > 0)
            Report.RemoveItemsOfLastLoop();
        Report.AddText(QStringLiteral("умова"));
        Report.AddText(QStringLiteral("прохід %1").arg(Pass));
    }
    Report.DeleteLastSavedIndex();
    EXPECT_EQ(RtfToPlainText(Report.GetRTFText()), QString("до циклу\nумова\nпрохід 2"));

    TMessageRecorder Rec;
    Report.DeleteLastSavedIndex();
    Report.RemoveItemsOfLastLoop();
    Report.SaveCurIndex(); // at the last item: nothing to remove
    Report.RemoveItemsOfLastLoop();
    EXPECT_EQ(
        Rec.SoftErrors,
        (QStringList{"Внутрішня помилка. Перевірити використання функції DeleteLastSavedIndex",
                     "Внутрішня помилка. Перевірити використання функції RemoveItemsOfLastLoop",
                     "Внутрішня помилка. Перевірити використання функції RemoveItemsOfLastLoop"}));
    EXPECT_EQ(Report.ItemCount(), 3);
}
