/*
 * Shows a balloon tip and decides when it closes. Show closes any earlier balloon and drops its
 * watched control. ShowAt then sets up the timer and the user's idle state in Initialise, sizes
 * and places the window in PlaceAt, and shows it. An application-wide filter records the tick of
 * the user's last input. Each TimerTick passes that tick, the show tick and the current tick to
 * BalloonTimerStep, which either closes the balloon or restarts the timer. While a control is
 * followed, eventFilter watches its window to move the balloon or close it. The set of colours,
 * icon, title and text must be in place before Show, because layout is measured at that moment.
 */
#include "widgets/APIBalloon.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QStyle>
#include <QToolTip>

namespace {

constexpr int Margin = 8;
constexpr int StemHeight = 12;
constexpr int StemWidth = 14;
constexpr int StemInset = 22; // the stem's tip from the balloon's near edge
constexpr int IconSize = 16;
constexpr int Radius = 6;

// Null means RealTick is used; SetTickCountSource lets tests install their own clock.
quint32 (*TickSource)() = nullptr;
bool FilterInstalled = false;
// Written only by the filter; read through GetLastInputTime once the filter is installed.
quint32 LastInput = 0;

quint32 RealTick()
{
    // Static, so every call measures from the first call.
    static QElapsedTimer Clock;
    if (!Clock.isValid())
        Clock.start();
    // Starts above zero, so the first input differs from "never".
    return quint32(Clock.elapsed()) + 1;
}

// Records every keyboard and mouse input of the application.
class TLastInputFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *, QEvent *AEvent) override
    {
        switch (AEvent->type()) {
        case QEvent::KeyPress:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::TouchBegin:
            // Goes through GetTickCount32 so a test clock also stamps input.
            LastInput = GetTickCount32();
            break;
        case QEvent::MouseMove: {
            // Windows appearing under a still mouse send moves too; only a
            // mouse that really moved is input.
            const QPoint P = static_cast<QMouseEvent *>(AEvent)->globalPosition().toPoint();
            if (P != FLastPos) {
                FLastPos = P;
                LastInput = GetTickCount32();
            }
            break;
        }
        default:
            break;
        }
        // Returns false so every event still reaches its target.
        return false;
    }

private:
    QPoint FLastPos;
};

} // namespace

quint32 GetTickCount32()
{
    return TickSource ? TickSource() : RealTick();
}

void SetTickCountSource(quint32 (*ASource)())
{
    TickSource = ASource;
}

quint32 GetLastInputTime()
{
    // With no filter, the user counts as active just now, so Initialise never starts a first wait.
    return FilterInstalled ? LastInput : GetTickCount32();
}

void InstallLastInputFilter()
{
    // Without an application there is nothing to install on; the flag stays false, so a later call
    // can still install.
    if (FilterInstalled || !qApp)
        return;
    // Parented to the application, so the filter is deleted with it.
    qApp->installEventFilter(new TLastInputFilter(qApp));
    FilterInstalled = true;
    // Seeds the input time with the install moment, so a balloon shown right away is not taken for
    // one the user missed.
    LastInput = GetTickCount32();
}

// Example with a 5000 ms interval and a balloon shown at tick 1000. An input at tick 3000 seen by
// a tick at 4000 clears AFirstWait and gives 5000 - 1000 = 4000 more. No input after tick 1000
// keeps the same interval and the wait. Once AFirstWait is clear, the next tick closes the
// balloon.
TBalloonTimerStep BalloonTimerStep(bool &AFirstWait, quint32 AShowTime, quint32 ALastInput,
                                   quint32 ANow, int AInterval)
{
    TBalloonTimerStep Step;
    Step.Interval = AInterval;
    // Outside the first wait, a tick is the time-out itself.
    if (!AFirstWait) {
        Step.Close = true;
        return Step;
    }
    // Tick differences, so the wrap of the counter does no harm.
    if (qint32(ALastInput - AShowTime) <= 0)
        return Step; // still nobody there
    AFirstWait = false;
    // The signed 32-bit cast keeps the elapsed time right across the counter's wrap; a result
    // under 50 ms, or over one interval, closes instead.
    const qint64 Remaining = qint64(AInterval) - qint64(qint32(ANow - ALastInput));
    if (Remaining >= 50 && Remaining <= AInterval)
        Step.Interval = int(Remaining);
    else
        Step.Close = true;
    return Step;
}

// Tool-tip window that takes no focus and is not activated on showing; the background is
// translucent so only the painted rounded path shows.
TAPIBalloon::TAPIBalloon(QWidget *AOwner)
    : QWidget(AOwner, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                          Qt::WindowDoesNotAcceptFocus)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
    FBackGroundColor = QToolTip::palette().color(QPalette::ToolTipBase);
    FFontColor = QToolTip::palette().color(QPalette::ToolTipText);
    FFont = QToolTip::font();
    // Only a starting value; Initialise sets the real interval on each show.
    FTimer.setInterval(2000);
    connect(&FTimer, &QTimer::timeout, this, &TAPIBalloon::TimerTick);
    InstallLastInputFilter();
}

TAPIBalloon::~TAPIBalloon()
{
    // Set before Close so no AfterClose is emitted from a half-destroyed object.
    FDestroying = true;
    Close();
}

void TAPIBalloon::Show(int X, int Y)
{
    // StopWatching is still needed after Close, because Close does nothing when the balloon is
    // hidden and would leave an earlier control watched.
    Close();
    StopWatching();
    ShowAt(QPoint(X, Y));
}

void TAPIBalloon::Show(QWidget *AControl)
{
    Close();
    StopWatching();
    if (!AControl)
        return;
    FControl = AControl;
    FControlWnd = AControl->window();
    // If the control or its window is destroyed, the balloon closes.
    connect(AControl, &QObject::destroyed, this, &TAPIBalloon::Close);
    if (FControlWnd) {
        // The filter on the top-level window lets eventFilter follow moves and resizes and close
        // on hide.
        FControlWnd->installEventFilter(this);
        connect(FControlWnd, &QObject::destroyed, this, &TAPIBalloon::Close);
    }
    ShowAt(AControl->mapToGlobal(AControl->rect().center()));
}

void TAPIBalloon::ShowAt(const QPoint &APoint)
{
    Q_EMIT BeforeShow();
    // Initialise runs before PlaceAt so the timer and idle state are fixed before the window
    // appears.
    Initialise();
    PlaceAt(APoint);
    show();
    raise();
    FShowing = true;
    Q_EMIT AfterShow();
}

void TAPIBalloon::Initialise()
{
    // Stopped first, so a negative time-out leaves no timer from an earlier show running.
    FTimer.stop();
    if (FTimeOut >= 0) {
        // Time-outs of 500 ms or less become 500, for example 200 gives 500; zero does not close
        // at once.
        FTimer.setInterval(FTimeOut <= 500 ? 500 : FTimeOut);
        FTimer.start();
    }
    FShowTime = GetTickCount32();
    // The first wait starts only when the user's last input is more than 500 ms before the show.
    FFirstWait = qint32(FShowTime - GetLastInputTime()) > 500;
}

QPixmap TAPIBalloon::IconPixmap() const
{
    QStyle::StandardPixmap Kind;
    switch (FBalloonIcon) {
    case biInfo:
        Kind = QStyle::SP_MessageBoxInformation;
        break;
    case biWarning:
        Kind = QStyle::SP_MessageBoxWarning;
        break;
    case biError:
        Kind = QStyle::SP_MessageBoxCritical;
        break;
    default:
        // biNoIcon gives a null pixmap, which paintEvent and ContentSize treat as having no icon.
        return QPixmap();
    }
    return style()
        ->standardIcon(Kind, nullptr, this)
        .pixmap(QSize(IconSize, IconSize), devicePixelRatioF());
}

QSize TAPIBalloon::ContentSize() const
{
    QFont Bold = FFont;
    Bold.setBold(true);
    const QFontMetrics TitleM(Bold), TextM(FFont);
    // Without a width limit, text wraps only at 10000 pixels, which in practice means only at
    // explicit breaks.
    const int Limit = FMaxTipWidth > 0 ? FMaxTipWidth : 10000;
    const bool HasIcon = FBalloonIcon != biNoIcon;
    int W = 0, H = 0;
    // The title row uses the same 6-pixel icon gap and 4-pixel spacing below as paintEvent, so
    // measured and drawn sizes agree.
    if (!FTitleText.isEmpty() || HasIcon) {
        const int TitleW =
            TitleM.boundingRect(QRect(0, 0, Limit, 10000), Qt::TextWordWrap, FTitleText).width();
        W = (HasIcon ? IconSize + 6 : 0) + TitleW;
        H = std::max(HasIcon ? IconSize : 0, TitleM.height()) + 4;
    }
    for (const QString &Line : FDescription) {
        const QRect R = TextM.boundingRect(QRect(0, 0, Limit, 10000), Qt::TextWordWrap, Line);
        W = std::max(W, R.width());
        // An empty line still takes one line height, as in paintEvent.
        H += std::max(R.height(), TextM.height());
    }
    // A little slack: measured widths fall short of drawn glyphs by a pixel or two.
    return QSize(std::max(W + 2, 40), std::max(H, TextM.height()));
}

void TAPIBalloon::PlaceAt(const QPoint &APoint)
{
    FTipPoint = APoint;
    const QSize Content = ContentSize();
    const QSize Body(Content.width() + 2 * Margin, Content.height() + 2 * Margin);
    // One extra pixel each way leaves room for the border drawn at half-pixel offsets; the height
    // also includes the stem.
    const QSize Whole(Body.width() + 1, Body.height() + StemHeight + 1);
    QScreen *Screen = QGuiApplication::screenAt(APoint);
    if (!Screen)
        Screen = QGuiApplication::primaryScreen();
    // If no screen is known at all, a very large area stands in, so the balloon stays below the
    // point with the stem on the left.
    const QRect Avail = Screen ? Screen->availableGeometry() : QRect(0, 0, 100000, 100000);
    // Below the point unless that runs off the screen; the stem near the
    // left edge unless the balloon would then leave the screen on the right.
    FStemUp =
        APoint.y() + Whole.height() <= Avail.bottom() || APoint.y() - Whole.height() < Avail.top();
    FStemX = StemInset;
    // Example: a 300-pixel-wide balloon too close to the right edge puts its stem tip 278 pixels
    // in, so most of the body lies to the left of the point.
    if (APoint.x() - StemInset + Whole.width() > Avail.right())
        FStemX = std::max(StemInset, Whole.width() - StemInset);
    const int X = APoint.x() - FStemX;
    // With the stem pointing down, the window's bottom row lies on the point.
    const int Y = FStemUp ? APoint.y() : APoint.y() - Whole.height() + 1;
    setGeometry(X, Y, Whole.width(), Whole.height());
    update();
}

void TAPIBalloon::paintEvent(QPaintEvent *)
{
    QPainter P(this);
    P.setRenderHint(QPainter::Antialiasing);
    // The half-pixel offsets put the 1-pixel border on whole pixels; the body leaves room for the
    // stem above or below.
    const QRectF Body(0.5, (FStemUp ? StemHeight : 0) + 0.5, width() - 1.0,
                      height() - StemHeight - 1.0);
    QPainterPath Path;
    Path.addRoundedRect(Body, Radius, Radius);
    QPainterPath Stem;
    const qreal TipY = FStemUp ? 0.5 : height() - 0.5;
    const qreal BaseY = FStemUp ? Body.top() + 1 : Body.bottom() - 1;
    Stem.moveTo(FStemX + 0.5, TipY);
    // The stem's base runs toward the balloon's middle, so a stem near the right edge slants left.
    Stem.lineTo(FStemX + 0.5 + (FStemX > width() / 2 ? -StemWidth : StemWidth), BaseY);
    Stem.lineTo(FStemX + 0.5, BaseY);
    Stem.closeSubpath();
    // The stem's base lies one pixel inside the body, so the union overlaps and the outline skips
    // the join.
    Path = Path.united(Stem);
    P.fillPath(Path, FBackGroundColor);
    QColor Border = FFontColor;
    // The border is the text colour, partly transparent.
    Border.setAlpha(140);
    P.setPen(QPen(Border, 1));
    P.drawPath(Path);

    int Y = int(Body.top()) + Margin;
    const int Left = int(Body.left()) + Margin;
    // The same width less margins as in ContentSize, so lines wrap at the measured places.
    const int Limit = width() - 2 * Margin;
    QFont Bold = FFont;
    Bold.setBold(true);
    P.setPen(FFontColor);
    const QPixmap Icon = IconPixmap();
    if (!FTitleText.isEmpty() || !Icon.isNull()) {
        const int LineH = std::max(Icon.isNull() ? 0 : IconSize, QFontMetrics(Bold).height());
        int X = Left;
        if (!Icon.isNull()) {
            P.drawPixmap(QRect(X, Y + (LineH - IconSize) / 2, IconSize, IconSize), Icon);
            X += IconSize + 6;
        }
        P.setFont(Bold);
        P.drawText(QRect(X, Y, Limit - (X - Left), LineH), Qt::AlignLeft | Qt::AlignVCenter,
                   FTitleText);
        Y += LineH + 4;
    }
    P.setFont(FFont);
    const QFontMetrics M(FFont);
    for (const QString &Line : FDescription) {
        const QRect R = M.boundingRect(QRect(Left, Y, Limit, 10000), Qt::TextWordWrap, Line);
        P.drawText(QRect(Left, Y, Limit, std::max(R.height(), M.height())),
                   Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, Line);
        Y += std::max(R.height(), M.height());
    }
}

void TAPIBalloon::mousePressEvent(QMouseEvent *AEvent)
{
    // Only a left click on a shown balloon counts; OnClick is emitted before Close, so listeners
    // see it before AfterClose.
    if (AEvent->button() == Qt::LeftButton && FShowing) {
        Q_EMIT OnClick();
        Close();
    }
}

bool TAPIBalloon::eventFilter(QObject *AWatched, QEvent *AEvent)
{
    if (AWatched == FControlWnd && FShowing) {
        switch (AEvent->type()) {
        case QEvent::Move:
        case QEvent::Resize:
            // A move or resize of the window moves the stem to the control's new centre.
            if (FControl)
                PlaceAt(FControl->mapToGlobal(FControl->rect().center()));
            break;
        case QEvent::Close:
        case QEvent::Hide:
            Close();
            break;
        default:
            break;
        }
    }
    // The base handler filters nothing, so the window still gets each event.
    return QWidget::eventFilter(AWatched, AEvent);
}

void TAPIBalloon::StopWatching()
{
    if (FControl)
        disconnect(FControl, nullptr, this, nullptr);
    if (FControlWnd) {
        FControlWnd->removeEventFilter(this);
        disconnect(FControlWnd, nullptr, this, nullptr);
    }
    FControl = nullptr;
    FControlWnd = nullptr;
}

void TAPIBalloon::Close()
{
    // Repeated calls do nothing, so AfterClose is emitted once per show.
    if (!FShowing)
        return;
    FShowing = false;
    StopWatching();
    FTimer.stop();
    hide();
    if (!FDestroying)
        Q_EMIT AfterClose();
}

void TAPIBalloon::TimerTick()
{
    // A tick that arrives after hiding only stops the timer.
    if (!FShowing) {
        FTimer.stop();
        return;
    }
    const TBalloonTimerStep Step = BalloonTimerStep(FFirstWait, FShowTime, GetLastInputTime(),
                                                    GetTickCount32(), FTimer.interval());
    if (Step.Close)
        Close();
    else if (Step.Interval != FTimer.interval())
        FTimer.start(Step.Interval);
}
