#pragma once

// The property grid both programs edit values in: a tree of category rows and
// property rows with a caption column (its right edge is the draggable
// splitter), a value column and a unit (suffix) column with its own
// drop-down. Rows are added by kind and carry their own settings; what the
// user does reaches the owner as the grid's signals. Setting a row's value
// from code never raises a signal, so refreshing rows from their objects
// cannot loop back into the handlers.

#include <QColor>
#include <QIcon>
#include <QString>
#include <QStringList>
#include <QTreeWidget>
#include <QWidget>
#include <vector>

class TPropertyGrid;

enum TGridRowKind : int {
    gkCategory, // bold caption across the row on the category colour
    gkText,
    gkList,     // drop-down list, choose only from the list
    gkMemo,     // several lines, held as one text with ";" after each line
    gkCheckBox, // value "True" or "False", shown as a check box with yes/no text
    gkButton,   // a value with a small button at its right
    gkToolBar,  // a group row carrying buttons at its right
};

// A button of a tool-bar row.
struct TGridButton {
    QString Caption;
    QIcon Icon;
};

class TGridRow : public QTreeWidgetItem {
public:
    TGridRowKind Kind() const { return FKind; }
    TPropertyGrid *Grid() const;
    TGridRow *ParentRow() const { return static_cast<TGridRow *>(parent()); }
    int ChildCount() const { return childCount(); }
    TGridRow *Child(int AIndex) const { return static_cast<TGridRow *>(child(AIndex)); }

    const QString &Caption() const { return FCaption; }
    void SetCaption(const QString &AValue);
    // What handlers match on; not shown.
    const QString &Name() const { return FName; }
    void SetName(const QString &AValue) { FName = AValue; }
    int Tag() const { return FTag; }
    void SetTag(int AValue) { FTag = AValue; }
    // The object the row shows; the grid never owns or touches it.
    void *Link() const { return FLink; }
    void SetLink(void *AValue) { FLink = AValue; }
    template <class T> T *LinkAs() const { return static_cast<T *>(FLink); }

    const QString &Hint() const { return FHint; }
    void SetHint(const QString &AValue) { FHint = AValue; }
    // Shown greyed while the value is empty.
    const QString &EmptyText() const { return FEmptyText; }
    void SetEmptyText(const QString &AValue);
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool AValue) { FReadOnly = AValue; }
    // Each keystroke is reported at once, or the value only when the edit is
    // confirmed (Enter, Tab, leaving the row or the grid).
    bool ApplyWhileTyping() const { return FApplyWhileTyping; }
    void SetApplyWhileTyping(bool AValue) { FApplyWhileTyping = AValue; }

    const QString &Value() const { return FValue; }
    void SetValue(const QString &AValue);
    // With a default, the row is shown bold while its value differs from it.
    void SetDefaultValue(const QString &AValue);
    void ClearDefaultValue();
    bool HasDefaultValue() const { return FHasDefault; }
    const QString &DefaultValue() const { return FDefault; }
    bool Bold() const { return FBold; }
    void SetBold(bool AValue);
    // Bold as drawn: set bold, or differing from the default.
    bool ShownBold() const;

    const QIcon &Icon() const { return FIcon; }
    void SetIcon(const QIcon &AValue);
    // Caption and value; an invalid colour uses the palette's text colour.
    const QColor &FontColor() const { return FFontColor; }
    void SetFontColor(const QColor &AValue);
    // Only the value, over the font colour (a read-only value drawn grey).
    const QColor &ValueColor() const { return FValueColor; }
    void SetValueColor(const QColor &AValue);

    // Drop-down list rows.
    const QStringList &Items() const { return FItems; }
    void SetItems(const QStringList &AValue) { FItems = AValue; }
    int ItemIndex() const { return FItems.indexOf(FValue); }
    // Selects the entry; an index outside the list empties the value.
    void SetItemIndex(int AIndex);

    // Check-box rows.
    bool Checked() const { return FValue == QLatin1String("True"); }
    void SetChecked(bool AValue);
    bool AlignRight() const { return FAlignRight; }
    void SetAlignRight(bool AValue);

    // The unit column: its text and the units its drop-down offers.
    const QString &Suffix() const { return FSuffix; }
    void SetSuffix(const QString &AValue);
    const QStringList &SuffixItems() const { return FSuffixItems; }
    void SetSuffixItems(const QStringList &AValue) { FSuffixItems = AValue; }
    // The suffix's position in the list, -1 when it is not there.
    int SuffixIndex() const { return FSuffixItems.indexOf(FSuffix); }
    bool ShowSuffix() const { return FShowSuffix; }
    void SetShowSuffix(bool AValue);

    // Button rows: one button; tool-bar rows: any number, right-aligned.
    // A width of 0 or less fits the caption.
    QString ButtonCaption() const
    {
        return FButtons.empty() ? QString() : FButtons.front().Caption;
    }
    void SetButtonCaption(const QString &AValue);
    int ButtonWidth() const { return FButtonWidth; }
    void SetButtonWidth(int AValue);
    const std::vector<TGridButton> &Buttons() const { return FButtons; }
    void AddButton(const QString &ACaption, const QIcon &AIcon = QIcon());
    void ClearButtons();
    // Tool-bar rows: whether the caption is drawn beside the buttons.
    bool ShowText() const { return FShowText; }
    void SetShowText(bool AValue);

    QVariant data(int AColumn, int ARole) const override;
    // The item views' way in: an edit by the user, reported by the grid.
    void setData(int AColumn, int ARole, const QVariant &AValue) override;

private:
    friend class TPropertyGrid;
    explicit TGridRow(TGridRowKind AKind);
    void Changed();

    TGridRowKind FKind;
    QString FCaption, FName, FHint, FEmptyText, FValue, FDefault, FSuffix;
    QStringList FItems, FSuffixItems;
    std::vector<TGridButton> FButtons;
    QIcon FIcon;
    QColor FFontColor, FValueColor;
    void *FLink = nullptr;
    int FTag = 0;
    int FButtonWidth = 0;
    bool FReadOnly = false;
    bool FApplyWhileTyping = true;
    bool FHasDefault = false;
    bool FBold = false;
    bool FAlignRight = false;
    bool FShowSuffix = true;
    bool FShowText = true;
};

class TGridView;

class TPropertyGrid : public QWidget {
    Q_OBJECT

public:
    enum TColumn { colCaption = 0, colValue = 1, colSuffix = 2 };

    explicit TPropertyGrid(QWidget *AParent = nullptr);
    ~TPropertyGrid() override;

    // A row of the kind, appended under the parent (at the top level without
    // one). Rows are owned by the grid.
    TGridRow *AddRow(TGridRowKind AKind, TGridRow *AParent, const QString &ACaption,
                     const QString &AName = QString());
    TGridRow *AddCategory(const QString &ACaption) { return AddRow(gkCategory, nullptr, ACaption); }
    // Frees the row and its children.
    void RemoveRow(TGridRow *ARow);
    void Clear();

    int TopLevelCount() const;
    TGridRow *TopLevelRow(int AIndex) const;
    // Every row, depth first in display order.
    std::vector<TGridRow *> Rows() const;
    int RowCount() const;
    bool Contains(const TGridRow *ARow) const;
    TGridRow *FindByName(const QString &AName) const;
    // A top-level row without a link whose caption equals the text exactly.
    TGridRow *FindCategory(const QString &ACaption) const;

    TGridRow *CurrentRow() const;
    void SetCurrentRow(TGridRow *ARow);

    // Many changes in a row: the grid repaints once at the end.
    void BeginUpdate();
    void EndUpdate();

    // Width of the caption column in pixels.
    int SplitterPos() const;
    void SetSplitterPos(int AValue);
    int SuffixWidth() const;
    void SetSuffixWidth(int AValue);
    int RowHeight() const { return FRowHeight; }
    void SetRowHeight(int AValue);
    const QColor &CategoryColor() const { return FCategoryColor; }
    void SetCategoryColor(const QColor &AValue);
    // Texts a check-box row shows for its two states.
    QString YesText() const { return QStringLiteral("Так"); }
    QString NoText() const { return QStringLiteral("Ні"); }

    // Commits and closes an edit in progress (a run must see what was typed).
    void CommitEdit();
    bool IsEditing() const;
    // The open editor of a value or a unit, null when none is open.
    QWidget *Editor() const;
    // Sets the value as if the user had typed it: reported when it differs.
    void EditValue(TGridRow *ARow, const QString &AText);
    // Where a button of the row is, in the view's viewport coordinates;
    // empty when the row is not shown or has no such button.
    QRect ButtonRect(TGridRow *ARow, int AButton) const;
    QRect ValueRect(TGridRow *ARow) const;

    QTreeWidget *View() const;

Q_SIGNALS:
    void ValueChanged(TGridRow *ARow, const QString &AText);
    void SuffixChanged(TGridRow *ARow, const QString &AUnit);
    // AButton: the button's index, 0 on a button row.
    void ButtonPressed(TGridRow *ARow, int AButton);

private:
    friend class TGridRow;
    friend class TGridDelegate;
    TGridView *FView;
    QColor FCategoryColor{180, 200, 224};
    int FRowHeight = 20;
    int FUpdateDepth = 0;
};
