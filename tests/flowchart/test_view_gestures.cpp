// The flowchart window as a diagram editor, driven by real events: scrolling
// to whatever the drawing has past the page, zooming round the pointer and
// to the window, the selection rectangle, Ctrl+A, the arrow keys, Escape,
// blocks dropped onto links, double clicks, the status hints and the grid.

#include "flowchart/VisualContainer.h"
#include "model/AlgorithmUnit.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QUndoStack>
#include <QWheelEvent>
#include <gtest/gtest.h>

namespace {

// A view as the editor makes it (or, read-only, as the workbench does), of
// AWidth x AHeight pixels inside, at 96 dpi.
std::unique_ptr<TLiveVisualContainer> View(int AWidth = 600, int AHeight = 500,
                                           int APageWidth = 297, int APageHeight = 1000)
{
    auto W = std::make_unique<TLiveVisualContainer>();
    W->SetDpi(96);
    W->SetBorderStyle(TVisualContainer::bsNone);
    W->SetLogicalWidth(APageWidth);
    W->SetLogicalHeight(APageHeight);
    W->resize(AWidth, AHeight);
    W->show();
    QApplication::processEvents();
    return W;
}

// The view's pixels once the blocks have fitted themselves to their formulas
// and the scroll bars have taken in what the drawing reaches.
QImage Settle(TLiveVisualContainer &W)
{
    for (int I = 0; I < 3; ++I) {
        W.viewport()->grab();
        QApplication::processEvents();
    }
    return W.viewport()->grab().toImage();
}

QString ShippedFile(const QTemporaryDir &ADir, const QString &AVac)
{
    SaveShippedAlgorithms(ADir.path());
    return ADir.filePath(AVac);
}

int IndexOfType(const TLiveVisualContainer &W, qint32 AType)
{
    for (int I = 0; I < W.Count(); ++I)
        if (W.Block(I)->GetTypeIndex() == AType)
            return I;
    return -1;
}

QPoint Pixel(const TLiveVisualContainer &W, const TFloatPoint &P)
{
    const TPixelPoint S = W.LogToScreen(P.X, P.Y);
    return QPoint(S.X, S.Y);
}

QPoint CentreOf(const TLiveVisualContainer &W, const TLiveBlock *B)
{
    return Pixel(W, {(B->GetBasePoint(0).X + B->GetBasePoint(1).X) / 2,
                     (B->GetBasePoint(0).Y + B->GetBasePoint(1).Y) / 2});
}

void Mouse(TLiveVisualContainer &W, QEvent::Type AType, QPoint APos,
           Qt::KeyboardModifiers AMods = Qt::NoModifier)
{
    const Qt::MouseButtons Held = AType == QEvent::MouseButtonRelease || AType == QEvent::MouseMove
                                      ? Qt::NoButton
                                      : Qt::LeftButton;
    QMouseEvent E(AType, APos, W.viewport()->mapToGlobal(APos),
                  AType == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, Held, AMods);
    QApplication::sendEvent(W.viewport(), &E);
}

// A move with the left button held.
void Drag(TLiveVisualContainer &W, QPoint APos)
{
    QMouseEvent E(QEvent::MouseMove, APos, W.viewport()->mapToGlobal(APos), Qt::NoButton,
                  Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(W.viewport(), &E);
}

void Key(TLiveVisualContainer &W, int AKey, Qt::KeyboardModifiers AMods = Qt::NoModifier)
{
    QKeyEvent E(QEvent::KeyPress, AKey, AMods);
    QApplication::sendEvent(&W, &E);
}

void Wheel(TLiveVisualContainer &W, QPoint AAt, int ADelta, Qt::KeyboardModifiers AMods)
{
    QWheelEvent E(AAt, W.viewport()->mapToGlobal(AAt), QPoint(), QPoint(0, ADelta), Qt::NoButton,
                  AMods, Qt::NoScrollPhase, false);
    QApplication::sendEvent(W.viewport(), &E);
}

// A block kind dragged from a tool bar over the view and let go of at APos;
// true when the view took it.
bool DropKind(TLiveVisualContainer &W, qint32 AType, QPoint APos, bool ARelease = true)
{
    QMimeData Mime;
    Mime.setData(BlockKindMimeType(), QByteArray::number(AType));
    QDragEnterEvent Enter(APos, Qt::CopyAction, &Mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(W.viewport(), &Enter);
    if (!Enter.isAccepted())
        return false;
    QDragMoveEvent Move(APos, Qt::CopyAction, &Mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(W.viewport(), &Move);
    if (!ARelease)
        return Move.isAccepted();
    QDropEvent Drop(APos, Qt::CopyAction, &Mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(W.viewport(), &Drop);
    return Drop.isAccepted();
}

} // namespace

TEST(ViewScrolling, AWideBlockLeftOfThePageCanBeScrolledIntoView)
{
    // The input conditions of snip_stirrups are wider than the page is left
    // of its middle: in the editor's view and the workbench's read-only one,
    // at 100 % and 200 %, the scroll bar reaches the block's left end.
    QTemporaryDir Dir;
    const QString File = ShippedFile(Dir, "snip_stirrups.vac");
    struct TCase {
        const char *Name;
        int PageWidth, PageHeight, Zoom;
        bool ReadOnly;
    };
    for (const TCase &C : {TCase{"editor 100 %", 297, 1000, 100, false},
                           TCase{"editor 200 %", 297, 1000, 200, false},
                           TCase{"workbench 100 %", 1000, 5000, 100, true},
                           TCase{"workbench 200 %", 1000, 5000, 200, true}}) {
        SCOPED_TRACE(C.Name);
        auto W = View(600, 500, C.PageWidth, C.PageHeight);
        if (C.ReadOnly) {
            TAlgorithm Alg;
            QString Name;
            LoadAllBlocks(File, Alg.Objects(), nullptr, Name, nullptr);
            W->SetCanSelect(false);
            W->SetAlgorithm(Alg);
        } else {
            W->LoadBlocks(File);
        }
        W->SetScale(C.Zoom);
        Settle(*W);
        const TLiveBlock *Wide = W->Block(IndexOfType(*W, btInCondition));
        ASSERT_NE(Wide, nullptr);
        const long double Left = std::min(Wide->GetVertex(0).X, Wide->GetVertex(2).X);
        ASSERT_LT(Left, 0) << "the block reaches left of the page";
        QScrollBar *Bar = W->horizontalScrollBar();
        const int Start = int(std::floor(double(Left))) - 2;
        ASSERT_LE(Bar->minimum(), Start);
        Bar->setValue(Start);
        EXPECT_EQ(W->LeftCol(), Start);
        const int LeftPixel = W->LogToScreen(Left, 0).X;
        EXPECT_GE(LeftPixel, 0);
        EXPECT_LE(LeftPixel, W->LogToScreen(3.0L));
        // Furthest left, everything the drawing has there is in the window
        // (text blocks of the algorithm reach further left still).
        Bar->setValue(Bar->minimum());
        TObjectRefs Refs;
        for (const auto &O : W->Objects())
            Refs.push_back(O.get());
        EXPECT_GE(W->LogToScreen(DrawingExtent(Refs)->Left, 0).X, 0);
        // And back to the page's own left edge, and its right one (the bar
        // holds whole millimetres).
        Bar->setValue(0);
        EXPECT_EQ(W->OriginX(), 0);
        Bar->setValue(Bar->maximum());
        EXPECT_LE(W->LogToScreen(C.PageWidth, 0).X, W->viewport()->width() + W->LogToScreen(1.0L));
    }
}

TEST(ViewScrolling, ADrawingWithinThePageIsLaidOutAsThePageAlone)
{
    // A drawing that lies within the page scrolls and sits in the window
    // exactly as an empty page of that size does: a shipped algorithm and a
    // new one with a condition.
    QTemporaryDir Dir;
    const QString Shipped = ShippedFile(Dir, "beam_load.vac");
    for (const bool New : {false, true})
        for (const int Zoom : {25, 100, 200}) {
            SCOPED_TRACE(QStringLiteral("%1 at %2 %")
                             .arg(New ? "new" : "beam_load")
                             .arg(Zoom)
                             .toStdString());
            auto W = View(700, 500);
            if (New) {
                W->AddBaseBlocks();
                W->SetObjectType(VisualObjectClassOf<TLiveConditionBlock>());
                W->AddBlock(W->Block(3))->SetText("a<b");
            } else {
                W->LoadBlocks(Shipped);
            }
            W->SetScale(Zoom);
            Settle(*W);
            TObjectRefs Refs;
            for (const auto &O : W->Objects())
                Refs.push_back(O.get());
            const std::optional<TFloatRect> E = DrawingExtent(Refs);
            ASSERT_TRUE(E);
            ASSERT_TRUE(E->Left >= 0 && E->Top >= 0 && E->Right <= 297 && E->Bottom <= 1000);
            auto Empty = View(700, 500);
            Empty->SetScale(Zoom);
            Settle(*Empty);
            for (const int Top : {0, 300, 5000}) {
                W->SetTopRow(Top);
                Empty->SetTopRow(Top);
                W->SetLeftCol(40);
                Empty->SetLeftCol(40);
                EXPECT_EQ(W->OriginX(), Empty->OriginX()) << Top;
                EXPECT_EQ(W->OriginY(), Empty->OriginY()) << Top;
                EXPECT_EQ(W->verticalScrollBar()->minimum(), 0);
                EXPECT_EQ(W->horizontalScrollBar()->minimum(), 0);
                EXPECT_EQ(W->verticalScrollBar()->maximum(), Empty->verticalScrollBar()->maximum());
                EXPECT_EQ(W->horizontalScrollBar()->maximum(),
                          Empty->horizontalScrollBar()->maximum());
            }
        }
}

TEST(ViewZoom, CtrlWheelZoomsRoundThePointerAndFittingShowsEverything)
{
    QTemporaryDir Dir;
    auto W = View(600, 500);
    W->LoadBlocks(ShippedFile(Dir, "snip_stirrups.vac"));
    Settle(*W);
    std::vector<int> Told;
    QObject::connect(W.get(), &TVisualContainer::ScaleChanged,
                     [&Told](int APercent) { Told.push_back(APercent); });
    W->SetTopRow(80);
    const QPoint At(430, 260);
    const long double PerMm = 96 / 25.4L;
    const auto Under = [&] {
        const long double K = PerMm * W->Scale() / 100;
        return TFloatPoint{(At.x() - W->OriginX()) / K, (At.y() - W->OriginY()) / K};
    };
    const TFloatPoint Before = Under();
    for (const auto &[Delta, Zoom] : {std::pair{120, 125}, {120, 150}, {-240, 100}, {-120, 75}}) {
        Wheel(*W, At, Delta, Qt::ControlModifier);
        EXPECT_EQ(W->Scale(), Zoom);
        const TPixelPoint P = W->LogToScreen(Before.X, Before.Y);
        EXPECT_LE(std::abs(P.X - At.x()), 1) << Zoom;
        EXPECT_LE(std::abs(P.Y - At.y()), 1) << Zoom;
    }
    EXPECT_EQ(Told, (std::vector<int>{125, 150, 125, 100, 75}));
    // The plain wheel still scrolls, by whole millimetres again.
    const int Top = W->TopRow();
    Wheel(*W, At, -120, Qt::NoModifier);
    EXPECT_EQ(W->TopRow(), Top + 42) << "120 pixels at 75 %";
    EXPECT_EQ(W->OriginY(), -W->LogToScreen((long double)W->TopRow()));
    // With Shift, sideways.
    const int Left = W->LeftCol();
    Wheel(*W, At, -120, Qt::ShiftModifier);
    EXPECT_EQ(W->LeftCol(), Left + 42);
    EXPECT_EQ(W->TopRow(), Top + 42);

    W->FitToWindow();
    Settle(*W);
    EXPECT_LT(W->Scale(), 75);
    TObjectRefs Refs;
    for (const auto &O : W->Objects())
        Refs.push_back(O.get());
    const TFloatRect E = *DrawingExtent(Refs);
    EXPECT_GE(W->LogToScreen(E.Left, E.Top).X, 0);
    EXPECT_GE(W->LogToScreen(E.Left, E.Top).Y, 0);
    EXPECT_LE(W->LogToScreen(E.Right, E.Bottom).X, W->viewport()->width());
    EXPECT_LE(W->LogToScreen(E.Right, E.Bottom).Y, W->viewport()->height());
    EXPECT_EQ(Told.back(), int(W->Scale()));
}

TEST(ViewGestures, RectangleCtrlAArrowsAndEscapeThroughTheEvents)
{
    auto W = View();
    W->AddBaseBlocks();
    // A formula below them, drawn as a picture of its own.
    W->SetObjectType(VisualObjectClassOf<TLiveActionBlock>());
    W->AddBlock(W->Block(3))->SetText("M=q*l^2/8");
    W->SetSelected(-1);
    QUndoStack &Stack = *W->UndoStack();
    Stack.clear();
    Settle(*W);
    TLiveBlock *In = W->Block(2), *InCond = W->Block(3);
    // A rectangle from empty canvas round the input and input-condition
    // blocks selects just those two.
    const QPoint From = Pixel(*W, {In->GetBasePoint(0).X - 20, In->GetBasePoint(0).Y - 2});
    const QPoint To = Pixel(*W, {In->GetBasePoint(1).X + 20, InCond->GetBasePoint(1).Y + 2});
    Mouse(*W, QEvent::MouseButtonPress, From);
    Drag(*W, To);
    // Inside it, left of the blocks: tinted while it is drawn, white after.
    const QPoint Inside(From.x() + 4, (From.y() + To.y()) / 2);
    const QColor Tint = Settle(*W).pixelColor(Inside);
    EXPECT_NE(Tint, QColor(Qt::white));
    EXPECT_GT(Tint.blue(), Tint.red());
    Mouse(*W, QEvent::MouseButtonRelease, To);
    EXPECT_EQ(Settle(*W).pixelColor(Inside), QColor(Qt::white));
    EXPECT_EQ(W->SelectedList(), (std::vector<int>{2, 3}));
    EXPECT_EQ(Stack.count(), 0);

    // The arrows move them; presses in a row are one step.
    const TFloatPoint In0 = In->GetBasePoint(0), Begin0 = W->Block(0)->GetBasePoint(0);
    for (int I = 0; I < 3; ++I)
        Key(*W, Qt::Key_Right);
    Key(*W, Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(In->GetBasePoint(0), (TFloatPoint{In0.X + 3, In0.Y + 10}));
    EXPECT_EQ(InCond->GetBasePoint(0).X, In0.X + 3);
    EXPECT_EQ(W->Block(0)->GetBasePoint(0), Begin0);
    ASSERT_EQ(Stack.count(), 1);
    Stack.undo();
    EXPECT_EQ(W->Block(2)->GetBasePoint(0), In0);

    // Ctrl+A: every block.
    Key(*W, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(W->SelectedList(), (std::vector<int>{0, 1, 2, 3, 4}));

    // Escape during a drag: the block goes back, no step is left.
    W->SelectedList().clear();
    const QByteArray Before = W->BlockBytes();
    const QPoint P = CentreOf(*W, W->Block(3));
    Mouse(*W, QEvent::MouseButtonPress, P);
    Drag(*W, P + QPoint(60, 40));
    ASSERT_NE(W->BlockBytes(), Before);
    Key(*W, Qt::Key_Escape);
    EXPECT_EQ(W->BlockBytes(), Before);
    Drag(*W, P + QPoint(90, 40));
    Mouse(*W, QEvent::MouseButtonRelease, P + QPoint(90, 40));
    EXPECT_EQ(W->BlockBytes(), Before);
    EXPECT_EQ(Stack.count(), 1) << "the nudge, undone, and nothing else";
    EXPECT_EQ(Stack.index(), 0);

    // Escape with a class armed disarms it; a press then selects.
    W->SetObjectType(VisualObjectClassOf<TLiveActionBlock>());
    Key(*W, Qt::Key_Escape);
    EXPECT_FALSE(W->ObjectType());
    Mouse(*W, QEvent::MouseButtonPress, CentreOf(*W, W->Block(3)));
    Mouse(*W, QEvent::MouseButtonRelease, CentreOf(*W, W->Block(3)));
    EXPECT_EQ(W->Count(), 5);
}

TEST(ViewGestures, TheReadOnlyViewEditsNothingFromTheKeys)
{
    auto W = View();
    W->AddBaseBlocks();
    TLiveBlock *Action = nullptr;
    {
        W->SetObjectType(VisualObjectClassOf<TLiveActionBlock>());
        Action = W->AddBlock(W->Block(3));
    }
    W->SetCanSelect(false);
    W->SetSelected(W->IndexOf(Action));
    const QByteArray Before = W->BlockBytes();
    const int Steps = W->UndoStack()->count();
    for (const auto &[K, M] : {std::pair{int(Qt::Key_Delete), Qt::KeyboardModifiers()},
                               {int(Qt::Key_Right), Qt::KeyboardModifiers()},
                               {int(Qt::Key_A), Qt::KeyboardModifiers(Qt::ControlModifier)}})
        Key(*W, K, M);
    EXPECT_EQ(W->BlockBytes(), Before);
    EXPECT_TRUE(W->SelectedList().empty());
    EXPECT_EQ(W->UndoStack()->count(), Steps);
    EXPECT_FALSE(DropKind(*W, btAction, CentreOf(*W, Action) + QPoint(0, 30)));
}

TEST(ViewGestures, ABlockKindDroppedOnALinkIsInsertedThereAsOneStep)
{
    auto W = View();
    W->AddBaseBlocks();
    Settle(*W);
    TLiveBlock *InCond = W->Block(3), *End = W->Block(1);
    const TFloatPoint A = InCond->GetLinkOutPoint(), B = End->GetLinkInPoint();
    const QPoint OnLink = Pixel(*W, {(A.X + B.X) / 2, (A.Y + B.Y) / 2});
    // Over the link the view shows where the block will go.
    ASSERT_TRUE(DropKind(*W, btCondition, OnLink, false));
    const QImage Over = Settle(*W);
    EXPECT_EQ(Over.pixelColor(OnLink + QPoint(1, 0)), QColor(0, 120, 215));
    EXPECT_TRUE(W->Hint().contains("умова")) << W->Hint().toStdString();
    // Not over empty canvas, nor over the link from the begin block.
    EXPECT_FALSE(DropKind(*W, btCondition, QPoint(20, 480)));
    const TFloatPoint BA = W->Block(0)->GetLinkOutPoint(), BB = W->Block(2)->GetLinkInPoint();
    EXPECT_FALSE(DropKind(*W, btCondition, Pixel(*W, {(BA.X + BB.X) / 2, (BA.Y + BB.Y) / 2})));
    EXPECT_EQ(W->Count(), 4);
    EXPECT_EQ(W->UndoStack()->count(), 0);

    ASSERT_TRUE(DropKind(*W, btCondition, OnLink));
    ASSERT_EQ(W->Count(), 5);
    auto *C = dynamic_cast<TLiveConditionBlock *>(InCond->Next());
    ASSERT_NE(C, nullptr);
    EXPECT_EQ(C->Next(), End);
    ASSERT_EQ(W->UndoStack()->count(), 1);
    EXPECT_EQ(W->UndoStack()->undoText(), "Вставити блок умови");
    const QImage After = Settle(*W);
    EXPECT_NE(After.pixelColor(OnLink + QPoint(1, 0)), QColor(0, 120, 215)) << "mark gone";
    W->UndoStack()->undo();
    EXPECT_EQ(W->Count(), 4);
}

TEST(ViewGestures, DoubleClickAndHintsTellTheWindow)
{
    auto W = View();
    W->AddBaseBlocks();
    W->SetObjectType(VisualObjectClassOf<TLiveActionBlock>());
    TLiveBlock *Action = W->AddBlock(W->Block(3));
    Action->SetText("x=2*h");
    Settle(*W);
    QStringList Hints;
    std::vector<int> DoubleClicked;
    QObject::connect(W.get(), &TLiveVisualContainer::HintChanged,
                     [&Hints](const QString &H) { Hints << H; });
    QObject::connect(W.get(), &TLiveVisualContainer::ObjectDoubleClicked,
                     [&DoubleClicked](int I) { DoubleClicked.push_back(I); });
    const QPoint P = CentreOf(*W, Action);
    Mouse(*W, QEvent::MouseMove, P);
    Mouse(*W, QEvent::MouseMove, P + QPoint(1, 0)); // the same hint: told once
    Mouse(*W, QEvent::MouseMove, QPoint(10, 480));
    W->SetObjectType(VisualObjectClassOf<TLiveTextBlock>());
    W->RefreshHint();
    EXPECT_EQ(Hints, (QStringList{"Блок «дія»: x=2*h", "", W->Document().ToolHint()}));
    W->SetObjectType(nullptr);

    Mouse(*W, QEvent::MouseButtonPress, P);
    Mouse(*W, QEvent::MouseButtonRelease, P);
    Mouse(*W, QEvent::MouseButtonDblClick, P);
    Mouse(*W, QEvent::MouseButtonRelease, P);
    EXPECT_EQ(DoubleClicked, (std::vector<int>{W->IndexOf(Action)}));
    Mouse(*W, QEvent::MouseButtonDblClick, QPoint(10, 480));
    EXPECT_EQ(DoubleClicked.size(), 1u) << "nothing there";
    EXPECT_EQ(W->UndoStack()->count(), 1) << "the insertion alone";
}

TEST(ViewGestures, TheGridShowsOnlyWhileSnappingIsOn)
{
    auto W = View();
    // An empty spot on the grid, well away from the blocks.
    const QPoint Dot = Pixel(*W, {20, 100});
    EXPECT_EQ(Settle(*W).pixelColor(Dot), QColor(Qt::white));
    W->SetSnapStep(5);
    EXPECT_EQ(Settle(*W).pixelColor(Dot), QColor(200, 200, 200));
    W->SetSnapStep(0);
    EXPECT_EQ(Settle(*W).pixelColor(Dot), QColor(Qt::white));
}
