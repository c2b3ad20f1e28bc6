/*
 * Builds the memory and system name lines of the about boxes from /proc/meminfo and QSysInfo.
 */
#include "SystemInfo.h"

#include <QFile>
#include <QLocale>
#include <QRegularExpression>
#include <QSysInfo>

QString SystemMemoryText()
{
    // -1 means nothing was read: a missing file or no MemAvailable line shows "?" in place of the
    // number.
    qint64 Kb = -1;
    QFile F(QStringLiteral("/proc/meminfo"));
    if (F.open(QIODevice::ReadOnly)) {
        const QString Text = QString::fromLatin1(F.readAll());
        const QRegularExpressionMatch M =
            QRegularExpression(QStringLiteral("^MemAvailable:\\s*(\\d+)\\s*kB"),
                               QRegularExpression::MultilineOption)
                .match(Text);
        if (M.hasMatch())
            Kb = M.captured(1).toLongLong();
    }
    return QStringLiteral("Memory available: ") +
           (Kb < 0 ? QStringLiteral("?") : QLocale::c().toString(Kb)) + QStringLiteral(" KB");
}

QString SystemNameText()
{
    QString Build = QSysInfo::kernelVersion();
    const QRegularExpressionMatch M = QRegularExpression(QStringLiteral("^\\d+")).match(Build);
    // Pads a leading number shorter than three digits with zeros, so kernel "6.5.0" becomes
    // "006.5.0".
    if (M.hasMatch() && M.capturedLength() < 3)
        Build = QString(3 - M.capturedLength(), QLatin1Char('0')) + Build;
    return QSysInfo::prettyProductName() + QStringLiteral(" (Build ") + Build + QLatin1Char(')');
}
