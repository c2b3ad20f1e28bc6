#pragma once

// The third column of the main window: the current task's picture, centred
// and scaled in proportion on the cream background.

#include <QPixmap>
#include <QWidget>

class TTaskPicture : public QWidget {
    Q_OBJECT

public:
    explicit TTaskPicture(QWidget *AParent = nullptr);

    // The algorithm's picture: "Alg/" + its file name without ".vac" + ".png",
    // else "Alg/Kalcet.png", else the built-in picture. ATaskPath is relative
    // to the program folder; an empty path shows the built-in picture.
    void LoadFor(const QString &ATaskPath);
    // The file LoadFor tries first.
    static QString PictureFileFor(const QString &ATaskPath);
    // The file shown, empty for the built-in picture.
    const QString &FileName() const { return FFileName; }
    const QPixmap &Picture() const { return FPicture; }

protected:
    void paintEvent(QPaintEvent *AEvent) override;

private:
    QPixmap FPicture;
    QString FFileName;
};

// The program's own picture (the built-in picture, the window icon).
QPixmap KalcetPicture(int ASize);
