#pragma once

// The editor's version information: the frame's caption and the about box.

#include <QString>

namespace EditorVersion {
QString ProductName();
QString CompanyName();
QString FileVersion();
} // namespace EditorVersion
