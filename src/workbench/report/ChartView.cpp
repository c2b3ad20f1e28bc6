/*
 * Shows a run's chart as a widget and answers tool tips and a context menu about it. The widget
 * keeps its own copy of the chart data and a layout cached together with the size it was made for.
 * paintEvent refills that cache while drawing. Layout() redoes it with a surface that has no
 * painter only when the widget's size has changed since. PointTip maps each finite data point
 * through that layout to find the one nearest the mouse. The menu copies a picture drawn twice as
 * fine or saves the chart through SaveChartPicture, and save errors are shown with ErrorBox.
 */
#include "ChartView.h"

#include "ReportExport.h"
#include "flowchart/QtChartSurface.h"
#include "model/ComonProcedures.h"
#include "model/Errors.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFileDialog>
#include <QHelpEvent>
#include <QMenu>
#include <QPainter>
#include <QToolTip>
#include <cmath>

namespace {

// How near the mouse must rest to a point for its tool tip, in pixels.
constexpr double TipRadius = 8;

} // namespace

TChartView::TChartView(TChartViewData AData, QWidget *AParent)
    : QWidget(AParent), FData(std::move(AData))
{
    setObjectName(QStringLiteral("Chart"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // Qt does not clear the background before paintEvent, so the chart painter must cover every
    // pixel of the widget.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

TChartLayout TChartView::Layout() const
{
    // As the last paint laid it out, or measured only, as a paint would.
    if (FLayoutSize != size()) {
        TQtChartSurface Measure(nullptr, devicePixelRatioF());
        FLayout = PaintChart(FData, Measure, QSizeF(size()));
        FLayoutSize = size();
    }
    return FLayout;
}

QString TChartView::PointTip(QPointF APos) const
{
    const TChartLayout L = Layout();
    // Only points within TipRadius count, compared squared: a point 3 px across and 4 px down
    // gives 25, within 64. With "<=" a later point at the same distance wins.
    double Best = TipRadius * TipRadius;
    const QPointF *Found = nullptr;
    for (const QList<QPointF> &S : FData.Series)
        for (const QPointF &P : S) {
            // Points that are not finite mark gaps in a line and have no place in the picture.
            if (!std::isfinite(P.x()) || !std::isfinite(P.y()))
                continue;
            const QPointF D = L.ToPicture(P) - APos;
            const double D2 = D.x() * D.x() + D.y() * D.y();
            if (D2 <= Best) {
                Best = D2;
                Found = &P;
            }
        }
    if (!Found)
        return QString();
    // An axis without a title is named "x" or "y" in the tip.
    const auto Name = [](const QString &ATitle, const QString &AOr) {
        return ATitle.isEmpty() ? AOr : ATitle;
    };
    return QStringLiteral("%1 = %2\n%3 = %4")
        .arg(Name(FData.XTitle, QStringLiteral("x")), ChartValueText(Found->x()),
             Name(FData.YTitle, QStringLiteral("y")), ChartValueText(Found->y()));
}

void TChartView::paintEvent(QPaintEvent *)
{
    QPainter P(this);
    P.setRenderHint(QPainter::Antialiasing);
    P.setRenderHint(QPainter::TextAntialiasing);
    TQtChartSurface S(&P, devicePixelRatioF());
    // Painting also refreshes the cache, so Layout() at the same size afterwards needs no
    // measuring.
    FLayout = PaintChart(FData, S, QSizeF(size()));
    FLayoutSize = size();
}

bool TChartView::event(QEvent *AEvent)
{
    if (AEvent->type() == QEvent::ToolTip) {
        auto *H = static_cast<QHelpEvent *>(AEvent);
        const QString Tip = PointTip(H->pos());
        if (Tip.isEmpty()) {
            QToolTip::hideText();
            // With no point near, the tip is hidden and the event ignored, but true is still
            // returned so QWidget's own tool-tip handling does not run.
            AEvent->ignore();
        } else {
            QToolTip::showText(H->globalPos(), Tip, this);
        }
        return true;
    }
    return QWidget::event(AEvent);
}

void TChartView::contextMenuEvent(QContextMenuEvent *AEvent)
{
    QMenu Menu(this);
    Menu.addAction(tr("Копіювати графік"), this, [this] {
        // The copy is drawn at the widget's present size with a pixel ratio of 2.
        QApplication::clipboard()->setImage(RenderChartImage(FData, QSizeF(size()), 2));
    });
    Menu.addAction(tr("Зберегти графік..."), this, [this] { SaveAs(); });
    Menu.exec(AEvent->globalPos());
}

void TChartView::SaveAs()
{
    const QString F = QFileDialog::getSaveFileName(
        this, tr("Зберегти графік"), QString(),
        tr("Малюнок PNG (*.png);;Малюнок SVG (*.svg);;Документ PDF (*.pdf)"));
    if (F.isEmpty())
        return;
    try {
        // False means the name's ending is none of the three formats; a failed write arrives as
        // EKalcetError.
        if (!SaveChartPicture(FData, F, QSizeF(size())))
            ErrorBox(tr("Графік можна зберегти у форматах PNG, SVG і PDF: назва файлу \"%1\" не "
                        "закінчується на .png, .svg чи .pdf.")
                         .arg(F));
    } catch (const EKalcetError &E) {
        ErrorBox(tr("Графік не вдалося зберегти: %1").arg(E.Message()));
    }
}
