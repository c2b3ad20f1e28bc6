// The flowchart windows: conversion, scrolling and centring, hit testing,
// selection, painting with the colour rules, export, algorithm copies and
// files.

#include "flowchart/VisualContainer.h"
#include "model/AlgorithmUnit.h"
#include "model/ComonProcedures.h"
#include "support/SampleAlgorithms.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QScrollBar>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A window with no frame and a page that fits it sideways, so that its
// client area is exactly AWidth x AHeight.
std::unique_ptr<TLiveVisualContainer> Window(int AWidth, int AHeight, int APageHeight)
{
    auto W = std::make_unique<TLiveVisualContainer>();
    // At 96 dots per inch one inch (25.4 mm) is 96 pixels, and the tests' expected pixel counts
    // depend on this.
    W->SetDpi(96);
    // Without a frame the viewport gets the whole widget, so a 600 px tall window has a 600 px
    // tall viewport.
    W->SetBorderStyle(TVisualContainer::bsNone);
    // 100 mm is 378 px at 96 dpi, which is narrower than any window these tests make, so there is
    // no horizontal scrolling.
    W->SetLogicalWidth(100);
    W->SetLogicalHeight(APageHeight);
    W->resize(AWidth, AHeight);
    W->show();
    // Handles the show and resize events so that the viewport size, origin and scroll bars are
    // settled before a test reads them.
    QApplication::processEvents();
    return W;
}

TLiveBlock *AddBlock(TVisualContainer &W, qint32 AType, long double X0, long double Y0,
                     long double X1, long double Y1)
{
    std::unique_ptr<TLiveBlock> B = CreateBlockByIndex(AType);
    B->SetBasePoint(0, {X0, Y0});
    B->SetBasePoint(1, {X1, Y1});
    // The pointer is taken before the move because the container owns the block once it is added.
    // It stays usable as long as W does.
    TLiveBlock *Raw = B.get();
    W.AddObject(std::move(B));
    return Raw;
}

QImage Shot(TVisualContainer &W)
{
    // The first paint fits blocks to their formulas and asks for another.
    W.viewport()->grab();
    // This second grab is the one returned, so the picture shows the blocks after they were
    // fitted.
    return W.viewport()->grab().toImage();
}

} // namespace

TEST(VisualContainer, ConvertsAt96DotsPerInch)
{
    auto W = Window(800, 600, 100);
    // One inch, 25.4 mm, is exactly 96 px.
    EXPECT_EQ(W->LogToScreen(25.4L), 96);
    // 10 mm is 37.8 px, which gives 38.
    EXPECT_EQ(W->LogToScreen(10.0L), 38);
    // 100 px is 26.46 mm, which gives 26.
    EXPECT_EQ(W->ScreenToLog(100), 26);
    W->SetScale(200);
    EXPECT_EQ(W->LogToScreen(10.0L), 76);
    // At 200 %, 76 px past the origin is 76 * 25.4 / 192 ≈ 10.05 mm. Expecting exactly {10, 0}
    // shows that the point form measures from the origin and comes out in whole millimetres.
    EXPECT_EQ(W->ScreenToLog(W->OriginX() + 76, W->OriginY()), (TFloatPoint{10, 0}));
}

TEST(VisualContainer, PageSmallerThanTheWindowIsCentredWithoutScrollBars)
{
    auto W = Window(800, 600, 100);
    EXPECT_EQ(W->viewport()->height(), 600);
    // The 100 mm page is 378 px, so it is centred with (600 - 378) / 2 = 111 px above it.
    EXPECT_EQ(W->OriginY(), (600 - 378) / 2);
    // Sideways it is centred the same way: (800 - 378) / 2 = 211 px.
    EXPECT_EQ(W->OriginX(), (800 - 378) / 2);
    // A page shorter than the viewport leaves nothing to scroll.
    EXPECT_EQ(W->verticalScrollBar()->maximum(), 0);
    EXPECT_FALSE(W->verticalScrollBar()->isVisible());
    EXPECT_EQ(W->TopRow(), 0);
}

TEST(VisualContainer, TopRowIsClampedToThePageAndMovesTheOrigin)
{
    // A 1000 mm page is 3780 px, far taller than 600 px, so this window scrolls.
    auto W = Window(800, 600, 1000);
    ASSERT_EQ(W->viewport()->height(), 600);
    EXPECT_TRUE(W->verticalScrollBar()->isVisible());
    // 600 px are 159 mm: the last top row that still fills the window is 841.
    const int Last = 1000 - 159;
    // Negative rows are clamped to the top of the page.
    W->SetTopRow(-5);
    EXPECT_EQ(W->TopRow(), 0);
    EXPECT_EQ(W->OriginY(), 0);
    // Rows past the end are clamped so that the window stays full.
    W->SetTopRow(5000);
    EXPECT_EQ(W->TopRow(), Last);
    // The origin moves up by the pixel height of the rows above the top row.
    EXPECT_EQ(W->OriginY(), -W->LogToScreen((long double)Last));
    EXPECT_EQ(W->verticalScrollBar()->value(), Last);
    W->SetTopRow(100);
    // The scroll bar counts in millimetres: its range ends at the last full top row, and one page
    // step is one window height.
    EXPECT_EQ(W->verticalScrollBar()->maximum(), Last);
    EXPECT_EQ(W->verticalScrollBar()->pageStep(), 159);
    // Moving the scroll bar scrolls the view.
    W->verticalScrollBar()->setValue(250);
    EXPECT_EQ(W->TopRow(), 250);
    EXPECT_EQ(W->OriginY(), -W->LogToScreen(250.0L));
}

TEST(VisualContainer, FindObjectPrefersTheLaterOfOverlappingBlocks)
{
    auto W = Window(800, 600, 100);
    AddBlock(*W, btAction, 10, 10, 50, 30);
    AddBlock(*W, btAction, 30, 20, 70, 40);
    quint32 Hit = 0;
    // (40, 25) lies inside both blocks. The one added later, index 1, wins.
    const TPixelPoint Both = W->LogToScreen(40, 25);
    EXPECT_EQ(W->FindObject(Both.X, Both.Y, Hit), 1);
    EXPECT_EQ(Hit, HT_IN);
    const TPixelPoint First = W->LogToScreen(15, 15);
    // (15, 15) lies only inside the first block.
    EXPECT_EQ(W->FindObject(First.X, First.Y, Hit), 0);
    const TPixelPoint Corner = W->LogToScreen(10, 10);
    // A point 2 px right of and 2 px above vertex 0 is still close enough to count as a hit on
    // that vertex.
    EXPECT_EQ(W->FindObject(Corner.X + 2, Corner.Y - 2, Hit), 0);
    EXPECT_EQ(Hit, HT_VERTEX + 0);
    const TPixelPoint None = W->LogToScreen(90, 90);
    // Outside every block the search gives -1 and HT_OUT.
    EXPECT_EQ(W->FindObject(None.X, None.Y, Hit), -1);
    EXPECT_EQ(Hit, HT_OUT);
}

TEST(VisualContainer, DecodesEveryCursorCode)
{
    EXPECT_EQ(TVisualContainer::DecodeCursor(CR_SIZEALL), Qt::SizeAllCursor);
    EXPECT_EQ(TVisualContainer::DecodeCursor(CR_HORIZONTAL), Qt::SizeHorCursor);
    EXPECT_EQ(TVisualContainer::DecodeCursor(CR_VERTICAL), Qt::SizeVerCursor);
    EXPECT_EQ(TVisualContainer::DecodeCursor(CR_DIAG1), Qt::SizeFDiagCursor);
    EXPECT_EQ(TVisualContainer::DecodeCursor(CR_DIAG2), Qt::SizeBDiagCursor);
    EXPECT_EQ(TVisualContainer::DecodeCursor(CR_DEFAULT), Qt::ArrowCursor);
    // A code with no cursor of its own falls back to the arrow.
    EXPECT_EQ(TVisualContainer::DecodeCursor(77), Qt::ArrowCursor);
}

TEST(VisualContainer, ConstructionAddsTheArmedClassAndReportsItsIndex)
{
    auto W = Window(400, 400, 100);
    AddBlock(*W, btAction, 0, 0, 10, 10);
    QStringList Events;
    W->SetOnBeginConstruct([&](TVisualDocument *, int I) { Events << QString("begin %1").arg(I); });
    W->SetOnEndConstruct([&](TVisualDocument *, int I) { Events << QString("end %1").arg(I); });
    W->SetOnObjectSelect([&](TVisualDocument *, int I) { Events << QString("select %1").arg(I); });
    // Arms the class that StartConstruct instantiates.
    W->SetObjectType(VisualObjectClassOf<TLiveConditionBlock>());
    // The new block is appended, at index 1 here, and becomes the current object.
    W->StartConstruct();
    EXPECT_TRUE(W->Constructing());
    ASSERT_EQ(W->Count(), 2);
    EXPECT_NE(dynamic_cast<TLiveConditionBlock *>(W->Get(1)), nullptr);
    EXPECT_EQ(W->CurrentObject(), W->Get(1));
    // The construction points are given in logical coordinates.
    W->CurrentObject()->SendCommand(VOC_CONSTRUCTPOINT, {}, TFloatPoint{10, 10});
    W->CurrentObject()->SendCommand(VOC_CONSTRUCTPOINT, {}, TFloatPoint{30, 20});
    W->FinishConstruct();
    EXPECT_FALSE(W->Constructing());
    // Selecting the new block comes before the begin event, and both carry its index.
    EXPECT_EQ(Events, (QStringList{"select 1", "begin 1", "end 1"}));
    // Vertex 2 ends up at the last construction point.
    EXPECT_EQ(W->Get(1)->GetVertex(2), (TFloatPoint{30, 20}));

    // Dragging an existing block makes it the current object.
    W->StartDrag(0);
    EXPECT_TRUE(W->Dragging());
    EXPECT_EQ(W->CurrentObject(), W->Get(0));
    W->FinishDrag();
    EXPECT_FALSE(W->Dragging());
}

TEST(LiveVisualContainer, SelectionRaisesDeselectThenSelect)
{
    auto W = Window(400, 400, 100);
    AddBlock(*W, btAction, 10, 10, 30, 20);
    AddBlock(*W, btAction, 10, 30, 30, 40);
    QStringList Events;
    W->SetOnObjectDeselect([&](TVisualDocument *, int I) { Events << QString("off %1").arg(I); });
    W->SetOnObjectSelect([&](TVisualDocument *, int I) { Events << QString("on %1").arg(I); });
    // With nothing selected before, the deselect event carries -1.
    W->SetSelected(1);
    // Selecting the block that is already selected raises no events.
    W->SetSelected(1); // no change, no events
    W->SetSelected(0);
    EXPECT_EQ(Events, (QStringList{"off -1", "on 1", "off 1", "on 0"}));
    EXPECT_EQ(W->SelectedObject(), W->Get(0));
    // -1 clears the selection.
    W->SetSelected(-1);
    EXPECT_EQ(W->SelectedObject(), nullptr);
}

TEST(LiveVisualContainer, PaintsByTheColourRulesAndMarksTheSelection)
{
    auto W = Window(600, 600, 150);
    TLiveBlock *NoType = AddBlock(*W, btAction, 10, 10, 50, 30);
    NoType->SetText("x=1");
    TLiveBlock *Ran = AddBlock(*W, btAction, 10, 50, 50, 70);
    Ran->SetText("y=2");
    // A calculated block is painted in a different colour from one that is not.
    Ran->SetCalculated(true);
    TLiveBlock *Cond = AddBlock(*W, btCondition, 10, 90, 50, 110);
    Cond->SetText("a<b");
    // Turns a logical point into the colour of its pixel in the shot.
    const auto ColourAt = [&](const QImage &AImg, long double X, long double Y) {
        const TPixelPoint P = W->LogToScreen(X, Y);
        return AImg.pixelColor(P.X, P.Y);
    };
    QImage Img = Shot(*W);
    // Left sides of the rectangles (the action blocks keep their left side
    // as long as the formula is narrower than the block).
    const TFloatPoint NoTypeLeft = NoType->GetVertex(0), RanLeft = Ran->GetVertex(0);
    // Sampling 3 mm below the corner hits the left side itself while staying clear of the corner
    // marks. A block that is neither calculated nor selected is drawn red.
    EXPECT_EQ(ColourAt(Img, NoTypeLeft.X, NoTypeLeft.Y + 3), QColor(Qt::red));
    // A calculated block is drawn green.
    EXPECT_EQ(ColourAt(Img, RanLeft.X, RanLeft.Y + 3), QColor(0, 255, 0));
    // The condition's diamond corner at (left, midY).
    const TFloatPoint CondLeft = Cond->GetVertex(0);
    const long double MidY = (Cond->GetVertex(0).Y + Cond->GetVertex(2).Y) / 2;
    // The sample is 0.5 mm inside the diamond's left corner. A condition is drawn navy.
    EXPECT_EQ(ColourAt(Img, CondLeft.X + 0.5L, MidY), QColor(0, 0, 128));

    W->SetSelected(0);
    Img = Shot(*W);
    // Once it is selected, the red block's outline turns green.
    EXPECT_EQ(ColourAt(Img, NoTypeLeft.X, NoTypeLeft.Y + 3), QColor(0, 255, 0));
    // The corner mark: a 7-pixel square round vertex 0.
    const TPixelPoint V = W->LogToScreen(NoType->GetVertex(0).X, NoType->GetVertex(0).Y);
    // The mark spans three pixels either side of the vertex. This pixel lies on its top edge and
    // the next one on its left edge.
    EXPECT_EQ(Img.pixelColor(V.X - 1, V.Y - 3), QColor(0, 255, 0));
    EXPECT_EQ(Img.pixelColor(V.X - 3, V.Y - 1), QColor(0, 255, 0));
    EXPECT_EQ(Img.pixelColor(V.X - 2, V.Y - 2), QColor(Qt::white)); // filled white inside
}

TEST(LiveVisualContainer, FillRectOfAnEmptyWindowIsTheStartingBounds)
{
    auto W = Window(400, 400, 310);
    W->SetLogicalWidth(297);
    // With no blocks the bounds are reversed, left greater than right, so the first block's extent
    // replaces them. The values are twice the logical width (297) and height (310).
    const TPixelRect R = W->GetFillRect();
    EXPECT_EQ(R, (TPixelRect{594, 620, -594, -620}));
    AddBlock(*W, btAction, 10, 20, 30, 40);
    // The block's corners converted at 96 dpi: 10 mm → 37.8 → 38, 20 → 75.6 → 76, 30 → 113.4 →
    // 113, 40 → 151.2 → 151.
    EXPECT_EQ(W->GetFillRect(), (TPixelRect{38, 76, 113, 151}));
}

TEST(LiveVisualContainer, ExportHoldsTheWholeDrawing)
{
    auto W = Window(400, 400, 310);
    W->SetLogicalWidth(297);
    // A condition near the left edge: its false stub and label reach left of
    // the page, past X = 0.
    TLiveBlock *C = AddBlock(*W, btCondition, 2, 20, 42, 30);
    C->SetText("a<b");
    TLiveBlock *A = AddBlock(*W, btAction, 2, 60, 42, 70);
    A->SetText("x=a+b");
    // Linking the blocks makes the export draw the connection between them as well.
    C->SetNext(A);
    QTemporaryDir Dir;
    const QString File = Dir.filePath("chart.bmp");
    EXPECT_TRUE(W->ExportToBitMap(File));
    QImage Img(File);
    ASSERT_FALSE(Img.isNull());
    const TPixelRect Fill = W->GetFillRect();
    // The picture holds the whole fill rectangle plus a margin of at least 10 px.
    EXPECT_GE(Img.width(), Fill.Right + 10);
    EXPECT_GE(Img.height(), Fill.Bottom + 10);
    // Something dark within the first few columns: the stub's left end
    // (and the page frame, drawn from the shifted origin).
    int Dark = 0, LeftMost = Img.width();
    // Finds how many pixels are dark and how far left the leftmost one is.
    for (int Y = 0; Y < Img.height(); ++Y)
        for (int X = 0; X < Img.width(); ++X)
            if (qGray(Img.pixel(X, Y)) < 100) {
                ++Dark;
                LeftMost = std::min(LeftMost, X);
            }
    EXPECT_GT(Dark, 100);
    // The leftmost ink lies 1 to 8 px from the edge. Parts left of X = 0 are shifted into the
    // picture rather than cut off, and the margin is not inflated.
    EXPECT_GE(LeftMost, 1);
    EXPECT_LE(LeftMost, 8);

    // A file that cannot be written is reported, not thrown.
    TMessageRecorder Rec;
    // A path whose folders do not exist makes the export return false.
    EXPECT_FALSE(W->ExportToBitMap(Dir.filePath("no/such/dir/chart.bmp")));
    EXPECT_FALSE(QFile::exists(Dir.filePath("no/such/dir/chart.bmp")));
    // Exactly one error box reports the failure.
    ASSERT_EQ(Rec.ErrorBoxes.size(), 1);
    EXPECT_TRUE(Rec.ErrorBoxes[0].startsWith("Малюнок не вдалося зберегти"));
}

TEST(LiveVisualContainer, SetAlgorithmShowsACopyWithLinksAndMarks)
{
    TAlgorithm Alg;
    Alg.Objects() = MakeEveryBlockAlgorithm();
    Alg.SetAlgorihmName("Перевірка");
    // The bytes are saved before block 4 is marked, so they record the blocks without the
    // calculated mark.
    QByteArray Before = SaveToBytes(Alg.Objects(), "x");
    // Built in memory: its blocks carry links but no indexes from a file.
    // The copy carries the calculated marks of the algorithm's run.
    Alg.Objects()[4]->SetCalculated(true);

    auto W = Window(600, 600, 400);
    // This selection, made before the algorithm is shown, is cleared by SetAlgorithm.
    W->SetSelected(3);
    W->SetAlgorithm(Alg);
    EXPECT_TRUE(W->ObjectsFromAlgorithm());
    EXPECT_EQ(W->AlgorihmName(), "Перевірка");
    EXPECT_EQ(W->Selected(), -1);
    ASSERT_EQ(W->Count(), int(Alg.Objects().size()));
    // IndexOfBlock gives -1 for a block that is not in the list, so every shown block is a
    // separate object.
    for (const TLiveBlock *B : W->Blocks())
        EXPECT_EQ(IndexOfBlock(Alg.Objects(), B), -1) << "a copy, not the algorithm's own block";
    // Same links, same records: the copy writes what the algorithm writes.
    QByteArray Bytes;
    {
        QBuffer Buf(&Bytes);
        Buf.open(QIODevice::WriteOnly);
        // Writes the window's blocks in the same record format that SaveToBytes produced.
        SaveBlockRefsToStream(Buf, W->Blocks(), "x");
    }
    TBlockList Reread = LoadFromBytes(Bytes);
    TBlockList Original = LoadFromBytes(Before);
    ASSERT_EQ(Reread.size(), Original.size());
    // (Records differ where Assign copies less, such as the table fields.)
    for (size_t I = 0; I < Reread.size(); ++I) {
        // The links are compared as list indexes, because the pointers of two separate loads never
        // match.
        EXPECT_EQ(IndexOfBlock(Reread, Reread[I]->Next()),
                  IndexOfBlock(Original, Original[I]->Next()))
            << I;
        if (auto *C = dynamic_cast<TLiveConditionBlock *>(Reread[I].get())) {
            auto *O = static_cast<TLiveConditionBlock *>(Original[I].get());
            EXPECT_EQ(IndexOfBlock(Reread, C->NextTrue()), IndexOfBlock(Original, O->NextTrue()))
                << I;
            EXPECT_EQ(IndexOfBlock(Reread, C->NextFalse()), IndexOfBlock(Original, O->NextFalse()))
                << I;
        }
    }
    // Block 4's calculated mark was carried into the copy, and block 5 was never marked.
    EXPECT_TRUE(W->Blocks()[4]->Calculated());
    EXPECT_FALSE(W->Blocks()[5]->Calculated());
}

TEST(LiveVisualContainer, SavesAndLoadsItsBlocks)
{
    QTemporaryDir Dir;
    const QString File = Dir.filePath("a.vac");
    {
        auto W = Window(400, 400, 310);
        TBlockList L = MakeEveryBlockAlgorithm();
        for (auto &B : L)
            W->AddObject(std::move(B));
        W->SetAlgorihmName("Збережений");
        // The window is destroyed at the end of this scope, so the second window only sees what
        // reached the file.
        W->SaveBlocks(File);
    }
    auto W = Window(400, 400, 310);
    AddBlock(*W, btAction, 0, 0, 10, 10);
    W->SetSelected(0);
    // -2 is not a valid index, so it tells whether the deselect callback ran at all.
    int Deselected = -2;
    W->SetOnObjectDeselect([&](TVisualDocument *, int I) { Deselected = I; });
    W->LoadBlocks(File);
    EXPECT_EQ(W->AlgorihmName(), "Збережений");
    EXPECT_EQ(W->Selected(), -1);
    // Loading clears the old selection and reports the block that was selected.
    EXPECT_EQ(Deselected, 0);
    const TBlockList Expected = MakeEveryBlockAlgorithm();
    ASSERT_EQ(W->Count(), int(Expected.size()));
    // The expected blocks go through a save, a load and another save, so that they carry the same
    // records as the blocks loaded from the file.
    EXPECT_EQ(SaveToBytes(LoadFromBytes(SaveToBytes(Expected, "Збережений")), "Збережений"), [&] {
        QByteArray Bytes;
        QBuffer Buf(&Bytes);
        Buf.open(QIODevice::WriteOnly);
        SaveBlockRefsToStream(Buf, W->Blocks(), W->AlgorihmName());
        return Bytes;
    }());

    TMessageRecorder Rec;
    // A missing file throws EStreamError instead of returning. Rec takes any message raised
    // meanwhile.
    EXPECT_THROW(W->LoadBlocks(Dir.filePath("missing.vac")), EStreamError);
}

TEST(LiveVisualContainer, AnIdleWindowOfEveryShippedAlgorithmSettlesAtEveryZoom)
{
    // Blocks fit themselves to their formulas while they are painted; once
    // fitted, a second paint must move nothing and ask for no repaint, or an
    // idle window repaints for ever.
    QTemporaryDir Dir;
    QStringList Files;
    for (const TShippedAlgorithm &A : SaveShippedAlgorithms(Dir.path()))
        Files << Dir.filePath(A.Vac);
    // The test relies on at least six shipped algorithms.
    ASSERT_GE(Files.size(), 6);
    for (const QString &File : std::as_const(Files))
        for (const int Zoom : {25, 50, 75, 100, 150, 200, 300, 400}) {
            SCOPED_TRACE(QStringLiteral("%1 at %2 %")
                             .arg(QFileInfo(File).fileName())
                             .arg(Zoom)
                             .toStdString());
            // Each file and zoom gets a fresh window, so no fitting is carried over from another
            // scale.
            auto W = Window(800, 600, 1000);
            W->SetLogicalWidth(300);
            W->LoadBlocks(File);
            W->SetScale(Zoom);
            int Changes = 0;
            for (auto &O : W->Objects()) {
                auto Old = O->OnChange();
                // Keeps the old handler and calls it, so the window still reacts to each change
                // while every call is counted.
                O->SetOnChange([&Changes, Old](TBaseVisualObject *AObject) {
                    ++Changes;
                    Old(AObject);
                });
            }
            long double Bottom = 0;
            for (const auto &O : W->Objects())
                Bottom = std::max(Bottom, O->GetBottomYLogCord());
            // Every part of the drawing, one window height after another.
            const int Step = std::max(1, int(W->ScreenToLog(W->viewport()->height())));
            for (int Top = 0; Top <= int(Bottom); Top += Step) {
                W->SetTopRow(Top);
                // This first paint of each position lets the blocks there fit themselves.
                W->viewport()->grab();
                std::vector<std::vector<TFloatPoint>> Before;
                for (const auto &O : W->Objects())
                    Before.push_back({O->GetBasePoint(0), O->GetBasePoint(1)});
                // Only changes raised by the second paint count.
                Changes = 0;
                W->viewport()->grab();
                EXPECT_EQ(Changes, 0) << "top " << Top;
                for (size_t I = 0; I < Before.size(); ++I)
                    for (int P = 0; P < 2; ++P) {
                        const TFloatPoint Now = W->Objects()[I]->GetBasePoint(P);
                        // Exact equality is intended: any drift at all, however small, counts as a
                        // move.
                        EXPECT_TRUE(Now.X == Before[I][size_t(P)].X &&
                                    Now.Y == Before[I][size_t(P)].Y)
                            << "block " << I << " top " << Top;
                    }
            }
        }
}
