#pragma once

// The window shown while the workbench starts: borderless, centred, a little
// transparent, with the program's picture, a row of bricks and the maker.

#include <QWidget>

class TSplashForm : public QWidget {
    Q_OBJECT

public:
    explicit TSplashForm(QWidget *AParent = nullptr);
    // Shows and paints at once, before the event loop runs.
    void ShowNow();

protected:
    void paintEvent(QPaintEvent *AEvent) override;
};
