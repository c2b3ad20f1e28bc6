// The category-button panel: categories, clicks, collapsing and reordering by
// dragging.

#include "WidgetTestSupport.h"
#include "widgets/CategoryButtons.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

// Category A holds "one", "two" and "three" at indices 0 to 2; category B holds "four". The panel
// is shown at 240 by 400.
class PanelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        A = Panel.AddCategory(QStringLiteral("Балки"));
        B = Panel.AddCategory(QStringLiteral("Колони"));
        for (const char *C : {"one", "two", "three"})
            Panel.AddButton(A, QString::fromUtf8(C));
        Panel.AddButton(B, QStringLiteral("four"));
        Panel.resize(240, 400);
        Panel.show();
    }
    // The captions of category ACat in button order, used to check reordering.
    QStringList Captions(int ACat) const
    {
        QStringList L;
        for (int I = 0; I < Panel.ButtonCount(ACat); ++I)
            L << Panel.Button(ACat, I).Caption;
        return L;
    }
    // The moves pass Qt::NoButton as the changed button but keep the left button among the held
    // buttons, as in a real drag; the first, 3-pixel move happens before the jump to the target.
    void Drag(const QPoint &AFrom, const QPoint &ATo)
    {
        SendMouse(&Panel, QEvent::MouseButtonPress, AFrom);
        SendMouse(&Panel, QEvent::MouseMove, AFrom + QPoint(0, 3), Qt::NoButton);
        SendMouse(&Panel, QEvent::MouseMove, ATo, Qt::NoButton);
        SendMouse(&Panel, QEvent::MouseButtonRelease, ATo, Qt::LeftButton, Qt::NoButton);
    }

    TCategoryButtons Panel;
    int A = -1, B = -1;
};

// An exact match wins over a case-insensitive one: "балки" finds the new lower-case category,
// while "Балки" still finds A.
TEST_F(PanelTest, FindsCategoriesExactlyFirstThenIgnoringCase)
{
    const int Lower = Panel.AddCategory(QStringLiteral("балки"));
    EXPECT_EQ(Panel.FindCategory(QStringLiteral("балки")), Lower);
    EXPECT_EQ(Panel.FindCategory(QStringLiteral("Балки")), A);
    EXPECT_EQ(Panel.FindCategory(QStringLiteral("КОЛОНИ")), B);
    EXPECT_EQ(Panel.FindCategory(QStringLiteral("Плити")), -1);
}

TEST_F(PanelTest, ClickSelectsAndReportsTheButton)
{
    QSignalSpy Clicked(&Panel, &TCategoryButtons::ButtonClicked);
    // The centre of the second button in A; the signal carries the category first and the button
    // index second.
    Click(&Panel, Panel.ButtonRect(A, 1).center());
    ASSERT_EQ(Clicked.count(), 1);
    EXPECT_EQ(Clicked[0][0].toInt(), A);
    EXPECT_EQ(Clicked[0][1].toInt(), 1);
    EXPECT_EQ(Panel.SelectedCategory(), A);
    EXPECT_EQ(Panel.SelectedButton(), 1);
    // Between the buttons nothing happens.
    Click(&Panel, QPoint(1, Panel.ButtonRect(A, 0).bottom() + 2));
    EXPECT_EQ(Clicked.count(), 1);
}

TEST_F(PanelTest, CaptionBarCollapsesAndExpandsItsCategory)
{
    QSignalSpy Collapsed(&Panel, &TCategoryButtons::CategoryCollapsed);
    // Measured before collapsing, to show the panel gets shorter afterwards.
    const int Tall = Panel.heightForWidth(240);
    Click(&Panel, Panel.HeaderRect(A).center());
    EXPECT_TRUE(Panel.Collapsed(A));
    EXPECT_TRUE(Panel.ButtonRect(A, 0).isNull());
    EXPECT_LT(Panel.heightForWidth(240), Tall);
    // The next category moves up under the collapsed one.
    EXPECT_EQ(Panel.HeaderRect(B).top(), Panel.HeaderRect(A).bottom() + 4);
    Click(&Panel, Panel.HeaderRect(A).center());
    EXPECT_FALSE(Panel.Collapsed(A));
    ASSERT_EQ(Collapsed.count(), 2);
    // The signal's second argument is the new collapsed state: true, then false.
    EXPECT_TRUE(Collapsed[0][1].toBool());
    EXPECT_FALSE(Collapsed[1][1].toBool());
}

TEST_F(PanelTest, DraggingReordersWithinAndAcrossCategories)
{
    QSignalSpy Moved(&Panel, &TCategoryButtons::ButtonMoved);
    QSignalSpy Clicked(&Panel, &TCategoryButtons::ButtonClicked);
    // Selecting "one" checks that the selection moves along with the dragged button.
    Panel.SetSelected(A, 0);
    // "one" dropped on the lower half of "three": after it.
    const QRect Three = Panel.ButtonRect(A, 2);
    Drag(Panel.ButtonRect(A, 0).center(), QPoint(Three.center().x(), Three.bottom() - 2));
    EXPECT_EQ(Captions(A),
              (QStringList{QStringLiteral("two"), QStringLiteral("three"), QStringLiteral("one")}));
    EXPECT_EQ(Panel.SelectedButton(), 2); // the selection went with it
    // "three" dropped on the other category's caption bar: first there.
    Drag(Panel.ButtonRect(A, 1).center(), Panel.HeaderRect(B).center());
    EXPECT_EQ(Captions(A), (QStringList{QStringLiteral("two"), QStringLiteral("one")}));
    EXPECT_EQ(Captions(B), (QStringList{QStringLiteral("three"), QStringLiteral("four")}));
    ASSERT_EQ(Moved.count(), 2);
    // The third and fourth arguments are the target category and the target index.
    EXPECT_EQ(Moved[1][2].toInt(), B);
    EXPECT_EQ(Moved[1][3].toInt(), 0);
    // A drag is not reported as a click.
    EXPECT_EQ(Clicked.count(), 0);
    // Dropped where it was: no move.
    const QPoint Two = Panel.ButtonRect(A, 0).center();
    // A 2-pixel move that stays on the same button leaves the order unchanged.
    Drag(Two, Two + QPoint(0, 2));
    EXPECT_EQ(Moved.count(), 2);
}

TEST_F(PanelTest, FixedWidthButtonsFlowInRows)
{
    // With a fixed width of 60, the buttons flow side by side instead of filling the whole width.
    Panel.SetButtonWidth(60);
    Panel.resize(200, 300);
    // Three of 60 pixels fit in 200 with the gaps.
    EXPECT_EQ(Panel.ButtonRect(A, 1).top(), Panel.ButtonRect(A, 0).top());
    EXPECT_GT(Panel.ButtonRect(A, 1).left(), Panel.ButtonRect(A, 0).right());
    // A fourth button does not fit on the row, so it starts a new row and keeps its 60-pixel
    // width.
    Panel.AddButton(A, QStringLiteral("five"));
    EXPECT_GT(Panel.ButtonRect(A, 3).top(), Panel.ButtonRect(A, 0).bottom());
    EXPECT_EQ(Panel.ButtonRect(A, 3).width(), 60);
}

TEST_F(PanelTest, RemovingKeepsTheSelectionOnItsButton)
{
    // The selection is on "three"; removing "one" shifts it to index 1, and removing "three"
    // itself clears it to -1.
    Panel.SetSelected(A, 2);
    Panel.RemoveButton(A, 0);
    EXPECT_EQ(Panel.SelectedButton(), 1);
    Panel.RemoveButton(A, 1);
    EXPECT_EQ(Panel.SelectedButton(), -1);
    // Once A is removed, B moves to index 0.
    Panel.RemoveCategory(A);
    EXPECT_EQ(Panel.CategoryCount(), 1);
    EXPECT_EQ(Panel.Category(0).Caption, QStringLiteral("Колони"));
}

} // namespace
