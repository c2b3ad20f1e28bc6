/*
 * Returns fixed strings for the product name, the company name and a four-part file version.
 */
#include "EditorVersion.h"

namespace EditorVersion {

QString ProductName()
{
    return QStringLiteral("Skemator");
}

QString CompanyName()
{
    return QStringLiteral("Quillon");
}

QString FileVersion()
{
    return QStringLiteral("1.9.0.21");
}

} // namespace EditorVersion
