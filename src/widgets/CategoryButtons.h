#pragma once

// A panel of collapsible categories, each a caption bar over its buttons.
// Buttons are full-width with an icon and a caption (the task palette), or of
// one fixed width flowing in rows (the bar-diameter and spacing panels). The
// user reorders buttons by dragging them, also into another category.

#include <QColor>
#include <QIcon>
#include <QVariant>
#include <QWidget>
#include <vector>

struct TCategoryButton {
    QString Caption;
    QString Hint;
    QIcon Icon;
    QVariant Data; // whatever the owner needs to act on a click
};

struct TButtonCategory {
    QString Caption;
    bool Collapsed = false;
    std::vector<TCategoryButton> Buttons;
};

class TCategoryButtons : public QWidget {
    Q_OBJECT

public:
    struct THit {
        int Category = -1;
        int Button = -1; // -1 on the caption bar or between buttons
        bool Header = false;
    };

    explicit TCategoryButtons(QWidget *AParent = nullptr);

    int AddCategory(const QString &ACaption);
    int CategoryCount() const { return int(FCategories.size()); }
    const TButtonCategory &Category(int AIndex) const { return FCategories[size_t(AIndex)]; }
    // An exact match first, otherwise one ignoring letter case; -1 for none.
    int FindCategory(const QString &ACaption) const;
    void RemoveCategory(int AIndex);
    void Clear();

    int AddButton(int ACategory, const QString &ACaption, const QIcon &AIcon = QIcon(),
                  const QString &AHint = QString(), const QVariant &AData = QVariant());
    void RemoveButton(int ACategory, int AButton);
    int ButtonCount(int ACategory) const;
    const TCategoryButton &Button(int ACategory, int AButton) const;
    // Moves a button so that it ends at position AToButton of the category.
    void MoveButton(int AFromCategory, int AFromButton, int AToCategory, int AToButton);

    bool Collapsed(int ACategory) const;
    void SetCollapsed(int ACategory, bool AValue);

    // The selected button is drawn in the selection colour; -1, -1 for none.
    void SetSelected(int ACategory, int AButton);
    int SelectedCategory() const { return FSelCategory; }
    int SelectedButton() const { return FSelButton; }

    int ButtonHeight() const { return FButtonHeight; }
    void SetButtonHeight(int AValue);
    // 0: buttons fill the width; otherwise they have this width and flow in rows.
    int ButtonWidth() const { return FButtonWidth; }
    void SetButtonWidth(int AValue);
    void SetIconSize(const QSize &AValue);
    void SetBoldCaptions(bool AValue);
    void SetButtonColor(const QColor &AValue);
    void SetSelectedButtonColor(const QColor &AValue);
    // A white vertical gradient behind the buttons instead of the plain base colour.
    void SetGradient(bool AValue);
    void SetAllowReorder(bool AValue) { FAllowReorder = AValue; }
    // A caption's last "[...]" part drawn in bold above the whole caption.
    void SetNormLine(bool AValue);

    QRect HeaderRect(int ACategory) const;
    QRect ButtonRect(int ACategory, int AButton) const;
    THit HitTest(const QPoint &APos) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int AWidth) const override;

Q_SIGNALS:
    void ButtonClicked(int ACategory, int AButton);
    void CategoryCollapsed(int ACategory, bool ACollapsed);
    void ButtonMoved(int AFromCategory, int AFromButton, int AToCategory, int AToButton);

protected:
    bool event(QEvent *AEvent) override;
    void paintEvent(QPaintEvent *AEvent) override;
    void mousePressEvent(QMouseEvent *AEvent) override;
    void mouseMoveEvent(QMouseEvent *AEvent) override;
    void mouseReleaseEvent(QMouseEvent *AEvent) override;
    void leaveEvent(QEvent *AEvent) override;

private:
    struct TLayout {
        std::vector<QRect> Headers;
        std::vector<std::vector<QRect>> Buttons;
        int Height = 0;
    };
    TLayout LayOut(int AWidth) const;
    int HeaderHeight() const;
    // Where a dragged button would land: category and insertion position in
    // the list as it is now.
    bool DropTarget(const QPoint &APos, int &ACategory, int &AInsert) const;
    void Relayout();
    void PaintButton(QPainter &APainter, const QRect &ARect, const TCategoryButton &AButton,
                     bool ASelected, bool AHover, bool ADown) const;

    std::vector<TButtonCategory> FCategories;
    int FButtonHeight = 34;
    int FButtonWidth = 0;
    QSize FIconSize{32, 32};
    bool FBoldCaptions = false;
    bool FGradient = false;
    bool FAllowReorder = true;
    bool FNormLine = false;
    QColor FButtonColor{242, 242, 242};
    QColor FSelectedColor{214, 213, 217};
    int FSelCategory = -1, FSelButton = -1;
    THit FHover, FPress;
    QPoint FPressPos;
    bool FDragging = false;
    int FDropCategory = -1, FDropInsert = -1;
};
