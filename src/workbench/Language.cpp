#include "Language.h"

#include "tasks/ProgramFolder.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace Language {

namespace {

QString &CurrentSetting()
{
    static QString L = QStringLiteral("UKR");
    return L;
}

QTranslator &Own()
{
    static QTranslator T;
    return T;
}

// Qt's own texts (standard buttons, file dialogs) in the same language.
QTranslator &Qt_()
{
    static QTranslator T;
    return T;
}

} // namespace

bool Apply(const QString &ALanguage)
{
    QCoreApplication::removeTranslator(&Own());
    QCoreApplication::removeTranslator(&Qt_());
    const bool English = ALanguage == QLatin1String("ENG");
    bool Ok = true;
    if (English) {
        Ok = Own().load(QStringLiteral("kalcet_en"),
                        ResolveProgramPath(QStringLiteral("translations")));
        if (Ok)
            QCoreApplication::installTranslator(&Own());
    } else if (Qt_().load(QStringLiteral("qtbase_uk"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(&Qt_());
    }
    // Installing and removing translators tells every window to retranslate;
    // at once, so that what follows sees the new texts.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
    CurrentSetting() = English && Ok ? QStringLiteral("ENG") : QStringLiteral("UKR");
    return Ok;
}

QString Current()
{
    return CurrentSetting();
}

} // namespace Language
