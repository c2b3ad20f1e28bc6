/*
 * Shows the current task's picture. LoadFor tries the algorithm's own PNG, then the common picture
 * in the program folder, and records the file that loaded in FFileName; if neither loads, it uses
 * the drawn KalcetPicture. paintEvent centres the picture and shrinks it in proportion only when
 * it is larger than the widget.
 */
#include "TaskPicture.h"

#include "model/Errors.h"
#include "model/SafeFile.h"
#include "tasks/ProgramFolder.h"

#include <QPainter>
#include <QPainterPath>

namespace {

const QColor Cream(255, 251, 240);

// Only a regular file is read: a pipe in its place would hold the start-up
// for ever, a device would never end. Such a picture is simply not shown.
bool IsRegularFile(const QString &AFileName)
{
    try {
        // CheckRegularFile reports a non-regular file by throwing EStreamError, which is turned
        // into false here.
        CheckRegularFile(AFileName);
        return true;
    } catch (const EStreamError &) {
        return false;
    }
}

} // namespace

TTaskPicture::TTaskPicture(QWidget *AParent) : QWidget(AParent)
{
    setObjectName(QStringLiteral("Image1"));
    // Auto-fill with the cream window colour paints the background around the picture.
    setAutoFillBackground(true);
    QPalette P = palette();
    P.setColor(QPalette::Window, Cream);
    setPalette(P);
    setMinimumSize(80, 80);
    // Starts with the built-in picture.
    LoadFor(QString());
}

QString TTaskPicture::PictureFileFor(const QString &ATaskPath)
{
    // The name after the last "\"; a path without one gives an empty name.
    QString Path = ATaskPath;
    // Both separators count. Example: "Alg/Beams/B1.vac" gives the name "B1.vac"; dropping its
    // last 4 characters gives "Alg/B1.png". qMax keeps names shorter than 4 characters from giving
    // a negative length.
    Path.replace(QLatin1Char('/'), QLatin1Char('\\'));
    const qsizetype Slash = Path.lastIndexOf(QLatin1Char('\\'));
    const QString Name = Slash < 0 ? QString() : Path.mid(Slash + 1);
    return ResolveProgramPath(QStringLiteral("Alg/") +
                              Name.left(qMax<qsizetype>(0, Name.size() - 4)) +
                              QStringLiteral(".png"));
}

void TTaskPicture::LoadFor(const QString &ATaskPath)
{
    FFileName.clear();
    // An empty path skips the first candidate. A file that exists but does not decode falls
    // through to the next one.
    for (const QString &F : {ATaskPath.isEmpty() ? QString() : PictureFileFor(ATaskPath),
                             ResolveProgramPath(QStringLiteral("Alg/Kalcet.png"))}) {
        if (F.isEmpty() || !IsRegularFile(F))
            continue;
        if (FPicture.load(F)) {
            FFileName = F;
            break;
        }
    }
    // FFileName stays empty only when neither file loaded, and then the drawn mark is used at 256
    // pixels.
    if (FFileName.isEmpty())
        FPicture = KalcetPicture(256);
    update();
}

void TTaskPicture::paintEvent(QPaintEvent *)
{
    if (FPicture.isNull())
        return;
    QPainter P(this);
    P.setRenderHint(QPainter::SmoothPixmapTransform);
    QSize S = FPicture.size();
    // Example: a 512 x 256 picture in a 200 x 200 widget scales to 200 x 100 and is drawn at y 50.
    // A smaller picture keeps its own size.
    if (S.width() > width() || S.height() > height())
        S.scale(size(), Qt::KeepAspectRatio);
    const QRect R(QPoint((width() - S.width()) / 2, (height() - S.height()) / 2), S);
    P.drawPixmap(R, FPicture);
}

QPixmap KalcetPicture(int ASize)
{
    // A reinforced-concrete section with its bars and a "K": the program's mark.
    QPixmap Pix(ASize, ASize);
    Pix.fill(Qt::transparent);
    QPainter P(&Pix);
    P.setRenderHint(QPainter::Antialiasing);
    // The mark is drawn on a 64-unit grid scaled to ASize; for example, 88 gives a factor of
    // 1.375.
    P.scale(ASize / 64.0, ASize / 64.0);
    QPainterPath Body;
    Body.addRoundedRect(QRectF(8, 4, 48, 56), 4, 4);
    P.fillPath(Body, QColor(176, 176, 168));
    P.setPen(QPen(QColor(90, 90, 86), 1.5));
    P.drawPath(Body);
    P.setPen(Qt::NoPen);
    P.setBrush(QColor(32, 52, 110));
    for (qreal X : {16.0, 26.6, 37.3, 48.0})
        P.drawEllipse(QPointF(X, 51), 3.6, 3.6);
    P.setPen(QPen(QColor(32, 52, 110), 7, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    P.drawLine(QPointF(22, 12), QPointF(22, 40));
    P.drawLine(QPointF(42, 12), QPointF(25, 27));
    P.drawLine(QPointF(27, 25), QPointF(43, 40));
    return Pix;
}
