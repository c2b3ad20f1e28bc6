#include "CliRun.h"

#include "calc/Roz.h"
#include "calc/Vars.h"
#include "materials/ConClass.h"
#include "materials/MarkedMaterial.h"
#include "model/ComonProcedures.h"
#include "model/Errors.h"
#include "model/SafeFile.h"
#include "tasks/CalcReport.h"
#include "tasks/ProgramFolder.h"
#include "tasks/ResTabel.h"
#include "tasks/RtfReader.h"
#include "tasks/RtfToHtml.h"
#include "tasks/TaskTypes.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <cstdio>
#include <map>

namespace {

constexpr int ExitDone = 0;
constexpr int ExitCalc = 1;
constexpr int ExitUsage = 2;

void Out(const QString &AText)
{
    const QByteArray B = AText.toUtf8();
    std::fwrite(B.constData(), 1, size_t(B.size()), stdout);
}

void Err(const QString &AText)
{
    std::fprintf(stderr, "%s\n", AText.toLocal8Bit().constData());
}

// A usage or file problem: exit status 2.
struct EUsage {
    QString Message;
};

std::unique_ptr<TAlgorithmTask> CreateTask(const QString &AFile, bool AStoredValues)
{
    const QFileInfo Info(AFile);
    if (!Info.isFile())
        throw EUsage{QStringLiteral("Файл алгоритму \"%1\" не знайдено.").arg(AFile)};
    // The palette keeps paths relative to the program folder; a file outside
    // it is used by its full path.
    const QString Full = Info.absoluteFilePath();
    auto Task = std::make_unique<TAlgorithmTask>(Full);
    const QString Folder = QFileInfo(ProgramFolder() + QLatin1Char('/')).absolutePath();
    QString Path = Full;
    if (Full.startsWith(Folder + QLatin1Char('/')))
        Path = Full.mid(Folder.size() + 1).replace(QLatin1Char('/'), QLatin1Char('\\'));
    Task->SetPath(Path);
    Task->Prepare();
    if (AStoredValues)
        Task->LoadInVars();
    return Task;
}

QString JoinQuoted(const QStringList &AList)
{
    QStringList Q;
    for (const QString &S : AList)
        Q << QStringLiteral("\"%1\"").arg(S);
    return Q.join(QStringLiteral(", "));
}

// The choices given for each concrete of the older norms, by its number.
// They are applied together once all are read: each choice narrows the next,
// so the order the user wrote them in must not matter.
struct TConSets {
    TConChoice Choice;
    QStringList Given; // the assignments, for messages
};
using TConSetMap = std::map<int, TConSets>;

[[noreturn]] void NotAllowed(const QString &AName, const QString &AValue, const QStringList &AAllowed)
{
    throw EUsage{QStringLiteral("--set %1: значення \"%2\" не допускається; можливі: %3")
                     .arg(AName, AValue,
                          AAllowed.isEmpty() ? QStringLiteral("немає") : JoinQuoted(AAllowed))};
}

// Takes a choice of a concrete whose choice variable is AName into AConSets;
// false when no concrete has such a variable.
bool TakeConcreteChoice(TVars &AVars, const QString &AName, const QString &AValue,
                        TConSetMap &AConSets)
{
    for (int I = 0; I < AVars.ConCount(); ++I) {
        const TConClass *C = GetConClass(AVars, I);
        const auto Is = [&](const char *ABase) {
            return AName == C->SuffixedName(QLatin1String(ABase));
        };
        if (!Is("ConClass") && !Is("ConType") && !Is("HardType") && !Is("DenType"))
            continue;
        TConChoice &Choice = AConSets[I].Choice;
        if (Is("ConClass")) {
            Choice.ConClass = AValue;
        } else if (Is("ConType")) {
            TConType Type;
            if (!ConTypeByName(AValue, Type)) {
                QStringList Names;
                for (int T = 0; T < ConTypeCount; ++T)
                    Names << GetStrConType(TConType(T));
                NotAllowed(AName, AValue, Names);
            }
            Choice.ConType = Type;
        } else if (Is("HardType")) {
            THardeningType Hard;
            if (!HardeningTypeByName(AValue, Hard)) {
                QStringList Names;
                for (int H = 0; H < HardeningTypeCount; ++H)
                    Names << GetHardeningTypeStr(THardeningType(H));
                NotAllowed(AName, AValue, Names);
            }
            Choice.HardeningType = Hard;
        } else {
            qint32 Mark;
            if (!DensytyTypeByText(AValue, Mark))
                NotAllowed(AName, AValue, C->CurDensityTypeList());
            Choice.DensytyType = Mark;
        }
        AConSets[I].Given << QStringLiteral("%1=%2").arg(AName, AValue);
        return true;
    }
    return false;
}

void ApplyConcreteChoices(TVars &AVars, const TConSetMap &AConSets)
{
    for (const auto &[Index, Sets] : AConSets) {
        TConClass *C = GetConClass(AVars, Index);
        const QString Given = Sets.Given.join(QStringLiteral(" "));
        try {
            C->ApplyChoices(Sets.Choice);
        } catch (const EKalcetError &E) {
            throw EUsage{QStringLiteral("--set %1: %2").arg(Given, E.Message())};
        }
        // A mark is a choice of the marked types only, and of their marks.
        if (Sets.Choice.DensytyType && !C->CurDensityTypeList().contains(C->GetStrDenType()))
            NotAllowed(C->SuffixedName(QStringLiteral("DenType")), C->GetStrDenType(),
                       C->CurDensityTypeList());
    }
}

// Applies the class of a material chosen from a table whose class variable
// is AName; false when no material has such a variable.
bool SetMaterialClass(TVars &AVars, const QString &AName, const QString &AValue)
{
    for (int I = 0; I < AVars.SimpleMatCount(); ++I) {
        TMarkedMaterial *M = GetSimpleMatClasses(AVars, I);
        if (M->GetClassVar() && AName == M->GetClassVar()->Name()) {
            M->SetClassName(AValue);
            return true;
        }
    }
    return false;
}

// NAME=VALUE: a number in the input unit, a number followed by one of the
// units offered for the variable's type, or one of a text variable's texts.
void ApplySet(TAlgorithmTask &ATask, const QString &AAssignment, TConSetMap &AConSets)
{
    const qsizetype Eq = AAssignment.indexOf(QLatin1Char('='));
    if (Eq <= 0)
        throw EUsage{QStringLiteral("--set очікує ІМ'Я=ЗНАЧЕННЯ, отримано \"%1\"").arg(AAssignment)};
    const QString Name = AAssignment.left(Eq);
    const QString Value = AAssignment.mid(Eq + 1).trimmed();
    TVars &Vars = ATask.Vars();
    if (TakeConcreteChoice(Vars, Name, Value, AConSets))
        return;
    try {
        if (SetMaterialClass(Vars, Name, Value))
            return;
    } catch (const EKalcetError &E) {
        throw EUsage{QStringLiteral("--set %1: %2").arg(Name, E.Message())};
    }
    TVar *V = nullptr;
    QStringList Names;
    for (int I = 0; I < ATask.InputVarCount(); ++I) {
        Names << Vars.GetVar(I)->Name();
        if (Vars.GetVar(I)->Name() == Name)
            V = Vars.GetVar(I);
    }
    if (!V)
        throw EUsage{QStringLiteral("--set: вхідної змінної \"%1\" в алгоритмі немає. Вхідні змінні: %2")
                         .arg(Name, Names.join(QStringLiteral(", ")))};
    if (V->DataType() == dtString) {
        const QStringList Allowed = V->PosibleVal() ? *V->PosibleVal() : QStringList();
        const qsizetype I = Allowed.indexOf(Value);
        if (I < 0)
            throw EUsage{QStringLiteral("--set %1: значення \"%2\" не допускається; можливі: %3")
                             .arg(Name, Value, JoinQuoted(Allowed))};
        V->SetValueCi(double(I));
        return;
    }
    static const QRegularExpression Number(
        QStringLiteral("^([-+]?(?:\\d+(?:[.,]\\d*)?|[.,]\\d+)(?:[eE][-+]?\\d+)?)(.*)$"));
    const QRegularExpressionMatch M = Number.match(Value);
    if (!M.hasMatch())
        throw EUsage{QStringLiteral("--set %1: \"%2\" не є числом").arg(Name, Value)};
    QString Digits = M.captured(1);
    Digits.replace(QLatin1Char(','), QLatin1Char('.'));
    const double X = Digits.toDouble();
    const QString Unit = M.captured(2).trimmed();
    if (Unit.isEmpty()) {
        V->SetInValue(X);
        return;
    }
    const QStringList Offered = V->GetPosibleRoz();
    QStringList Clean;
    for (const QString &U : Offered)
        if (!U.trimmed().isEmpty())
            Clean << U.trimmed();
    if (!Clean.contains(Unit))
        throw EUsage{QStringLiteral("--set %1: одиниця \"%2\" не підходить; можливі: %3")
                         .arg(Name, Unit, Clean.join(QStringLiteral(", ")))};
    TRoz R;
    R.SetStrRoz(R.CheckRozMask(Unit));
    V->SetValueCi(double(X / R.GetConvertCof()));
}

// A result table as a text grid: a header of names and units, then the rows.
QString TableText(const TResTabel &T)
{
    const int Cols = T.ColCouunt();
    if (Cols == 0)
        return QString();
    const int Rows = T.RowCouunt();
    std::vector<QStringList> Cells(static_cast<size_t>(Cols));
    for (int C = 0; C < Cols; ++C) {
        QString Head = QStringLiteral("[%1]").arg(C);
        for (int R = 0; R < Rows; ++R)
            if (const TVar *V = T.GetVar(C, R)) {
                Head = V->RozStr().isEmpty() ? V->Name()
                                             : QStringLiteral("%1, %2").arg(V->Name(), V->RozStr());
                break;
            }
        Cells[size_t(C)] << Head;
        for (int R = 0; R < Rows; ++R) {
            const TVar *V = T.GetVar(C, R);
            Cells[size_t(C)] << (V ? V->ValueStr() : QString());
        }
    }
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
        WriteFileAtomically(AFile, ABytes);
    } catch (const EKalcetError &E) {
        throw EUsage{E.Message()};
    }
}

} // namespace

int RunCommand(const QStringList &AArgs)
{
    QString Alg, RtfFile, HtmlFile;
    QStringList Sets;
    bool StoredValues = true;
    qint64 MaxSteps = 10000000;
    try {
        for (int I = 1; I < AArgs.size(); ++I) {
            const QString &A = AArgs[I];
            auto NextValue = [&]() -> QString {
                if (I + 1 >= AArgs.size())
                    throw EUsage{QStringLiteral("Після %1 потрібне значення").arg(A)};
                return AArgs[++I];
            };
            if (A == QLatin1String("--set"))
                Sets << NextValue();
            else if (A.startsWith(QLatin1String("--set=")))
                Sets << A.mid(6);
            else if (A == QLatin1String("--no-vars"))
                StoredValues = false;
            else if (A == QLatin1String("--rtf"))
                RtfFile = NextValue();
            else if (A == QLatin1String("--html"))
                HtmlFile = NextValue();
            else if (A == QLatin1String("--max-steps")) {
                bool Ok = false;
                MaxSteps = NextValue().toLongLong(&Ok);
                if (!Ok || MaxSteps <= 0)
                    throw EUsage{QStringLiteral("--max-steps очікує додатне ціле число")};
            } else if (A.startsWith(QLatin1Char('-')))
                throw EUsage{QStringLiteral("Невідомий параметр %1").arg(A)};
            else if (Alg.isEmpty())
                Alg = A;
            else
                throw EUsage{QStringLiteral("Зайвий аргумент %1").arg(A)};
        }
        if (Alg.isEmpty())
            throw EUsage{QStringLiteral("Потрібен файл алгоритму: kalcet-cli run ALG.vac")};

        std::unique_ptr<TAlgorithmTask> Task;
        try {
            Task = CreateTask(Alg, StoredValues);
        } catch (const EKalcetError &E) {
            throw EUsage{E.Message()};
        }
        TConSetMap ConSets;
        for (const QString &S : Sets)
            ApplySet(*Task, S, ConSets);
        ApplyConcreteChoices(Task->Vars(), ConSets);
        Task->RunControl().SetStepLimit(MaxSteps);

        int Status = ExitDone;
        try {
            Task->Calc();
        } catch (const EInputCheckError &E) {
            // Nothing ran: the inputs are to be put right, like a bad --set.
            throw EUsage{E.Message()};
        } catch (const EKalcetError &E) {
            Err(E.Message());
            Status = ExitCalc;
        }
        // The report up to where the run got, then the tables.
        const QByteArray Rtf = Task->CalcReport().GetRTFText();
        Out(RtfToPlainText(Rtf) + QLatin1Char('\n'));
        for (int I = 0; I < Task->TabelsCount(); ++I)
            Out(QLatin1Char('\n') + TableText(*Task->GetTabel(I)));
        if (!RtfFile.isEmpty())
            WriteOutput(RtfFile, Rtf);
        if (!HtmlFile.isEmpty())
            WriteOutput(HtmlFile, RtfDocumentToHtml(ParseRtf(Rtf), Task->Name()));
        return Status;
    } catch (const EUsage &E) {
        Err(E.Message);
        return ExitUsage;
    }
}

int InputsCommand(const QStringList &AArgs)
{
    if (AArgs.size() < 2 || AArgs.size() > 3 ||
        (AArgs.size() == 3 && AArgs[2] != QLatin1String("--no-vars"))) {
        Err(QStringLiteral("Використання: kalcet-cli inputs ALG.vac [--no-vars]"));
        return ExitUsage;
    }
    try {
        std::unique_ptr<TAlgorithmTask> Task;
        try {
            Task = CreateTask(AArgs[1], AArgs.size() == 2);
        } catch (const EKalcetError &E) {
            throw EUsage{E.Message()};
        }
        Out(QStringLiteral("%1\n\nВхідні дані:\n").arg(Task->Name()));
        TVars &Vars = Task->Vars();
        for (int I = 0; I < Task->InputVarCount(); ++I) {
            const TVar *V = Vars.GetVar(I);
            QString Value = V->InValueStr();
            QString Allowed;
            if (V->DataType() == dtString && V->PosibleVal()) {
                const int Index = int(V->ValueCi());
                Value = Index >= 0 && Index < V->PosibleVal()->size() ? V->PosibleVal()->at(Index)
                                                                     : QString();
                Allowed = QStringLiteral("  [можливі: %1]").arg(V->PosibleVal()->join(QStringLiteral(", ")));
            }
            Out(QStringLiteral("  %1 = %2 %3  — %4%5\n")
                    .arg(V->Name(), Value, V->InRozStr(), V->Descript(), Allowed));
        }
        if (Vars.ConCount() + Vars.SimpleMatCount() > 0)
            Out(QStringLiteral("\nМатеріали:\n"));
        for (int I = 0; I < Vars.ConCount(); ++I) {
            TConClass *C = GetConClass(Vars, I);
            // Heavy and fine-grained concrete have no density mark.
            const QString Mark =
                C->CurDensityTypeList().isEmpty()
                    ? QString()
                    : QStringLiteral("; %1 = %2").arg(C->SuffixedName(QStringLiteral("DenType")),
                                                      C->GetStrDenType());
            const QStringList *Classes = C->ConClassVar()->PosibleVal();
            Out(QStringLiteral("  Бетон: %1 = %2; %3 = %4; %5 = %6%7  [можливі класи: %8]\n")
                    .arg(C->SuffixedName(QStringLiteral("ConClass")), C->Name(),
                         C->SuffixedName(QStringLiteral("ConType")), C->GetStrConType(),
                         C->SuffixedName(QStringLiteral("HardType")), C->GetStrConHard(), Mark,
                         Classes ? Classes->join(QStringLiteral(", ")) : QString()));
        }
        for (int I = 0; I < Vars.SimpleMatCount(); ++I) {
            TMarkedMaterial *M = GetSimpleMatClasses(Vars, I);
            QStringList Names;
            for (int J = 0; J < M->ClassNamesCount(); ++J)
                Names << M->GetNameFromArray(J);
            Out(QStringLiteral("  %1: %2 = %3  [можливі: %4]\n")
                    .arg(M->MatName(), M->GetClassVar()->Name(), M->Name(),
                         Names.join(QStringLiteral(", "))));
        }
        return ExitDone;
    } catch (const EUsage &E) {
        Err(E.Message);
        return ExitUsage;
    }
}
