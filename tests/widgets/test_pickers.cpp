// The three pickers on their windows: the concrete editor on its working
// copy, the area picker writing into a grid row, the selection table's marks.

#include "WidgetTestSupport.h"
#include "materials/ConClass.h"
#include "materials/MaterialTables.h"
#include "model/ComonProcedures.h"
#include "widgets/ArmAreaForm.h"
#include "widgets/ArmCalcForm.h"
#include "widgets/CategoryButtons.h"
#include "widgets/MatConForm.h"
#include "widgets/RadioGroup.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The combo box's item texts in order, to compare whole lists.
QStringList Items(const QComboBox *ACombo)
{
    QStringList L;
    for (int I = 0; I < ACombo->count(); ++I)
        L << ACombo->itemText(I);
    return L;
}

TEST(MatConForm, CellularLeavesOnlyAutoclaveAndItsMarksAndClosingDiscards)
{
    // A heavy B20 concrete with natural hardening and no density mark (-1).
    TConClass Con(QStringLiteral("B20"), ctHavy, htNatural, -1, 0);
    TMatConForm Form;
    Form.SetCon(&Con);
    Form.show();
    // Showing the form must leave a working copy, which the form edits instead of Con.
    ASSERT_TRUE(Form.WorkingCopy());
    // The radio group's index equals the concrete-type enumeration value.
    EXPECT_EQ(Form.ConTypeRadio->ItemIndex(), int(ctHavy));
    EXPECT_EQ(Form.HardTypeRadio->ItemIndex(), 0);
    EXPECT_FALSE(Form.DenTypeCombo->isEnabled());
    EXPECT_EQ(Form.ConClassCombo->currentText(), QStringLiteral("B20"));

    // Cellular concrete allows only the third hardening choice, so the form switches to
    // autoclaving and updates the working copy.
    QTest::mouseClick(Form.ConTypeRadio->Button(ctCellular), Qt::LeftButton);
    EXPECT_FALSE(Form.HardTypeRadio->Button(0)->isEnabled());
    EXPECT_FALSE(Form.HardTypeRadio->Button(1)->isEnabled());
    EXPECT_TRUE(Form.HardTypeRadio->Button(2)->isEnabled());
    EXPECT_EQ(Form.HardTypeRadio->ItemIndex(), 2);
    EXPECT_EQ(Form.WorkingCopy()->HardeningType(), htAutoclaving);
    EXPECT_TRUE(Form.DenTypeCombo->isEnabled());
    const QStringList Marks = Items(Form.DenTypeCombo);
    ASSERT_FALSE(Marks.isEmpty());
    EXPECT_EQ(Marks.first(), QStringLiteral("D500"));
    EXPECT_EQ(Marks.last(), QStringLiteral("D1200"));
    // The class combo is refilled from the working copy's list, and the current class stays one of
    // its items.
    EXPECT_EQ(Items(Form.ConClassCombo), Form.WorkingCopy()->CurConClassNameList());
    EXPECT_TRUE(Form.WorkingCopy()->CurConClassNameList().contains(Form.WorkingCopy()->ConClass()));

    // Closing without "ОК" drops the working copy and leaves every field of Con as it was.
    Form.close();
    EXPECT_EQ(Form.WorkingCopy(), nullptr);
    EXPECT_EQ(Con.ConType(), ctHavy);
    EXPECT_EQ(Con.HardeningType(), htNatural);
    EXPECT_EQ(Con.ConClass(), QStringLiteral("B20"));
    EXPECT_EQ(Con.DensytyType(), -1);
}

TEST(MatConForm, OkGivesTheConcreteAllFourChoices)
{
    TConClass Con(QStringLiteral("B20"), ctHavy, htNatural, -1, 0);
    TMatConForm Form;
    Form.SetCon(&Con);
    Form.show();
    QTest::mouseClick(Form.ConTypeRadio->Button(ctLite), Qt::LeftButton);
    // The density mark is picked by its text, so the test does not rely on the mark's position in
    // the list.
    Form.DenTypeCombo->setCurrentIndex(Form.DenTypeCombo->findText(QStringLiteral("D1600")));
    QTest::mouseClick(Form.HardTypeRadio->Button(1), Qt::LeftButton); // steam chambers
    // Picks the last class on offer; the assertion stops the test if the combo is empty.
    const int Last = Form.ConClassCombo->count() - 1;
    ASSERT_GE(Last, 0);
    Form.ConClassCombo->setCurrentIndex(Last);
    const QString Class = Form.ConClassCombo->itemText(Last);
    // The concrete stays as it was until "ОК".
    EXPECT_EQ(Con.ConType(), ctHavy);
    QTest::mouseClick(Form.OKButton, Qt::LeftButton);
    EXPECT_FALSE(Form.isVisible());
    EXPECT_EQ(Con.ConType(), ctLite);
    EXPECT_EQ(Con.HardeningType(), htStrem);
    EXPECT_EQ(Con.DensytyType(), 1600);
    EXPECT_EQ(Con.ConClass(), Class);
    // The design values follow the class as a concrete set up directly has them.
    TConClass Same(Class, ctLite, htStrem, 1600, 0);
    EXPECT_DOUBLE_EQ(Con.Rb()->ValueCi(), Same.Rb()->ValueCi());
    EXPECT_DOUBLE_EQ(Con.Eb()->ValueCi(), Same.Eb()->ValueCi());
}

// A grid with one area row in square centimetres holding AValue.
struct TAreaRow {
    TPropertyGrid Grid;
    TGridRow *Row;
    explicit TAreaRow(const QString &AValue, const QString &AUnit = QStringLiteral("см^2"))
    {
        TGridRow *Cat = Grid.AddCategory(QStringLiteral("Геометрія"));
        // A button row, like the area rows of the inspector sample, offering three area units.
        Row = Grid.AddRow(gkButton, Cat, QStringLiteral("[A_s] Площа"));
        Row->SetSuffixItems(
            {QStringLiteral("м^2"), QStringLiteral("см^2"), QStringLiteral("мм^2")});
        Row->SetSuffix(AUnit);
        Row->SetValue(AValue);
    }
};

TEST(ArmAreaForm, DefaultsToOneTenMillimetreBarInTheRowsUnit)
{
    // Fixes the decimal separator to '.', so the formatted numbers compare as plain strings.
    const TDecimalSeparatorScope Dot(QLatin1Char('.'));
    TAreaRow Area(QStringLiteral("0"));
    TArmAreaForm Form;
    EXPECT_EQ(Form.Diametr(), 10);
    EXPECT_EQ(Form.Count(), 1);
    EXPECT_EQ(Form.Step(), -1);
    Form.SetSourceEdit(Area.Row);
    // The unit index comes from the row's suffix, "см^2".
    EXPECT_EQ(Form.RozIndex(), riCm2);
    Form.show();
    // One ø10 bar: π·10²/4 = 78.5 mm² = 0.785 cm².
    EXPECT_DOUBLE_EQ(Form.Area(), 0.785);
    EXPECT_EQ(Form.windowTitle(), QStringLiteral("1ø10, As=0.785 см2"));
    EXPECT_EQ(Form.nxseCount->value(), 1);
    // Button 4 of the diameter panel is ø10; no spacing button is selected.
    EXPECT_EQ(Form.cbArmDiametr->SelectedButton(), 4); // ø10
    EXPECT_EQ(Form.cbArmStep->SelectedButton(), -1);
}

TEST(ArmAreaForm, SpacingReplacesTheCountAndACountClearsTheSpacing)
{
    const TDecimalSeparatorScope Dot(QLatin1Char('.'));
    TAreaRow Area(QStringLiteral("0"));
    TArmAreaForm Form;
    Form.SetSourceEdit(Area.Row);
    Form.show();
    QApplication::processEvents();
    // Clicks go to button rectangles of category 0 of each panel.
    Click(Form.cbArmDiametr, Form.cbArmDiametr->ButtonRect(0, 5).center()); // ø12
    Click(Form.cbArmStep, Form.cbArmStep->ButtonRect(0, 2).center());       // 150
    EXPECT_EQ(Form.Diametr(), 12);
    EXPECT_EQ(Form.Step(), 150);
    EXPECT_EQ(Form.Count(), -1);
    EXPECT_EQ(Form.nxseCount->value(), 0);
    // Choosing a spacing turns the count off (-1) and resets the spin box to 0.
    EXPECT_NEAR(Form.Area(), 6.78, 1e-12);
    EXPECT_EQ(Form.windowTitle(), QStringLiteral("ø12 крок 150, As=6.78 см2/м.п"));

    // Typing a count clears the spacing; 3 × 1.131 cm² for ø12 gives "3.39".
    Form.nxseCount->setValue(3);
    EXPECT_EQ(Form.Step(), -1);
    EXPECT_EQ(Form.cbArmStep->SelectedButton(), -1);
    EXPECT_EQ(Form.windowTitle(), QStringLiteral("3ø12, As=3.39 см2"));

    // Collapsing a panel is undone at once.
    Click(Form.cbArmDiametr, Form.cbArmDiametr->HeaderRect(0).center());
    EXPECT_FALSE(Form.cbArmDiametr->Collapsed(0));
}

TEST(ArmAreaForm, AddAddsToTheRowAndReplaceReplacesAndCloses)
{
    const TDecimalSeparatorScope Dot(QLatin1Char('.'));
    TAreaRow Area(QStringLiteral("2"));
    // Records the grid's signals, to check what the row's owner is told.
    TGridEvents Log(Area.Grid);
    TArmAreaForm Form;
    Form.SetSourceEdit(Area.Row);
    Form.show();
    // Each "Add" adds one ø10 bar: 2 + 0.785 = 2.785, then 2.785 + 0.785 = 3.57.
    QTest::mouseClick(Form.bAddArea, Qt::LeftButton);
    QTest::mouseClick(Form.bAddArea, Qt::LeftButton);
    EXPECT_EQ(Area.Row->Value(), QStringLiteral("3.57"));
    EXPECT_TRUE(Form.isVisible());
    // The row's owner hears of each change as of a typed value.
    EXPECT_EQ(Log.Texts(QStringLiteral("value")),
              (QStringList{QStringLiteral("2.785"), QStringLiteral("3.57")}));

    // "Replace" writes the bar area alone and closes the form as accepted.
    QTest::mouseClick(Form.bReplaceArea, Qt::LeftButton);
    EXPECT_EQ(Area.Row->Value(), QStringLiteral("0.785"));
    EXPECT_FALSE(Form.isVisible());
    EXPECT_EQ(Form.result(), QDialog::Accepted);
}

// The row's number is read as any typed number: either separator, blanks
// around it; a row that holds none ("inf" is none) adds to nothing.
TEST(ArmAreaForm, AddReadsTheRowWithEitherSeparator)
{
    // With ',' as separator, "2,5", "2.5" and " 3.25 " all read as numbers; the sums 3.285 and
    // 4.035 are written back with a comma.
    const TDecimalSeparatorScope Comma(QLatin1Char(','));
    const struct {
        const char *Row, *Added;
    } Cases[] = {{"2,5", "3,285"},
                 {"2.5", "3,285"},
                 {" 3.25 ", "4,035"},
                 {"abc", "0,785"},
                 {"inf", "0,785"}};
    for (const auto &C : Cases) {
        TAreaRow Area(QString::fromUtf8(C.Row));
        TArmAreaForm Form;
        Form.SetSourceEdit(Area.Row);
        Form.show();
        QTest::mouseClick(Form.bAddArea, Qt::LeftButton);
        EXPECT_EQ(Area.Row->Value(), QString::fromUtf8(C.Added)) << C.Row;
    }
}

TEST(ArmAreaForm, AMissingUnitOrAGoneRowIsHandled)
{
    // Collects soft errors, so the missing unit can be checked without a message box.
    TMessageRecorder Messages;
    TAreaRow Area(QStringLiteral("1"), QString());
    TArmAreaForm Form;
    Form.SetSourceEdit(Area.Row);
    ASSERT_EQ(Messages.SoftErrors.size(), 1);
    EXPECT_EQ(Messages.SoftErrors[0],
              QStringLiteral("Інддекс розмірності не задано при відображені в інспекторі"));
    // With no unit on the row, the form falls back to square metres.
    EXPECT_EQ(Form.RozIndex(), riM2);

    // The inspector was rebuilt while the picker kept the row.
    Area.Grid.Clear();
    EXPECT_EQ(Form.SourceEdit(), nullptr);
    Form.show();
    QTest::mouseClick(Form.bAddArea, Qt::LeftButton);
    QTest::mouseClick(Form.bReplaceArea, Qt::LeftButton);
    EXPECT_FALSE(Form.isVisible());
}

// The index of the bar table row with the given diameter, or -1 if there is none; the test uses it
// as a row of the selection table.
int BarRow(int ADiameter)
{
    for (int I = 0; I < ArmArrayCount; ++I)
        if (arArmArray[I].Diameter == ADiameter)
            return I;
    return -1;
}

TEST(ArmCalcForm, MarksTheCombinationsThatCoverTheRequiredArea)
{
    const TDecimalSeparatorScope Dot(QLatin1Char('.'));
    TArmCalcForm Form;
    Form.show();
    EXPECT_TRUE(Form.rbCm2->isChecked());
    // The required-area field and the n spin box start at 10.
    EXPECT_EQ(Form.NxSpinEdit->value(), 10);
    const int D16 = BarRow(16), D12 = BarRow(12);
    EXPECT_EQ(Form.NextGrid->item(D16, 0)->text(), QStringLiteral("ø16"));
    // 10.050 cm² in column 5 for ø16 is five bars of 2.01 cm²; 11.300 for ø12 in column 10 is ten
    // bars of 1.13 cm².
    EXPECT_EQ(Form.NextGrid->item(D16, 5)->text(), QStringLiteral("10.050"));
    EXPECT_EQ(Form.NextGrid->item(D12, 10)->text(), QStringLiteral("11.300"));
    EXPECT_EQ(Form.NextGrid->item(D12, 10)->foreground().color(), QColor(0, 0, 255));

    // The required area is set to 10 cm²; marked cells turn red, while unmarked ones go back to
    // the normal text colour or stay blue.
    Form.NxNumberEdit->setValue(10);
    EXPECT_EQ(Form.Value(), 10);
    EXPECT_TRUE(Form.CellMarked(D16, 5));
    EXPECT_TRUE(Form.CellMarked(D16, 6));
    EXPECT_FALSE(Form.CellMarked(D16, 7));
    EXPECT_TRUE(Form.CellMarked(D12, 10));
    EXPECT_EQ(Form.NextGrid->item(D16, 5)->foreground().color(), QColor(255, 0, 0));
    EXPECT_EQ(Form.NextGrid->item(D16, 7)->foreground().color(),
              Form.palette().color(QPalette::Text));
    EXPECT_EQ(Form.NextGrid->item(D12, 10)->foreground().color(), QColor(255, 0, 0));

    // Switching the unit refills the numbers and keeps the marks.
    QTest::mouseClick(Form.rbMm2, Qt::LeftButton);
    EXPECT_EQ(Form.Label3->text(), QStringLiteral("мм2"));
    // The same cell in square millimetres: 10.050 cm² is 1005.0 mm².
    EXPECT_EQ(Form.NextGrid->item(D16, 5)->text(), QStringLiteral("1005.0"));
    EXPECT_TRUE(Form.CellMarked(D16, 5));

    // A new n refills and recolours: 1 bar of ø16 in mm² is nowhere near 10.
    QTest::mouseClick(Form.rbCm2, Qt::LeftButton);
    // Changing n refills the cells: ø12 in column 10 now reads 9.040, below 10, so that cell loses
    // its mark and turns blue again.
    Form.NxSpinEdit->setValue(8);
    EXPECT_EQ(Form.NextGrid->item(D12, 10)->text(), QStringLiteral("9.040"));
    EXPECT_FALSE(Form.CellMarked(D12, 10));
    EXPECT_EQ(Form.NextGrid->item(D12, 10)->foreground().color(), QColor(0, 0, 255));
    EXPECT_TRUE(Form.CellMarked(D16, 5));
}

} // namespace
