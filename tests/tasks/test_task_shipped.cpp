// Every algorithm the program ships runs end to end over its default inputs:
// materials, conditions, loops, sub-algorithms and charts together.

#include "TaskTestSupport.h"

#include "calc/Expresion.h"
#include "tasks/TaskFile.h"

#include <QRegularExpression>
#include <cmath>

namespace {

// The reports of the shipped algorithms over their defaults, as the program
// wrote them: "NAME.rtf" (the bytes) and "NAME.txt" (the plain text read back).
const QString StoredReportDir =
    QStringLiteral(KALCET_FUZZ_CORPUS_ROOT "/../../tests/tasks/shipped_reports");

struct TShipped : TTaskFixture {
    QStringList Files, SubAlgorithms;
    TShipped()
    {
        for (const TShippedAlgorithm &A : SaveShippedAlgorithms(ResolveProgramPath("Alg"))) {
            Files << A.Vac;
            for (const auto &B : A.Blocks)
                if (B->GetTypeIndex() == btAlgorithm)
                    SubAlgorithms << QFileInfo(QString(B->Text()).replace('\\', '/')).fileName();
        }
        // Sub-algorithms work on their caller's variables; they run only
        // from it.
        for (const QString &S : std::as_const(SubAlgorithms))
            Files.removeAll(S);
        Files.sort();
    }
};

// Whether the values of a substitution, computed as printed, give the printed
// result to its last shown digit. AResult is "6.4", "112(см)" or "6.4(МПа);".
::testing::AssertionResult Recomputes(const QString &AValues, QString AResult)
{
    AResult = AResult.left(AResult.indexOf('(')).remove(';');
    bool Read = false;
    const double Printed = AResult.toDouble(&Read);
    if (!Read)
        return ::testing::AssertionFailure() << "no number: " << AResult.toStdString();
    TVars None;
    const double Value = TExpresion(AValues, vtUnType, &None).GetResult()->ValueCi();
    const qsizetype Point = AResult.indexOf('.');
    const int Decimals = Point < 0 ? 0 : int(AResult.size() - Point - 1);
    const double HalfDigit = 0.5 * std::pow(10.0, -Decimals);
    if (std::fabs(Value - Printed) <= HalfDigit * (1 + 1e-9))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << AValues.toStdString() << " gives " << QString::number(Value, 'g', 12).toStdString();
}

} // namespace

TEST_F(TShipped, EveryShippedAlgorithmRunsAndItsReportReadsBack)
{
    ASSERT_GE(Files.size(), 5);
    EXPECT_EQ(SubAlgorithms, QStringList{"beam_load.vac"});
    for (const QString &File : Files) {
        SCOPED_TRACE(File.toStdString());
        // Each over its own defaults: values another algorithm stored under
        // the same names may break this one's input checks.
        QFile::remove(VarsIniFileName());
        auto T = Open(File);
        EXPECT_GT(T->InputVarCount(), 0);
        Run(*T);
        const QStringList L = Lines(*T);
        EXPECT_EQ(L.value(0), T->Name());
        EXPECT_TRUE(L.contains("РОЗВЯЗАННЯ:"));
        // Every line a formula step wrote ends with its result.
        int Formulas = 0;
        for (const QString &Line : L)
            if (Line.startsWith('\t')) {
                ++Formulas;
                EXPECT_TRUE(Line.endsWith(';')) << Line.toStdString();
                EXPECT_FALSE(Line.contains("nan", Qt::CaseInsensitive)) << Line.toStdString();
            }
        EXPECT_GT(Formulas, 0);
        // Saved and opened again, the task runs to the same report.
        const QString Ksv = Dir.path() + "/" + File + ".ksv";
        SaveTaskFile(Ksv, T->Path(), *T);
        TOpenedTaskFile Again = OpenTaskFile(Ksv);
        ASSERT_TRUE(Again.Task);
        EXPECT_TRUE(Again.Error.isEmpty()) << Again.Error.toStdString();
        Run(*Again.Task);
        EXPECT_EQ(Plain(*Again.Task), Plain(*T));
    }
    EXPECT_TRUE(Messages.SoftErrors.isEmpty()) << Messages.SoftErrors.join('\n').toStdString();
}

TEST_F(TShipped, RunningTheSameTaskAgainGivesTheSameReportByteForByte)
{
    // Formulas switch the units of the variables they read; a later run must
    // not inherit that.
    ASSERT_GE(Files.size(), 5);
    for (const QString &File : Files) {
        SCOPED_TRACE(File.toStdString());
        // Each over its own defaults: values another algorithm stored under
        // the same names may break this one's input checks.
        QFile::remove(VarsIniFileName());
        auto T = Open(File);
        QList<QByteArray> Reports;
        for (int Pass = 0; Pass < 3; ++Pass) {
            Run(*T);
            Reports << T->CalcReport().GetRTFText();
        }
        EXPECT_FALSE(Reports[0].isEmpty());
        EXPECT_EQ(Reports[1].toStdString(), Reports[0].toStdString());
        EXPECT_EQ(Reports[2].toStdString(), Reports[0].toStdString());
    }
}

// Any change of a value, unit, text or byte in what the shipped algorithms
// report shows here. Where a change is intended, write the copies again with
// KALCET_WRITE_SHIPPED_REPORTS=1 set for one run of this test, and review the
// difference before committing it.
TEST_F(TShipped, ReportsMatchTheStoredCopiesByteForByte)
{
    ASSERT_GE(Files.size(), 5);
    const bool Write = qEnvironmentVariableIsSet("KALCET_WRITE_SHIPPED_REPORTS");
    if (Write)
        QDir().mkpath(StoredReportDir);
    TDecimalSeparatorScope Point(QLatin1Char('.'));
    for (const QString &File : Files) {
        SCOPED_TRACE(File.toStdString());
        QFile::remove(VarsIniFileName());
        auto T = Open(File);
        Run(*T);
        const QByteArray Rtf = T->CalcReport().GetRTFText();
        const QByteArray Text = RtfToPlainText(Rtf).toUtf8();
        const QString Base = StoredReportDir + "/" + QFileInfo(File).completeBaseName();
        if (Write) {
            for (const auto &[Ext, Bytes] : {std::pair{".rtf", Rtf}, std::pair{".txt", Text}}) {
                QFile F(Base + Ext);
                ASSERT_TRUE(F.open(QIODevice::WriteOnly)) << F.fileName().toStdString();
                F.write(Bytes);
            }
            continue;
        }
        QFile StoredRtf(Base + ".rtf"), StoredText(Base + ".txt");
        ASSERT_TRUE(StoredRtf.open(QIODevice::ReadOnly)) << "no stored copy: run with "
                                                            "KALCET_WRITE_SHIPPED_REPORTS=1";
        ASSERT_TRUE(StoredText.open(QIODevice::ReadOnly));
        // The text first: its difference is the readable one.
        EXPECT_EQ(QString::fromUtf8(Text).toStdString(),
                  QString::fromUtf8(StoredText.readAll()).toStdString());
        EXPECT_TRUE(Rtf == StoredRtf.readAll()) << "the RTF bytes differ";
    }
    EXPECT_TRUE(Messages.SoftErrors.isEmpty()) << Messages.SoftErrors.join('\n').toStdString();
}

TEST_F(TShipped, TheBeamFillsItsTableAndChartsThroughItsSubAlgorithm)
{
    ASSERT_TRUE(Files.contains("beam.vac"));
    auto T = Open("beam.vac");
    EXPECT_EQ(T->SubAlgorithmCount(), 1);
    Run(*T);
    ASSERT_TRUE(T->HasResTabel());
    ASSERT_TRUE(T->HasChart());
    TResTabel *Tab = T->GetChart(0)->ResTabel();
    ASSERT_NE(Tab, nullptr);
    EXPECT_GT(Tab->RowCouunt(), 2);
    EXPECT_GE(Tab->ColCouunt(), 2);
    // Every row of the plotted columns is filled.
    for (int J = 0; J < Tab->RowCouunt(); ++J)
        for (int I : {T->GetChart(0)->XCol(), T->GetChart(0)->GetFYCol(0)})
            EXPECT_NE(Tab->GetVar(I, J), nullptr) << I << "," << J;
}

// An engineer checks a line by recomputing it from the numbers it prints: a
// value cut to its display precision, or a result shown in another unit
// than its values were substituted in, reads as an error.
TEST_F(TShipped, EveryLineRecomputesFromItsPrintedValuesToItsPrintedResult)
{
    ASSERT_GE(Files.size(), 5);
    TDecimalSeparatorScope Point(QLatin1Char('.'));
    const QRegularExpression Sign(QStringLiteral("<=|>=|<>|<|>"));
    int Checked = 0;
    for (const QString &File : Files) {
        SCOPED_TRACE(File.toStdString());
        QFile::remove(VarsIniFileName());
        auto T = Open(File);
        Run(*T);
        for (const QString &Line : Lines(*T)) {
            // "\tname=names=values=result(unit);" and the sides of conditions,
            // "names=values=result(unit)", between their comparison sign.
            QStringList Parts;
            if (Line.startsWith('\t')) {
                Parts << Line.mid(1).section('=', 1);
            } else if (Line.startsWith("Умова: ") || Line.startsWith("Оскільки ") ||
                       Line.startsWith("Перевірка: ")) {
                QString Body = Line.section(' ', 1);
                Body = Body.left(Body.indexOf(" (")).remove(" тоді: ");
                if (Body.endsWith('.'))
                    Body.chop(1);
                Parts = Body.split(Sign);
            }
            for (const QString &Part : Parts) {
                const QStringList Steps = Part.split('=');
                if (Steps.size() < 3)
                    continue; // nothing substituted
                ++Checked;
                EXPECT_TRUE(Recomputes(Steps[Steps.size() - 2], Steps.last()))
                    << Line.toStdString();
            }
        }
    }
    EXPECT_GT(Checked, 50);
}
