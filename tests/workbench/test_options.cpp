// The options dialog: unit and precision lists against the unit set, the
// report styles on a working copy, the switches, and from the main window the
// settings file written on "Прийняти" and the task reloaded on "ОК".

#include "WorkbenchTestSupport.h"

#include "tasks/IniFile.h"
#include "tasks/RtfReader.h"
#include "workbench/ColorBox.h"
#include "workbench/CurrentTask.h"
#include "workbench/MainActions.h"
#include "workbench/OptionsForm.h"
#include "workbench/report/ReportForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QTextBrowser>
#include <QTimer>

namespace {

// Splits the TColor into its three channels with TColorToRGB and rebuilds them as a QColor, so a
// stored style colour can be compared with what the colour box shows.
QColor Rgb(TColor AColor)
{
    qint32 R, G, B;
    TColorToRGB(AColor, R, G, B);
    return QColor(R, G, B);
}

// Keeps the program-wide settings the dialog edits as they were.
struct TOptionsTest : ::testing::Test {
    // Each copy is taken when the fixture is built, before the test body touches the program-wide
    // unit set, user styles or report switches.
    TUnitSet OldUSU = USU;
    TTextElements OldStyles = ReportSetUser();
    TReportOptions OldOptions = ReportOptions();
    // gtest runs the destructor even after a failed ASSERT has left the test early, so the saved
    // settings always go back and no test sees another's changes.
    ~TOptionsTest() override
    {
        USU = OldUSU;
        ReportSetUser() = OldStyles;
        ReportOptions() = OldOptions;
    }
};

// Precision p is shown as "0." followed by p zeros and sits at index p-1. Precision 3 shows
// "0.000" at index 2, and choosing "0.00000" at index 4 applies as 5. The thirteen items run from
// p=1 ("0.0") to p=13.
TEST_F(TOptionsTest, PrecisionListsHoldThirteenItemsAndStoreTheIndexPlusOne)
{
    // Set before the form is built so that its initial selection reflects this value.
    USU.SetPrec(TUnitSet::usLength, 3);
    TOptionsForm F;
    F.show();
    QComboBox *P = F.PrecisionList(TUnitSet::usLength);
    ASSERT_TRUE(P);
    ASSERT_EQ(P->count(), 13);
    EXPECT_EQ(P->itemText(0), "0.0");
    EXPECT_EQ(P->itemText(12), "0." + QString(13, '0'));
    EXPECT_EQ(P->currentText(), "0.000");
    P->setCurrentIndex(P->findText("0.00000"));
    // Apply is called directly. The global set only changes at this point, and the test reads USU
    // straight after.
    F.Apply();
    EXPECT_EQ(USU.GetPrec(TUnitSet::usLength), 5);
    // Coefficients have no unit group, so the accessor gives null rather than a list.
    EXPECT_FALSE(F.UnitList(TUnitSet::usCof)) << "coefficients have no group";
    // The accessor for cross-sections hands back the same widget the form names cbSecPrecision.
    EXPECT_EQ(F.findChild<QComboBox *>("cbSecPrecision"),
              F.PrecisionList(TUnitSet::usCrossSection));
}

// A unit the list offers is selected. A unit it lacks, such as "тонна" with a precision of 15
// (past the thirteen items), leaves both lists at index -1, and Apply then keeps that group's
// stored unit and precision as they were.
TEST_F(TOptionsTest, UnitListsSelectTheSetsUnitsAndAnUnlistedOneIsKeptOnApply)
{
    USU.SetRoz(TUnitSet::usLength, "мм");
    USU.SetRoz(TUnitSet::usPresser, "Н/мм^2");
    USU.SetRoz(TUnitSet::usForse, "тонна");
    USU.SetPrec(TUnitSet::usForse, 15);
    TOptionsForm F;
    F.show();
    EXPECT_EQ(F.UnitList(TUnitSet::usLength)->currentText(), "мм");
    // Three length units are offered here.
    EXPECT_EQ(F.UnitList(TUnitSet::usLength)->count(), 3);
    // A pressure unit is listed under its short name.
    EXPECT_EQ(F.UnitList(TUnitSet::usPresser)->currentText(), "МПа");
    // The unit is not in the force list and precision 15 is past its last item, so neither list
    // has a selection.
    EXPECT_EQ(F.UnitList(TUnitSet::usForse)->currentIndex(), -1);
    EXPECT_EQ(F.PrecisionList(TUnitSet::usForse)->currentIndex(), -1);

    F.UnitList(TUnitSet::usLength)->setCurrentText("см");
    F.Apply();
    EXPECT_EQ(USU.GetRoz(TUnitSet::usLength), "см");
    // Pressure was shown as "МПа" but never re-chosen, so the stored long name "Н/мм^2" is written
    // back unchanged.
    EXPECT_EQ(USU.GetRoz(TUnitSet::usPresser), "Н/мм^2");
    EXPECT_EQ(USU.GetRoz(TUnitSet::usForse), "тонна");
    EXPECT_EQ(USU.GetPrec(TUnitSet::usForse), 15);

    // The list shows short pressure names but stores the unit set's own spelling: picking "кПа"
    // stores "кН/м^2".
    F.UnitList(TUnitSet::usPresser)->setCurrentText("кПа");
    F.Apply();
    EXPECT_EQ(USU.GetRoz(TUnitSet::usPresser), "кН/м^2");
}

// The colour and font are edited while element 0 is in front. Switching elements commits them to
// the working copy only. Cancel drops that copy, while Apply stores it at once.
TEST_F(TOptionsTest, StylesAreEditedOnAWorkingCopyThatCancellingDrops)
{
    TOptionsForm F;
    F.show();
    ASSERT_TRUE(F.WorkingCopy());
    // One entry per text element type, with element 0 shown first.
    ASSERT_EQ(F.cbTextElements->count(), TextElementTypeCount);
    EXPECT_EQ(F.cbTextElements->currentIndex(), 0);
    const TColor Old0 = ReportSetUser()[0].FColor;

    // This colour and the font below belong to element 0, which is still in front.
    F.cobTextElColor->SetSelected(QColor(255, 0, 255));
    QFont Chosen("Liberation Serif", 15);
    Chosen.setItalic(true);
    // Stands in for the font dialog so that clicking the button picks this font without a modal
    // window. Returning true means the choice is taken.
    F.PickFont = [&](QFont &AFont) {
        AFont = Chosen;
        return true;
    };
    F.bTextElFont->click();
    // Switching to element 3 moves element 0's edits into the working copy and loads element 3's
    // colour into the box.
    F.cbTextElements->setCurrentIndex(3);
    EXPECT_EQ(F.PrevIndex(), 3);
    EXPECT_EQ(F.cobTextElColor->Selected(), Rgb(ReportSetUser()[3].FColor));
    // The working copy now holds magenta, the chosen face, size 15 and italic for element 0. The
    // stored user set still has the old colour.
    const TTextElement &Copy0 = (*F.WorkingCopy())[0];
    EXPECT_EQ(Copy0.FColor, RGBToTColor(255, 0, 255));
    EXPECT_EQ(Copy0.FFont, "Liberation Serif");
    EXPECT_EQ(Copy0.FSize, 15);
    EXPECT_EQ(Copy0.FStyle, fsItalic);
    F.cbTextElements->setCurrentIndex(0);
    // Going back to element 0 shows the edited colour from the working copy, not the stored one.
    EXPECT_EQ(F.cobTextElColor->Selected(), QColor(255, 0, 255));
    EXPECT_EQ(ReportSetUser()[0].FColor, Old0) << "nothing stored before applying";

    // Cancel discards the working copy and empties the element list.
    F.bCancel->click();
    EXPECT_FALSE(F.WorkingCopy());
    EXPECT_EQ(F.cbTextElements->count(), 0);
    EXPECT_EQ(ReportSetUser()[0].FColor, Old0);

    // Applied changes stay when the dialog is cancelled afterwards.
    TOptionsForm G;
    G.show();
    G.cobTextElColor->SetSelected(QColor(255, 0, 255));
    // Apply stores magenta. The cyan chosen afterwards is only in the working copy, so the
    // following Cancel loses only that.
    G.bApply->click();
    G.cobTextElColor->SetSelected(QColor(0, 255, 255));
    G.bCancel->click();
    EXPECT_EQ(ReportSetUser()[0].FColor, RGBToTColor(255, 0, 255));
}

TEST_F(TOptionsTest, SwitchesFollowTheirFlagsAndTheSampleUsesTheShownStyle)
{
    // Back to the default options, so the checkbox states seen are those of a default
    // TReportOptions.
    ReportOptions() = TReportOptions();
    TOptionsForm F;
    F.show();
    EXPECT_TRUE(F.cbShowFormulTip->isChecked());
    EXPECT_TRUE(F.cbShowConvertCof->isChecked());
    EXPECT_FALSE(F.cbShowInFormulaRoz->isChecked());
    EXPECT_TRUE(F.cbMakeReducedReport->isChecked());
    F.cbShowConvertCof->setChecked(false);
    F.cbMakeReducedReport->setChecked(false);
    F.cbShowInFormulaRoz->setChecked(true);
    // Three switches change. The formula-tip switch is left alone and must stay true after Apply.
    F.Apply();
    EXPECT_FALSE(ReportOptions().fShowConvertCof);
    EXPECT_FALSE(ReportOptions().fGlobalMakeReducedReport);
    EXPECT_TRUE(ReportOptions().fShowRozInFormula);
    EXPECT_TRUE(ReportOptions().fShowFormuaTip);

    // The comment style, not stored yet, already colours the sample.
    F.cbTextElements->setCurrentIndex(etComment);
    F.cobTextElColor->SetSelected(QColor(0, 128, 128));
    const QString Html = F.ReportSample->toHtml();
    EXPECT_TRUE(Html.contains("#008080")) << Html.toStdString();
    const QString Plain = F.ReportSample->toPlainText();
    // The sample's fixed text: a comment, its norm reference, a formula and a condition.
    for (const char *Line : {"Площа перерізу бетону", "СНиП 2.03.01-84", "A=b*h_0", "<=0.6*h_0"})
        EXPECT_TRUE(Plain.contains(QString::fromUtf8(Line))) << Line << "\n" << Plain.toStdString();
}

TEST(ReportSample, HasACommentWithItsNormAFormulaAndTwoConditions)
{
    // Under either decimal separator: the sample's numbers are written with it.
    for (const QChar Sep : {QLatin1Char(','), QLatin1Char('.')}) {
        // The separator in force for this pass of the loop.
        const TDecimalSeparatorScope Scope(Sep);
        const QString Text = ParseRtf(ReportSampleRtf(DefaultReportSet(), true, false)).PlainText();
        SCOPED_TRACE(Text.toStdString());
        // This line has no decimal fraction, so it reads the same under either separator.
        EXPECT_TRUE(Text.contains("A=b*h_0=(300*10^-1)*56=1680(см^2)"));
        // %1 takes the separator and %2 the digit, giving "x=12(см)<=0,6*h_0" or
        // "x=12(см)<=0.6*h_0".
        EXPECT_TRUE(Text.contains(QStringLiteral("x=12(см)<=0%1%2*h_0").arg(Sep).arg(6)));
        EXPECT_TRUE(Text.contains(QStringLiteral("x=12(см)>=0%1%2*h_0").arg(Sep).arg(1)));
    }
    const TRtfDocument D = ParseRtf(ReportSampleRtf(DefaultReportSet(), true, false));
    const QString Text = D.PlainText();
    EXPECT_TRUE(Text.contains("[п. 3.15 СНиП 2.03.01-84]")) << Text.toStdString();
    // The norm reference in its own style.
    const TTextElement SNiP = DefaultReportSet()[etSNiP];
    bool Found = false;
    // Found takes the result for the last run containing "СНиП", so that run must carry the
    // default norm style's colour.
    for (const TRtfParagraph &P : D.Paragraphs)
        for (const TRtfRun &R : P.Runs)
            if (R.Text.contains("СНиП"))
                Found = R.HasColor && RGBToTColor(R.R, R.G, R.B) == SNiP.FColor;
    EXPECT_TRUE(Found);
}

// From the main window: the settings file and the reload.
struct TOptionsMainTest : TWorkbenchFixture {};

// The zero-delay timer fires once the event loop next runs. Called just before the dialog is
// opened, that is inside the dialog's own modal loop, where activeModalWidget is the options form.
// The action must close the dialog, or the opening call never returns. A failed ASSERT here leaves
// only the lambda.
void OnModal(std::function<void(TOptionsForm *)> AAction)
{
    QTimer::singleShot(0, [AAction] {
        auto *F = qobject_cast<TOptionsForm *>(QApplication::activeModalWidget());
        ASSERT_TRUE(F);
        AAction(F);
    });
}

TEST_F(TOptionsMainTest, ApplyingWritesKalcetIniAndOkReloadsTheTaskInTheNewUnits)
{
    SaveAlg("a1.vac", "Перша");
    WritePalette({Button("a1.vac", 1, "A")});
    TMainForm &M = Start();
    ASSERT_TRUE(M.Actions().aOptions->isEnabled());
    // There is no settings file yet, so anything read later was written by the dialog.
    EXPECT_FALSE(QFile::exists(KalcetIniFileName()));
    // Set before the dialogs so that the reload further down has a value to carry through.
    M.Task()->Vars().GetVar("h")->SetValueCi(0.7);

    QByteArray WhileOpen;
    // The file is read before Cancel. This shows that Apply writes it while the dialog is still
    // open, and that the later Cancel does not undo it.
    OnModal([&](TOptionsForm *F) {
        F->UnitList(TUnitSet::usLength)->setCurrentText("мм");
        F->bApply->click();
        QFile File(KalcetIniFileName());
        if (File.open(QIODevice::ReadOnly))
            WhileOpen = File.readAll();
        F->bCancel->click();
    });
    M.Actions().aOptions->trigger();
    // The settings file is compared in CP1251, the encoding its bytes are expected in.
    EXPECT_TRUE(WhileOpen.contains(ToCP1251("Length=мм"))) << WhileOpen.toStdString();
    EXPECT_EQ(USU.GetRoz(TUnitSet::usLength), "мм");

    // A new task may well be allocated where the old one was, so the reopening
    // is seen through the current task's signal, not through its address.
    int Changes = 0;
    // Counts only emissions that carry a task, so a change to none does not count as a reopening.
    QObject::connect(&M.CurrentTask(), &TCurrentTask::TaskChanged,
                     [&](TAlgorithmTask *T) { Changes += T ? 1 : 0; });
    OnModal([](TOptionsForm *F) {
        F->cbTextElements->setCurrentIndex(etComment);
        F->cobTextElColor->SetSelected(QColor(0, 128, 128));
        F->bOK->click();
    });
    // OK both applies the settings and reopens the task. The action above clicks OK inside this
    // modal call.
    M.ShowOptions();
    ASSERT_TRUE(M.Task());
    EXPECT_EQ(Changes, 1) << "opened again";
    EXPECT_DOUBLE_EQ(M.Task()->Vars().GetVar("h")->ValueCi(), 0.7) << "through Vars.ini";
    ASSERT_TRUE(M.Calculate());
    const QString Page = M.ReportForm()->PageText(0);
    // With h at 0.7 and the length unit now мм, x=2*h prints as 1400 мм.
    EXPECT_TRUE(Page.contains("=1400(мм)")) << Page.toStdString();
    // The comment style chosen reaches the report.
    bool Teal = false;
    for (const TRtfParagraph &P : ParseRtf(M.Task()->CalcReport().GetRTFText()).Paragraphs)
        for (const TRtfRun &R : P.Runs)
            if (R.Text.contains("Опис x=2*h"))
                Teal = R.HasColor && QColor(R.R, R.G, R.B) == QColor(0, 128, 128);
    EXPECT_TRUE(Teal);
    EXPECT_TRUE(Messages.ErrorBoxes.isEmpty());
}

} // namespace
