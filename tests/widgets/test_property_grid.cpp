// The property grid driven as a user drives it: editors, keys, clicks and the
// signals that reach the grid's owner.

#include "WidgetSamples.h"
#include "WidgetTestSupport.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// A window with the grid and another control to move the focus to.
class GridTest : public ::testing::Test {
protected:
    // Puts the grid and a line edit side by side in one window, so a test can move the focus out
    // of the grid. The wait for activation matters because focus-out commits and key clicks need
    // an active window; if activation never comes, the ASSERT ends the test before it runs.
    void SetUp() override
    {
        auto *Layout = new QHBoxLayout(&Window);
        Grid = new TPropertyGrid(&Window);
        Other = new QLineEdit(&Window);
        Layout->addWidget(Grid);
        Layout->addWidget(Other);
        Window.resize(520, 400);
        // Every row made by Add goes under this category. The bold test checks it, and the lookup
        // test removes it together with its rows.
        Category = Grid->AddCategory(QStringLiteral("Геометрія"));
        Window.show();
        Window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&Window));
    }

    // Passes AName twice, as both the name and the caption. Processing events afterwards lets the
    // view lay out the new row before a test measures its rectangles or opens an editor on it.
    TGridRow *Add(TGridRowKind AKind, const QString &AName)
    {
        TGridRow *Row = Grid->AddRow(AKind, Category, AName, AName);
        QApplication::processEvents();
        return Row;
    }

    // Opens the row's value editor as a click on it does.
    QWidget *Edit(TGridRow *ARow)
    {
        // Processing events gives the grid a chance to open the editor before Editor() is read.
        // For a read-only row the tests expect a null pointer back.
        Grid->SetCurrentRow(ARow);
        QApplication::processEvents();
        return Grid->Editor();
    }

    // Owns the layout, grid and line edit as Qt children, and deletes them when the fixture is
    // destroyed. So the raw pointers below are valid only for the length of one test.
    QWidget Window;
    TPropertyGrid *Grid = nullptr;
    QLineEdit *Other = nullptr;
    TGridRow *Category = nullptr;
};

// With apply-while-typing on, each keystroke of "0.3" is reported, giving "0", "0." and "0.3".
// With it off, typing reports nothing, and Return then reports exactly one event carrying the
// whole text.
TEST_F(GridTest, TypingReportsEachKeystrokeOrOnlyTheConfirmedText)
{
    TGridRow *Live = Add(gkText, QStringLiteral("b"));
    TGridRow *Confirmed = Add(gkText, QStringLiteral("h"));
    Confirmed->SetApplyWhileTyping(false);
    // The log records only from here on, so adding and setting up the rows leaves nothing in it.
    TGridEvents Log(*Grid);

    QWidget *Editor = Edit(Live);
    ASSERT_TRUE(qobject_cast<QLineEdit *>(Editor));
    QTest::keyClicks(Editor, QStringLiteral("0.3"));
    EXPECT_EQ(Log.Texts(QStringLiteral("value")),
              (QStringList{QStringLiteral("0"), QStringLiteral("0."), QStringLiteral("0.3")}));
    EXPECT_EQ(Live->Value(), QStringLiteral("0.3"));

    // Cleared so that the count below covers only the Confirmed row.
    Log.Events.clear();
    Editor = Edit(Confirmed);
    ASSERT_TRUE(qobject_cast<QLineEdit *>(Editor));
    QTest::keyClicks(Editor, QStringLiteral("0.6"));
    EXPECT_TRUE(Log.Events.empty());
    QTest::keyClick(Editor, Qt::Key_Return);
    QApplication::processEvents(); // the item views confirm Enter through the event queue
    ASSERT_EQ(Log.Events.size(), 1u);
    EXPECT_EQ(Log.Events[0].Row, Confirmed);
    EXPECT_EQ(Log.Events[0].Text, QStringLiteral("0.6"));
}

// The value set by code beforehand raises no event. Typing "77" and pressing Escape closes the
// editor, reports nothing and leaves the value at "5".
TEST_F(GridTest, EscapeDropsAnUnconfirmedEdit)
{
    TGridRow *Row = Add(gkText, QStringLiteral("h"));
    Row->SetApplyWhileTyping(false);
    Row->SetValue(QStringLiteral("5"));
    TGridEvents Log(*Grid);
    QWidget *Editor = Edit(Row);
    ASSERT_TRUE(Editor);
    QTest::keyClicks(Editor, QStringLiteral("77"));
    QTest::keyClick(Editor, Qt::Key_Escape);
    EXPECT_FALSE(Grid->IsEditing());
    EXPECT_TRUE(Log.Events.empty());
    EXPECT_EQ(Row->Value(), QStringLiteral("5"));
}

TEST_F(GridTest, AnEditInProgressIsCommittedWhenTheGridLosesFocusOrOnRequest)
{
    TGridRow *A = Add(gkText, QStringLiteral("a"));
    TGridRow *B = Add(gkText, QStringLiteral("b"));
    A->SetApplyWhileTyping(false);
    B->SetApplyWhileTyping(false);
    TGridEvents Log(*Grid);

    QWidget *Editor = Edit(A);
    ASSERT_TRUE(Editor);
    QTest::keyClicks(Editor, QStringLiteral("12"));
    // Only the focus leaving for the line edit commits "12". processEvents delivers the focus-out
    // before the checks run.
    Other->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(Log.Texts(QStringLiteral("value")), QStringList{QStringLiteral("12")});
    EXPECT_FALSE(Grid->IsEditing());

    // The workbench commits before a run, whatever has the focus.
    Editor = Edit(B);
    ASSERT_TRUE(Editor);
    QTest::keyClicks(Editor, QStringLiteral("7"));
    // CommitEdit works at once, with no event processing, and the focus stays in the editor.
    Grid->CommitEdit();
    EXPECT_EQ(B->Value(), QStringLiteral("7"));
    // last() is needed because the log still holds "12" from row A, so the texts are "12" then
    // "7".
    EXPECT_EQ(Log.Texts(QStringLiteral("value")).last(), QStringLiteral("7"));
    EXPECT_FALSE(Grid->IsEditing());
}

// Tab first commits "3" from A as a single event, then keeps the grid editing with a line edit
// open on B.
TEST_F(GridTest, TabCommitsAndMovesToTheNextRowsValue)
{
    TGridRow *A = Add(gkText, QStringLiteral("a"));
    A->SetApplyWhileTyping(false);
    TGridRow *B = Add(gkText, QStringLiteral("b"));
    TGridEvents Log(*Grid);
    QWidget *Editor = Edit(A);
    ASSERT_TRUE(Editor);
    QTest::keyClicks(Editor, QStringLiteral("3"));
    QTest::keyClick(Editor, Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_EQ(Log.Texts(QStringLiteral("value")), QStringList{QStringLiteral("3")});
    EXPECT_TRUE(Grid->IsEditing());
    EXPECT_EQ(Grid->CurrentRow(), B);
    EXPECT_TRUE(qobject_cast<QLineEdit *>(Grid->Editor()));
}

TEST_F(GridTest, ReadOnlyRowsOpenNoEditorButTheirUnitCanBeChosen)
{
    TGridRow *Row = Add(gkText, QStringLiteral("R_b"));
    Row->SetReadOnly(true);
    Row->SetValue(QStringLiteral("11.5"));
    Row->SetSuffixItems({QStringLiteral("Па"), QStringLiteral("кПа"), QStringLiteral("МПа")});
    Row->SetSuffix(QStringLiteral("МПа"));
    TGridEvents Log(*Grid);
    // A read-only row gives no value editor, yet it still becomes the current row, which the
    // unit-cell move below relies on.
    EXPECT_EQ(Edit(Row), nullptr);

    // The unit column: a drop-down of the row's units.
    Grid->View()->setCurrentIndex(Grid->View()->currentIndex().siblingAtColumn(2));
    QApplication::processEvents();
    auto *Combo = qobject_cast<QComboBox *>(Grid->Editor());
    ASSERT_TRUE(Combo);
    EXPECT_EQ(Combo->count(), 3);
    EXPECT_EQ(Combo->currentText(), QStringLiteral("МПа"));
    // Up moves from index 2 to index 1. The choice is reported at once as a "suffix" event with no
    // confirming key, and the value is left alone.
    QTest::keyClick(Combo, Qt::Key_Up);
    ASSERT_EQ(Log.Events.size(), 1u);
    EXPECT_EQ(Log.Events[0].Kind, QStringLiteral("suffix"));
    EXPECT_EQ(Log.Events[0].Text, QStringLiteral("кПа"));
    EXPECT_EQ(Row->Suffix(), QStringLiteral("кПа"));
    EXPECT_EQ(Row->SuffixIndex(), 1);
    EXPECT_EQ(Row->Value(), QStringLiteral("11.5"));
}

// A list row gets a combo box that cannot be typed into. Down from index 0 selects index 1 and
// reports it immediately.
TEST_F(GridTest, DropDownListOffersOnlyItsEntriesAndAppliesAChoiceAtOnce)
{
    TGridRow *Row = Add(gkList, QStringLiteral("Type"));
    Row->SetItems({QStringLiteral("Довжина"), QStringLiteral("Сила"), QStringLiteral("Момент")});
    Row->SetItemIndex(0);
    TGridEvents Log(*Grid);
    auto *Combo = qobject_cast<QComboBox *>(Edit(Row));
    ASSERT_TRUE(Combo);
    EXPECT_FALSE(Combo->isEditable());
    EXPECT_EQ(Combo->count(), 3);
    QTest::keyClick(Combo, Qt::Key_Down);
    EXPECT_EQ(Log.Texts(QStringLiteral("value")), QStringList{QStringLiteral("Сила")});
    EXPECT_EQ(Row->ItemIndex(), 1);
    // Index 7 lies outside the three items, and the test requires an empty value rather than a
    // crash or a stale entry.
    Row->SetItemIndex(7);
    EXPECT_TRUE(Row->Value().isEmpty());
}

// The stored "10;20;30;" is shown one entry per line with the ending semicolons removed. On commit
// the lines are joined back, each ended with ";", giving "10;20;30;40;".
TEST_F(GridTest, MemoShowsOneLinePerEntryAndStoresThemSemicolonEnded)
{
    TGridRow *Row = Add(gkMemo, QStringLiteral("PosibleVars"));
    Row->SetApplyWhileTyping(false);
    Row->SetValue(QStringLiteral("10;20;30;"));
    TGridEvents Log(*Grid);
    auto *Memo = qobject_cast<QPlainTextEdit *>(Edit(Row));
    ASSERT_TRUE(Memo);
    EXPECT_EQ(Memo->toPlainText(), QStringLiteral("10\n20\n30"));
    // Enter starts a new line instead of confirming.
    Memo->moveCursor(QTextCursor::End);
    QTest::keyClick(Memo, Qt::Key_Return);
    QTest::keyClicks(Memo, QStringLiteral("40"));
    // Apply-while-typing is off, so neither the new line nor the typing reports anything before
    // CommitEdit.
    EXPECT_TRUE(Log.Events.empty());
    Grid->CommitEdit();
    EXPECT_EQ(Log.Texts(QStringLiteral("value")), QStringList{QStringLiteral("10;20;30;40;")});
}

// A check box row starts unchecked and shows NoText. Clicking the value cell toggles it and shows
// YesText. Space sent to the view toggles the row that was just clicked back. Each toggle reports
// "True" or "False".
TEST_F(GridTest, CheckBoxTogglesByClickAndSpaceUnlessReadOnly)
{
    TGridRow *Row = Add(gkCheckBox, QStringLiteral("IsTextValue"));
    TGridRow *Fixed = Add(gkCheckBox, QStringLiteral("Fixed"));
    Fixed->SetReadOnly(true);
    EXPECT_FALSE(Row->Checked());
    EXPECT_EQ(Row->data(1, Qt::DisplayRole).toString(), Grid->NoText());
    TGridEvents Log(*Grid);
    QWidget *Viewport = Grid->View()->viewport();
    Click(Viewport, Grid->ValueRect(Row).center());
    EXPECT_TRUE(Row->Checked());
    EXPECT_EQ(Row->data(1, Qt::DisplayRole).toString(), Grid->YesText());
    QTest::keyClick(Grid->View(), Qt::Key_Space);
    EXPECT_FALSE(Row->Checked());
    EXPECT_EQ(Log.Texts(QStringLiteral("value")),
              (QStringList{QStringLiteral("True"), QStringLiteral("False")}));
    // A click on the read-only row neither toggles it nor adds to the two events already logged.
    Click(Viewport, Grid->ValueRect(Fixed).center());
    EXPECT_FALSE(Fixed->Checked());
    EXPECT_EQ(Log.Events.size(), 2u);
}

TEST_F(GridTest, ButtonsRaiseTheirEventWithTheirIndex)
{
    TGridRow *Area = Add(gkButton, QStringLiteral("A_s"));
    Area->SetButtonWidth(18);
    // Added with a null parent, so it is a top-level row rather than a child of Category.
    TGridRow *Bar = Grid->AddRow(gkToolBar, nullptr, QStringLiteral("Var: h"), QStringLiteral("h"));
    Bar->AddButton(QStringLiteral("Up"));
    Bar->AddButton(QStringLiteral("Delete Var"));
    QApplication::processEvents();
    TGridEvents Log(*Grid);
    QWidget *Viewport = Grid->View()->viewport();

    const QRect Button = Grid->ButtonRect(Area, 0);
    ASSERT_FALSE(Button.isEmpty());
    EXPECT_EQ(Button.width(), 18);
    // QRect::right() is left plus width minus one, so the 18-pixel button ends one pixel before
    // the last pixel of the value cell.
    EXPECT_EQ(Button.right(), Grid->ValueRect(Area).right() - 1);
    // Each click reports the row and the button's index as text: 0 for Area, then 1 and 0 for
    // Bar's second and first buttons.
    Click(Viewport, Button.center());
    Click(Viewport, Grid->ButtonRect(Bar, 1).center());
    Click(Viewport, Grid->ButtonRect(Bar, 0).center());
    ASSERT_EQ(Log.Events.size(), 3u);
    EXPECT_EQ(Log.Events[0].Row, Area);
    EXPECT_EQ(Log.Events[0].Text, QStringLiteral("0"));
    EXPECT_EQ(Log.Events[1].Row, Bar);
    EXPECT_EQ(Log.Events[1].Text, QStringLiteral("1"));
    EXPECT_EQ(Log.Events[2].Text, QStringLiteral("0"));
    // Pressed on a button but let go elsewhere: nothing.
    SendMouse(Viewport, QEvent::MouseButtonPress, Button.center());
    // The release arrives 60 pixels to the left with no button held. A button fires only when
    // pressed and released over it, so the event count stays at three.
    SendMouse(Viewport, QEvent::MouseButtonRelease, Button.center() - QPoint(60, 0), Qt::LeftButton,
              Qt::NoButton);
    EXPECT_EQ(Log.Events.size(), 3u);
}

// Clicking the row's button must first commit the pending "2" and only then raise the button
// event, so a handler reading the value sees the typed text.
TEST_F(GridTest, ButtonPressCommitsTheEditInProgressFirst)
{
    TGridRow *Area = Add(gkButton, QStringLiteral("A_s"));
    Area->SetApplyWhileTyping(false);
    TGridEvents Log(*Grid);
    QWidget *Editor = Edit(Area);
    ASSERT_TRUE(qobject_cast<QLineEdit *>(Editor));
    // The editor leaves the button free.
    EXPECT_LT(Editor->geometry().right(), Grid->ButtonRect(Area, 0).left());
    QTest::keyClicks(Editor, QStringLiteral("2"));
    Click(Grid->View()->viewport(), Grid->ButtonRect(Area, 0).center());
    ASSERT_EQ(Log.Events.size(), 2u);
    EXPECT_EQ(Log.Events[0].Kind, QStringLiteral("value"));
    EXPECT_EQ(Log.Events[0].Text, QStringLiteral("2"));
    EXPECT_EQ(Log.Events[1].Kind, QStringLiteral("button"));
}

// SetValue and SetSuffix from code raise no signal. EditValue reports only a real change: "1" over
// "1" is silent, and "2" gives one event.
TEST_F(GridTest, ValuesSetByCodeRaiseNothingEditValueReportsOnlyChanges)
{
    TGridRow *Row = Add(gkText, QStringLiteral("h"));
    TGridEvents Log(*Grid);
    Row->SetValue(QStringLiteral("1"));
    Row->SetSuffix(QStringLiteral("м"));
    EXPECT_TRUE(Log.Events.empty());
    Grid->EditValue(Row, QStringLiteral("1"));
    EXPECT_TRUE(Log.Events.empty());
    Grid->EditValue(Row, QStringLiteral("2"));
    EXPECT_EQ(Log.Texts(QStringLiteral("value")), QStringList{QStringLiteral("2")});
}

TEST_F(GridTest, RowIsBoldWhileItsValueDiffersFromTheDefault)
{
    TGridRow *Row = Add(gkText, QStringLiteral("h"));
    Row->SetValue(QStringLiteral("0.5"));
    // Without a default value, column 0 carries no font at all.
    EXPECT_FALSE(Row->data(0, Qt::FontRole).isValid());
    Row->SetDefaultValue(QStringLiteral("0.5"));
    EXPECT_FALSE(Row->ShownBold());
    Row->SetValue(QStringLiteral("0.6"));
    EXPECT_TRUE(Row->ShownBold());
    // The bold font is set on the value column too, not only on the name column.
    EXPECT_TRUE(Row->data(1, Qt::FontRole).value<QFont>().bold());
    Row->SetValue(QStringLiteral("0.5"));
    EXPECT_FALSE(Row->ShownBold());
    // The category stays bold even though its only row now matches its default.
    EXPECT_TRUE(Category->ShownBold());
}

// The empty text becomes the editor's placeholder, the hint becomes the name's tooltip, and the
// font and value colours become the foreground colours of columns 0 and 1.
TEST_F(GridTest, EmptyTextHintIconAndColourReachTheView)
{
    TGridRow *Row = Add(gkText, QStringLiteral("Formula"));
    Row->SetEmptyText(QStringLiteral("<Enter Formula>"));
    Row->SetHint(QStringLiteral("Formula"));
    Row->SetFontColor(QColor(128, 0, 128));
    Row->SetValueColor(Qt::gray);
    EXPECT_EQ(Row->data(0, Qt::ToolTipRole).toString(), QStringLiteral("Formula"));
    EXPECT_EQ(Row->data(0, Qt::ForegroundRole).value<QColor>(), QColor(128, 0, 128));
    EXPECT_EQ(Row->data(1, Qt::ForegroundRole).value<QColor>(), QColor(Qt::gray));
    auto *Editor = qobject_cast<QLineEdit *>(Edit(Row));
    ASSERT_TRUE(Editor);
    EXPECT_EQ(Editor->placeholderText(), QStringLiteral("<Enter Formula>"));
}

TEST_F(GridTest, FindsRowsByNameAndCategoriesByCaptionWithoutLink)
{
    int Object = 0;
    TGridRow *Linked = Grid->AddRow(gkCategory, nullptr, QStringLiteral("Бетон B20"));
    Linked->SetLink(&Object);
    TGridRow *Plain = Grid->AddCategory(QStringLiteral("Бетон B20"));
    TGridRow *Row = Add(gkText, QStringLiteral("h"));
    // Both categories share one caption. Only the one without a link is found, although the linked
    // one was added first, and the match is case-sensitive.
    EXPECT_EQ(Grid->FindCategory(QStringLiteral("Бетон B20")), Plain);
    EXPECT_EQ(Grid->FindCategory(QStringLiteral("бетон b20")), nullptr);
    EXPECT_EQ(Grid->FindByName(QStringLiteral("h")), Row);
    EXPECT_EQ(Linked->LinkAs<int>(), &Object);
    // The count includes nested rows: the fixture's Category and its row, plus the two top-level
    // categories. Removing Category takes its child with it, leaving 2.
    EXPECT_EQ(Grid->RowCount(), 4);
    Grid->RemoveRow(Category);
    EXPECT_FALSE(Grid->Contains(Row));
    EXPECT_EQ(Grid->RowCount(), 2);
    Grid->Clear();
    EXPECT_EQ(Grid->TopLevelCount(), 0);
}

// The handler clears and rebuilds the grid inside ValueChanged, while the editor of the row being
// deleted is still open. Apply-while-typing is on by default, so the single key "x" fires it.
TEST_F(GridTest, AHandlerMayRebuildTheGridWhileTheUserTypes)
{
    // The editor's inspector rebuilds all rows after renaming a variable.
    TGridRow *Row = Add(gkText, QStringLiteral("VarName"));
    int Rebuilds = 0;
    QObject::connect(Grid, &TPropertyGrid::ValueChanged, Grid, [&](TGridRow *, const QString &T) {
        ++Rebuilds;
        Grid->Clear();
        TGridRow *Again = Grid->AddRow(gkText, nullptr, QStringLiteral("VarName"));
        Again->SetValue(T);
    });
    QWidget *Editor = Edit(Row);
    ASSERT_TRUE(Editor);
    QTest::keyClicks(Editor, QStringLiteral("x"));
    QApplication::processEvents();
    // Exactly one rebuild, because the SetValue inside the handler raises no further ValueChanged.
    EXPECT_EQ(Rebuilds, 1);
    EXPECT_EQ(Grid->TopLevelRow(0)->Value(), QStringLiteral("x"));
}

TEST_F(GridTest, SplitterAndUnitColumnWidthsAreSettable)
{
    Grid->SetSplitterPos(120);
    Grid->SetSuffixWidth(65);
    EXPECT_EQ(Grid->SplitterPos(), 120);
    EXPECT_EQ(Grid->SuffixWidth(), 65);
    // Set before the row is added, so the new row takes the 24-pixel height.
    Grid->SetRowHeight(24);
    TGridRow *Row = Add(gkText, QStringLiteral("h"));
    EXPECT_EQ(Grid->ValueRect(Row).height(), 24);
}

// Builds the sample grids without showing them or using the window fixture, and checks only their
// structure: row counts, kinds, tags and one button caption.
TEST(GridSamples, InspectorAndInputBlockFillsBuildTheirRows)
{
    TPropertyGrid Inspector;
    FillInspectorSample(Inspector);
    EXPECT_EQ(Inspector.TopLevelCount(), 5);
    TPropertyGrid Block;
    FillInputBlockSample(Block);
    TGridRow *Var = Block.FindByName(QStringLiteral("h"));
    ASSERT_TRUE(Var);
    EXPECT_EQ(Var->Kind(), gkToolBar);
    EXPECT_EQ(Var->ChildCount(), 6);
    EXPECT_EQ(Var->Child(5)->Tag(), 6);
    EXPECT_EQ(Block.FindByName(QStringLiteral("Add"))->Buttons()[0].Caption,
              QStringLiteral("Press ->"));
}

} // namespace
