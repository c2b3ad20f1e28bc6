// kalcet-cli: runs, batch runs and file conversion without a window.
// "kalcet-cli --help" lists the commands, "kalcet-cli help COMMAND" tells one.
#include "CliArgs.h"
#include "CliBatch.h"
#include "CliPalette.h"
#include "CliRun.h"
#include "calc/TypesUnit.h"
#include "flowchart/FlowchartTool.h"
#include "model/AlgorithmJson.h"
#include "model/ComonProcedures.h"
#include "model/Errors.h"
#include "model/SafeFile.h"
#include "tasks/AlgorithmCheck.h"
#include "tasks/ProgramFolder.h"
#include "tasks/RtfReader.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QStringList>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

namespace {

// One option as both the help text and Parse see it; a null Value makes it a flag, so Parse never
// takes the next word for it and rejects "name=value".
struct TOption {
    const char *Name;
    const char *Value; // what the value is called; null for a flag
    const char *Help;
};

// One row of the command table: Parse finds the row by Name, checks the file count against
// MinFiles and MaxFiles, and main then calls Run with the parsed arguments. Details must not be
// null, since CommandHelp dereferences it; an empty string prints no paragraph.
struct TCommand {
    const char *Name;
    const char *Files; // the files as the synopsis names them
    // The inclusive bounds on the words left after the command and its options, e.g. 2 and 2 for
    // batch, 0 and 1 for help.
    int MinFiles, MaxFiles;
    const char *Summary;
    const char *Details;
    std::vector<TOption> Options;
    // Its return value becomes the exit status only after OutputWritten has confirmed that
    // standard output was written.
    int (*Run)(const TCliArgs &);
};

// Shared by several command lists, so the name, the value word and the help of the option read the
// same in each command's help.
const TOption SettingsOption{"--settings", "ФАЙЛ",
                             "одиниці, точність і параметри звіту з цього файлу замість "
                             "\"Kalcet.ini\" теки програми"};
const TOption NoVarsOption{"--no-vars", nullptr,
                           "значення за замовчуванням алгоритму замість збережених у \"Vars.ini\""};
const TOption MaxStepsOption{"--max-steps", "N",
                             "зупинити розрахунок після N кроків (типово 1000000)"};
const TOption MaxReportOption{"--max-report-mb", "N",
                              "зупинити розрахунок, коли звіт перевищить N МБ (типово 100)"};

// Checks the path with CheckRegularFile before opening it, and throws EStreamError with the
// system's reason when the open fails; main turns any such exception into ExitUsage. The whole
// file is read into memory at once.
QByteArray ReadAll(const QString &AFileName)
{
    QFile F(AFileName);
    CheckRegularFile(F.fileName());
    if (!F.open(QIODevice::ReadOnly))
        throw EStreamError(
            QStringLiteral("Не вдалося відкрити файл \"%1\": %2").arg(AFileName, F.errorString()));
    return F.readAll();
}

// The list index equals the TValType value, from 0 up to ValTypeCount - 1, so Dump and Build map
// type names with the same table.
QStringList ValueTypeNames()
{
    QStringList Types;
    for (int T = 0; T < ValTypeCount; ++T)
        Types << GetStrVarType(TValType(T));
    return Types;
}

// Writes the JSON bytes as they are, with no newline added; a failed write is caught afterwards by
// OutputWritten in main.
int Dump(const TCliArgs &A)
{
    const QByteArray Json = AlgorithmFileToJson(A.Files[0], ValueTypeNames());
    std::fwrite(Json.constData(), 1, size_t(Json.size()), stdout);
    return ExitDone;
}

// The JSON fills the block list and the algorithm name, which are then saved to the "-o" file;
// Parse has already made sure that "-o" was given.
int Build(const TCliArgs &A)
{
    TBlockList L;
    QString Name;
    AlgorithmFromJson(ReadAll(A.Files[0]), L, Name, ValueTypeNames());
    SaveAllBlocks(A.Value("-o"), L, Name);
    return ExitDone;
}

// The same shape as Build: the JSON is read, turned into a palette and saved to the "-o" path,
// which Parse requires.
int Palette(const TCliArgs &A)
{
    SavePalette(A.Value("-o"), PaletteFromJson(ReadAll(A.Files[0])));
    return ExitDone;
}

// The newline is added here because Out adds none.
int Text(const TCliArgs &A)
{
    Out(RtfToPlainText(ReadAll(A.Files[0])) + QLatin1Char('\n'));
    return ExitDone;
}

// Rebuilds the words in FlowchartToolMain's own form (file, "-o", path, then "--scale" and its
// value if given); the scale is passed on as text, unchecked here.
int Flowchart(const TCliArgs &A)
{
    QStringList Args{A.Files[0], QStringLiteral("-o"), A.Value("-o")};
    if (A.Has("--scale"))
        Args << QStringLiteral("--scale") << A.Value("--scale");
    return FlowchartToolMain(Args);
}

// The algorithm files beside AFileName whose sub-algorithm blocks call it,
// joined by ", "; empty when none does.
QString CallersOf(const QString &AFileName)
{
    // Paths are compared in canonical form, so a relative or linked path to the same file still
    // matches. Only "*.vac" files in the same folder are scanned, sorted by name, so "A.vac,
    // B.vac" comes out in a stable order.
    const QFileInfo Self(AFileName);
    QStringList Callers;
    for (const QFileInfo &F :
         Self.dir().entryInfoList({QStringLiteral("*.vac")}, QDir::Files, QDir::Name)) {
        // The file itself is skipped, so an algorithm that calls itself is not listed as its own
        // caller.
        if (F.canonicalFilePath() == Self.canonicalFilePath())
            continue;
        TBlockList L;
        QString Name;
        try {
            LoadAllBlocks(F.filePath(), L, nullptr, Name, nullptr);
        } catch (const std::exception &) {
            continue; // a damaged neighbour calls nothing
        }
        // An algorithm block's text is a path, resolved through ResolveProgramPath before
        // comparing; the break lists each calling file once, however many blocks call.
        for (const auto &B : L)
            if (B->GetTypeIndex() == btAlgorithm &&
                QFileInfo(ResolveProgramPath(B->Text())).canonicalFilePath() ==
                    Self.canonicalFilePath()) {
                Callers << F.fileName();
                break;
            }
    }
    return Callers.join(QStringLiteral(", "));
}

// The findings of the look over an algorithm, one a line: the block's number
// in the file, its text and what was found.
int Check(const TCliArgs &A)
{
    // Checked before LoadAllBlocks, so a path that is no regular file fails with that check's
    // error.
    CheckRegularFile(A.Files[0]);
    TBlockList L;
    QString Name;
    LoadAllBlocks(A.Files[0], L, nullptr, Name, nullptr);
    // Refs holds plain pointers into the blocks that L owns, so L must outlive CheckAlgorithm's
    // use of them and the printing loop.
    TBlockRefs Refs;
    for (const auto &B : L)
        Refs.push_back(B.get());
    // Called by an algorithm beside it, the file is a sub-algorithm: it reads
    // the names its caller defined.
    const QString Callers = CallersOf(A.Files[0]);
    // This note comes before the findings and changes how CheckAlgorithm judges undefined names.
    if (!Callers.isEmpty())
        Out(QStringLiteral("Підалгоритм (його викликає %1): імена, яких він не визначає, бере "
                           "від алгоритму, що його викликає.\n")
                .arg(Callers));
    const std::vector<TCheckFinding> Findings = CheckAlgorithm(Refs, !Callers.isEmpty());
    for (const TCheckFinding &F : Findings) {
        // A finding may have no block (a negative or out-of-range index); its text is then empty,
        // but the index is still printed.
        const bool HasBlock = F.BlockIndex >= 0 && size_t(F.BlockIndex) < L.size();
        QString Text = HasBlock ? L[size_t(F.BlockIndex)]->Text().simplified() : QString();
        // Long texts are cut to 60 characters: a 61-character text keeps 59 and gains an ellipsis.
        if (Text.size() > 60)
            Text = Text.left(59) + QChar(0x2026);
        Out(QStringLiteral("блок %1 «%2»: %3\n").arg(F.BlockIndex).arg(Text, F.Text));
    }
    // The status tells whether anything was found: ExitDone when nothing was, ExitCalc otherwise.
    if (Findings.empty()) {
        Out(QStringLiteral("Зауважень немає.\n"));
        return ExitDone;
    }
    return ExitCalc;
}

// Declared ahead because the command table names Help, while Help itself reads the table.
int Help(const TCliArgs &A);

// A function-local static, built once on the first call, so the pointers that FindCommand returns
// stay valid until the program ends. Its order sets the order of the help listing and of the short
// usage.
const std::vector<TCommand> &Commands()
{
    static const std::vector<TCommand> List = {
        {"run",
         "ALG.vac",
         1,
         1,
         "розрахувати алгоритм і надрукувати звіт",
         "Розраховує алгоритм над збереженими вхідними даними (\"Vars.ini\" теки програми; "
         "інструмент його не змінює) і друкує текст звіту, а за ним кожну таблицю результатів.\n"
         "ЗНАЧЕННЯ в --set: число в одиниці введення (h=60), число з однією з одиниць, "
         "що пропонуються для змінної (h=600мм), текст текстової змінної, клас матеріалу "
         "(ConClass=B30, ArmClass=A-II) або вибір бетону (ConType, HardType, DenType). Вибори "
         "одного бетону застосовуються разом у сталому порядку, хоч би в якому порядку їх "
         "задано. Що можна задати, показує команда inputs.",
         {{"--set", "ІМ'Я=ЗНАЧЕННЯ", "задати вхідне значення або матеріал (можна кілька разів)"},
          NoVarsOption,
          {"--rtf", "ФАЙЛ", "записати звіт у форматі RTF"},
          {"--html", "ФАЙЛ",
           "записати звіт, таблиці результатів, графіки (SVG) і перевірки в HTML"},
          MaxStepsOption,
          MaxReportOption,
          SettingsOption},
         RunCommand},
        {"inputs",
         "ALG.vac",
         1,
         1,
         "вхідні дані й матеріали алгоритму",
         "Друкує вхідні змінні з їхніми значеннями, одиницями та допустимими значеннями, а "
         "тоді матеріали з їхніми класами: усе, що можна задати через --set.",
         {NoVarsOption, SettingsOption},
         InputsCommand},
        {"batch",
         "ALG.vac CASES.csv",
         2,
         2,
         "розрахунок для кожного рядка таблиці випадків (CSV)",
         "Розраховує алгоритм для кожного рядка таблиці CASES.csv і записує таблицю результатів "
         "RESULTS.csv. Перший рядок таблиці випадків — імена вхідних даних, як їх бере --set "
         "(див. inputs); в імені можна вказати одиницю: h[см]. Кожен наступний рядок — один "
         "розрахунок: значення, як у --set (число в одиниці стовпця або введення, число з "
         "одиницею — 600мм, клас матеріалу); порожня клітинка лишає значення алгоритму. "
         "Роздільник — кома або, якщо він є в першому рядку, крапка з комою; значення в "
         "лапках може містити роздільник, розрив рядка і лапки (подвоєні: \"\"). Стовпець, що "
         "не є вхідним значенням алгоритму, два стовпці одного значення і ім'я в --out, якого "
         "алгоритм не має (не вхідна змінна, не змінна матеріалу і не обчислена блоком дії), — "
         "помилки: нічого не розраховується.\n"
         "Рядок результатів: вхідні значення, як їх задано; змінні з --out — лише числа в "
         "одиниці із заголовка стовпця: одиниці відображення їхнього типу величини (налаштування, "
         "--settings), для змінної без типу — одиниці введення вхідного значення або основні "
         "одиниці (м, Н) розрахованого, для текстової — її текст; для кожної умови, що її "
         "перевірив розрахунок (блок умови, що порівнює числа, з часткою від граничного значення "
         "чи без неї), — висновок (\"виконано\" чи \"не виконано\"), а якщо звіт показує частку, "
         "то й частка у відсотках. Умови циклів, умови запису в таблицю результатів і порівняння "
         "текстів (вибір гілки за класом) перевірками не є. Якщо якийсь рядок не вдався, є "
         "стовпець \"помилка\" з повідомленням; інші рядки розраховуються далі.\n"
         "Рядки розраховують N процесів одночасно; порядок і вміст результатів не залежать від N. "
         "Перебіг — у стандартному потоці помилок.",
         {{"-o", "RESULTS.csv", "таблиця результатів (обов'язково)"},
          {"--out", "ІМ'Я,...", "змінні результатів для таблиці (можна кілька разів)"},
          {"--jobs", "N", "кількість процесів (типово — кількість ядер)"},
          NoVarsOption,
          MaxStepsOption,
          MaxReportOption,
          SettingsOption},
         BatchCommand},
        {"check",
         "ALG.vac",
         1,
         1,
         "перевірити алгоритм: імена, формули й розмірності",
         "Друкує зауваження до алгоритму, по одному в рядку, з номером і текстом блоку: імена, "
         "яких нічого не визначає до блоку, формули й умови, що не читаються, таблиці, яких "
         "ніщо не заповнює, відсутні підалгоритми, а також розмірності: сума чи "
         "порівняння "
         "величин різної розмірності, число без одиниць, додане до величини з розмірністю чи "
         "порівняне з нею, результат, розмірність якого не відповідає оголошеному типу "
         "величини, функція чи показник степеня від величини з розмірністю. Файл, який викликає "
         "інший алгоритм з тієї ж теки, перевіряється як підалгоритм: імена, яких він не "
         "визначає, він бере від того, хто його викликає. Код завершення 0 — "
         "зауважень немає, 1 — є зауваження.",
         {},
         Check},
        {"dump",
         "ALG.vac",
         1,
         1,
         "алгоритм як JSON у стандартний вивід",
         "Друкує алгоритм у текстовій формі JSON (див. docs/algorithm-json.md).",
         {},
         Dump},
        {"build",
         "ALG.json",
         1,
         1,
         "алгоритм з JSON у файл .vac",
         "Перевіряє JSON і записує файл алгоритму; для кожної помилки називає шлях поля і "
         "допустимі значення.",
         {{"-o", "ALG.vac", "файл алгоритму (обов'язково)"}},
         Build},
        {"palette",
         "PALETTE.json",
         1,
         1,
         "файл палітри Alg.act з опису",
         "Записує файл палітри з його опису в JSON.",
         {{"-o", "Alg.act", "файл палітри (обов'язково)"}},
         Palette},
        {"flowchart",
         "ALG.vac",
         1,
         1,
         "блок-схема як малюнок PNG",
         "Малює блок-схему алгоритму без дисплея.",
         {{"-o", "ФАЙЛ.png", "малюнок (обов'язково)"},
          {"--scale", "N", "масштаб у відсотках, від 10 до 1000"}},
         Flowchart},
        {"text",
         "REPORT.rtf",
         1,
         1,
         "простий текст звіту",
         "Друкує текст звіту RTF так, як його читає програма розрахунків.",
         {},
         Text},
        {"help", "[КОМАНДА]", 0, 1, "ця довідка або довідка про команду", "", {}, Help},
    };
    return List;
}

// Compares the exact, case-sensitive name; unknown names give null.
const TCommand *FindCommand(const QString &AName)
{
    for (const TCommand &C : Commands())
        if (AName == QLatin1String(C.Name))
            return &C;
    return nullptr;
}

// Only "-o" of build, palette, flowchart and batch is mandatory: Synopsis prints it without
// brackets, and Parse throws when it is absent. A new command with a mandatory "-o" has to be
// added here.
bool Required(const TCommand &C, const char *AOption)
{
    return (QLatin1String(C.Name) == QLatin1String("build") ||
            QLatin1String(C.Name) == QLatin1String("palette") ||
            QLatin1String(C.Name) == QLatin1String("flowchart") ||
            QLatin1String(C.Name) == QLatin1String("batch")) &&
           QLatin1String(AOption) == QLatin1String("-o");
}

// For build this gives "kalcet-cli build ALG.json -o ALG.vac"; option names are Latin-1, but the
// file and value words are decoded as UTF-8 because they may be Cyrillic.
QString Synopsis(const TCommand &C)
{
    QString S =
        QStringLiteral("kalcet-cli %1 %2").arg(QLatin1String(C.Name), QString::fromUtf8(C.Files));
    for (const TOption &O : C.Options) {
        QString Opt = QString::fromLatin1(O.Name);
        if (O.Value)
            Opt += QLatin1Char(' ') + QString::fromUtf8(O.Value);
        S += QLatin1Char(' ') +
             (Required(C, O.Name) ? Opt : QLatin1Char('[') + Opt + QLatin1Char(']'));
    }
    return S;
}

// Appended to both the general help and each command's help.
const char *const ExitStatuses =
    "Код завершення:\n"
    "  0  виконано\n"
    "  1  помилка розрахунку (повідомлення в стандартному потоці помилок, звіт до місця\n"
    "     помилки — у стандартному виводі); для batch: хоча б один рядок не вдався;\n"
    "     для check: є зауваження\n"
    "  2  помилка виклику, файлу або вхідних даних (зокрема невиконана умова перевірки\n"
    "     вхідних даних): розрахунок не починався\n";

// Command names are padded to 10 columns so that the summaries line up.
QString GeneralHelp()
{
    QString S = QStringLiteral("kalcet-cli — розрахунки й перетворення файлів без вікна.\n\n"
                               "Використання: kalcet-cli КОМАНДА ФАЙЛ... [ПАРАМЕТРИ]\n"
                               "Параметри можна писати перед файлами або після них.\n\nКоманди:\n");
    for (const TCommand &C : Commands())
        S += QStringLiteral("  %1 %2\n")
                 .arg(QString::fromLatin1(C.Name).leftJustified(10), QString::fromUtf8(C.Summary));
    S += QStringLiteral("\nkalcet-cli help КОМАНДА (або kalcet-cli КОМАНДА --help) — опис команди "
                        "та її параметрів.\n\n");
    return S + QString::fromUtf8(ExitStatuses);
}

// Words run on to lines of at most AWidth characters, each after AIndent.
QString Wrapped(const QString &AText, int AWidth, const QString &AIndent = QString())
{
    // Each line of AText is wrapped on its own, so its breaks are kept; runs of spaces collapse
    // because empty words are skipped. With a width of 10, "aaa bbb ccc" gives "aaa bbb" (7) and
    // then "ccc", since 7 + 1 + 3 = 11. A word longer than AWidth gets a line of its own and
    // exceeds the width.
    QStringList Lines;
    for (const QString &Paragraph : AText.split(QLatin1Char('\n'))) {
        QString Line;
        for (const QString &W : Paragraph.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            if (!Line.isEmpty() && Line.size() + 1 + W.size() > AWidth) {
                Lines << Line;
                Line.clear();
            }
            Line += (Line.isEmpty() ? QString() : QStringLiteral(" ")) + W;
        }
        Lines << Line;
    }
    // AIndent goes before the first line as well as after each break.
    return AIndent + Lines.join(QLatin1Char('\n') + AIndent);
}

// The option column is 2 spaces, 22 padded characters and 1 space, which is 25 columns; the help
// is wrapped to 53 so that lines end at 78, the same width as the details. The mid(25) drops the
// first line's indent, because the format already places it. An option longer than 22 characters
// is not cut and pushes its first line to the right.
QString CommandHelp(const TCommand &C)
{
    QString S = QStringLiteral("%1\n\n%2\n").arg(Synopsis(C), QString::fromUtf8(C.Summary));
    if (*C.Details)
        S += QLatin1Char('\n') + Wrapped(QString::fromUtf8(C.Details), 78) + QLatin1Char('\n');
    if (!C.Options.empty()) {
        S += QStringLiteral("\nПараметри:\n");
        for (const TOption &O : C.Options) {
            QString Opt = QString::fromLatin1(O.Name);
            if (O.Value)
                Opt += QLatin1Char(' ') + QString::fromUtf8(O.Value);
            S += QStringLiteral("  %1 %2\n")
                     .arg(Opt.leftJustified(22),
                          Wrapped(QString::fromUtf8(O.Help), 53, QString(25, QLatin1Char(' ')))
                              .mid(25));
        }
    }
    return S + QLatin1Char('\n') + QString::fromUtf8(ExitStatuses);
}

// Help reaches here either as the "help" command or from a "--help" that Parse turned into it;
// with no file it prints the general help.
int Help(const TCliArgs &A)
{
    if (A.Files.isEmpty()) {
        Out(GeneralHelp());
        return ExitDone;
    }
    const TCommand *C = FindCommand(A.Files[0]);
    if (!C)
        throw EUsage{QStringLiteral("Невідома команда \"%1\". Команди: %2").arg(A.Files[0], [] {
            QStringList N;
            for (const TCommand &C : Commands())
                N << QLatin1String(C.Name);
            return N.join(QStringLiteral(", "));
        }())};
    Out(CommandHelp(*C));
    return ExitDone;
}

// Printed when there are no words at all, and inside the errors for an unknown or missing command.
QString ShortUsage()
{
    QString S = QStringLiteral("Використання:\n");
    for (const TCommand &C : Commands())
        S += QStringLiteral("  %1\n").arg(Synopsis(C));
    return S + QStringLiteral("Докладніше: kalcet-cli --help");
}

// Reads the words after the program name. A word that starts with "-" is an
// option of the command (with its value in the next word or after "="), "--"
// ends the options; the first other word is the command, the rest its files.
TCliArgs Parse(const QStringList &AWords, const TCommand *&ACommand)
{
    // Options are held in Pending in the order given and checked against the command only after
    // the loop, because they may come before the command word.
    TCliArgs A;
    ACommand = nullptr;
    bool Help = false, OptionsEnded = false;
    std::vector<std::pair<QString, QString>> Pending; // read before the command was known
    for (int I = 0; I < AWords.size(); ++I) {
        const QString &W = AWords[I];
        // After "--", every word is a command or a file, even one that starts with "-".
        if (!OptionsEnded && W == QLatin1String("--")) {
            OptionsEnded = true;
            continue;
        }
        // A lone "-" has size 1, so it counts as a file, not an option.
        if (!OptionsEnded && W.startsWith(QLatin1Char('-')) && W.size() > 1) {
            // "--help" or "-h" anywhere before "--" wins over all other parsing, see below.
            if (W == QLatin1String("--help") || W == QLatin1String("-h")) {
                Help = true;
                continue;
            }
            // The first "=" splits: "--set=h=60" gives the name "--set" and the value "h=60".
            const qsizetype Eq = W.indexOf(QLatin1Char('='));
            const QString Name = Eq > 0 ? W.left(Eq) : W;
            // The option's kind comes from the command; one given before the
            // command takes a value when any command's option of that name does.
            const TOption *Known = nullptr;
            // Until the command is known, every command's options are searched; afterwards only
            // its own.
            for (const TCommand &C : Commands())
                if (!ACommand || &C == ACommand)
                    for (const TOption &O : C.Options)
                        if (Name == QLatin1String(O.Name))
                            Known = &O;
            if (!Known)
                throw EUsage{ACommand
                                 ? QStringLiteral("Невідомий параметр %1 команди %2. Див. "
                                                  "kalcet-cli help %2")
                                       .arg(Name, A.Command)
                                 : QStringLiteral("Невідомий параметр %1. Див. kalcet-cli --help")
                                       .arg(Name)};
            QString Value;
            // The value comes from after "=" or else the next word, whatever that word looks like:
            // "--max-steps 500" consumes "500".
            if (Known->Value) {
                if (Eq > 0)
                    Value = W.mid(Eq + 1);
                else if (I + 1 < AWords.size())
                    Value = AWords[++I];
                else
                    throw EUsage{QStringLiteral("Після %1 потрібне значення: %2")
                                     .arg(Name, QString::fromUtf8(Known->Value))};
            } else if (Eq > 0) {
                throw EUsage{QStringLiteral("Параметр %1 не має значення").arg(Name)};
            }
            Pending.emplace_back(Name, Value);
            continue;
        }
        // The first word that is neither an option nor ignored becomes the command; the later ones
        // become files.
        if (!ACommand) {
            ACommand = FindCommand(W);
            if (!ACommand)
                throw EUsage{QStringLiteral("Невідома команда \"%1\".\n%2").arg(W, ShortUsage())};
            A.Command = W;
            continue;
        }
        A.Files << W;
    }
    // "run --help" and "--help run" both become "help run"; "--help" alone gives the general help.
    // Options are dropped, and the file-count and option checks below are skipped, so a help
    // request never fails on them.
    if (Help) {
        A.Files = ACommand && A.Command != QLatin1String("help") ? QStringList{A.Command} : A.Files;
        A.Command = QStringLiteral("help");
        A.Options.clear();
        ACommand = FindCommand(A.Command);
        return A;
    }
    if (!ACommand)
        throw EUsage{ShortUsage()};
    // Options given before the command must be its own.
    for (const auto &[Name, Value] : Pending) {
        bool Own = false;
        for (const TOption &O : ACommand->Options)
            Own = Own || Name == QLatin1String(O.Name);
        if (!Own)
            throw EUsage{QStringLiteral("Невідомий параметр %1 команди %2. Див. kalcet-cli help %2")
                             .arg(Name, A.Command)};
        A.Options.emplace_back(Name, Value);
    }
    // Too few files names what the command needs; too many names the last word, e.g. a third file
    // given to batch.
    if (A.Files.size() < ACommand->MinFiles || A.Files.size() > ACommand->MaxFiles)
        throw EUsage{
            A.Files.size() < ACommand->MinFiles
                ? QStringLiteral("Команді %1 потрібно: %2\n%3")
                      .arg(A.Command, QString::fromUtf8(ACommand->Files), Synopsis(*ACommand))
                : QStringLiteral("Зайвий аргумент \"%1\"\n%2")
                      .arg(A.Files.last(), Synopsis(*ACommand))};
    // Runs after the file count, so a call with both faults reports the missing file first.
    for (const TOption &O : ACommand->Options)
        if (Required(*ACommand, O.Name) && !A.Has(QLatin1String(O.Name)))
            throw EUsage{QStringLiteral("Команді %1 потрібен параметр %2 %3\n%4")
                             .arg(A.Command, QLatin1String(O.Name), QString::fromUtf8(O.Value),
                                  Synopsis(*ACommand))};
    return A;
}

} // namespace

// A linear scan by exact name; options are few.
bool TCliArgs::Has(const QString &AName) const
{
    for (const auto &O : Options)
        if (O.first == AName)
            return true;
    return false;
}

// The last occurrence wins: "--max-steps 10 --max-steps 20" gives "20"; ADefault is returned only
// when the option is absent.
QString TCliArgs::Value(const QString &AName, const QString &ADefault) const
{
    QString V = ADefault;
    for (const auto &O : Options)
        if (O.first == AName)
            V = O.second;
    return V;
}

// Every occurrence in the given order, for options that may repeat, such as "--set" and "--out".
QStringList TCliArgs::Values(const QString &AName) const
{
    QStringList V;
    for (const auto &O : Options)
        if (O.first == AName)
            V << O.second;
    return V;
}

// Writes UTF-8 with no newline and no flush; write errors show up later in OutputWritten through
// ferror.
void Out(const QString &AText)
{
    const QByteArray B = AText.toUtf8();
    std::fwrite(B.constData(), 1, size_t(B.size()), stdout);
}

// Adds the newline itself, so callers pass bare messages.
void Err(const QString &AText)
{
    const QByteArray B = AText.toUtf8() + '\n';
    std::fwrite(B.constData(), 1, size_t(B.size()), stderr);
}

// What the command printed must have reached its destination: a report or
// a dump cut short by a full disk is no success.
int OutputWritten(int AStatus)
{
    // errno still holds why the write that set the stream's error failed.
    if (std::fflush(stdout) == 0 && !std::ferror(stdout))
        return AStatus;
    // errno is copied before Err writes, since that write could change it; a zero errno is
    // reported as EIO. Any failure replaces the command's own status with ExitUsage.
    const int Code = errno;
    Err(QStringLiteral("Не вдалося записати стандартний вивід: %1")
            .arg(QString::fromLocal8Bit(std::strerror(Code ? Code : EIO))));
    return ExitUsage;
}

int main(int argc, char **argv)
{
    // Only the picture needs the GUI classes (fonts, painting); it draws
    // offscreen, so no display is needed.
    bool Picture = false;
    // The raw arguments are scanned before any Qt object exists, because the kind of application
    // object must be chosen before it is built; any word equal to "flowchart" selects the GUI one.
    for (int I = 1; I < argc; ++I)
        Picture = Picture || std::string(argv[I]) == "flowchart";
    std::unique_ptr<QCoreApplication> AppPtr;
    if (Picture) {
        // Called before QGuiApplication is constructed.
        PrepareFlowchartApplication();
        AppPtr = std::make_unique<QGuiApplication>(argc, argv);
    } else
        AppPtr = std::make_unique<QCoreApplication>(argc, argv);
    // AppPtr owns the application until main returns; the rest of main uses it only through the
    // base class.
    QCoreApplication &App = *AppPtr;
    // Set before any command runs, so every number read or printed later uses the locale's
    // separator.
    InitDecimalSeparatorFromLocale();
    // Messages that let the work go on are printed; the work goes on.
    SetSoftErrorHandler(Err);
    SetErrorBoxHandler(Err);

    // Qt's decoded arguments, minus the program name.
    const QStringList Words = App.arguments().mid(1);
    if (Words.isEmpty()) {
        Err(ShortUsage());
        return ExitUsage;
    }
    try {
        const TCommand *Command = nullptr;
        // A worker of a batch started by the tool itself.
        if (Words.size() > 3 && Words[0] == QLatin1String(BatchWorkerWord))
            return OutputWritten(BatchWorker(Words[1].toInt(), std::max(1, Words[2].toInt()),
                                             Parse(Words.mid(3), Command)));
        const TCliArgs Args = Parse(Words, Command);
        // Command is not null here: Parse either sets it or throws.
        return OutputWritten(Command->Run(Args));
    } catch (const EUsage &E) {
        Err(E.Message);
        return ExitUsage;
    } catch (const EKalcetError &E) {
        Err(E.Message());
        return ExitUsage;
    } catch (const std::bad_alloc &) {
        Err(QStringLiteral("Не вистачило пам'яті."));
        return ExitUsage;
    } catch (const std::exception &E) {
        Err(QStringLiteral("Помилка: %1").arg(QString::fromLocal8Bit(E.what())));
        return ExitUsage;
    } catch (...) {
        Err(QStringLiteral("Невідома помилка."));
        return ExitUsage;
    }
}
