// kalcet-flowchart ALG.vac -o FILE.png [--scale N]: an algorithm's flowchart
// as a picture, without a display.

#include "FlowchartTool.h"
#include "FlowchartImage.h"

#include "model/ComonProcedures.h"
#include "model/Errors.h"
#include "model/SafeFile.h"

#include <QBuffer>

#include <QGuiApplication>
#include <QStringList>
#include <cstdio>

namespace {

// Writes one line in the local 8-bit encoding.
void Print(FILE *AStream, const QString &AText)
{
    std::fputs(AText.toLocal8Bit().constData(), AStream);
    std::fputc('\n', AStream);
}

int Usage(const QString &AProblem)
{
    if (!AProblem.isEmpty())
        Print(stderr, AProblem);
    Print(stderr,
          QStringLiteral("Використання: kalcet-flowchart АЛГОРИТМ.vac -o ФАЙЛ.png [--scale N]\n"
                         "  --scale N  збільшення у відсотках від вигляду блок-схеми в масштабі "
                         "100 (10..1000, типово 100)"));
    // Every usage problem exits with status 2.
    return 2;
}

} // namespace

int FlowchartToolMain(const QStringList &Args)
{
    QString Input, Output;
    TFlowchartImageOptions Options;
    for (int I = 0; I < Args.size(); ++I) {
        const QString &A = Args[I];
        if (A == QLatin1String("-h") || A == QLatin1String("--help")) {
            // Help also prints the usage to stderr, but exits with 0.
            Usage(QString());
            return 0;
        }
        // Both options take the next argument, and a later -o replaces an earlier one.
        if (A == QLatin1String("-o") || A == QLatin1String("--scale")) {
            if (I + 1 >= Args.size())
                return Usage(QStringLiteral("Після %1 потрібне значення").arg(A));
            const QString Value = Args[++I];
            if (A == QLatin1String("-o")) {
                Output = Value;
                continue;
            }
            const TTypedNumber Number = ReadTypedNumber(Value);
            const double Scale = Number.Value;
            // The range is inclusive: 10 and 1000 pass, while 5 or "abc" end with the usage text.
            if (!Number.Ok() || Scale < 10 || Scale > 1000)
                return Usage(
                    QStringLiteral("Масштаб має бути числом від 10 до 1000: %1").arg(Value));
            Options.Scale = Scale;
        } else if (A.startsWith(QLatin1Char('-'))) {
            // Any other argument that starts with "-", a lone "-" included, is an unknown option.
            return Usage(QStringLiteral("Невідомий параметр %1").arg(A));
        } else if (Input.isEmpty()) {
            Input = A;
        } else {
            // Only one algorithm file is taken, so a second plain argument is refused.
            return Usage(QStringLiteral("Зайвий аргумент %1").arg(A));
        }
    }
    if (Input.isEmpty() || Output.isEmpty())
        return Usage(QStringLiteral("Потрібні файл алгоритму і -o ФАЙЛ.png"));

    // Like every file the programs write: through a temporary file, so a
    // full disk leaves the old picture, not half of a new one.
    try {
        // A drawing over the picture limits raises EKalcetError, and so does an unreadable file;
        // both end below with status 2.
        const QImage Image = RenderFlowchartFile(Input, Options);
        QByteArray Png;
        QBuffer Buf(&Png);
        Buf.open(QIODevice::WriteOnly);
        // The PNG is encoded in memory, so nothing is written when encoding fails.
        if (!Image.save(&Buf, "PNG"))
            throw EStreamError(QStringLiteral("Не вдалося створити малюнок PNG"));
        WriteFileAtomically(Output, Png);
    } catch (const EKalcetError &E) {
        Print(stderr, E.Message());
        return 2;
    } catch (const std::bad_alloc &) {
        // This handler sits before the std::exception one because bad_alloc derives from it;
        // RenderFlowchart throws bad_alloc when the image cannot be allocated.
        Print(stderr, QStringLiteral("Не вистачило пам'яті для малюнка."));
        return 2;
    } catch (const std::exception &E) {
        Print(stderr, QStringLiteral("Помилка: %1").arg(QString::fromLocal8Bit(E.what())));
        return 2;
    }
    return 0;
}

// A platform already named in the environment is kept.
void PrepareFlowchartApplication()
{
    // No display is needed: the picture is drawn in memory.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}
