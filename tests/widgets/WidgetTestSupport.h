#pragma once

// What the widget tests share: a record of the grid's signals and mouse
// events sent straight to a widget.

#include "widgets/PropertyGrid.h"

#include <QApplication>
#include <QMouseEvent>
#include <QString>
#include <vector>

struct TGridEvents {
    struct TEvent {
        QString Kind; // "value", "suffix", "button"
        TGridRow *Row;
        QString Text; // the value, the unit, or the button's index
    };
    std::vector<TEvent> Events;
    // Disconnects the handlers when the record goes before the grid.
    QObject Context;

    explicit TGridEvents(TPropertyGrid &AGrid)
    {
        QObject::connect(&AGrid, &TPropertyGrid::ValueChanged, &Context,
                         [this](TGridRow *R, const QString &T) {
                             Events.push_back({QStringLiteral("value"), R, T});
                         });
        QObject::connect(&AGrid, &TPropertyGrid::SuffixChanged, &Context,
                         [this](TGridRow *R, const QString &T) {
                             Events.push_back({QStringLiteral("suffix"), R, T});
                         });
        QObject::connect(&AGrid, &TPropertyGrid::ButtonPressed, &Context,
                         [this](TGridRow *R, int B) {
                             Events.push_back({QStringLiteral("button"), R, QString::number(B)});
                         });
    }
    QStringList Texts(const QString &AKind) const
    {
        QStringList L;
        for (const TEvent &E : Events)
            if (E.Kind == AKind)
                L << E.Text;
        return L;
    }
};

inline void SendMouse(QWidget *AWidget, QEvent::Type AType, const QPoint &APos,
                      Qt::MouseButton AButton = Qt::LeftButton,
                      Qt::MouseButtons AButtons = Qt::LeftButton)
{
    QMouseEvent E(AType, QPointF(APos), AWidget->mapToGlobal(QPointF(APos)), AButton, AButtons,
                  Qt::NoModifier);
    QApplication::sendEvent(AWidget, &E);
}

inline void Click(QWidget *AWidget, const QPoint &APos)
{
    SendMouse(AWidget, QEvent::MouseButtonPress, APos);
    SendMouse(AWidget, QEvent::MouseButtonRelease, APos, Qt::LeftButton, Qt::NoButton);
}
