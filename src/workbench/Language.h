#pragma once

// The interface language: "UKR" (the texts as written) or "ENG" (the
// translation file "translations/kalcet_en.qm" in the program folder).
// Reports stay as the algorithms write them.

#include <QString>

namespace Language {
// Installs the translators of the language; false when its file is missing
// (the interface then stays Ukrainian).
bool Apply(const QString &ALanguage);
QString Current();
} // namespace Language
