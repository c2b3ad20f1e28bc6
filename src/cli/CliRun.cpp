/*
 * Shared steps of the command-line tool: reading settings and the step and report-size limits,
 * parsing --set, loading and preparing an algorithm task, and wording failures. RunCommand goes
 * settings, limits, assignments, task, inputs, then Calc, and prints the plain-text report and
 * each result table whether or not the run finished; InputsCommand lists a task's inputs. Library
 * errors on files, settings and inputs become EUsage, ending with status 2, while failures during
 * the calculation give status 1.
 */
#include "CliRun.h"

#include "calc/Vars.h"
#include "model/ComonProcedures.h"
#include "model/Errors.h"
#include "model/SafeFile.h"
#include "tasks/CalcReport.h"
#include "tasks/KalcetIni.h"
#include "tasks/ProgramFolder.h"
#include "tasks/ReportHtml.h"
#include "tasks/ResTabel.h"
#include "tasks/RtfReader.h"
#include "tasks/TaskInputs.h"
#include "tasks/TaskTypes.h"

#include <QFile>
#include <QFileInfo>

namespace {

// A result table as a text grid: a header of names and units, then the rows.
QString TableText(const TResTabel &T)
{
    // A table without columns gives empty text; the caller still puts a newline before it.
    const int Cols = T.ColCouunt();
    if (Cols == 0)
        return QString();
    const int Rows = T.RowCouunt();
    std::vector<QStringList> Cells(static_cast<size_t>(Cols));
    for (int C = 0; C < Cols; ++C) {
        // The header is the name and unit of the column's first filled row; a column with no
        // variable in any row keeps its index, as "[2]".
        QString Head = QStringLiteral("[%1]").arg(C);
        for (int R = 0; R < Rows; ++R)
            if (const TVar *V = T.GetVar(C, R)) {
                Head = V->RozStr().isEmpty() ? V->Name()
                                             : QStringLiteral("%1, %2").arg(V->Name(), V->RozStr());
                break;
            }
        Cells[size_t(C)] << Head;
        // Cells[C][0] holds the header and cells 1..Rows the values, which is why the print loop
        // runs R from 0 to Rows inclusive.
        for (int R = 0; R < Rows; ++R) {
            const TVar *V = T.GetVar(C, R);
            Cells[size_t(C)] << (V ? V->ValueStr() : QString());
        }
    }
    // Each column is right-justified to its longest cell, header included: a header "h, см" (5
    // chars) over "12.5" gives width 5 and the cell " 12.5".
    std::vector<int> Width(static_cast<size_t>(Cols), 0);
    for (int C = 0; C < Cols; ++C)
        for (const QString &S : Cells[size_t(C)])
            Width[size_t(C)] = std::max(Width[size_t(C)], int(S.size()));
    QString Text = QStringLiteral("Таблиця \"%1\"\n").arg(T.Name());
    for (int R = 0; R <= Rows; ++R) {
        QStringList Line;
        for (int C = 0; C < Cols; ++C)
            Line << Cells[size_t(C)][R].rightJustified(Width[size_t(C)]);
        Text += Line.join(QStringLiteral(" | ")) + QLatin1Char('\n');
        // After the header only, a rule of dashes per column joined by "-+-", which lines up with
        // the " | " separators of the rows.
        if (R == 0) {
            QStringList Rule;
            for (int C = 0; C < Cols; ++C)
                Rule << QString(Width[size_t(C)], QLatin1Char('-'));
            Text += Rule.join(QStringLiteral("-+-")) + QLatin1Char('\n');
        }
    }
    return Text;
}

void WriteOutput(const QString &AFile, const QByteArray &ABytes)
{
    try {
        // A failed write becomes EUsage, so the command ends with the usage status.
        WriteFileAtomically(AFile, ABytes);
    } catch (const EKalcetError &E) {
        throw EUsage{E.Message()};
    }
}

// What a file that is not an algorithm looks like, for the message; empty
// when it may be one.
QString LooksLike(const QString &AFile)
{
    QFile F(AFile);
    // No guess for a path that is not a regular file, is a special target or will not open; the
    // caller's own message then stands.
    if (!QFileInfo(AFile).isFile() || IsSpecialTarget(AFile) || !F.open(QIODevice::ReadOnly))
        return QString();
    // Only the first 64 bytes are looked at, with a UTF-8 byte-order mark and surrounding
    // whitespace stripped before matching.
    QByteArray Head = F.read(64);
    if (Head.startsWith("\xEF\xBB\xBF"))
        Head = Head.mid(3);
    Head = Head.trimmed();
    // "{\rtf" is tested before "{" because an RTF report also starts with a brace and would
    // otherwise be taken for JSON.
    if (Head.startsWith("{\\rtf"))
        return QStringLiteral("це звіт RTF (його текст друкує kalcet-cli text %1)").arg(AFile);
    if (Head.startsWith('{') || Head.startsWith('['))
        return QStringLiteral(
                   "це текст JSON — мабуть, текстова форма алгоритму; спершу зробіть з неї файл "
                   "алгоритму: kalcet-cli build %1 -o ALG.vac")
            .arg(AFile);
    return QString();
}

} // namespace

void LoadSettings(const TCliArgs &AArgs)
{
    try {
        // Without --settings, StartValueGenerate runs with no file; a named file must exist as a
        // regular file, else the run stops before any algorithm is read.
        if (!AArgs.Has(QStringLiteral("--settings"))) {
            StartValueGenerate();
            return;
        }
        const QString File = AArgs.Value(QStringLiteral("--settings"));
        if (!QFileInfo(File).isFile())
            throw EUsage{
                QStringLiteral("--settings: файл налаштувань \"%1\" не знайдено.").arg(File)};
        StartValueGenerate(File);
    } catch (const EKalcetError &E) {
        throw EUsage{E.Message()};
    }
}

// The checks run in this order: the file exists, it does not look like RTF or JSON, it loads, then
// Prepare and, only when AStoredValues is set, LoadInVars.
std::unique_ptr<TAlgorithmTask> CreateTask(const QString &AFile, bool AStoredValues)
{
    const QFileInfo Info(AFile);
    if (!Info.isFile())
        throw EUsage{QStringLiteral("Файл алгоритму \"%1\" не знайдено.").arg(AFile)};
    const QString Other = LooksLike(AFile);
    if (!Other.isEmpty())
        throw EUsage{QStringLiteral("\"%1\" не є файлом алгоритму (.vac): %2").arg(AFile, Other)};
    // The palette keeps paths relative to the program folder; a file outside
    // it is used by its full path.
    const QString Full = Info.absoluteFilePath();
    std::unique_ptr<TAlgorithmTask> Task;
    try {
        Task = std::make_unique<TAlgorithmTask>(Full);
    } catch (const EKalcetError &E) {
        throw EUsage{QStringLiteral("Не вдалося прочитати алгоритм \"%1\": %2\n"
                                    "Файл алгоритму (.vac) пише редактор алгоритмів або команда "
                                    "kalcet-cli build з текстової форми JSON.")
                         .arg(AFile, E.Message())};
    }
    // The folder comes back without a trailing slash. With folder C:/K, the file C:/K/alg/a.vac is
    // given the path "alg\a.vac"; a file outside the folder keeps its full path with forward
    // slashes.
    const QString Folder = QFileInfo(ProgramFolder() + QLatin1Char('/')).absolutePath();
    QString Path = Full;
    if (Full.startsWith(Folder + QLatin1Char('/')))
        Path = Full.mid(Folder.size() + 1).replace(QLatin1Char('/'), QLatin1Char('\\'));
    Task->SetPath(Path);
    try {
        Task->Prepare();
        if (AStoredValues)
            Task->LoadInVars();
    } catch (const EKalcetError &E) {
        throw EUsage{E.Message()};
    }
    return Task;
}

std::vector<std::pair<QString, QString>> SetAssignments(const QStringList &ASets)
{
    std::vector<std::pair<QString, QString>> Assignments;
    for (const QString &S : ASets) {
        // Splitting is at the first "=", so a value may itself hold "=". Eq is -1 with no "=" and
        // 0 with an empty name; both are refused. Only the name is trimmed: "h = 5" gives ("h", "
        // 5"). Repeated names are all kept, in the order given.
        const qsizetype Eq = S.indexOf(QLatin1Char('='));
        if (Eq <= 0)
            throw EUsage{QStringLiteral("--set очікує ІМ'Я=ЗНАЧЕННЯ, отримано \"%1\"").arg(S)};
        Assignments.emplace_back(S.left(Eq).trimmed(), S.mid(Eq + 1));
    }
    return Assignments;
}

// About ten seconds of a run and a few hundred megabytes at most by
// default: a loop that never ends is stopped with the report so far.
qint64 MaxSteps(const TCliArgs &AArgs)
{
    bool Ok = false;
    // The default is 1000000 steps; zero, a negative number or text that does not read as an
    // integer is refused.
    const qint64 N =
        AArgs.Value(QStringLiteral("--max-steps"), QStringLiteral("1000000")).toLongLong(&Ok);
    if (!Ok || N <= 0)
        throw EUsage{QStringLiteral("--max-steps очікує додатне ціле число")};
    return N;
}

qint64 MaxReportBytes(const TCliArgs &AArgs)
{
    bool Ok = false;
    // The option is in megabytes, its default the report's DefaultSizeLimit in whole megabytes.
    // The top bound of 1048576 keeps the product at most 2^40 bytes, well inside qint64; 64 gives
    // 67108864.
    const qint64 Mb = AArgs
                          .Value(QStringLiteral("--max-report-mb"),
                                 QString::number(TCalcReport::DefaultSizeLimit / (1024 * 1024)))
                          .toLongLong(&Ok);
    if (!Ok || Mb <= 0 || Mb > 1024 * 1024)
        throw EUsage{QStringLiteral("--max-report-mb очікує ціле число від 1 до 1048576")};
    return Mb * 1024 * 1024;
}

QString DamagedAlgorithmText(const QStringList &ALoadWarnings)
{
    // A single warning is quoted as it is; several are given only as their count.
    return QStringLiteral("Файл алгоритму пошкоджено (%1), частину алгоритму відкинуто під час "
                          "читання: звіт може бути неповним.")
        .arg(ALoadWarnings.size() == 1 ? ALoadWarnings.first()
                                       : QStringLiteral("%1 помилок").arg(ALoadWarnings.size()));
}

QString RunErrorText(const TAlgorithmTask &ATask, const EKalcetError &AError)
{
    const TLiveBlock *B = ATask.FailedBlock();
    // When the task knows the block that failed, the message is prefixed with that block's
    // description.
    return B ? ATask.DescribeBlock(*B) + QStringLiteral(": ") + AError.Message() : AError.Message();
}

int RunCommand(const TCliArgs &AArgs)
{
    // Settings, limits and --set are all checked before the algorithm is loaded, so a bad option
    // is refused without reading the file.
    LoadSettings(AArgs);
    const qint64 Steps = MaxSteps(AArgs);
    const qint64 ReportBytes = MaxReportBytes(AArgs);
    const auto Assignments = SetAssignments(AArgs.Values(QStringLiteral("--set")));
    std::unique_ptr<TAlgorithmTask> Task =
        CreateTask(AArgs.Files[0], !AArgs.Has(QStringLiteral("--no-vars")));
    try {
        SetInputs(*Task, Assignments);
    } catch (const EInputError &E) {
        throw EUsage{QStringLiteral("--set ") + E.Message()};
    }
    Task->RunControl().SetStepLimit(Steps);
    Task->CalcReport().SetSizeLimit(ReportBytes);

    // The EInputCheckError handler stands first, so those input checks end as usage errors (status
    // 2), not calculation failures.
    int Status = ExitDone;
    try {
        Task->Calc();
    } catch (const EInputCheckError &E) {
        // Nothing ran: the inputs are to be put right, like a bad --set.
        throw EUsage{E.Message()};
    } catch (const EKalcetError &E) {
        Err(RunErrorText(*Task, E));
        Status = ExitCalc;
    } catch (const std::bad_alloc &) {
        Err(QStringLiteral("Розрахунок зупинено: не вистачило пам'яті."));
        Status = ExitCalc;
    } catch (const std::exception &E) {
        Err(QStringLiteral("Розрахунок зупинено: %1").arg(QString::fromLocal8Bit(E.what())));
        Status = ExitCalc;
    }
    // The report up to where the run got, then the tables.
    const QByteArray Rtf = Task->CalcReport().GetRTFText();
    // The report is printed even after a failure, up to where the run got.
    Out(RtfToPlainText(Rtf) + QLatin1Char('\n'));
    for (int I = 0; I < Task->TabelsCount(); ++I)
        Out(QLatin1Char('\n') + TableText(*Task->GetTabel(I)));
    // The --rtf and --html files are written after standard output, so a write error ends the
    // command after the report has been printed.
    if (AArgs.Has(QStringLiteral("--rtf")))
        WriteOutput(AArgs.Value(QStringLiteral("--rtf")), Rtf);
    if (AArgs.Has(QStringLiteral("--html")))
        WriteOutput(AArgs.Value(QStringLiteral("--html")), TaskReportHtml(*Task));
    // A damaged file may have run to its end without some of its parts:
    // whatever the run made of it, it is no success.
    if (const QStringList Warnings = Task->LoadWarnings(); !Warnings.isEmpty()) {
        // Load warnings set status 2 even when the run itself failed with status 1.
        Err(DamagedAlgorithmText(Warnings));
        Status = ExitUsage;
    }
    return Status;
}

int InputsCommand(const TCliArgs &AArgs)
{
    LoadSettings(AArgs);
    std::unique_ptr<TAlgorithmTask> Task =
        CreateTask(AArgs.Files[0], !AArgs.Has(QStringLiteral("--no-vars")));
    Out(QStringLiteral("%1\n\nВхідні дані:\n").arg(Task->Name()));
    bool MaterialsShown = false;
    // A concrete's choices are shown on one line, its classes at the end.
    const TMaterial *Concrete = nullptr;
    QStringList ConParts, ConClasses;
    // Prints the pending concrete's choices on one line. ConClasses is not cleared here; it is
    // replaced when the next concrete group starts with ConParts empty.
    const auto FlushConcrete = [&] {
        if (Concrete)
            Out(QStringLiteral("  Бетон: %1  [можливі класи: %2]\n")
                    .arg(ConParts.join(QStringLiteral("; ")),
                         ConClasses.join(QStringLiteral(", "))));
        Concrete = nullptr;
        ConParts.clear();
    };
    for (const TInputInfo &I : ListInputs(*Task)) {
        // The open concrete line is ended by an input of any other kind or by a concrete class of
        // another material.
        if (I.Kind != TInputKind::ConcreteClass || I.Material != Concrete)
            FlushConcrete();
        // The materials heading is printed once, before the first input that belongs to a
        // material.
        if (I.Material && !MaterialsShown) {
            Out(QStringLiteral("\nМатеріали:\n"));
            MaterialsShown = true;
        }
        switch (I.Kind) {
        case TInputKind::Number:
        case TInputKind::Text: {
            const QString Allowed =
                I.Allowed.isEmpty()
                    ? QString()
                    : QStringLiteral("  [можливі: %1]").arg(I.Allowed.join(QStringLiteral(", ")));
            Out(QStringLiteral("  %1 = %2 %3  — %4%5\n")
                    .arg(I.Name, I.Value, I.Unit, I.Description, Allowed));
            break;
        }
        case TInputKind::ConcreteClass:
            // The first concrete-class input of a group supplies the list of classes shown at the
            // end of its line.
            if (ConParts.isEmpty())
                ConClasses = I.Allowed; // the class comes first
            Concrete = I.Material;
            ConParts << QStringLiteral("%1 = %2").arg(I.Name, I.Value);
            break;
        case TInputKind::MaterialClass:
            Out(QStringLiteral("  %1: %2 = %3  [можливі: %4]\n")
                    .arg(I.Description, I.Name, I.Value, I.Allowed.join(QStringLiteral(", "))));
            break;
        }
    }
    // The last concrete group has no input after it to end it, so it is printed here.
    FlushConcrete();
    return ExitDone;
}
