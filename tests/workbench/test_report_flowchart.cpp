// The report page's read-only flowchart: it scrolls to blocks left of its
// page, zooms with Ctrl and the wheel, and edits nothing.

#include "flowchart/VisualContainer.h"
#include "model/AlgorithmUnit.h"
#include "workbench/report/ReportPage.h"

#include <QApplication>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTabWidget>
#include <QWheelEvent>
#include <gtest/gtest.h>

TEST(ReportFlowchart, ScrollsToTheWideInputConditionsAndEditsNothing)
{
    TAlgorithm Alg;
    QString Name;
    // KALCET_PROGRAM_DIR is a compile definition pointing at the program folder. The shipped
    // algorithm's blocks are loaded into Alg.
    LoadAllBlocks(QStringLiteral(KALCET_PROGRAM_DIR "/Alg/snip_stirrups.vac"), Alg.Objects(),
                  nullptr, Name, nullptr);
    // An empty run report: only the flowchart matters here.
    TReportPage Page(TRunReport{}, Alg);
    Page.resize(1200, 700);
    Page.show();
    TLiveVisualContainer &View = *Page.VisualContainer();
    QTabWidget *Tabs = Page.findChild<QTabWidget *>();
    ASSERT_NE(Tabs, nullptr);
    // Brings the flowchart tab to the front so that it is laid out and gets real scroll ranges.
    Tabs->setCurrentWidget(&View);
    for (const int Zoom : {100, 200}) {
        SCOPED_TRACE(Zoom);
        View.SetScale(Zoom);
        // Three rounds of grabbing and processing events let the layout and scroll range settle at
        // the new zoom.
        for (int I = 0; I < 3; ++I) {
            View.viewport()->grab();
            QApplication::processEvents();
        }
        const TLiveBlock *Wide = nullptr;
        for (const TLiveBlock *B : View.Blocks())
            if (B->GetTypeIndex() == btInCondition)
                Wide = B;
        ASSERT_NE(Wide, nullptr);
        // Of vertices 0 and 2, the leftmost logical x is taken. It must be negative, which means
        // left of the page.
        const long double Left = std::min(Wide->GetVertex(0).X, Wide->GetVertex(2).X);
        ASSERT_LT(Left, 0);
        QScrollBar *Bar = View.horizontalScrollBar();
        // The scroll bar must reach one unit past the block's left edge. Scrolled there, that edge
        // falls between the view's left border and logical x 2.
        ASSERT_LE(Bar->minimum(), int(std::floor(double(Left))) - 1);
        Bar->setValue(int(std::floor(double(Left))) - 1);
        const int Pixel = View.LogToScreen(Left, 0).X;
        EXPECT_GE(Pixel, 0);
        EXPECT_LE(Pixel, View.LogToScreen(2.0L));
    }
    // Ctrl and the wheel zoom here too; the keys edit nothing.
    const QPoint At = View.viewport()->rect().center();
    // One notch down (-120) with Ctrl held. The loop left the scale at 200, and the notch takes it
    // to 150.
    QWheelEvent Wheel(At, View.viewport()->mapToGlobal(At), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(View.viewport(), &Wheel);
    EXPECT_EQ(View.Scale(), 150);
    // The blocks are serialised before the keys are pressed. Delete and Left on selected block 10
    // must leave the bytes identical.
    const QByteArray Before = View.BlockBytes();
    View.SetSelected(10);
    for (const int K : {int(Qt::Key_Delete), int(Qt::Key_Left)}) {
        QKeyEvent E(QEvent::KeyPress, K, Qt::NoModifier);
        QApplication::sendEvent(&View, &E);
    }
    EXPECT_EQ(View.BlockBytes(), Before);
}
