// "batch": one run of an algorithm per row of a table of cases.
//
// Each row is calculated on a fresh task. The calculation core keeps
// process-wide state (the current report and store, the display units), so
// rows never run on threads of one process: with several jobs the tool starts
// copies of itself in a hidden worker mode, each given every N-th row, and
// puts their rows back in input order. A row is written out as a list of
// (column, value) cells, the column's unit in its name; the columns of the
// result table are the union of the rows' cells, taken in input order, so
// the table is the same for any number of jobs.
#include "CliBatch.h"

#include "CliRun.h"
#include "calc/Lexer.h"
#include "calc/Roz.h"
#include "calc/UnitSet.h"
#include "calc/Vars.h"
#include "model/AlgorithmUnit.h"
#include "model/ComonProcedures.h"
#include "model/Errors.h"
#include "model/SafeFile.h"
#include "tasks/CalcReport.h"
#include "tasks/RunReport.h"
#include "tasks/TaskInputs.h"
#include "tasks/TaskTypes.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>
#include <cstdio>

namespace {

struct TCell {
    QString Column; // with its unit: "h_0[см]"
    QString Value;  // a number in that unit, or a verdict
};

struct TRowResult {
    std::vector<TCell> Cells; // results and checks
    QString Error;
};

struct TCases {
    QStringList Header;       // as written
    QStringList Names, Units; // the input name and the unit of each column
    std::vector<QStringList> Rows;
};

// One record of the table: its fields and the line of the file it starts on.
struct TCsvRecord {
    QStringList Fields;
    int Line = 0;
};

// The records of a CSV text (RFC 4180): quotes are resolved before lines, so a
// quoted field may hold the separator, "" for a quote and line breaks; lines
// end in LF or CR LF, the last one may have no end. Fields are trimmed, as a
// value or a name is never meant with spaces around it; records that are blank
// are left out. A quote left open raises EUsage naming the line it opened on.
std::vector<TCsvRecord> ReadCsvRecords(const QString &AText, QChar ASep, const QString &AFile)
{
    std::vector<TCsvRecord> Records;
    TCsvRecord Cur;
    QString Field;
    bool Quoted = false, Blank = true;
    int Line = 1, QuoteLine = 0;
    Cur.Line = 1;
    const auto EndRecord = [&] {
        Cur.Fields << Field.trimmed();
        if (!Blank)
            Records.push_back(Cur);
        Cur = TCsvRecord{{}, Line};
        Field.clear();
        Blank = true;
    };
    const qsizetype N = AText.size();
    for (qsizetype I = 0; I < N; ++I) {
        const QChar C = AText[I];
        if (C == QLatin1Char('\n'))
            ++Line;
        if (Quoted) {
            if (C != QLatin1Char('"'))
                Field += C;
            else if (I + 1 < N && AText[I + 1] == QLatin1Char('"')) {
                Field += C;
                ++I;
            } else
                Quoted = false;
            continue;
        }
        if (C == QLatin1Char('"')) {
            Quoted = true;
            QuoteLine = Line;
            Blank = false;
        } else if (C == ASep) {
            Cur.Fields << Field.trimmed();
            Field.clear();
            Blank = false;
        } else if (C == QLatin1Char('\n') ||
                   (C == QLatin1Char('\r') && I + 1 < N && AText[I + 1] == QLatin1Char('\n'))) {
            if (C == QLatin1Char('\r')) {
                ++I;
                ++Line;
            }
            EndRecord();
        } else {
            Field += C;
            Blank = Blank && C.isSpace();
        }
    }
    if (Quoted)
        throw EUsage{QStringLiteral("Таблиця випадків \"%1\", рядок %2: лапки не закрито до кінця "
                                    "файлу.")
                         .arg(AFile)
                         .arg(QuoteLine)};
    EndRecord();
    return Records;
}

// The separator of a table: ";" when its first record has one outside quotes
// (a table written with the decimal comma), else ",".
QChar CsvSeparator(const QString &AText)
{
    bool Quoted = false;
    for (const QChar C : AText) {
        if (C == QLatin1Char('"'))
            Quoted = !Quoted;
        else if (!Quoted && C == QLatin1Char('\n'))
            break;
        else if (!Quoted && C == QLatin1Char(';'))
            return QLatin1Char(';');
    }
    return QLatin1Char(',');
}

QString CsvField(const QString &AText)
{
    if (!AText.contains(QRegularExpression(QStringLiteral("[,;\"\\n\\r]"))))
        return AText;
    QString T = AText;
    T.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + T + QLatin1Char('"');
}

TCases ReadCases(const QString &AFile)
{
    QFile F(AFile);
    try {
        CheckRegularFile(AFile); // a pipe would never end
    } catch (const EKalcetError &E) {
        throw EUsage{E.Message()};
    }
    if (!F.open(QIODevice::ReadOnly))
        throw EUsage{QStringLiteral("Не вдалося відкрити таблицю випадків \"%1\": %2")
                         .arg(AFile, F.errorString())};
    QString Text = QString::fromUtf8(F.readAll());
    if (Text.startsWith(QChar(0xFEFF)))
        Text.remove(0, 1);
    const QChar Sep = CsvSeparator(Text);
    std::vector<TCsvRecord> Records = ReadCsvRecords(Text, Sep, AFile);
    if (Records.empty())
        throw EUsage{QStringLiteral("Таблиця випадків \"%1\" порожня: перший рядок — імена "
                                    "вхідних даних, далі рядок на кожен розрахунок.")
                         .arg(AFile)};
    TCases C;
    C.Header = Records[0].Fields;
    static const QRegularExpression WithUnit(QStringLiteral("^(.*?)\\s*\\[(.*)\\]$"));
    for (const QString &H : C.Header) {
        const auto M = WithUnit.match(H);
        C.Names << (M.hasMatch() ? M.captured(1).trimmed() : H);
        C.Units << (M.hasMatch() ? M.captured(2).trimmed() : QString());
        if (C.Names.last().isEmpty())
            throw EUsage{QStringLiteral("Таблиця випадків \"%1\": стовпець без імені вхідного "
                                        "значення (\"%2\").")
                             .arg(AFile, H)};
        // Two values for one input in a row: which one was meant is unknown.
        const qsizetype First = C.Names.indexOf(C.Names.last());
        if (First < C.Names.size() - 1)
            throw EUsage{QStringLiteral("Таблиця випадків \"%1\": вхідне значення \"%2\" має два "
                                        "стовпці (%3 і %4: \"%5\" і \"%6\").")
                             .arg(AFile, C.Names.last())
                             .arg(First + 1)
                             .arg(C.Names.size())
                             .arg(C.Header[First], H)};
    }
    for (size_t R = 1; R < Records.size(); ++R) {
        QStringList Row = Records[R].Fields;
        if (Row.size() > C.Header.size())
            throw EUsage{QStringLiteral("Таблиця випадків \"%1\", рядок %2: %3 значень, а "
                                        "стовпців %4.")
                             .arg(AFile)
                             .arg(Records[R].Line)
                             .arg(Row.size())
                             .arg(C.Header.size())};
        while (Row.size() < C.Header.size())
            Row << QString();
        C.Rows.push_back(Row);
    }
    return C;
}

// A number given in a unit-headed column gets that unit unless it has one.
QString CellValue(const QString &ACell, const QString &AUnit)
{
    if (AUnit.isEmpty())
        return ACell;
    return ReadTypedNumber(ACell).Ok() ? ACell + AUnit : ACell;
}

struct TBatchSetup {
    QString Alg;
    TCases Cases;
    QStringList OutNames;
    bool StoredValues = true;
    qint64 Steps = 0;
    qint64 ReportBytes = 0;
    // What reading the algorithm dropped: every row runs, none is a success.
    QStringList LoadWarnings;
};

// Every column names something a row can set: a column of another name
// would be an error in every row that fills it and pass unseen in those that
// leave it empty.
void CheckColumns(TTask &ATask, const TCases &ACases, const QString &AFile)
{
    QStringList Inputs;
    for (const TInputInfo &I : ListInputs(ATask))
        Inputs << I.Name;
    for (int C = 0; C < ACases.Names.size(); ++C)
        if (!Inputs.contains(ACases.Names[C]))
            throw EUsage{
                QStringLiteral("Таблиця випадків \"%1\", стовпець %2 \"%3\": вхідної "
                               "змінної \"%4\" в алгоритмі немає. Вхідні змінні: %5")
                    .arg(AFile)
                    .arg(C + 1)
                    .arg(ACases.Header[C], ACases.Names[C], Inputs.join(QStringLiteral(", ")))};
}

// The names the action blocks of an algorithm compute, in block order.
void AddComputedNames(const TAlgorithm &AAlg, QStringList &ANames)
{
    for (const auto &B : AAlg.Objects()) {
        if (B->GetTypeIndex() != btAction)
            continue;
        try {
            const TLexicalAnalyzer L(B->TRectVisualObject::Text());
            if (L.Count() > 2 && L.Item(0).LexemeType == ltIdentifier &&
                L.Item(1).LexemeType == ltEqual && !ANames.contains(L.Item(0).Lexeme))
                ANames << L.Item(0).Lexeme;
        } catch (const std::exception &) {
            // A formula that does not read computes nothing; its run says so.
        }
    }
}

// An --out name is a variable of the algorithm: an input or a material's
// variable (there once the declarations ran), or a name that an action block
// of the algorithm or of a sub-algorithm computes. Any other name would give
// an empty column, or none, without a word.
void CheckOutNames(TAlgorithmTask &ATask, const QStringList &AOutNames)
{
    QStringList Computed;
    AddComputedNames(ATask.Algorithm(), Computed);
    for (int I = 0; I < ATask.SubAlgorithmCount(); ++I)
        AddComputedNames(*ATask.SubAlgorithm(I), Computed);
    for (const QString &N : AOutNames)
        if (!ATask.Vars().FindVar(N) && !Computed.contains(N))
            throw EUsage{QStringLiteral("--out: змінної \"%1\" в алгоритмі немає: це не вхідна "
                                        "змінна, не змінна матеріалу, і жоден блок дії її не "
                                        "обчислює. Обчислювані змінні: %2")
                             .arg(N, Computed.isEmpty() ? QStringLiteral("немає")
                                                        : Computed.join(QStringLiteral(", ")))};
}

TBatchSetup Setup(const TCliArgs &AArgs)
{
    LoadSettings(AArgs);
    TBatchSetup S;
    S.Alg = AArgs.Files[0];
    S.Steps = MaxSteps(AArgs);
    S.ReportBytes = MaxReportBytes(AArgs);
    S.StoredValues = !AArgs.Has(QStringLiteral("--no-vars"));
    for (const QString &V : AArgs.Values(QStringLiteral("--out")))
        for (const QString &N : V.split(QLatin1Char(','), Qt::SkipEmptyParts))
            S.OutNames << N.trimmed();
    // The algorithm is read once here so a wrong file, a column that is no
    // input and a result that nothing computes are refused before any row.
    const std::unique_ptr<TAlgorithmTask> Task = CreateTask(S.Alg, S.StoredValues);
    S.LoadWarnings = Task->LoadWarnings();
    S.Cases = ReadCases(AArgs.Files[1]);
    CheckColumns(*Task, S.Cases, AArgs.Files[1]);
    CheckOutNames(*Task, S.OutNames);
    return S;
}

bool IsInput(const TTask &ATask, const TVar &AVar)
{
    for (int I = 0; I < ATask.InputVarCount(); ++I)
        if (ATask.Vars().GetVar(I) == &AVar)
            return true;
    return false;
}

// The unit of a variable's column: the display unit of its kind; with no
// kind, an input's own unit, else the base unit of its dimension (none when
// it has none). Never the unit a formula last switched the variable to: that
// changes from row to row and within one kind.
TRoz ColumnUnit(const TTask &ATask, const TVar &AVar)
{
    if (AVar.ValType() != vtUnType) {
        TRoz R;
        R.SetStrRoz(R.CheckRozMask(USU.GetRozByType(AVar.ValType())));
        return R;
    }
    if (IsInput(ATask, AVar))
        return AVar._InRoz();
    TRoz R = AVar.Roz();
    R.SetLengthCof(1);
    R.SetForseCof(1);
    return R;
}

// A result variable's cell: the value, as the report rounds it, in the
// column's unit; a text input's chosen text.
TCell ResultCell(const TTask &ATask, const TVar &AVar)
{
    if (AVar.DataType() == dtString && AVar.PosibleVal()) {
        const QStringList &Texts = *AVar.PosibleVal();
        const qsizetype I = qsizetype(AVar.ValueCi());
        return {AVar.Name(), I >= 0 && I < Texts.size() ? Texts[I] : QString()};
    }
    TVar Shown(AVar);
    Shown.Roz() = ColumnUnit(ATask, AVar);
    const QString Unit = Shown.RozStr();
    return {Unit.isEmpty() ? AVar.Name() : QStringLiteral("%1[%2]").arg(AVar.Name(), Unit),
            Shown.ValueStr()};
}

TRowResult RunRow(const TBatchSetup &S, const QStringList &ARow)
{
    TRowResult R;
    std::unique_ptr<TAlgorithmTask> Task;
    try {
        Task = CreateTask(S.Alg, S.StoredValues);
    } catch (const EUsage &E) {
        R.Error = E.Message;
        return R;
    }
    std::vector<std::pair<QString, QString>> Assignments;
    for (int C = 0; C < ARow.size(); ++C)
        if (!ARow[C].isEmpty())
            Assignments.emplace_back(S.Cases.Names[C], CellValue(ARow[C], S.Cases.Units[C]));
    try {
        SetInputs(*Task, Assignments);
        Task->RunControl().SetStepLimit(S.Steps);
        Task->CalcReport().SetSizeLimit(S.ReportBytes);
        Task->Calc();
    } catch (const EInputError &E) {
        R.Error = E.Message();
        return R;
    } catch (const EInputCheckError &E) {
        R.Error = E.Message();
        return R;
    } catch (const EKalcetError &E) {
        R.Error = RunErrorText(*Task, E);
        // The results reached before the failure are still written.
    } catch (const std::bad_alloc &) {
        // One row that cannot be held does not end the others.
        R.Error = QStringLiteral("Розрахунок зупинено: не вистачило пам'яті.");
    } catch (const std::exception &E) {
        R.Error = QStringLiteral("Розрахунок зупинено: %1").arg(QString::fromLocal8Bit(E.what()));
    }
    try {
        for (const QString &N : S.OutNames)
            if (const TVar *V = Task->Vars().FindVar(N))
                R.Cells.push_back(ResultCell(*Task, *V));
    } catch (const EKalcetError &E) {
        // A unit of the settings that does not read.
        if (R.Error.isEmpty())
            R.Error = E.Message();
    }
    // Every verdict of a condition block on numbers, with its share where the
    // report shows one; a check met again (in a loop, or a second block of
    // the same text) keeps its last pass.
    const auto Put = [&R](const QString &AColumn, const QString &AValue) {
        for (TCell &Cell : R.Cells)
            if (Cell.Column == AColumn) {
                Cell.Value = AValue;
                return;
            }
        R.Cells.push_back({AColumn, AValue});
    };
    TCalcReport &Report = Task->CalcReport();
    for (int I = 0; I < Report.ItemCount(); ++I) {
        const auto *C = dynamic_cast<const TConditionItem *>(Report.Item(I));
        if (!C || !C->Check().BlockVerdict)
            continue;
        const TCheckInfo &Check = C->Check();
        const QString Name = Check.Expr.simplified();
        for (const TCheckColumn *Column : CheckBatchColumns()) {
            const QString Header = Name + QStringLiteral(": ") + Column->BatchName;
            const QString Value = Column->BatchCell(Check);
            if (!Value.isNull())
                Put(Header, Value);
            else
                std::erase_if(R.Cells, [&](const TCell &Cell) { return Cell.Column == Header; });
        }
    }
    return R;
}

QByteArray RowRecord(int AIndex, const TRowResult &R)
{
    QJsonArray Cells;
    for (const TCell &C : R.Cells)
        Cells.append(QJsonArray{C.Column, C.Value});
    QJsonObject O{{"i", AIndex}, {"c", Cells}};
    if (!R.Error.isEmpty())
        O["e"] = R.Error;
    return QJsonDocument(O).toJson(QJsonDocument::Compact) + '\n';
}

bool ReadRecord(const QByteArray &ALine, int &AIndex, TRowResult &R)
{
    const QJsonObject O = QJsonDocument::fromJson(ALine).object();
    if (!O.contains("i"))
        return false;
    AIndex = O["i"].toInt();
    for (const auto &V : O["c"].toArray()) {
        const QJsonArray A = V.toArray();
        R.Cells.push_back({A[0].toString(), A[1].toString()});
    }
    R.Error = O["e"].toString();
    return true;
}

void Progress(int ADone, int ATotal, QElapsedTimer &ALast, bool AForce = false)
{
    if (!AForce && ALast.isValid() && ALast.elapsed() < 1000)
        return;
    ALast.start();
    Err(QStringLiteral("batch: %1 з %2 рядків").arg(ADone).arg(ATotal));
}

QByteArray ResultTable(const TCases &ACases, const std::vector<TRowResult> &AResults)
{
    // The result columns in the order the rows give them: a column that a
    // row adds stands after the one that comes before it in that row, so a
    // check met only in some rows keeps its place among the others.
    QStringList Columns;
    for (const TRowResult &R : AResults) {
        qsizetype At = -1;
        for (const TCell &C : R.Cells) {
            const qsizetype Found = Columns.indexOf(C.Column);
            if (Found >= 0)
                At = Found;
            else
                Columns.insert(++At, C.Column);
        }
    }
    bool AnyError = false;
    for (const TRowResult &R : AResults)
        AnyError = AnyError || !R.Error.isEmpty();
    QStringList Head = ACases.Header;
    Head += Columns;
    if (AnyError)
        Head << QStringLiteral("помилка");
    QString Out;
    const auto Line = [&Out](const QStringList &AFields) {
        QStringList F;
        for (const QString &S : AFields)
            F << CsvField(S);
        Out += F.join(QLatin1Char(',')) + QLatin1Char('\n');
    };
    Line(Head);
    for (size_t R = 0; R < AResults.size(); ++R) {
        QStringList F = ACases.Rows[R];
        for (int I = 0; I < Columns.size(); ++I) {
            QString V;
            for (const TCell &C : AResults[R].Cells)
                if (C.Column == Columns[I])
                    V = C.Value;
            F << V;
        }
        if (AnyError)
            F << AResults[R].Error;
        Line(F);
    }
    return Out.toUtf8();
}

} // namespace

int BatchCommand(const TCliArgs &AArgs)
{
    const TBatchSetup S = Setup(AArgs);
    const int Total = int(S.Cases.Rows.size());
    bool Ok = false;
    int Jobs = AArgs.Value(QStringLiteral("--jobs"), QString::number(QThread::idealThreadCount()))
                   .toInt(&Ok);
    if (!Ok || Jobs < 1)
        throw EUsage{QStringLiteral("--jobs очікує додатне ціле число")};
    Jobs = std::max(1, std::min(Jobs, Total));

    std::vector<TRowResult> Results(static_cast<size_t>(Total));
    std::vector<bool> Have(static_cast<size_t>(Total), false);
    QElapsedTimer Last;
    int Done = 0;
    if (Jobs == 1) {
        for (int I = 0; I < Total; ++I) {
            Results[size_t(I)] = RunRow(S, S.Cases.Rows[size_t(I)]);
            Have[size_t(I)] = true;
            Progress(++Done, Total, Last);
        }
    } else {
        // The workers get the command line as given and each takes every
        // Jobs-th row from its own first one.
        QStringList Given = QCoreApplication::arguments().mid(1);
        std::vector<std::unique_ptr<QProcess>> Workers;
        std::vector<QByteArray> Pending(static_cast<size_t>(Jobs));
        for (int K = 0; K < Jobs; ++K) {
            auto P = std::make_unique<QProcess>();
            P->setProcessChannelMode(QProcess::ForwardedErrorChannel);
            P->start(QCoreApplication::applicationFilePath(),
                     QStringList{QStringLiteral(BatchWorkerWord), QString::number(K),
                                 QString::number(Jobs)} +
                         Given);
            Workers.push_back(std::move(P));
        }
        const auto Take = [&](size_t K) {
            Pending[K] += Workers[K]->readAllStandardOutput();
            qsizetype NL;
            while ((NL = Pending[K].indexOf('\n')) >= 0) {
                const QByteArray L = Pending[K].left(NL);
                Pending[K].remove(0, NL + 1);
                int Index = -1;
                TRowResult R;
                if (ReadRecord(L, Index, R) && Index >= 0 && Index < Total) {
                    Results[size_t(Index)] = std::move(R);
                    Have[size_t(Index)] = true;
                    ++Done;
                }
            }
        };
        bool Running = true;
        while (Running) {
            Running = false;
            for (size_t K = 0; K < Workers.size(); ++K) {
                if (Workers[K]->state() != QProcess::NotRunning) {
                    Workers[K]->waitForReadyRead(20);
                    Running = true;
                }
                Take(K);
            }
            Progress(Done, Total, Last);
        }
        for (size_t K = 0; K < Workers.size(); ++K) {
            Workers[K]->waitForFinished(-1);
            Take(K);
        }
        for (int I = 0; I < Total; ++I)
            if (!Have[size_t(I)])
                Results[size_t(I)].Error =
                    QStringLiteral("рядок не розраховано: робочий процес завершився з помилкою");
    }
    Progress(Done, Total, Last, true);
    try {
        WriteFileAtomically(AArgs.Value(QStringLiteral("-o")), ResultTable(S.Cases, Results));
    } catch (const EKalcetError &E) {
        throw EUsage{E.Message()};
    }
    int Failed = 0;
    for (const TRowResult &R : Results)
        Failed += R.Error.isEmpty() ? 0 : 1;
    if (Failed)
        Err(QStringLiteral("batch: не вдалося %1 з %2 рядків (див. стовпець \"помилка\")")
                .arg(Failed)
                .arg(Total));
    if (!S.LoadWarnings.isEmpty()) {
        Err(DamagedAlgorithmText(S.LoadWarnings));
        return ExitUsage;
    }
    return Failed ? ExitCalc : ExitDone;
}

int BatchWorker(int AFirst, int AStep, const TCliArgs &AArgs)
{
    const TBatchSetup S = Setup(AArgs);
    for (int I = AFirst; I < int(S.Cases.Rows.size()); I += AStep) {
        const QByteArray Rec = RowRecord(I, RunRow(S, S.Cases.Rows[size_t(I)]));
        std::fwrite(Rec.constData(), 1, size_t(Rec.size()), stdout);
        std::fflush(stdout);
    }
    return ExitDone;
}
