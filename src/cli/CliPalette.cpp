#include "CliPalette.h"

#include "model/Errors.h"

#include <nlohmann/json.hpp>

TPalette PaletteFromJson(const QByteArray &AJson)
{
    using json = nlohmann::json;
    auto Bad = [](const QString &AWhat) {
        throw EKalcetError(QStringLiteral("Опис палітри: %1").arg(AWhat));
    };
    json J;
    try {
        J = json::parse(AJson.constData(), AJson.constData() + AJson.size());
    } catch (const json::exception &E) {
        Bad(QString::fromUtf8(E.what()));
    }
    if (!J.is_object() || !J.contains("tabs") || !J["tabs"].is_array())
        Bad(QStringLiteral("очікується об'єкт зі списком \"tabs\""));
    TPalette P;
    int TabIndex = 0;
    for (const json &Tab : J["tabs"]) {
        if (TabIndex >= PaletteTabCount)
            Bad(QStringLiteral("закладок більше, ніж %1").arg(PaletteTabCount));
        if (Tab.contains("categories") && Tab["categories"].is_array())
            for (const json &Cat : Tab["categories"]) {
                if (!Cat.contains("caption") || !Cat["caption"].is_string())
                    Bad(QStringLiteral("категорія закладки №%1 без \"caption\"").arg(TabIndex));
                const QString Caption = QString::fromStdString(Cat["caption"].get<std::string>());
                if (!Cat.contains("buttons") || !Cat["buttons"].is_array())
                    Bad(QStringLiteral("категорія \"%1\" без списку \"buttons\"").arg(Caption));
                for (const json &B : Cat["buttons"]) {
                    if (!B.contains("path") || !B["path"].is_string())
                        Bad(QStringLiteral("кнопка категорії \"%1\" без \"path\"").arg(Caption));
                    TPaletteButton Button;
                    Button.Path = QString::fromStdString(B["path"].get<std::string>());
                    Button.Icon = B.contains("icon") && B["icon"].is_number_integer()
                                      ? B["icon"].get<int>()
                                      : 0;
                    Button.Tab = TabIndex;
                    Button.Category = Caption;
                    P.AddButton(Button);
                }
            }
        ++TabIndex;
    }
    return P;
}
