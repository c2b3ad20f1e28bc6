/*
 * A three-column property editor built on QTreeWidget, with caption, value and unit columns.
 * TGridRow items keep each row's state and answer data(). TGridView draws the grid lines, group
 * backgrounds and in-cell push buttons, toggles checkboxes, and sends edits from the caption
 * column to the value column. TGridDelegate paints values, buttons and the unit arrow, and makes
 * an editor for each row kind. Edited text travels through setModelData into TGridRow::setData,
 * which emits the grid's ValueChanged or SuffixChanged; button clicks come out as ButtonPressed.
 * TPropertyGrid owns the view and creates rows, and its BeginUpdate/EndUpdate batches repaints.
 * LayOutButtons is shared by painting, hit testing and editor placement, so all three agree on
 * where buttons are.
 */
#include "widgets/PropertyGrid.h"
#include "widgets/PropertyGridView.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

namespace {

// The stored value of a checkbox row; the display may show the grid's YesText/NoText instead.
const QString TrueText = QStringLiteral("True");
const QString FalseText = QStringLiteral("False");
// Pixels left free between neighbouring buttons.
constexpr int ButtonGap = 2;

// A row's fixed button width wins when it is positive. Otherwise the width is caption width plus
// 12, plus 20 for an icon, and at least 18. A 9-pixel caption without an icon gives 21; an empty
// caption gives 18.
int FitButtonWidth(const TGridRow *ARow, const TGridButton &AButton, const QFontMetrics &AMetrics)
{
    if (ARow->ButtonWidth() > 0)
        return ARow->ButtonWidth();
    int W = AMetrics.horizontalAdvance(AButton.Caption) + 12;
    if (!AButton.Icon.isNull())
        W += 20;
    return std::max(W, 18);
}

// Buttons of a row drawn in ARect: one at the right of a button row's value
// cell, a right-aligned line of them on a tool-bar row.
std::vector<QRect> LayOutButtons(const TGridRow *ARow, const QRect &ARect,
                                 const QFontMetrics &AMetrics)
{
    std::vector<QRect> Result;
    // An empty cell rectangle gives no buttons, so nothing is painted or hit for it.
    if (ARect.isEmpty())
        return Result;
    if (ARow->Kind() != gkButton && ARow->Kind() != gkToolBar)
        return Result;
    // Buttons are placed from one pixel inside the right edge, leftwards, with a 1-pixel margin
    // above and below. In a cell from x 0 to 199 with two 21-pixel buttons, the first spans
    // 178..198 and the second 155..175, with ButtonGap pixels between them. Each width is capped
    // at the cell width minus 2.
    int Right = ARect.right() - 1;
    for (const TGridButton &B : ARow->Buttons()) {
        const int W = std::min(FitButtonWidth(ARow, B, AMetrics), ARect.width() - 2);
        Result.push_back(QRect(Right - W + 1, ARect.top() + 1, W, ARect.height() - 2));
        Right -= W + ButtonGap;
    }
    // Right to left above; callers count buttons from the left.
    std::reverse(Result.begin(), Result.end());
    return Result;
}

} // namespace

// ---------------------------------------------------------------- TGridRow

TGridRow::TGridRow(TGridRowKind AKind) : FKind(AKind)
{
    // Rows are editable so the view's edit triggers can open an editor on them.
    setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable);
    // Category rows start bold, button rows start with one "..." button, and checkbox rows start
    // unchecked.
    if (AKind == gkCategory)
        FBold = true;
    if (AKind == gkButton)
        FButtons.push_back(TGridButton{QStringLiteral("..."), QIcon()});
    if (AKind == gkCheckBox)
        FValue = FalseText;
}

TPropertyGrid *TGridRow::Grid() const
{
    // The cast expects the row to sit in a TGridView, as rows made by AddRow do. A row outside any
    // tree gets null.
    auto *View = static_cast<TGridView *>(treeWidget());
    return View ? View->Grid() : nullptr;
}

void TGridRow::Changed()
{
    // Inside BeginUpdate/EndUpdate the grid repaints once at the end instead.
    TPropertyGrid *G = Grid();
    // A row not yet in a grid does not notify either.
    if (G && G->FUpdateDepth == 0)
        emitDataChanged();
}

void TGridRow::SetCaption(const QString &AValue)
{
    if (FCaption == AValue)
        return;
    FCaption = AValue;
    Changed();
}

void TGridRow::SetEmptyText(const QString &AValue)
{
    FEmptyText = AValue;
    // The empty text is visible only while the value is empty, so only then is a repaint needed.
    if (FValue.isEmpty())
        Changed();
}

void TGridRow::SetValue(const QString &AValue)
{
    if (FValue == AValue)
        return;
    FValue = AValue;
    Changed();
}

void TGridRow::SetDefaultValue(const QString &AValue)
{
    // No equality check here: setting a default always repaints, because ShownBold now compares
    // against it.
    FDefault = AValue;
    FHasDefault = true;
    Changed();
}

void TGridRow::ClearDefaultValue()
{
    FHasDefault = false;
    Changed();
}

void TGridRow::SetBold(bool AValue)
{
    if (FBold == AValue)
        return;
    FBold = AValue;
    Changed();
}

bool TGridRow::ShownBold() const
{
    // For example, with default "10", the value "12" shows bold and "10" does not, unless FBold is
    // set.
    return FBold || (FHasDefault && FValue != FDefault);
}

void TGridRow::SetIcon(const QIcon &AValue)
{
    FIcon = AValue;
    Changed();
}

void TGridRow::SetFontColor(const QColor &AValue)
{
    FFontColor = AValue;
    Changed();
}

void TGridRow::SetValueColor(const QColor &AValue)
{
    FValueColor = AValue;
    Changed();
}

void TGridRow::SetItemIndex(int AIndex)
{
    // An index outside Items clears the value; with items {"A", "B"}, index 2 gives "".
    SetValue(AIndex >= 0 && AIndex < FItems.size() ? FItems[AIndex] : QString());
}

void TGridRow::SetChecked(bool AValue)
{
    SetValue(AValue ? TrueText : FalseText);
}

void TGridRow::SetAlignRight(bool AValue)
{
    FAlignRight = AValue;
    Changed();
}

void TGridRow::SetSuffix(const QString &AValue)
{
    if (FSuffix == AValue)
        return;
    FSuffix = AValue;
    Changed();
}

void TGridRow::SetShowSuffix(bool AValue)
{
    FShowSuffix = AValue;
    Changed();
}

void TGridRow::SetButtonCaption(const QString &AValue)
{
    // Only the first button is renamed; a row without buttons gets one with this caption.
    if (FButtons.empty())
        FButtons.push_back(TGridButton{AValue, QIcon()});
    else
        FButtons.front().Caption = AValue;
    Changed();
}

void TGridRow::SetButtonWidth(int AValue)
{
    FButtonWidth = AValue;
    Changed();
}

void TGridRow::AddButton(const QString &ACaption, const QIcon &AIcon)
{
    FButtons.push_back(TGridButton{ACaption, AIcon});
    Changed();
}

void TGridRow::ClearButtons()
{
    FButtons.clear();
    Changed();
}

void TGridRow::SetShowText(bool AValue)
{
    FShowText = AValue;
    Changed();
}

QVariant TGridRow::data(int AColumn, int ARole) const
{
    // Group rows span all columns, so only the caption is shown for them.
    const bool Group = FKind == gkCategory || FKind == gkToolBar;
    switch (ARole) {
    case Qt::DisplayRole:
        if (AColumn == 0)
            return FCaption;
        if (Group)
            return QVariant();
        if (AColumn == 1) {
            if (FKind == gkCheckBox) {
                TPropertyGrid *G = Grid();
                // The checkbox shows the grid's yes/no words, while the stored value stays
                // "True"/"False".
                return Checked() ? (G ? G->YesText() : TrueText) : (G ? G->NoText() : FalseText);
            }
            return FValue;
        }
        return FShowSuffix ? FSuffix : QString();
    case Qt::EditRole:
        // Editors start from the raw stored text, never from the yes/no words.
        return AColumn == 0 ? FCaption : AColumn == 1 ? FValue : FSuffix;
    case Qt::ToolTipRole:
        return FHint.isEmpty() ? QVariant() : QVariant(FHint);
    case Qt::DecorationRole:
        return AColumn == 0 && !FIcon.isNull() ? QVariant(FIcon) : QVariant();
    case Qt::FontRole:
        if (ShownBold() && treeWidget()) {
            QFont F = treeWidget()->font();
            F.setBold(true);
            return F;
        }
        return QVariant();
    case Qt::ForegroundRole:
        // The value colour applies to the value column only and overrides the font colour there;
        // invalid colours fall back to the view's default.
        if (AColumn == 1 && FValueColor.isValid())
            return FValueColor;
        return FFontColor.isValid() ? QVariant(FFontColor) : QVariant();
    case Qt::TextAlignmentRole:
        if (AColumn == 1 && FAlignRight)
            return QVariant(Qt::AlignRight | Qt::AlignVCenter);
        return QVariant();
    default:
        return QVariant();
    }
}

void TGridRow::setData(int AColumn, int ARole, const QVariant &AValue)
{
    // Only column 1 (value) and column 2 (unit) are taken here; a caption changes only through
    // SetCaption.
    if (ARole != Qt::EditRole && ARole != Qt::DisplayRole)
        return;
    const QString Text = AValue.toString();
    TPropertyGrid *G = Grid();
    // The signal goes last: a handler may rebuild the grid and free this row.
    if (AColumn == 1) {
        // Unchanged text ends here, so re-committing the same text emits no signal.
        if (Text == FValue)
            return;
        FValue = Text;
        Changed();
        if (G)
            Q_EMIT G->ValueChanged(this, Text);
    } else if (AColumn == 2) {
        if (Text == FSuffix)
            return;
        FSuffix = Text;
        Changed();
        if (G)
            Q_EMIT G->SuffixChanged(this, Text);
    }
}

// ---------------------------------------------------------------- TGridView

TGridView::TGridView(TPropertyGrid *AGrid) : QTreeWidget(AGrid), FGrid(AGrid)
{
    // Column 0 is the caption, 1 the value and 2 the unit.
    setColumnCount(3);
    setHeaderLabels(
        {QStringLiteral("Властивість"), QStringLiteral("Значення"), QStringLiteral("Од. вим.")});
    setUniformRowHeights(true);
    setItemDelegate(new TGridDelegate(this));
    // An editor opens when a row becomes current, on a click on the selected row, on a
    // double-click, on the edit key, or when typing starts.
    setEditTriggers(CurrentChanged | SelectedClicked | DoubleClicked | EditKeyPressed |
                    AnyKeyPressed);
    setSelectionMode(SingleSelection);
    setSelectionBehavior(SelectRows);
    setAllColumnsShowFocus(true);
    setIndentation(14);
    setRootIsDecorated(true);
    QHeaderView *H = header();
    H->setStretchLastSection(false);
    H->setSectionsMovable(false);
    H->setMinimumSectionSize(24);
    // The caption column's width is the splitter position and starts at 160. The value column
    // takes the rest, and the unit column stays at 65 unless it is set through SetSuffixWidth.
    H->setSectionResizeMode(0, QHeaderView::Interactive);
    H->setSectionResizeMode(1, QHeaderView::Stretch);
    H->setSectionResizeMode(2, QHeaderView::Fixed);
    H->resizeSection(0, 160);
    H->resizeSection(2, 65);
}

QWidget *TGridView::Editor() const
{
    // The delegate's remembered editor is returned only while an edit is open; otherwise null.
    return IsEditing() ? static_cast<TGridDelegate *>(itemDelegate())->LastEditor() : nullptr;
}

QRect TGridView::CellRect(const TGridRow *ARow, int AColumn) const
{
    return visualRect(IndexOf(ARow, AColumn));
}

std::vector<QRect> TGridView::ButtonRects(const TGridRow *ARow) const
{
    // Tool-bar buttons sit in the spanned caption cell; a button row's button sits in its value
    // cell.
    const QRect Cell = CellRect(ARow, ARow->Kind() == gkToolBar ? 0 : 1);
    return LayOutButtons(ARow, Cell, fontMetrics());
}

// Returns the button's index counted from the left, or -1. *ARow is written only on a hit.
int TGridView::ButtonAt(const QPoint &APos, TGridRow **ARow) const
{
    TGridRow *Row = RowOf(indexAt(APos));
    if (!Row)
        return -1;
    const std::vector<QRect> Rects = ButtonRects(Row);
    for (size_t I = 0; I < Rects.size(); ++I)
        if (Rects[I].contains(APos)) {
            *ARow = Row;
            return int(I);
        }
    return -1;
}

void TGridView::ToggleCheck(TGridRow *ARow)
{
    // This goes through setData, so ValueChanged fires just as for a typed edit.
    ARow->setData(1, Qt::EditRole, ARow->Checked() ? FalseText : TrueText);
}

bool TGridView::edit(const QModelIndex &AIndex, EditTrigger ATrigger, QEvent *AEvent)
{
    // The caption is no editor of its own: editing a row edits its value.
    QModelIndex Target = AIndex;
    // Spanned rows (categories and tool bars) keep column 0, because they have no value cell.
    if (AIndex.isValid() && AIndex.column() == 0 &&
        !isFirstColumnSpanned(AIndex.row(), AIndex.parent()))
        Target = AIndex.siblingAtColumn(1);
    return QTreeWidget::edit(Target, ATrigger, AEvent);
}

void TGridView::currentChanged(const QModelIndex &ACurrent, const QModelIndex &APrevious)
{
    // An editor opened from the caption sits in the value column; the base
    // class commits and closes the editor of the previous index only.
    QModelIndex Previous = APrevious;
    if (APrevious.isValid() && APrevious.column() == 0)
        Previous = APrevious.siblingAtColumn(1);
    QTreeWidget::currentChanged(ACurrent, Previous);
}

// The group background is filled first so the base class draws the cells over it; tool-bar rows
// get the category colour 12% lighter.
void TGridView::drawRow(QPainter *APainter, const QStyleOptionViewItem &AOption,
                        const QModelIndex &AIndex) const
{
    const TGridRow *Row = RowOf(AIndex);
    const bool Group = Row && (Row->Kind() == gkCategory || Row->Kind() == gkToolBar);
    if (Group)
        APainter->fillRect(AOption.rect, Row->Kind() == gkCategory
                                             ? FGrid->CategoryColor()
                                             : FGrid->CategoryColor().lighter(112));
    QTreeWidget::drawRow(APainter, AOption, AIndex);

    QColor Line = palette().color(QPalette::Mid);
    Line.setAlpha(90);
    APainter->save();
    APainter->setPen(Line);
    const QRect R = AOption.rect;
    APainter->drawLine(R.left(), R.bottom(), R.right(), R.bottom());
    // Separators run one pixel left of the value and unit columns; group rows span all columns and
    // get none.
    if (!Group)
        for (int Column : {1, 2}) {
            const int X = columnViewportPosition(Column) - 1;
            APainter->drawLine(X, R.top(), X, R.bottom());
        }
    APainter->restore();
}

void TGridView::mousePressEvent(QMouseEvent *AEvent)
{
    const QPoint Pos = AEvent->position().toPoint();
    TGridRow *Row = nullptr;
    const int Button = AEvent->button() == Qt::LeftButton ? ButtonAt(Pos, &Row) : -1;
    // A press on a button is kept away from the base class, so it neither changes the current row
    // nor opens an editor; the click is reported on release.
    if (Button >= 0) {
        // What was typed elsewhere counts before the button acts.
        FGrid->CommitEdit();
        FPressedRow = Row;
        FPressedButton = Button;
        viewport()->update();
        AEvent->accept();
        return;
    }
    QTreeWidget::mousePressEvent(AEvent);
    if (AEvent->button() != Qt::LeftButton)
        return;
    const QModelIndex Index = indexAt(Pos);
    TGridRow *Clicked = RowOf(Index);
    // The base class has already made the row current; then a left click in the value cell of a
    // writable checkbox row flips it.
    if (Clicked && Clicked->Kind() == gkCheckBox && Index.column() == 1 && !Clicked->ReadOnly())
        ToggleCheck(Clicked);
}

void TGridView::mouseReleaseEvent(QMouseEvent *AEvent)
{
    if (FPressedRow) {
        TGridRow *Row = nullptr;
        const int Button = ButtonAt(AEvent->position().toPoint(), &Row);
        // The press is cleared before the signal, because a handler may rebuild the grid. A
        // release away from the pressed button reports nothing.
        TGridRow *Pressed = FPressedRow;
        const int PressedButton = FPressedButton;
        FPressedRow = nullptr;
        FPressedButton = -1;
        viewport()->update();
        if (Row == Pressed && Button == PressedButton)
            Q_EMIT FGrid->ButtonPressed(Row, Button);
        AEvent->accept();
        return;
    }
    QTreeWidget::mouseReleaseEvent(AEvent);
}

void TGridView::keyPressEvent(QKeyEvent *AEvent)
{
    TGridRow *Row = RowOf(currentIndex());
    // Space flips a checkbox or presses the first button only while no editor is open; other keys,
    // and Space otherwise, go to the base class, which may open an editor.
    if (AEvent->key() == Qt::Key_Space && Row && !IsEditing()) {
        if (Row->Kind() == gkCheckBox && !Row->ReadOnly()) {
            ToggleCheck(Row);
            return;
        }
        if ((Row->Kind() == gkButton || Row->Kind() == gkToolBar) && !Row->Buttons().empty()) {
            Q_EMIT FGrid->ButtonPressed(Row, 0);
            return;
        }
    }
    QTreeWidget::keyPressEvent(AEvent);
}

void TGridView::rowsAboutToBeRemoved(const QModelIndex &AParent, int AStart, int AEnd)
{
    // A pressed button whose row goes away must not be reported later.
    if (FPressedRow) {
        // Removing any ancestor also removes the pressed row, so the check walks up through its
        // ancestors. For example, if the pressed row is a child of top-level row 0, removing
        // top-level rows 0..0 matches at the parent level.
        const QModelIndex Pressed = IndexOf(FPressedRow, 0);
        for (QModelIndex I = Pressed; I.isValid(); I = I.parent())
            if (I.parent() == AParent && I.row() >= AStart && I.row() <= AEnd) {
                FPressedRow = nullptr;
                FPressedButton = -1;
                break;
            }
    }
    QTreeWidget::rowsAboutToBeRemoved(AParent, AStart, AEnd);
}

// ---------------------------------------------------------------- TGridDelegate

TGridDelegate::TGridDelegate(TGridView *AView) : QStyledItemDelegate(AView), FView(AView)
{}

QStringList TGridDelegate::MemoLines(const QString &AText)
{
    // "a;b;" splits into "a", "b", "" and becomes "a", "b"; "a;b" keeps "a", "b"; an empty text
    // gives no lines.
    QStringList Lines = AText.split(QLatin1Char(';'));
    // Every line ends with ";", so the last piece is what follows the last one.
    if (!Lines.isEmpty() && Lines.last().isEmpty())
        Lines.removeLast();
    return Lines;
}

QString TGridDelegate::MemoText(const QStringList &ALines)
{
    QStringList Lines = ALines;
    // Trailing blank lines are dropped, and every kept line gets its ";"; so "a", "b", "" gives
    // "a;b;", the form MemoLines reads back.
    while (!Lines.isEmpty() && Lines.last().trimmed().isEmpty())
        Lines.removeLast();
    QString Text;
    for (const QString &L : Lines)
        Text += L + QLatin1Char(';');
    return Text;
}

QSize TGridDelegate::sizeHint(const QStyleOptionViewItem &AOption, const QModelIndex &AIndex) const
{
    QSize S = QStyledItemDelegate::sizeHint(AOption, AIndex);
    // Every row is at least the grid's RowHeight tall and at least the font height plus 4 pixels.
    S.setHeight(std::max(FView->Grid()->RowHeight(), AOption.fontMetrics.height() + 4));
    return S;
}

void TGridDelegate::PaintButtons(QPainter *APainter, const QStyleOptionViewItem &AOption,
                                 const TGridRow *ARow) const
{
    const QWidget *W = AOption.widget;
    QStyle *Style = W ? W->style() : QApplication::style();
    // The same layout and view font metrics as the hit test, so a painted button is exactly where
    // a click finds it.
    const std::vector<QRect> Rects = LayOutButtons(ARow, AOption.rect, FView->fontMetrics());
    for (size_t I = 0; I < Rects.size(); ++I) {
        QStyleOptionButton B;
        B.initFrom(FView);
        B.rect = Rects[I];
        B.text = ARow->Buttons()[I].Caption;
        B.icon = ARow->Buttons()[I].Icon;
        B.iconSize = QSize(16, 16);
        B.state = QStyle::State_Enabled;
        // Only the button the view holds pressed is drawn sunken.
        const bool Down = FView->PressedRow() == ARow && FView->PressedButton() == int(I);
        B.state |= Down ? QStyle::State_Sunken : QStyle::State_Raised;
        APainter->save();
        APainter->setFont(FView->font());
        Style->drawControl(QStyle::CE_PushButton, &B, APainter, W);
        APainter->restore();
    }
}

void TGridDelegate::PaintValue(QPainter *APainter, QStyleOptionViewItem &AOption,
                               const TGridRow *ARow) const
{
    const QWidget *W = AOption.widget;
    QStyle *Style = W ? W->style() : QApplication::style();
    if (ARow->Kind() == gkCheckBox) {
        // The cell's background, then the box and the yes/no text beside it.
        const QString Text = AOption.text;
        AOption.text.clear();
        Style->drawControl(QStyle::CE_ItemViewItem, &AOption, APainter, W);
        QStyleOptionButton Box;
        Box.initFrom(FView);
        const int Size = Style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, W);
        const int TextW = AOption.fontMetrics.horizontalAdvance(Text);
        // Right-aligned, the box, a 4-pixel gap, the text and 4 more pixels end at the cell's
        // right edge; with right 299, text width 20 and box size 13, the box starts at 258.
        const int Left = ARow->AlignRight() ? AOption.rect.right() - 4 - TextW - 4 - Size
                                            : AOption.rect.left() + 4;
        Box.rect = QRect(Left, AOption.rect.center().y() - Size / 2, Size, Size);
        Box.state =
            QStyle::State_Enabled | (ARow->Checked() ? QStyle::State_On : QStyle::State_Off);
        // Read-only rows show a disabled box.
        if (ARow->ReadOnly())
            Box.state &= ~QStyle::State_Enabled;
        Style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &Box, APainter, W);
        APainter->save();
        APainter->setFont(AOption.font);
        const bool Selected = AOption.state & QStyle::State_Selected;
        APainter->setPen(
            AOption.palette.color(Selected ? QPalette::HighlightedText : QPalette::Text));
        APainter->drawText(
            QRect(Box.rect.right() + 5, AOption.rect.top(), TextW + 2, AOption.rect.height()),
            Qt::AlignLeft | Qt::AlignVCenter, Text);
        APainter->restore();
        return;
    }
    // An empty value shows the row's empty text in the placeholder grey, both selected and
    // unselected.
    if (ARow->Value().isEmpty() && !ARow->EmptyText().isEmpty()) {
        AOption.text = ARow->EmptyText();
        const QColor Grey = AOption.palette.color(QPalette::PlaceholderText);
        AOption.palette.setColor(QPalette::Text, Grey);
        AOption.palette.setColor(QPalette::HighlightedText, Grey);
    }
    if (ARow->Kind() == gkButton) {
        const std::vector<QRect> Rects = LayOutButtons(ARow, AOption.rect, FView->fontMetrics());
        QStyleOptionViewItem Text(AOption);
        // The text stops 2 pixels before the leftmost button, so the buttons never cover it.
        if (!Rects.empty())
            Text.rect.setRight(Rects.front().left() - 2);
        Style->drawControl(QStyle::CE_ItemViewItem, &Text, APainter, W);
        PaintButtons(APainter, AOption, ARow);
        return;
    }
    Style->drawControl(QStyle::CE_ItemViewItem, &AOption, APainter, W);
}

void TGridDelegate::paint(QPainter *APainter, const QStyleOptionViewItem &AOption,
                          const QModelIndex &AIndex) const
{
    const TGridRow *Row = FView->RowOf(AIndex);
    if (!Row) {
        // Items that are not grid rows fall back to the standard painting.
        QStyledItemDelegate::paint(APainter, AOption, AIndex);
        return;
    }
    QStyleOptionViewItem Opt(AOption);
    // Fills text, font, colours and alignment from TGridRow::data.
    initStyleOption(&Opt, AIndex);
    const QWidget *W = Opt.widget;
    QStyle *Style = W ? W->style() : QApplication::style();
    switch (AIndex.column()) {
    case 0:
        if (Row->Kind() == gkToolBar) {
            QStyleOptionViewItem Caption(Opt);
            const std::vector<QRect> Rects = LayOutButtons(Row, Opt.rect, FView->fontMetrics());
            // The tool-bar caption stops 4 pixels before its buttons, and it is hidden altogether
            // when ShowText is off.
            if (!Rects.empty())
                Caption.rect.setRight(Rects.front().left() - 4);
            if (!Row->ShowText())
                Caption.text.clear();
            Style->drawControl(QStyle::CE_ItemViewItem, &Caption, APainter, W);
            PaintButtons(APainter, Opt, Row);
            return;
        }
        Style->drawControl(QStyle::CE_ItemViewItem, &Opt, APainter, W);
        return;
    case 1:
        PaintValue(APainter, Opt, Row);
        return;
    default: {
        // The arrow appears only when there are at least two units to choose from; the text then
        // gives up the arrow's width plus 4 pixels.
        const bool Offers = Row->ShowSuffix() && Row->SuffixItems().size() > 1;
        QStyleOptionViewItem Text(Opt);
        const int Arrow = 9;
        if (Offers)
            Text.rect.setRight(Text.rect.right() - Arrow - 4);
        Style->drawControl(QStyle::CE_ItemViewItem, &Text, APainter, W);
        if (Offers) {
            // A small arrow says the unit can be chosen.
            QStyleOption A;
            A.initFrom(FView);
            A.rect = QRect(Opt.rect.right() - Arrow - 2, Opt.rect.center().y() - Arrow / 2, Arrow,
                           Arrow);
            Style->drawPrimitive(QStyle::PE_IndicatorArrowDown, &A, APainter, W);
        }
        return;
    }
    }
}

QWidget *TGridDelegate::createEditor(QWidget *AParent, const QStyleOptionViewItem &AOption,
                                     const QModelIndex &AIndex) const
{
    // Remembered so that TGridView::Editor and TPropertyGrid::CommitEdit can reach the open
    // editor; a null result means no editor opens.
    FEditor = MakeEditor(AParent, AOption, AIndex);
    return FEditor;
}

QWidget *TGridDelegate::MakeEditor(QWidget *AParent, const QStyleOptionViewItem &,
                                   const QModelIndex &AIndex) const
{
    TGridRow *Row = FView->RowOf(AIndex);
    if (!Row)
        return nullptr;
    // Editors report through the delegate's signals, which are not const.
    auto *Self = const_cast<TGridDelegate *>(this);
    // The unit column gets a combo of SuffixItems when the unit is shown and the row is not a
    // group row.
    if (AIndex.column() == 2) {
        if (!Row->ShowSuffix() || Row->SuffixItems().isEmpty() || Row->Kind() == gkCategory ||
            Row->Kind() == gkToolBar)
            return nullptr;
        auto *Combo = new QComboBox(AParent);
        Combo->setFrame(false);
        Combo->addItems(Row->SuffixItems());
        // A unit chosen from the list is confirmed by the choice itself.
        connect(Combo, &QComboBox::activated, Self,
                [Self, Combo] { Q_EMIT Self->commitData(Combo); });
        return Combo;
    }
    // Only the value column of a writable row gets an editor; column 0 never arrives here, because
    // TGridView::edit sends it to column 1.
    if (AIndex.column() != 1 || Row->ReadOnly())
        return nullptr;
    switch (Row->Kind()) {
    case gkText:
    case gkButton: {
        auto *Edit = new QLineEdit(AParent);
        Edit->setFrame(false);
        Edit->setPlaceholderText(Row->EmptyText());
        // textEdited fires only on user typing, not on setText, so refreshing the editor from
        // EndUpdate does not commit again.
        if (Row->ApplyWhileTyping())
            connect(Edit, &QLineEdit::textEdited, Self,
                    [Self, Edit] { Q_EMIT Self->commitData(Edit); });
        return Edit;
    }
    case gkList: {
        auto *Combo = new QComboBox(AParent);
        Combo->setFrame(false);
        Combo->addItems(Row->Items());
        // A chosen item is committed at once, without waiting for the editor to close.
        connect(Combo, &QComboBox::activated, Self,
                [Self, Combo] { Q_EMIT Self->commitData(Combo); });
        return Combo;
    }
    case gkMemo: {
        auto *Memo = new QPlainTextEdit(AParent);
        // Tab leaves the memo instead of being typed into it.
        Memo->setTabChangesFocus(true);
        if (Row->ApplyWhileTyping())
            connect(Memo, &QPlainTextEdit::textChanged, Self, [Self, Memo] {
                // setPlainText from setEditorData also fires textChanged; the focus check keeps
                // that program change from being committed back.
                if (Memo->hasFocus())
                    Q_EMIT Self->commitData(Memo);
            });
        return Memo;
    }
    default:
        // Checkbox, category and tool-bar rows get no editor: checkboxes toggle by click or Space.
        return nullptr;
    }
}

void TGridDelegate::setEditorData(QWidget *AEditor, const QModelIndex &AIndex) const
{
    const TGridRow *Row = FView->RowOf(AIndex);
    if (!Row)
        return;
    const QString Text = AIndex.column() == 2 ? Row->Suffix() : Row->Value();
    // Rewriting an unchanged text would move the cursor under the user's hands.
    if (auto *Edit = qobject_cast<QLineEdit *>(AEditor)) {
        if (Edit->text() != Text)
            Edit->setText(Text);
    } else if (auto *Combo = qobject_cast<QComboBox *>(AEditor)) {
        // Text that is not in the list gives index -1, which setModelData then refuses to write.
        Combo->setCurrentIndex(Combo->findText(Text));
    } else if (auto *Memo = qobject_cast<QPlainTextEdit *>(AEditor)) {
        if (MemoText(Memo->toPlainText().split(QLatin1Char('\n'))) != Text)
            Memo->setPlainText(MemoLines(Text).join(QLatin1Char('\n')));
    }
}

void TGridDelegate::setModelData(QWidget *AEditor, QAbstractItemModel *AModel,
                                 const QModelIndex &AIndex) const
{
    QString Text;
    if (auto *Edit = qobject_cast<QLineEdit *>(AEditor))
        Text = Edit->text();
    else if (auto *Combo = qobject_cast<QComboBox *>(AEditor)) {
        if (Combo->currentIndex() < 0)
            return;
        Text = Combo->currentText();
    } else if (auto *Memo = qobject_cast<QPlainTextEdit *>(AEditor))
        Text = MemoText(Memo->toPlainText().split(QLatin1Char('\n')));
    else
        return;
    // Reaches TGridRow::setData, which emits ValueChanged or SuffixChanged when the text differs.
    AModel->setData(AIndex, Text, Qt::EditRole);
}

void TGridDelegate::updateEditorGeometry(QWidget *AEditor, const QStyleOptionViewItem &AOption,
                                         const QModelIndex &AIndex) const
{
    QRect R = AOption.rect;
    const TGridRow *Row = FView->RowOf(AIndex);
    if (Row && AIndex.column() == 1) {
        if (Row->Kind() == gkButton) {
            const std::vector<QRect> Rects = LayOutButtons(Row, R, FView->fontMetrics());
            // The editor stops 2 pixels before the buttons, so they stay clickable while editing.
            if (!Rects.empty())
                R.setRight(Rects.front().left() - 2);
        } else if (Row->Kind() == gkMemo) {
            // Several lines open over the rows below.
            R.setHeight(std::max(R.height() * 4, 4 * AOption.fontMetrics.height() + 8));
        }
    }
    AEditor->setGeometry(R);
}

// ---------------------------------------------------------------- TPropertyGrid

TPropertyGrid::TPropertyGrid(QWidget *AParent) : QWidget(AParent), FView(new TGridView(this))
{
    auto *Layout = new QVBoxLayout(this);
    Layout->setContentsMargins(0, 0, 0, 0);
    Layout->addWidget(FView);
    // Focusing the grid focuses its tree view.
    setFocusProxy(FView);
}

TPropertyGrid::~TPropertyGrid() = default;

QTreeWidget *TPropertyGrid::View() const
{
    return FView;
}

TGridRow *TPropertyGrid::AddRow(TGridRowKind AKind, TGridRow *AParent, const QString &ACaption,
                                const QString &AName)
{
    auto *Row = new TGridRow(AKind);
    // Fields are set directly, with no Changed(), because the row is not in the tree yet.
    Row->FCaption = ACaption;
    Row->FName = AName;
    if (AParent)
        AParent->addChild(Row);
    else
        FView->addTopLevelItem(Row);
    // Group rows span all columns and start open.
    if (AKind == gkCategory || AKind == gkToolBar) {
        Row->setFirstColumnSpanned(true);
        Row->setExpanded(true);
    }
    // Only the first child opens a collapsed parent; later children leave a parent the user
    // collapsed as it is.
    if (AParent && AParent->childCount() == 1 && !AParent->isExpanded())
        AParent->setExpanded(true);
    return Row;
}

void TPropertyGrid::RemoveRow(TGridRow *ARow)
{
    // Deleting a tree item takes it and its children out of the view.
    delete ARow;
}

void TPropertyGrid::Clear()
{
    FView->clear();
}

int TPropertyGrid::TopLevelCount() const
{
    return FView->topLevelItemCount();
}

TGridRow *TPropertyGrid::TopLevelRow(int AIndex) const
{
    return static_cast<TGridRow *>(FView->topLevelItem(AIndex));
}

std::vector<TGridRow *> TPropertyGrid::Rows() const
{
    std::vector<TGridRow *> Result;
    // The iterator walks every row, collapsed ones included, each parent before its children.
    for (QTreeWidgetItemIterator It(FView); *It; ++It)
        Result.push_back(static_cast<TGridRow *>(*It));
    return Result;
}

int TPropertyGrid::RowCount() const
{
    int Count = 0;
    for (QTreeWidgetItemIterator It(FView); *It; ++It)
        ++Count;
    return Count;
}

bool TPropertyGrid::Contains(const TGridRow *ARow) const
{
    // Compares pointers only: the row may be gone already.
    for (QTreeWidgetItemIterator It(FView); *It; ++It)
        if (*It == ARow)
            return true;
    return false;
}

TGridRow *TPropertyGrid::FindByName(const QString &AName) const
{
    // The first row in tree order with this name wins.
    for (QTreeWidgetItemIterator It(FView); *It; ++It)
        if (static_cast<TGridRow *>(*It)->Name() == AName)
            return static_cast<TGridRow *>(*It);
    return nullptr;
}

TGridRow *TPropertyGrid::FindCategory(const QString &ACaption) const
{
    for (int I = 0; I < TopLevelCount(); ++I) {
        TGridRow *Row = TopLevelRow(I);
        // Only top-level rows without a Link count, matched by exact caption.
        if (!Row->Link() && Row->Caption() == ACaption)
            return Row;
    }
    return nullptr;
}

TGridRow *TPropertyGrid::CurrentRow() const
{
    return static_cast<TGridRow *>(FView->currentItem());
}

void TPropertyGrid::SetCurrentRow(TGridRow *ARow)
{
    // Group rows become current on column 0, since they span; other rows on the value column,
    // which opens its editor through the CurrentChanged trigger.
    FView->setCurrentItem(ARow, ARow && ARow->isFirstColumnSpanned() ? 0 : 1);
}

void TPropertyGrid::BeginUpdate()
{
    // Calls nest, and only the outermost pair switches painting: Begin, Begin, End, End runs the
    // depth 1, 2, 1, 0 and repaints at the last End only.
    if (FUpdateDepth++ == 0)
        FView->setUpdatesEnabled(false);
}

void TPropertyGrid::EndUpdate()
{
    // An EndUpdate without a matching BeginUpdate is ignored.
    if (FUpdateDepth > 0 && --FUpdateDepth == 0) {
        FView->setUpdatesEnabled(true);
        FView->viewport()->update();
        // An open editor shows what its row holds now.
        if (QWidget *Editor = FView->Editor()) {
            const QModelIndex Index = FView->currentIndex();
            if (Index.isValid())
                FView->itemDelegate()->setEditorData(
                    Editor, Index.column() == 0 ? Index.siblingAtColumn(1) : Index);
        }
    }
}

int TPropertyGrid::SplitterPos() const
{
    return FView->header()->sectionSize(0);
}

void TPropertyGrid::SetSplitterPos(int AValue)
{
    FView->header()->resizeSection(0, AValue);
}

int TPropertyGrid::SuffixWidth() const
{
    return FView->header()->sectionSize(2);
}

void TPropertyGrid::SetSuffixWidth(int AValue)
{
    FView->header()->resizeSection(2, AValue);
}

void TPropertyGrid::SetRowHeight(int AValue)
{
    FRowHeight = AValue;
    // Makes the view ask the delegate's sizeHint again, so the new height takes effect.
    FView->doItemsLayout();
}

void TPropertyGrid::SetCategoryColor(const QColor &AValue)
{
    FCategoryColor = AValue;
    FView->viewport()->update();
}

QWidget *TPropertyGrid::Editor() const
{
    return FView->Editor();
}

bool TPropertyGrid::IsEditing() const
{
    return FView->IsEditing();
}

void TPropertyGrid::CommitEdit()
{
    QWidget *Editor = FView->Editor();
    if (!Editor)
        return;
    QAbstractItemDelegate *D = FView->itemDelegate();
    // The open edit is committed and closed, as when the editor finishes by itself; NoHint leaves
    // focus and the current row unchanged.
    Q_EMIT D->commitData(Editor);
    Q_EMIT D->closeEditor(Editor, QAbstractItemDelegate::NoHint);
}

void TPropertyGrid::EditValue(TGridRow *ARow, const QString &AText)
{
    // Unlike SetValue, which only repaints, this path emits ValueChanged when the text differs.
    if (ARow)
        ARow->setData(colValue, Qt::EditRole, AText);
}

QRect TPropertyGrid::ButtonRect(TGridRow *ARow, int AButton) const
{
    if (!ARow)
        return QRect();
    const std::vector<QRect> Rects = FView->ButtonRects(ARow);
    // A null row or an index outside the row's buttons gives an empty rectangle.
    return AButton >= 0 && AButton < int(Rects.size()) ? Rects[size_t(AButton)] : QRect();
}

QRect TPropertyGrid::ValueRect(TGridRow *ARow) const
{
    // Spanned rows have no value cell, so their caption cell is returned.
    return ARow ? FView->CellRect(ARow, ARow->isFirstColumnSpanned() ? 0 : 1) : QRect();
}
