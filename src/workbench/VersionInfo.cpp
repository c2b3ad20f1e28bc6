/*
 * Builds the strings the window caption and the about box show, from fixed names and the file
 * version given to the build.
 */
#include "VersionInfo.h"

namespace VersionInfo {

QString ProductName()
{
    return QStringLiteral("Kalcet");
}

QString CompanyName()
{
    return QStringLiteral("Quillon");
}

QString FileVersion()
{
    return QStringLiteral(KALCET_FILE_VERSION);
}

QString MainCaption()
{
    return ProductName() + QStringLiteral(" by ") + CompanyName() + QLatin1Char(' ') +
           FileVersion() + QStringLiteral(" [BETA 2]");
}

} // namespace VersionInfo
