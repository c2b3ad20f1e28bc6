#pragma once

// The program's version information: what the window caption and the about
// box show.

#include <QString>

namespace VersionInfo {
QString ProductName();
QString CompanyName();
QString FileVersion();
// Product name + " by " + company name + " " + file version + " [BETA 2]".
QString MainCaption();
} // namespace VersionInfo
