#pragma once

// The balloon tip: a frameless top-level tip with an icon, a title and lines
// of text whose stem points at a screen point or at the centre of a control
// (and follows the control when its window moves). It closes on a click, when
// the control's window closes or goes away, and after its time-out, which for
// a user who was idle when it appeared counts from the user's next input: a
// message shown while nobody looks waits for someone to act.

#include <QColor>
#include <QFont>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QWidget>

// A monotonic millisecond tick (wraps after 49 days like the system's).
quint32 GetTickCount32();
// The tick of the user's last keyboard or mouse input, seen by an application
// event filter; before the filter is installed, the current tick.
quint32 GetLastInputTime();
// Installs that filter once; every balloon does it on creation.
void InstallLastInputFilter();
// Tests drive the clock: a null source goes back to the real one.
void SetTickCountSource(quint32 (*ASource)());

enum TBalloonIconType { biNoIcon, biInfo, biWarning, biError };

// What one tick of the closing timer decides.
struct TBalloonTimerStep {
    bool Close = false;
    int Interval = 0; // the timer's next interval when the balloon stays
};
// AFirstWait is set when the user was idle at showing and is cleared at the
// first tick after an input; the balloon then lives the rest of one interval
// counted from that input.
TBalloonTimerStep BalloonTimerStep(bool &AFirstWait, quint32 AShowTime, quint32 ALastInput,
                                   quint32 ANow, int AInterval);

class TAPIBalloon : public QWidget {
    Q_OBJECT

public:
    explicit TAPIBalloon(QWidget *AOwner = nullptr);
    ~TAPIBalloon() override;

    // At a screen point; a balloon being shown is closed first.
    void Show(int X, int Y);
    // At the centre of the control's client area, following it.
    void Show(QWidget *AControl);
    void Close();
    bool Showing() const { return FShowing; }

    const QColor &BackGroundColor() const { return FBackGroundColor; }
    void SetBackGroundColor(const QColor &AValue) { FBackGroundColor = AValue; }
    TBalloonIconType BalloonIcon() const { return FBalloonIcon; }
    void SetBalloonIcon(TBalloonIconType AValue) { FBalloonIcon = AValue; }
    const QString &Title() const { return FTitleText; }
    void SetTitle(const QString &AValue) { FTitleText = AValue; }
    QStringList &Description() { return FDescription; }
    void SetDescription(const QStringList &AValue) { FDescription = AValue; }
    const QFont &Font() const { return FFont; }
    void SetFont(const QFont &AValue) { FFont = AValue; }
    const QColor &FontColor() const { return FFontColor; }
    void SetFontColor(const QColor &AValue) { FFontColor = AValue; }
    // Milliseconds; negative: the balloon never closes by itself.
    int TimeOut() const { return FTimeOut; }
    void SetTimeOut(int AValue) { FTimeOut = AValue; }
    // Wraps the text at this width; -1: no limit.
    int MaxTipWidth() const { return FMaxTipWidth; }
    void SetMaxTipWidth(int AValue) { FMaxTipWidth = AValue; }

    // The screen point the stem touches, and where the timer stands.
    QPoint TipPoint() const { return FTipPoint; }
    QWidget *Control() const { return FControl; }
    const QTimer &Timer() const { return FTimer; }
    bool FirstWait() const { return FFirstWait; }

public Q_SLOTS:
    // The closing timer's tick (public so tests can step it on a fake clock).
    void TimerTick();

Q_SIGNALS:
    void OnClick();
    void BeforeShow();
    void AfterShow();
    void AfterClose();

protected:
    void paintEvent(QPaintEvent *AEvent) override;
    void mousePressEvent(QMouseEvent *AEvent) override;
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override;

private:
    void ShowAt(const QPoint &APoint);
    void Initialise();
    void PlaceAt(const QPoint &APoint);
    void StopWatching();
    QSize ContentSize() const;
    QPixmap IconPixmap() const;

    QPointer<QWidget> FControl;
    QPointer<QWidget> FControlWnd;
    QPoint FTipPoint;
    bool FShowing = false;
    bool FDestroying = false;
    bool FStemUp = true; // the stem on top, the balloon below the point
    int FStemX = 0;      // the stem's tip, from the widget's left edge
    QColor FBackGroundColor;
    QColor FFontColor;
    TBalloonIconType FBalloonIcon = biInfo;
    QString FTitleText;
    QStringList FDescription;
    QFont FFont;
    int FTimeOut = 5000;
    QTimer FTimer;
    bool FFirstWait = false;
    quint32 FShowTime = 0;
    int FMaxTipWidth = -1;
};
