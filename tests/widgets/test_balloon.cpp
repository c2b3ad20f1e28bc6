// The balloon tip: where it points, what closes it, and the idle-user rule of
// its time-out on a clock the test drives.

#include "WidgetTestSupport.h"
#include "widgets/APIBalloon.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

quint32 FakeNow = 0;
quint32 FakeTick()
{
    return FakeNow;
}

struct TStepCase {
    bool FirstWait;
    quint32 Show, Input, Now;
    int Interval;
    bool Close;
    int NextInterval;
    bool FirstWaitAfter;
};

TEST(BalloonTimer, IdleUserKeepsTheBalloonUntilTheFirstInputThenOneTimeOut)
{
    const TStepCase Cases[] = {
        // Shown to an idle user, nobody there yet: it stays.
        {true, 10000, 9000, 15000, 5000, false, 5000, true},
        {true, 10000, 10000, 15000, 5000, false, 5000, true},
        // Input 1 s before the tick: 4 s more from now.
        {true, 10000, 14000, 15000, 5000, false, 4000, false},
        // Input just now: a whole interval.
        {true, 10000, 15000, 15000, 5000, false, 5000, false},
        // Input long before the tick: less than 50 ms left, it closes.
        {true, 10000, 10001, 15000, 5000, true, 5000, false},
        {true, 10000, 10040, 15000, 5000, true, 5000, false},
        {true, 10000, 10050, 15000, 5000, false, 50, false},
        // Shown while the user was busy: the first tick closes it.
        {false, 10000, 9900, 15000, 5000, true, 5000, false},
        // The tick counter wraps around.
        {true, 0xFFFFFF00u, 0x00000100u, 0x00000200u, 5000, false, 4744, false},
    };
    for (const TStepCase &C : Cases) {
        bool FirstWait = C.FirstWait;
        const TBalloonTimerStep S = BalloonTimerStep(FirstWait, C.Show, C.Input, C.Now, C.Interval);
        EXPECT_EQ(S.Close, C.Close) << C.Input << " " << C.Now;
        if (!S.Close)
            EXPECT_EQ(S.Interval, C.NextInterval) << C.Input;
        EXPECT_EQ(FirstWait, C.FirstWaitAfter) << C.Input;
    }
}

class BalloonTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Window.resize(300, 200);
        Target = new QLineEdit(&Window);
        Target->setGeometry(40, 60, 120, 24);
        Window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&Window));
        Balloon.SetTitle(QStringLiteral("h>0"));
        Balloon.SetDescription({QStringLiteral("Умова Не виконується!")});
        Balloon.SetBalloonIcon(biError);
    }
    void TearDown() override { SetTickCountSource(nullptr); }

    QWidget Window;
    QLineEdit *Target = nullptr;
    TAPIBalloon Balloon;
};

TEST_F(BalloonTest, PointsAtAScreenPointOrAControlsCentreAndFollowsItsWindow)
{
    QSignalSpy Before(&Balloon, &TAPIBalloon::BeforeShow), After(&Balloon, &TAPIBalloon::AfterShow);
    Balloon.Show(400, 300);
    EXPECT_TRUE(Balloon.Showing());
    EXPECT_TRUE(Balloon.isVisible());
    EXPECT_EQ(Balloon.TipPoint(), QPoint(400, 300));
    EXPECT_EQ(Before.count(), 1);
    EXPECT_EQ(After.count(), 1);
    // The stem's tip is the balloon's corner nearest the point.
    EXPECT_TRUE(Balloon.geometry().adjusted(-1, -1, 1, 1).contains(QPoint(400, 300)));

    Balloon.Show(Target);
    const QPoint Centre = Target->mapToGlobal(Target->rect().center());
    EXPECT_EQ(Balloon.TipPoint(), Centre);
    const QPoint Offset = Balloon.pos() - Centre;
    Window.move(Window.pos() + QPoint(30, 20));
    QApplication::processEvents();
    const QPoint Moved = Target->mapToGlobal(Target->rect().center());
    ASSERT_NE(Moved, Centre);
    EXPECT_EQ(Balloon.TipPoint(), Moved);
    EXPECT_EQ(Balloon.pos() - Moved, Offset);
}

TEST_F(BalloonTest, ClickClosesAndReportsTheClick)
{
    QSignalSpy Clicked(&Balloon, &TAPIBalloon::OnClick), Closed(&Balloon, &TAPIBalloon::AfterClose);
    Balloon.Show(Target);
    Click(&Balloon, QPoint(20, 30));
    EXPECT_EQ(Clicked.count(), 1);
    EXPECT_EQ(Closed.count(), 1);
    EXPECT_FALSE(Balloon.Showing());
    EXPECT_FALSE(Balloon.isVisible());
    // A closed balloon closes no more.
    Balloon.Close();
    EXPECT_EQ(Closed.count(), 1);
}

TEST_F(BalloonTest, ClosesWithTheControlsWindowOrTheControl)
{
    QSignalSpy Closed(&Balloon, &TAPIBalloon::AfterClose);
    Balloon.Show(Target);
    Window.close();
    EXPECT_FALSE(Balloon.Showing());
    EXPECT_EQ(Closed.count(), 1);

    Window.show();
    Balloon.Show(Target);
    delete Target;
    Target = nullptr;
    EXPECT_FALSE(Balloon.Showing());
    EXPECT_EQ(Closed.count(), 2);
    // Moving the window afterwards reaches no freed control.
    Window.move(Window.pos() + QPoint(5, 5));
    QApplication::processEvents();
}

TEST_F(BalloonTest, TimeOutCountsFromTheFirstInputOfAnIdleUser)
{
    SetTickCountSource(&FakeTick);
    FakeNow = 100000; // long after any input of the test run
    Balloon.SetTimeOut(5000);
    Balloon.Show(Target);
    EXPECT_TRUE(Balloon.FirstWait());
    EXPECT_TRUE(Balloon.Timer().isActive());
    EXPECT_EQ(Balloon.Timer().interval(), 5000);

    FakeNow += 5000;
    Balloon.TimerTick();
    EXPECT_TRUE(Balloon.Showing()); // nobody has touched anything yet
    FakeNow += 20000;
    Balloon.TimerTick();
    EXPECT_TRUE(Balloon.Showing());

    // The user types; the application filter notes the time.
    FakeNow += 1000;
    QTest::keyClick(Target, Qt::Key_A);
    EXPECT_EQ(GetLastInputTime(), FakeNow);
    FakeNow += 1500;
    Balloon.TimerTick();
    EXPECT_TRUE(Balloon.Showing());
    EXPECT_EQ(Balloon.Timer().interval(), 3500);
    FakeNow += 3500;
    Balloon.TimerTick();
    EXPECT_FALSE(Balloon.Showing());
}

TEST_F(BalloonTest, BusyUserSeesItForOneTimeOutAndNegativeMeansForever)
{
    SetTickCountSource(&FakeTick);
    FakeNow = 200000;
    QTest::mouseClick(Target, Qt::LeftButton);
    FakeNow += 100;
    Balloon.SetTimeOut(300); // short time-outs count as 500 ms
    Balloon.Show(Target);
    EXPECT_FALSE(Balloon.FirstWait());
    EXPECT_EQ(Balloon.Timer().interval(), 500);
    Balloon.TimerTick();
    EXPECT_FALSE(Balloon.Showing());

    Balloon.SetTimeOut(-1);
    Balloon.Show(Target);
    EXPECT_FALSE(Balloon.Timer().isActive());
}

TEST_F(BalloonTest, ShowingAgainClosesTheBalloonFirst)
{
    QSignalSpy Closed(&Balloon, &TAPIBalloon::AfterClose);
    Balloon.Show(Target);
    Balloon.Show(10, 10);
    EXPECT_EQ(Closed.count(), 1);
    EXPECT_TRUE(Balloon.Showing());
    EXPECT_EQ(Balloon.Control(), nullptr);
    // No longer tied to the control's window.
    Window.close();
    EXPECT_TRUE(Balloon.Showing());
}

} // namespace
