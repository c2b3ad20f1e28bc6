// kalcet-cli: batch runs and file conversion without a window.
//
//   kalcet-cli run ALG.vac [--set NAME=VALUE]... [--no-vars] [--rtf FILE] [--html FILE]
//                                           [--max-steps N]
//   kalcet-cli inputs ALG.vac [--no-vars]
//   kalcet-cli dump ALG.vac                  the algorithm as JSON on stdout
//   kalcet-cli build ALG.json -o ALG.vac     JSON back to an algorithm file
//   kalcet-cli palette PALETTE.json -o Alg.act
//   kalcet-cli flowchart ALG.vac -o FILE.png [--scale N]
//   kalcet-cli text REPORT.rtf               a report's plain text, as the workbench reads it
//
// Exit status: 0 done, 1 calculation error, 2 usage or file error or inputs that
// break the algorithm's input conditions.
#include "CliPalette.h"
#include "CliRun.h"
#include "flowchart/FlowchartTool.h"
#include "model/AlgorithmJson.h"
#include "model/ComonProcedures.h"
#include "model/Errors.h"
#include "model/SafeFile.h"
#include "tasks/RtfReader.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <memory>
#include <string>
#include <QFile>
#include <QStringList>
#include <cstdio>

namespace {

constexpr int ExitDone = 0;
constexpr int ExitUsage = 2;

void PrintErr(const QString &AText)
{
    std::fprintf(stderr, "%s\n", AText.toLocal8Bit().constData());
}

int Usage()
{
    PrintErr(QStringLiteral(
        "Використання:\n"
        "  kalcet-cli run ALG.vac [--set ІМ'Я=ЗНАЧЕННЯ]... [--no-vars] [--rtf ФАЙЛ] [--html ФАЙЛ]\n"
        "                         [--max-steps N]\n"
        "  kalcet-cli inputs ALG.vac [--no-vars]\n"
        "  kalcet-cli dump ALG.vac\n"
        "  kalcet-cli build ALG.json -o ALG.vac\n"
        "  kalcet-cli palette PALETTE.json -o Alg.act\n"
        "  kalcet-cli flowchart ALG.vac -o FILE.png [--scale N]\n"
        "  kalcet-cli text REPORT.rtf"));
    return ExitUsage;
}

QByteArray ReadAll(const QString &AFileName)
{
    QFile F(AFileName);
    if (!F.open(QIODevice::ReadOnly))
        throw EStreamError(QStringLiteral("Не вдалося відкрити файл \"%1\": %2")
                               .arg(AFileName, F.errorString()));
    return F.readAll();
}

// "IN -o OUT" of the conversion commands.
bool InOut(const QStringList &AArgs, QString &AIn, QString &AOut)
{
    if (AArgs.size() != 4 || AArgs[2] != QLatin1String("-o"))
        return false;
    AIn = AArgs[1];
    AOut = AArgs[3];
    return true;
}

int Dump(const QStringList &AArgs)
{
    if (AArgs.size() != 2)
        return Usage();
    const QByteArray Json = AlgorithmFileToJson(AArgs[1]);
    std::fwrite(Json.constData(), 1, size_t(Json.size()), stdout);
    return ExitDone;
}

int Build(const QStringList &AArgs)
{
    QString In, Out;
    if (!InOut(AArgs, In, Out))
        return Usage();
    TBlockList L;
    QString Name;
    AlgorithmFromJson(ReadAll(In), L, Name);
    SaveAllBlocks(Out, L, Name);
    return ExitDone;
}

int Palette(const QStringList &AArgs)
{
    QString In, Out;
    if (!InOut(AArgs, In, Out))
        return Usage();
    SavePalette(Out, PaletteFromJson(ReadAll(In)));
    return ExitDone;
}

int Text(const QStringList &AArgs)
{
    if (AArgs.size() != 2)
        return Usage();
    const QByteArray Out = RtfToPlainText(ReadAll(AArgs[1])).toUtf8() + '\n';
    std::fwrite(Out.constData(), 1, size_t(Out.size()), stdout);
    return ExitDone;
}

} // namespace

int main(int argc, char **argv)
{
    // Only the picture needs the GUI classes (fonts, painting); it draws
    // offscreen, so no display is needed.
    const bool Picture = argc > 1 && std::string(argv[1]) == "flowchart";
    std::unique_ptr<QCoreApplication> AppPtr;
    if (Picture) {
        PrepareFlowchartApplication();
        AppPtr = std::make_unique<QGuiApplication>(argc, argv);
    } else
        AppPtr = std::make_unique<QCoreApplication>(argc, argv);
    QCoreApplication &App = *AppPtr;
    InitDecimalSeparatorFromLocale();
    // Messages that let the work go on are printed; the work goes on.
    SetSoftErrorHandler(PrintErr);
    SetErrorBoxHandler(PrintErr);

    const QStringList Args = App.arguments().mid(1);
    if (Args.isEmpty())
        return Usage();
    try {
        const QString Cmd = Args[0];
        if (Cmd == QLatin1String("run"))
            return RunCommand(Args);
        if (Cmd == QLatin1String("inputs"))
            return InputsCommand(Args);
        if (Cmd == QLatin1String("dump"))
            return Dump(Args);
        if (Cmd == QLatin1String("build"))
            return Build(Args);
        if (Cmd == QLatin1String("palette"))
            return Palette(Args);
        if (Cmd == QLatin1String("text"))
            return Text(Args);
        if (Cmd == QLatin1String("flowchart"))
            return FlowchartToolMain(Args.mid(1));
        return Usage();
    } catch (const EKalcetError &E) {
        PrintErr(E.Message());
        return ExitUsage;
    }
}
