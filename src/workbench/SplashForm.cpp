/*
 * Draws the start-up splash entirely in paintEvent. It paints a grey frame around a cream 300 x 50
 * picture that holds the program mark and the product name, then two courses of bricks and a
 * right-aligned maker line. The constructor fixes the size at 320 x 120 and centres the window on
 * the primary screen's available area. ShowNow paints it at once, before the event loop starts.
 */
#include "SplashForm.h"

#include "TaskPicture.h"
#include "VersionInfo.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

namespace {

const QColor Cream(255, 251, 240);
const QColor Navy(0, 0, 128);
constexpr int PictureWidth = 300, PictureHeight = 50;

} // namespace

TSplashForm::TSplashForm(QWidget *AParent)
    : QWidget(AParent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("SplashForm"));
    // An opacity of 220 out of 255.
    setWindowOpacity(220.0 / 255.0);
    setFixedSize(PictureWidth + 20, 120);
    // With no primary screen, the window keeps its default position.
    if (const QScreen *S = QGuiApplication::primaryScreen())
        move(S->availableGeometry().center() - rect().center());
}

void TSplashForm::ShowNow()
{
    show();
    // repaint paints immediately instead of queueing an update. processEvents lets the window
    // system show the window before start-up goes on.
    repaint();
    QCoreApplication::processEvents();
}

void TSplashForm::paintEvent(QPaintEvent *)
{
    QPainter P(this);
    P.setRenderHint(QPainter::Antialiasing);
    P.fillRect(rect(), QColor(192, 192, 192));
    P.setPen(QPen(QColor(128, 128, 128)));
    P.drawRect(rect().adjusted(0, 0, -1, -1));

    // The 300 x 50 picture: the program's mark and name.
    const QRect Pic(10, 10, PictureWidth, PictureHeight);
    P.fillRect(Pic, Cream);
    // The mark is rendered at 88 pixels and drawn scaled into a 44-pixel square.
    P.drawPixmap(QRect(Pic.left() + 6, Pic.top() + 3, 44, 44), KalcetPicture(88));
    QFont Title(QStringLiteral("Arial"));
    Title.setPixelSize(30);
    Title.setBold(true);
    P.setFont(Title);
    P.setPen(Navy);
    P.drawText(Pic.adjusted(60, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft,
               VersionInfo::ProductName());

    // Nine small grey bricks with cream joints, in two courses.
    P.setPen(QPen(Cream, 1));
    P.setBrush(QColor(128, 128, 128));
    // Pic.bottom() is 59, so the bricks start at y 69. The upper course holds five bricks from x
    // 10 on a 22-pixel pitch and ends at x 120. The lower course holds four bricks, shifted by
    // half a brick.
    const int W = 22, H = 9, Y = Pic.bottom() + 10;
    for (int I = 0; I < 5; ++I)
        P.drawRect(QRect(10 + I * W, Y, W - 1, H - 1));
    for (int I = 0; I < 4; ++I)
        P.drawRect(QRect(10 + W / 2 + I * W, Y + H, W - 1, H - 1));

    QFont Label(QStringLiteral("Arial"));
    Label.setPointSize(10);
    Label.setBold(true);
    Label.setItalic(true);
    Label.setUnderline(true);
    P.setFont(Label);
    P.setPen(Navy);
    // The text box starts at x 130, clear of the bricks, which end at x 120.
    P.drawText(QRect(130, Y, width() - 140, 2 * H + 4), Qt::AlignRight | Qt::AlignVCenter,
               QStringLiteral("by ") + VersionInfo::CompanyName());
}
