/*
 * Builds a TPalette from its JSON description, checking the shape level by level: the text must
 * parse, then hold a "tabs" array, each tab an object whose optional "categories" array holds
 * objects with a string "caption" and a "buttons" array, and each button an object with a string
 * "path" and an optional "icon". Each button is added with its tab's index and its category's
 * caption. Any parse error or shape fault raises EKalcetError through Bad, its message prefixed
 * "Опис палітри".
 */
#include "CliPalette.h"

#include "model/Errors.h"

#include <nlohmann/json.hpp>

#include <cstdint>

TPalette PaletteFromJson(const QByteArray &AJson)
{
    using json = nlohmann::json;
    // Bad always throws, so every check below ends the read on failure, and the lines after a
    // check run only when it passed.
    auto Bad = [](const QString &AWhat) {
        throw EKalcetError(QStringLiteral("Опис палітри: %1").arg(AWhat));
    };
    json J;
    try {
        // Parsing over a pointer range reads exactly AJson.size() bytes, so the buffer need not
        // end in a zero byte.
        J = json::parse(AJson.constData(), AJson.constData() + AJson.size());
    } catch (const json::exception &E) {
        Bad(QString::fromUtf8(E.what()));
    }
    if (!J.is_object() || !J.contains("tabs") || !J["tabs"].is_array())
        Bad(QStringLiteral("очікується об'єкт зі списком \"tabs\""));
    TPalette P;
    int TabIndex = 0;
    for (const json &Tab : J["tabs"]) {
        // Tabs count from 0, so with PaletteTabCount allowed, the tab at index PaletteTabCount is
        // the first one refused.
        if (TabIndex >= PaletteTabCount)
            Bad(QStringLiteral("закладок більше, ніж %1").arg(PaletteTabCount));
        // Anything but the shape described would give an empty palette
        // without a word.
        if (!Tab.is_object())
            Bad(QStringLiteral("закладка №%1 має бути об'єктом").arg(TabIndex));
        if (Tab.contains("categories") && !Tab["categories"].is_array())
            Bad(QStringLiteral("\"categories\" закладки №%1 має бути списком").arg(TabIndex));
        // A tab with no "categories" adds no buttons but still takes its index, so the tabs after
        // it keep their positions.
        if (Tab.contains("categories"))
            for (const json &Cat : Tab["categories"]) {
                if (!Cat.is_object())
                    Bad(QStringLiteral("категорія закладки №%1 має бути об'єктом").arg(TabIndex));
                if (!Cat.contains("caption") || !Cat["caption"].is_string())
                    Bad(QStringLiteral("категорія закладки №%1 без \"caption\"").arg(TabIndex));
                const QString Caption = QString::fromStdString(Cat["caption"].get<std::string>());
                if (!Cat.contains("buttons") || !Cat["buttons"].is_array())
                    Bad(QStringLiteral("категорія \"%1\" без списку \"buttons\"").arg(Caption));
                for (const json &B : Cat["buttons"]) {
                    if (!B.is_object() || !B.contains("path") || !B["path"].is_string())
                        Bad(QStringLiteral("кнопка категорії \"%1\" без \"path\"").arg(Caption));
                    TPaletteButton Button;
                    Button.Path = QString::fromStdString(B["path"].get<std::string>());
                    // A button without "icon" gets icon 0.
                    Button.Icon = 0;
                    if (B.contains("icon")) {
                        const json &Icon = B["icon"];
                        // The range test runs before the cast to int, so a negative, a fractional
                        // or a too-large value is refused rather than cut short; "icon": 7 gives
                        // Icon 7.
                        if (!Icon.is_number_integer() || Icon.get<long long>() < 0 ||
                            Icon.get<long long>() > INT32_MAX)
                            Bad(QStringLiteral("номер значка кнопки \"%1\" має бути цілим "
                                               "числом від 0 до %2")
                                    .arg(Button.Path)
                                    .arg(INT32_MAX));
                        Button.Icon = int(Icon.get<long long>());
                    }
                    Button.Tab = TabIndex;
                    Button.Category = Caption;
                    P.AddButton(Button);
                }
            }
        ++TabIndex;
    }
    return P;
}
