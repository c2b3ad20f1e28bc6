#pragma once

// A drop-down of named colours with a swatch each: the sixteen standard
// colours, four extended ones, the system's colours and, last, "Інший...",
// which opens a colour dialog. A colour not in the list is added as a custom
// entry, so any colour can be shown and chosen.

#include <QColor>
#include <QComboBox>
#include <functional>

class TColorBox : public QComboBox {
    Q_OBJECT

public:
    explicit TColorBox(QWidget *AParent = nullptr);

    QColor Selected() const;
    // Selects the colour's entry, adding a custom one when there is none.
    void SetSelected(const QColor &AColor);
    // What "Інший..." asks; the colour dialog unless replaced (tests).
    std::function<QColor(const QColor &AInitial)> PickColor;

Q_SIGNALS:
    void ColorChanged(const QColor &AColor);

private:
    void AddColor(const QColor &AColor, const QString &AName);
    void Activated(int AIndex);
    int FLast = -1;
};
