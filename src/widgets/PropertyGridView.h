#pragma once

// The inner parts of the property grid: the tree view that draws the rows and
// takes the mouse, and the delegate that paints cells and makes editors.
// Only PropertyGrid.cpp and its tests' helpers use these.

#include "widgets/PropertyGrid.h"

#include <QPersistentModelIndex>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QTreeWidget>

class TGridView : public QTreeWidget {
    Q_OBJECT

public:
    explicit TGridView(TPropertyGrid *AGrid);
    TPropertyGrid *Grid() const { return FGrid; }
    TGridRow *RowOf(const QModelIndex &AIndex) const
    {
        return static_cast<TGridRow *>(itemFromIndex(AIndex));
    }
    QModelIndex IndexOf(const TGridRow *ARow, int AColumn) const
    {
        return indexFromItem(ARow, AColumn);
    }
    // The button rectangles of a row, in viewport coordinates.
    std::vector<QRect> ButtonRects(const TGridRow *ARow) const;
    QRect CellRect(const TGridRow *ARow, int AColumn) const;
    bool IsEditing() const { return state() == EditingState; }
    QWidget *Editor() const;
    const TGridRow *PressedRow() const { return FPressedRow; }
    int PressedButton() const { return FPressedButton; }

protected:
    bool edit(const QModelIndex &AIndex, EditTrigger ATrigger, QEvent *AEvent) override;
    void drawRow(QPainter *APainter, const QStyleOptionViewItem &AOption,
                 const QModelIndex &AIndex) const override;
    void mousePressEvent(QMouseEvent *AEvent) override;
    void mouseReleaseEvent(QMouseEvent *AEvent) override;
    void keyPressEvent(QKeyEvent *AEvent) override;
    void currentChanged(const QModelIndex &ACurrent, const QModelIndex &APrevious) override;
    void rowsAboutToBeRemoved(const QModelIndex &AParent, int AStart, int AEnd) override;

private:
    // Which button of which row lies under the point, -1 for none.
    int ButtonAt(const QPoint &APos, TGridRow **ARow) const;
    void ToggleCheck(TGridRow *ARow);

    TPropertyGrid *FGrid;
    TGridRow *FPressedRow = nullptr;
    int FPressedButton = -1;
};

class TGridDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    explicit TGridDelegate(TGridView *AView);

    void paint(QPainter *APainter, const QStyleOptionViewItem &AOption,
               const QModelIndex &AIndex) const override;
    QSize sizeHint(const QStyleOptionViewItem &AOption, const QModelIndex &AIndex) const override;
    QWidget *createEditor(QWidget *AParent, const QStyleOptionViewItem &AOption,
                          const QModelIndex &AIndex) const override;
    void setEditorData(QWidget *AEditor, const QModelIndex &AIndex) const override;
    void setModelData(QWidget *AEditor, QAbstractItemModel *AModel,
                      const QModelIndex &AIndex) const override;
    void updateEditorGeometry(QWidget *AEditor, const QStyleOptionViewItem &AOption,
                              const QModelIndex &AIndex) const override;

    // The lines a memo row's text stands for, and back.
    static QStringList MemoLines(const QString &AText);
    static QString MemoText(const QStringList &ALines);
    // The editor made last; null once it is gone.
    QWidget *LastEditor() const { return FEditor; }

private:
    QWidget *MakeEditor(QWidget *AParent, const QStyleOptionViewItem &AOption,
                        const QModelIndex &AIndex) const;
    void PaintButtons(QPainter *APainter, const QStyleOptionViewItem &AOption,
                      const TGridRow *ARow) const;
    void PaintValue(QPainter *APainter, QStyleOptionViewItem &AOption, const TGridRow *ARow) const;
    TGridView *FView;
    mutable QPointer<QWidget> FEditor;
};
