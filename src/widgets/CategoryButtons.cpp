/*
 * Paints titled categories of buttons itself, with no child widgets. LayOut(width) recomputes
 * every header and button rectangle on each paint, hit test and size query, so no geometry is
 * cached. State is the category list, the selection pair FSelCategory/FSelButton, and hover and
 * press hits. Clicking a header toggles collapse and emits CategoryCollapsed. Pressing and
 * releasing on the same button selects it and emits ButtonClicked. If reordering is allowed,
 * dragging a button past the start distance shows an insertion bar and on release moves it,
 * emitting ButtonMoved. Every insertion and removal shifts the selection so it stays on the same
 * button.
 */
#include "widgets/CategoryButtons.h"

#include <QApplication>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QToolTip>

namespace {
constexpr int Pad = 3; // around and between buttons
}

TCategoryButtons::TCategoryButtons(QWidget *AParent) : QWidget(AParent)
{
    // Mouse moves arrive even with no button held, which the hover highlight needs.
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

int TCategoryButtons::AddCategory(const QString &ACaption)
{
    // A new category starts expanded and empty, and its index is its position at the end.
    FCategories.push_back(TButtonCategory{ACaption, false, {}});
    Relayout();
    return CategoryCount() - 1;
}

int TCategoryButtons::FindCategory(const QString &ACaption) const
{
    // An exact match wins over a case-insensitive one. With "Beam" and "beam" both present,
    // looking up "beam" returns the second.
    for (int I = 0; I < CategoryCount(); ++I)
        if (FCategories[size_t(I)].Caption == ACaption)
            return I;
    for (int I = 0; I < CategoryCount(); ++I)
        if (FCategories[size_t(I)].Caption.compare(ACaption, Qt::CaseInsensitive) == 0)
            return I;
    return -1;
}

void TCategoryButtons::RemoveCategory(int AIndex)
{
    if (AIndex < 0 || AIndex >= CategoryCount())
        return;
    FCategories.erase(FCategories.begin() + AIndex);
    // Removing the selected category clears the selection, and a selection in a later category
    // moves down by one.
    if (FSelCategory == AIndex)
        SetSelected(-1, -1);
    else if (FSelCategory > AIndex)
        --FSelCategory;
    Relayout();
}

void TCategoryButtons::Clear()
{
    FCategories.clear();
    FSelCategory = FSelButton = -1;
    FHover = FPress = THit();
    FDragging = false;
    Relayout();
}

int TCategoryButtons::AddButton(int ACategory, const QString &ACaption, const QIcon &AIcon,
                                const QString &AHint, const QVariant &AData)
{
    // Returns -1 for an unknown category, otherwise the new button's index.
    if (ACategory < 0 || ACategory >= CategoryCount())
        return -1;
    auto &Buttons = FCategories[size_t(ACategory)].Buttons;
    Buttons.push_back(TCategoryButton{ACaption, AHint, AIcon, AData});
    Relayout();
    return int(Buttons.size()) - 1;
}

void TCategoryButtons::RemoveButton(int ACategory, int AButton)
{
    if (ACategory < 0 || ACategory >= CategoryCount())
        return;
    auto &Buttons = FCategories[size_t(ACategory)].Buttons;
    if (AButton < 0 || AButton >= int(Buttons.size()))
        return;
    Buttons.erase(Buttons.begin() + AButton);
    if (FSelCategory == ACategory) {
        if (FSelButton == AButton)
            FSelCategory = FSelButton = -1;
        else if (FSelButton > AButton)
            --FSelButton;
    }
    // Hover and press are dropped because their indices could now name a different button.
    FHover = FPress = THit();
    Relayout();
}

int TCategoryButtons::ButtonCount(int ACategory) const
{
    return ACategory >= 0 && ACategory < CategoryCount()
               ? int(FCategories[size_t(ACategory)].Buttons.size())
               : 0;
}

// Indices are not checked here; callers must pass a valid pair.
const TCategoryButton &TCategoryButtons::Button(int ACategory, int AButton) const
{
    return FCategories[size_t(ACategory)].Buttons[size_t(AButton)];
}

// AToButton is the place in the target list after the button has been taken out, clamped to
// 0..size.
void TCategoryButtons::MoveButton(int AFromCategory, int AFromButton, int AToCategory,
                                  int AToButton)
{
    if (AFromButton < 0 || AFromButton >= ButtonCount(AFromCategory))
        return;
    if (AToCategory < 0 || AToCategory >= CategoryCount())
        return;
    auto &From = FCategories[size_t(AFromCategory)].Buttons;
    const bool WasSelected = FSelCategory == AFromCategory && FSelButton == AFromButton;
    TCategoryButton Moved = From[size_t(AFromButton)];
    From.erase(From.begin() + AFromButton);
    auto &To = FCategories[size_t(AToCategory)].Buttons;
    const int At = std::clamp(AToButton, 0, int(To.size()));
    To.insert(To.begin() + At, Moved);
    // Example: buttons a b c d e with d selected at 3. Moving b (1) to 4: the erase moves d to 2,
    // and the insert at 4 is past 2, so d stays at 2, matching a c d e b.
    if (WasSelected) {
        FSelCategory = AToCategory;
        FSelButton = At;
    } else if (FSelCategory >= 0) {
        // The selection keeps its button, wherever the move pushed it.
        if (FSelCategory == AFromCategory && FSelButton > AFromButton)
            --FSelButton;
        if (FSelCategory == AToCategory && FSelButton >= At)
            ++FSelButton;
    }
    Relayout();
}

bool TCategoryButtons::Collapsed(int ACategory) const
{
    return ACategory >= 0 && ACategory < CategoryCount() &&
           FCategories[size_t(ACategory)].Collapsed;
}

// Only the mouse handler emits CategoryCollapsed; calling this emits nothing.
void TCategoryButtons::SetCollapsed(int ACategory, bool AValue)
{
    if (ACategory < 0 || ACategory >= CategoryCount())
        return;
    FCategories[size_t(ACategory)].Collapsed = AValue;
    Relayout();
}

void TCategoryButtons::SetSelected(int ACategory, int AButton)
{
    // Any pair that does not name an existing button clears the selection. No signal is emitted.
    if (AButton < 0 || AButton >= ButtonCount(ACategory))
        ACategory = AButton = -1;
    FSelCategory = ACategory;
    FSelButton = AButton;
    update();
}

void TCategoryButtons::SetButtonHeight(int AValue)
{
    FButtonHeight = AValue;
    Relayout();
}

void TCategoryButtons::SetButtonWidth(int AValue)
{
    FButtonWidth = AValue;
    Relayout();
}

void TCategoryButtons::SetIconSize(const QSize &AValue)
{
    FIconSize = AValue;
    update();
}

void TCategoryButtons::SetBoldCaptions(bool AValue)
{
    FBoldCaptions = AValue;
    update();
}

void TCategoryButtons::SetButtonColor(const QColor &AValue)
{
    FButtonColor = AValue;
    update();
}

void TCategoryButtons::SetSelectedButtonColor(const QColor &AValue)
{
    FSelectedColor = AValue;
    update();
}

void TCategoryButtons::SetGradient(bool AValue)
{
    FGradient = AValue;
    update();
}

void TCategoryButtons::SetNormLine(bool AValue)
{
    FNormLine = AValue;
    update();
}

int TCategoryButtons::HeaderHeight() const
{
    return fontMetrics().height() + 8;
}

// Buttons flow left to right in rows. With a button width of 46 in a 199-wide widget: inner = 193
// and per row = (193+3)/(46+3) = 4, so 10 buttons take 3 rows and Y grows by 3·(height+3). A width
// of 0 or less gives full-width buttons, one per row. A collapsed category keeps an empty
// rectangle list so the indices still line up with FCategories.
TCategoryButtons::TLayout TCategoryButtons::LayOut(int AWidth) const
{
    TLayout L;
    const int HeaderH = HeaderHeight();
    int Y = 0;
    for (const TButtonCategory &C : FCategories) {
        L.Headers.push_back(QRect(0, Y, AWidth, HeaderH));
        Y += HeaderH + Pad;
        std::vector<QRect> Rects;
        if (!C.Collapsed) {
            const int Inner = std::max(AWidth - 2 * Pad, 10);
            const int W = FButtonWidth > 0 ? std::min(FButtonWidth, Inner) : Inner;
            const int PerRow = std::max(1, (Inner + Pad) / (W + Pad));
            for (size_t I = 0; I < C.Buttons.size(); ++I) {
                const int Row = int(I) / PerRow, Col = int(I) % PerRow;
                Rects.push_back(QRect(Pad + Col * (W + Pad), Y + Row * (FButtonHeight + Pad), W,
                                      FButtonHeight));
            }
            const int Rows = (int(C.Buttons.size()) + PerRow - 1) / PerRow;
            Y += Rows * (FButtonHeight + Pad);
        }
        L.Buttons.push_back(std::move(Rects));
    }
    L.Height = Y;
    return L;
}

// An unknown category gives an empty rectangle.
QRect TCategoryButtons::HeaderRect(int ACategory) const
{
    const TLayout L = LayOut(width());
    return ACategory >= 0 && ACategory < CategoryCount() ? L.Headers[size_t(ACategory)] : QRect();
}

QRect TCategoryButtons::ButtonRect(int ACategory, int AButton) const
{
    const TLayout L = LayOut(width());
    if (ACategory < 0 || ACategory >= CategoryCount())
        return QRect();
    const auto &R = L.Buttons[size_t(ACategory)];
    return AButton >= 0 && AButton < int(R.size()) ? R[size_t(AButton)] : QRect();
}

// Headers and buttons are tried in category order, and the first containing one wins.
TCategoryButtons::THit TCategoryButtons::HitTest(const QPoint &APos) const
{
    const TLayout L = LayOut(width());
    THit Hit;
    for (int C = 0; C < CategoryCount(); ++C) {
        if (L.Headers[size_t(C)].contains(APos)) {
            Hit.Category = C;
            Hit.Header = true;
            return Hit;
        }
        const auto &R = L.Buttons[size_t(C)];
        for (int B = 0; B < int(R.size()); ++B)
            if (R[size_t(B)].contains(APos)) {
                Hit.Category = C;
                Hit.Button = B;
                return Hit;
            }
    }
    // Below a category's caption bar but on no button: that category.
    for (int C = CategoryCount() - 1; C >= 0; --C)
        if (APos.y() >= L.Headers[size_t(C)].top()) {
            Hit.Category = C;
            break;
        }
    return Hit;
}

// Gives the category and insertion index for a drop at APos, or false when the point lies in no
// category.
bool TCategoryButtons::DropTarget(const QPoint &APos, int &ACategory, int &AInsert) const
{
    const TLayout L = LayOut(width());
    const THit Hit = HitTest(APos);
    if (Hit.Category < 0)
        return false;
    ACategory = Hit.Category;
    // Dropping on a header inserts at the front, and dropping onto a collapsed category appends.
    if (Hit.Header || FCategories[size_t(ACategory)].Collapsed) {
        AInsert = Hit.Header ? 0 : ButtonCount(ACategory);
        return true;
    }
    // Before the first button whose middle lies after the point, reading
    // the buttons row by row.
    const auto &R = L.Buttons[size_t(ACategory)];
    AInsert = int(R.size());
    for (int B = 0; B < int(R.size()); ++B) {
        const QRect &Rect = R[size_t(B)];
        const bool RowBelow = APos.y() < Rect.top();
        // A row's band includes the padding below it, so the gap between rows counts as the upper
        // row.
        const bool SameRow = APos.y() >= Rect.top() && APos.y() <= Rect.bottom() + Pad;
        // In grid mode the x position decides. Buttons at x 3..48 and 52..97 have centres 25 and
        // 74, so a point at x 60 in that row inserts at 1. Full-width buttons compare y against
        // the centre instead.
        if (RowBelow || (SameRow && (FButtonWidth <= 0 ? APos.y() < Rect.center().y()
                                                       : APos.x() < Rect.center().x()))) {
            AInsert = B;
            break;
        }
    }
    return true;
}

void TCategoryButtons::Relayout()
{
    // updateGeometry matters because heightForWidth changes whenever buttons, categories or sizes
    // change.
    updateGeometry();
    update();
}

QSize TCategoryButtons::sizeHint() const
{
    // Room for four buttons but at least 120 pixels wide; a button width of 46 gives 4·49+3 = 199.
    const int W = FButtonWidth > 0 ? std::max(4 * (FButtonWidth + Pad) + Pad, 120) : 200;
    return QSize(W, heightForWidth(W));
}

QSize TCategoryButtons::minimumSizeHint() const
{
    // Only the header height is guaranteed, since every category can be collapsed.
    const int W = FButtonWidth > 0 ? FButtonWidth + 2 * Pad : 80;
    return QSize(W, HeaderHeight());
}

int TCategoryButtons::heightForWidth(int AWidth) const
{
    return LayOut(AWidth).Height;
}

bool TCategoryButtons::event(QEvent *AEvent)
{
    // Tool tips come from the button under the pointer; the event is consumed even when nothing is
    // shown.
    if (AEvent->type() == QEvent::ToolTip) {
        auto *Help = static_cast<QHelpEvent *>(AEvent);
        const THit Hit = HitTest(Help->pos());
        if (Hit.Button >= 0 && !Button(Hit.Category, Hit.Button).Hint.isEmpty())
            QToolTip::showText(Help->globalPos(), Button(Hit.Category, Hit.Button).Hint, this);
        else
            QToolTip::hideText();
        return true;
    }
    return QWidget::event(AEvent);
}

void TCategoryButtons::PaintButton(QPainter &APainter, const QRect &ARect,
                                   const TCategoryButton &AButton, bool ASelected, bool AHover,
                                   bool ADown) const
{
    QColor Fill = ASelected ? FSelectedColor : FButtonColor;
    // A pressed button is drawn darker and a hovered one slightly lighter, both from the selected
    // or normal fill.
    if (ADown)
        Fill = Fill.darker(112);
    else if (AHover)
        Fill = Fill.lighter(104);
    APainter.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset keeps the antialiased one-pixel border inside the button's rectangle.
    const QRectF Box = QRectF(ARect).adjusted(0.5, 0.5, -0.5, -0.5);
    APainter.setPen(palette().color(ASelected || AHover ? QPalette::Dark : QPalette::Mid));
    APainter.setBrush(Fill);
    APainter.drawRoundedRect(Box, 3, 3);
    APainter.setRenderHint(QPainter::Antialiasing, false);

    QRect Text = ARect.adjusted(6, 2, -6, -2);
    if (!AButton.Icon.isNull()) {
        const QRect IconRect(ARect.left() + 5, ARect.center().y() - FIconSize.height() / 2 + 1,
                             FIconSize.width(), FIconSize.height());
        AButton.Icon.paint(&APainter, IconRect);
        Text.setLeft(IconRect.right() + 7);
    }
    QFont F = font();
    if (FBoldCaptions)
        F.setBold(true);
    APainter.setPen(palette().color(QPalette::ButtonText));
    // Text is centred only on fixed-width buttons without an icon; otherwise it is left-aligned
    // after any icon.
    const int Align = AButton.Icon.isNull() && FButtonWidth > 0 ? Qt::AlignCenter
                                                                : Qt::AlignLeft | Qt::AlignVCenter;
    // The norm is the text inside the last "[": for "Beam [A]" it draws "A" in bold, then "Beam
    // [A]" below. A "]" must follow that "[", or the caption is drawn plainly.
    const int Open = AButton.Caption.lastIndexOf(QLatin1Char('['));
    const int Close = Open >= 0 ? AButton.Caption.indexOf(QLatin1Char(']'), Open) : -1;
    if (FNormLine && Close > Open) {
        // The norm in bold on top, the whole caption below it.
        QFont B = F;
        B.setBold(true);
        APainter.setFont(B);
        APainter.drawText(QRect(Text.left(), ARect.top() + 2, Text.width(), 13),
                          Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                          AButton.Caption.mid(Open + 1, Close - Open - 1));
        APainter.setFont(F);
        APainter.drawText(QRect(Text.left(), ARect.top() + 15, Text.width(), ARect.height() - 16),
                          Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, AButton.Caption);
        return;
    }
    APainter.setFont(F);
    APainter.drawText(Text, Align | Qt::TextWordWrap, AButton.Caption);
}

void TCategoryButtons::paintEvent(QPaintEvent *)
{
    QPainter P(this);
    if (FGradient) {
        QLinearGradient G(0, 0, 0, height());
        G.setColorAt(0, Qt::white);
        G.setColorAt(1, palette().color(QPalette::Window));
        P.fillRect(rect(), G);
    } else {
        P.fillRect(rect(), palette().color(QPalette::Base));
    }
    const TLayout L = LayOut(width());
    QStyle *S = style();
    QFont Bold = font();
    Bold.setBold(true);
    for (int C = 0; C < CategoryCount(); ++C) {
        const TButtonCategory &Cat = FCategories[size_t(C)];
        const QRect H = L.Headers[size_t(C)];
        QLinearGradient G(H.topLeft(), H.bottomLeft());
        const QColor Base = palette().color(QPalette::Button);
        G.setColorAt(0, Base.lighter(106));
        G.setColorAt(1, Base.darker(104));
        P.fillRect(H, G);
        P.setPen(palette().color(QPalette::Mid));
        P.drawLine(H.bottomLeft(), H.bottomRight());
        QStyleOption Arrow;
        Arrow.initFrom(this);
        Arrow.rect = QRect(H.left() + 4, H.center().y() - 5, 10, 10);
        S->drawPrimitive(Cat.Collapsed ? QStyle::PE_IndicatorArrowRight
                                       : QStyle::PE_IndicatorArrowDown,
                         &Arrow, &P, this);
        P.setFont(Bold);
        P.setPen(palette().color(QPalette::ButtonText));
        P.drawText(H.adjusted(20, 0, -4, 0), Qt::AlignLeft | Qt::AlignVCenter,
                   fontMetrics().elidedText(Cat.Caption, Qt::ElideRight, H.width() - 24));
        const auto &Rects = L.Buttons[size_t(C)];
        for (int B = 0; B < int(Rects.size()); ++B) {
            const bool Hover = FHover.Category == C && FHover.Button == B;
            // A button looks pressed only while the pointer is still on it and no drag is running.
            const bool Down = !FDragging && FPress.Category == C && FPress.Button == B && Hover;
            PaintButton(P, Rects[size_t(B)], Cat.Buttons[size_t(B)],
                        C == FSelCategory && B == FSelButton, Hover, Down);
        }
    }
    // In grid mode the bar is vertical, left of the target button or right of the last one. With
    // full-width buttons it is horizontal. An empty or collapsed category shows it under the
    // header.
    if (FDragging && FDropCategory >= 0) {
        // A line where the dragged button would go.
        const auto &Rects = L.Buttons[size_t(FDropCategory)];
        QRect At;
        if (Rects.empty() || FCategories[size_t(FDropCategory)].Collapsed) {
            const QRect H = L.Headers[size_t(FDropCategory)];
            At = QRect(H.left() + Pad, H.bottom() + 1, H.width() - 2 * Pad, 2);
        } else if (FDropInsert < int(Rects.size())) {
            const QRect R = Rects[size_t(FDropInsert)];
            At = FButtonWidth > 0 ? QRect(R.left() - 2, R.top(), 2, R.height())
                                  : QRect(R.left(), R.top() - 2, R.width(), 2);
        } else {
            const QRect R = Rects.back();
            At = FButtonWidth > 0 ? QRect(R.right() + 1, R.top(), 2, R.height())
                                  : QRect(R.left(), R.bottom() + 1, R.width(), 2);
        }
        P.fillRect(At, palette().color(QPalette::Highlight));
    }
}

void TCategoryButtons::mousePressEvent(QMouseEvent *AEvent)
{
    if (AEvent->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(AEvent);
        return;
    }
    // A header click toggles at once and records no press, so the release that follows does
    // nothing.
    const THit Hit = HitTest(AEvent->position().toPoint());
    if (Hit.Header) {
        const bool Now = !Collapsed(Hit.Category);
        SetCollapsed(Hit.Category, Now);
        Q_EMIT CategoryCollapsed(Hit.Category, Now);
        return;
    }
    // A press on empty space is recorded too, with no button, and its release is ignored.
    FPress = Hit;
    FPressPos = AEvent->position().toPoint();
    FDragging = false;
    update();
}

void TCategoryButtons::mouseMoveEvent(QMouseEvent *AEvent)
{
    const QPoint Pos = AEvent->position().toPoint();
    const THit Hit = HitTest(Pos);
    // Repaints only when the hovered target changes.
    if (Hit.Category != FHover.Category || Hit.Button != FHover.Button) {
        FHover = Hit;
        update();
    }
    // A drag needs the left button held, a press that began on a button, and reordering allowed.
    if (!(AEvent->buttons() & Qt::LeftButton) || FPress.Button < 0 || !FAllowReorder)
        return;
    if (!FDragging && (Pos - FPressPos).manhattanLength() >= QApplication::startDragDistance())
        FDragging = true;
    if (FDragging) {
        if (!DropTarget(Pos, FDropCategory, FDropInsert))
            FDropCategory = -1;
        update();
    }
}

void TCategoryButtons::mouseReleaseEvent(QMouseEvent *AEvent)
{
    if (AEvent->button() != Qt::LeftButton)
        return;
    const QPoint Pos = AEvent->position().toPoint();
    // The press and drag state are copied and cleared first, so every return below leaves the
    // widget idle.
    const THit Press = FPress;
    const bool Dragging = FDragging;
    FPress = THit();
    FDragging = false;
    update();
    if (Press.Button < 0)
        return;
    if (Dragging) {
        int ToCat = -1, Insert = -1;
        if (!DropTarget(Pos, ToCat, Insert))
            return;
        // An insertion point after the button's own place shifts by its removal.
        const int To = ToCat == Press.Category && Insert > Press.Button ? Insert - 1 : Insert;
        if (ToCat == Press.Category && To == Press.Button)
            return;
        MoveButton(Press.Category, Press.Button, ToCat, To);
        Q_EMIT ButtonMoved(Press.Category, Press.Button, ToCat, To);
        return;
    }
    const THit Hit = HitTest(Pos);
    // A click counts only when released on the same button it was pressed on; moving off cancels
    // it.
    if (Hit.Category == Press.Category && Hit.Button == Press.Button) {
        SetSelected(Hit.Category, Hit.Button);
        Q_EMIT ButtonClicked(Hit.Category, Hit.Button);
    }
}

void TCategoryButtons::leaveEvent(QEvent *AEvent)
{
    // Clears the hover highlight when the pointer leaves the widget.
    FHover = THit();
    update();
    QWidget::leaveEvent(AEvent);
}
