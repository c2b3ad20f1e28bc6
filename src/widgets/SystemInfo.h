#pragma once

// What the about boxes say of this machine.

#include <QString>

// "Memory available: " + kilobytes + " KB" (from /proc/meminfo).
QString SystemMemoryText();
// The system's name + " (Build " + its build, at least three digits + ")".
QString SystemNameText();
