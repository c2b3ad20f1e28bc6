#include "TaskTypes.h"

#include "IniFile.h"
#include "ProgramFolder.h"
#include "calc/Expresion.h"
#include "calc/Lexer.h"
#include "calc/UnitSet.h"
#include "materials/ConClass.h"
#include "materials/MarkedMaterial.h"
#include "model/AlgorithmFile.h"
#include "model/ComonProcedures.h"
#include "model/Errors.h"
#include "model/TaggedValue.h"

#include <QFile>
#include <cmath>

namespace {

TProcessMessagesHook &Hook()
{
    static TProcessMessagesHook Value;
    return Value;
}

const QString InVarsSection = QStringLiteral("InVars");
const QString InVarsTypeSection = QStringLiteral("InVarsType");
const QString MatSection = QStringLiteral("Mat");

bool ParseStoredNumber(QString AText, double &AValue)
{
    TTask::CheckDecimalSeparator(AText);
    AText.replace(DecimalSeparator(), QLatin1Char('.'));
    bool Ok = false;
    AValue = AText.trimmed().toDouble(&Ok);
    return Ok && std::isfinite(AValue);
}

// The key of a table-chosen material in the "Mat" section: the class of the
// material object and its number.
QString MaterialKey(const TMarkedMaterial &AMaterial)
{
    QString ClassName;
    if (dynamic_cast<const TDSTUArmClass *>(&AMaterial))
        ClassName = QStringLiteral("TDSTUArmClass");
    else if (dynamic_cast<const TArmClass *>(&AMaterial))
        ClassName = QStringLiteral("TArmClass");
    else if (dynamic_cast<const TDSTUConClass *>(&AMaterial))
        ClassName = QStringLiteral("TDSTUConClass");
    else
        ClassName = QStringLiteral("TMarkedMaterial");
    return ClassName + QString::number(AMaterial.arIndex());
}

// A stored material choice that the material refuses (a file edited by hand,
// a class name from another program version) is ignored: the material keeps
// what the algorithm gave it, as a stored value that does not parse is.
template <typename F> void ApplyStoredChoice(F AApply)
{
    try {
        AApply();
    } catch (const ECalcError &) {
    }
}

// Truncates a table index toward zero; what no int can hold is an error of
// the table formula.
int TabelIndex(double AValue, const QString &AFormula)
{
    if (!std::isfinite(AValue) || std::fabs(AValue) >= 2147483648.0)
        throw ECalcError(QStringLiteral("Індекс комірки таблиці результатів у формулі \"%1\" не "
                                        "є числом у допустимих межах")
                             .arg(AFormula));
    return int(std::trunc(AValue));
}

[[noreturn]] void TaskFileError(const QString &AText)
{
    throw EStreamError(QStringLiteral("Файл задачі пошкоджено: ") + AText);
}

// The next value of a task file. A file that ends between two values was
// written when the algorithm had fewer of them.
TVariant ReadTaskValue(QIODevice &AStream)
{
    if (AStream.atEnd())
        throw ETaskFileEnded(QStringLiteral("Файл задачі закінчився раніше, ніж значення задачі "
                                            "(позиція %1)")
                                 .arg(AStream.pos()));
    return ReadVariant(AStream);
}

// The unit variables a run provides, each 1 in its own unit.
const struct {
    const char *Name;
    TValType Type;
    const char16_t *Roz;
} RozVars[] = {
    {"m", _vtLinear, u"м"},        {"sm", _vtLinear, u"см"},      {"mm", _vtLinear, u"мм"},
    {"T", vtForse, u"т"},          {"kg", vtForse, u"кг"},        {"H", vtForse, u"Н"},
    {"kH", vtForse, u"кН"},        {"MPa", vtPresser, u"Н/мм^2"}, {"Pa", vtPresser, u"Н/м^2"},
    {"kPa", vtPresser, u"кН/м^2"},
};

bool IsRozVarName(QStringView AName)
{
    for (const auto &U : RozVars)
        if (AName == QLatin1String(U.Name))
            return true;
    return false;
}

// The full, clean file name the cycle guard compares.
QString AlgorithmFileKey(const QString &AFileName)
{
    return ResolveProgramPath(AFileName);
}

} // namespace

namespace {

TTaskViewHooks &ViewHooks()
{
    static TTaskViewHooks Value;
    return Value;
}

} // namespace

TTaskViewHooks SetTaskViewHooks(TTaskViewHooks AHooks)
{
    TTaskViewHooks Old = std::move(ViewHooks());
    ViewHooks() = std::move(AHooks);
    return Old;
}

void TTask::DrawingGen()
{
    if (ViewHooks().DrawingGen)
        ViewHooks().DrawingGen(*this);
}

void TTask::DataInspectorGen()
{
    if (ViewHooks().DataInspectorGen)
        ViewHooks().DataInspectorGen(*this);
}

TProcessMessagesHook SetProcessMessagesHook(TProcessMessagesHook AHook)
{
    TProcessMessagesHook Old = std::move(Hook());
    Hook() = std::move(AHook);
    return Old;
}

void ProcessMessages()
{
    if (Hook())
        Hook()();
}

bool FindResVarNameInFormula(const QString &AFormula)
{
    const qsizetype Eq = AFormula.indexOf(QLatin1Char('='));
    if (Eq < 0)
        return false;
    const QStringView Name = QStringView(AFormula).left(Eq);
    try {
        const TLexicalAnalyzer Lex(AFormula.mid(Eq + 1));
        for (int I = 0; I < Lex.Count(); ++I) {
            const TLexeme &L = Lex.Item(I);
            if (L.LexemeType == ltIdentifier && L.Lexeme == Name)
                return true;
        }
    } catch (const ESyntaxError &) {
        // The evaluator reports the fault with its position.
    }
    return false;
}

QStringList RunUnitVarNames()
{
    QStringList R;
    for (const auto &U : RozVars)
        R << QLatin1String(U.Name);
    return R;
}

TValType RunUnitVarType(QStringView AName)
{
    for (const auto &U : RozVars)
        if (AName == QLatin1String(U.Name))
            return U.Type;
    return vtNoType;
}

QString VarsIniFileName()
{
    return ResolveProgramPath(QStringLiteral("Vars.ini"));
}

// ---------------------------------------------------------------------------
// TTask

TTask::TTask() : FVars(std::make_unique<TVars>()), FCalcReport(std::make_unique<TCalcReport>())
{
    FCalcReport->SetVars(FVars.get());
}

TTask::~TTask()
{
    if (CurrentCalcReport() == FCalcReport.get())
        SetCurrentCalcReport(nullptr);
    // Charts point into the tables.
    FCharts.clear();
    FResTabels.clear();
}

void TTask::MakeCurrent()
{
    SetCurrentCalcReport(FCalcReport.get());
}

void TTask::Calc()
{
    TaskReportHeadGen();
    if (FBeforeCalc)
        FBeforeCalc(this);
}

void TTask::EndCalc()
{
    if (FAfterCalc)
        FAfterCalc(this);
}

void TTask::TaskReportHeadGen()
{
    TCalcReport &R = *FCalcReport;
    // "\b " and not "\b\": a backslash would make the name's first letter
    // part of a control symbol, and readers drop it. The name is escaped, so
    // braces or backslashes in it cannot break the document.
    R.AddText(QStringLiteral("\\b ") + RtfEscapeText(FName));
    for (int I = 0; I < FInputVarCount; ++I)
        R.AddInComment(*FVars->GetVar(I));
    // The kind goes with the class: B25 is another concrete when it is
    // fine-grained or lightweight ("Бетон мілкозернистий групи Б класу B25.").
    for (int I = 0; I < FVars->ConCount(); ++I) {
        const TConClass *Con = GetConClass(*FVars, I);
        QString Kind = Con->GetStrConType();
        if (!Kind.isEmpty())
            Kind = Kind.left(1).toLower() + Kind.mid(1) + QLatin1Char(' ');
        R.AddText(QStringLiteral("Бетон ") + RtfEscapeText(Kind) + QStringLiteral("класу \\b\\ ") +
                  RtfEscapeText(Con->Name()) + QLatin1Char('.'));
    }
    for (int I = 0; I < FVars->_ArmCount(); ++I)
        R.AddText(QStringLiteral("Арматура класу \\b\\ ") +
                  RtfEscapeText(FVars->GetMaterial(I, mkArmClass)->Name()) + QLatin1Char('.'));
    R.AddText(QString());
    R.AddText(QStringLiteral("\\b РОЗВЯЗАННЯ:"));
}

void TTask::SetInputVarCount(int AValue)
{
    FInputVarCount = AValue;
    FInputRoz.clear();
    FInputDefaults.clear();
    for (int I = 0; I < AValue; ++I) {
        FInputRoz.push_back(FVars->GetVar(I)->Roz());
        FInputDefaults.push_back(FVars->GetVar(I)->ValueCi());
    }
}

void TTask::ResetTask()
{
    if (FRunning)
        throw EKalcetError(QStringLiteral("Розрахунок ще триває: задачу не можна скинути."));
    FVars->SetVarCount(FInputVarCount);
    // Formulas switch the units of the values they read; every input and
    // every material, the DSTU concrete included, starts the run in its own
    // units, so every run of the same inputs writes the same report.
    for (int I = 0; I < FInputVarCount && I < int(FInputRoz.size()); ++I)
        FVars->GetVar(I)->Roz() = FInputRoz[size_t(I)];
    for (int I = 0; I < FVars->ConCount(); ++I)
        FVars->GetMaterial(I, mkConClass)->Reset();
    for (int I = 0; I < FVars->SimpleMatCount(); ++I)
        FVars->GetMaterial(I, mkSimpleMat)->Reset();
    FCharts.clear();
    FResTabels.clear();
    LoadInVars();
    FCalcReport->Clear();
}

void TTask::SaveInVars() const
{
    // The values not written are kept here, so that the reset before a run
    // reads them and not the older ones the file still holds.
    const auto KeepInMemory = [this] {
        TIniFile Mem;
        SaveInVars(Mem);
        FUnsavedValues = Mem.ToBytes();
    };
    try {
        // The file is read first and written whole: the keys of other tasks stay.
        TIniFile Ini(VarsIniFileName());
        SaveInVars(Ini);
        Ini.UpdateFile();
    } catch (const EKalcetError &) {
        KeepInMemory();
        throw;
    }
    FUnsavedValues.clear();
}

void TTask::SaveInVars(TIniFile &AIni) const
{
    for (int I = 0; I < FInputVarCount; ++I) {
        const TVar *V = FVars->GetVar(I);
        // The base value: up to 15 significant digits, the current separator.
        AIni.WriteString(InVarsSection, V->Name(), NumberText(V->ValueCi()));
        AIni.WriteString(InVarsTypeSection, V->Name(), GetStrVarType(V->ValType()));
    }
    for (int I = 0; I < FVars->ConCount(); ++I) {
        const TConClass *C = GetConClass(*FVars, I);
        const QString Section = QStringLiteral("Con") + QString::number(I);
        AIni.WriteString(Section, QStringLiteral("ConClass"), C->ConClass());
        AIni.WriteString(Section, QStringLiteral("HardeningType"), C->StrConHardening());
        AIni.WriteString(Section, QStringLiteral("DenType"), C->StrDenType());
        AIni.WriteString(Section, QStringLiteral("ConType"), C->StrConType());
    }
    for (int I = 0; I < FVars->SimpleMatCount(); ++I) {
        const TMarkedMaterial *M = GetSimpleMatClasses(*FVars, I);
        AIni.WriteString(MatSection, MaterialKey(*M), M->MatClass());
    }
}

void TTask::LoadInVars()
{
    if (!FUnsavedValues.isEmpty()) {
        TIniFile Mem;
        Mem.LoadFromBytes(FUnsavedValues);
        LoadInVars(Mem);
        return;
    }
    const QString FileName = VarsIniFileName();
    if (!QFile::exists(FileName))
        return;
    const TIniFile Ini(FileName);
    LoadInVars(Ini);
}

void TTask::LoadInVars(const TIniFile &AIni)
{
    for (int I = 0; I < FInputVarCount; ++I) {
        TVar *V = FVars->GetVar(I);
        // A value stored for a variable of the same name but another type
        // (another task's) means something else here.
        if (AIni.ReadString(InVarsTypeSection, V->Name()) != GetStrVarType(V->ValType()))
            continue;
        double Value = 0;
        const QString Text = AIni.ReadString(InVarsSection, V->Name());
        if (ParseStoredNumber(Text, Value))
            V->SetValueCi(Value);
        else if (!Text.trimmed().isEmpty())
            SoftError(QStringLiteral("Збережене значення вхідної змінної \"%1\" (\"%2\") не є "
                                     "скінченним числом; змінна зберігає своє значення.")
                          .arg(V->Name(), Text));
    }
    for (int I = 0; I < FVars->ConCount(); ++I) {
        TConClass *C = GetConClass(*FVars, I);
        const QString Section = QStringLiteral("Con") + QString::number(I);
        // Texts that name no choice are no choice; the concrete keeps its own.
        TConChoice Choice;
        TConType Type;
        if (ConTypeByName(AIni.ReadString(Section, QStringLiteral("ConType")), Type))
            Choice.ConType = Type;
        THardeningType Hard;
        if (HardeningTypeByName(AIni.ReadString(Section, QStringLiteral("HardeningType")), Hard))
            Choice.HardeningType = Hard;
        qint32 Mark;
        if (DensytyTypeByText(AIni.ReadString(Section, QStringLiteral("DenType")), Mark))
            Choice.DensytyType = Mark;
        const QString Class = AIni.ReadString(Section, QStringLiteral("ConClass"));
        if (!Class.isEmpty())
            Choice.ConClass = Class;
        try {
            C->ApplyChoices(Choice);
        } catch (const ECalcError &) {
            // A class no table knows (a file edited by hand): the stored
            // type, hardening and mark still apply, with the current class.
            Choice.ConClass.reset();
            ApplyStoredChoice([&] { C->ApplyChoices(Choice); });
        }
    }
    for (int I = 0; I < FVars->SimpleMatCount(); ++I) {
        TMarkedMaterial *M = GetSimpleMatClasses(*FVars, I);
        const QString Class = AIni.ReadString(MatSection, MaterialKey(*M));
        if (!Class.isEmpty())
            ApplyStoredChoice([&] { M->SetClassName(Class); });
    }
}

TVar *TTask::AddVar(const QString &AName, long double AValue, const QString &ARoz,
                    const QString &Descript, TValType VarType)
{
    auto V =
        std::make_unique<TVar>(AValue, VarType, ARoz, AName, USU.GetPrecByType(VarType), Descript);
    V->Roz().SetStrRoz(USU.GetRozByType(VarType));
    return FVars->Add(std::move(V));
}

TVar *TTask::AddVar(const QString &AName, long double AValue, const QString &APosibleVal,
                    const QString &ARoz, const QString &Descript, TValType VarType,
                    TDataType DataType)
{
    // Each allowed value is followed by ";" (the piece after the last one is
    // no entry), so that a text condition compares against one entry and
    // the chosen index finds it.
    QStringList List = APosibleVal.split(QLatin1Char(';'));
    List.removeLast();
    return FVars->Add(std::make_unique<TVar>(AValue, VarType, ARoz, AName,
                                             USU.GetPrecByType(VarType), Descript, List, DataType));
}

void TTask::AddVarCondition(const QString &ACondition)
{
    AddVarCondition(ACondition.split(QLatin1Char(';')));
}

void TTask::AddVarCondition(const QStringList &ACondition)
{
    // The ";" that closes the last check leaves an empty piece; it checks
    // nothing.
    for (const QString &C : ACondition)
        if (!C.trimmed().isEmpty())
            FVarCheck << C;
}

bool TTask::ChackEnteredVal(const QString &AVarName, QString &AHint)
{
    MakeCurrent();
    for (const QString &C : std::as_const(FVarCheck)) {
        if (!C.contains(AVarName))
            continue;
        if (!CalcAndReportBoolLine(C, nullptr, false)) {
            AHint = C;
            return false;
        }
    }
    return true;
}

namespace {

// A value as the engineer entered it: the chosen text of a text variable,
// otherwise the number in its input unit.
QString EnteredValueText(const TVar &AVar)
{
    if (AVar.DataType() == dtString && AVar.PosibleVal()) {
        const int Index = int(AVar.ValueCi());
        return Index >= 0 && Index < AVar.PosibleVal()->size() ? AVar.PosibleVal()->at(Index)
                                                               : QString();
    }
    const QString Unit = AVar.InRozStr();
    return Unit.isEmpty() ? AVar.InValueStr() : AVar.InValueStr() + QLatin1Char(' ') + Unit;
}

} // namespace

bool TTask::CheckInputConditions(QString &AMessage)
{
    MakeCurrent();
    // An infinite or undefined input passes or fails checks at random and
    // gives verdicts about nothing.
    for (int I = 0; I < FInputVarCount; ++I) {
        const TVar *V = FVars->GetVar(I);
        if (V->DataType() == dtString || std::isfinite(double(V->ValueCi())))
            continue;
        AMessage = QStringLiteral("Значення вхідної змінної \"%1\" не є скінченним числом "
                                  "(%2). Розрахунок не виконано.")
                       .arg(V->Name(), QString::number(double(V->ValueCi())));
        return false;
    }
    for (const QString &C : std::as_const(FVarCheck)) {
        if (CalcAndReportBoolLine(C, nullptr, false))
            continue;
        QStringList Values, Seen;
        for (const QString &Name : FCalcReport->ConditionNames(C)) {
            const TVar *V = FVars->FindVar(Name);
            if (!V || Seen.contains(Name))
                continue;
            Seen << Name;
            Values << Name + QLatin1Char('=') + EnteredValueText(*V);
        }
        AMessage = QStringLiteral("Вхідні дані не задовольняють умову \"%1\"").arg(C.trimmed());
        if (!Values.isEmpty())
            AMessage += QStringLiteral(": ") + Values.join(QStringLiteral(", "));
        AMessage += QStringLiteral(". Розрахунок не виконано.");
        return false;
    }
    AMessage.clear();
    return true;
}

void TTask::CheckDecimalSeparator(QString &Text)
{
    const QChar Sep = DecimalSeparator();
    if (Sep != QLatin1Char('.'))
        Text.replace(QLatin1Char('.'), Sep);
    if (Sep != QLatin1Char(','))
        Text.replace(QLatin1Char(','), Sep);
}

const TTask::TFormulaInfo &TTask::FormulaInfo(const QString &AFormula, const TLiveBlock *ALiveBlock)
{
    TFormulaInfo &Info = FFormulaInfo[ALiveBlock];
    // The normalised text depends on the separator in force.
    if (Info.Normalised.isNull() || Info.Formula != AFormula ||
        Info.Separator != DecimalSeparator()) {
        Info.Formula = AFormula;
        Info.Separator = DecimalSeparator();
        Info.Normalised = AFormula;
        CheckDecimalSeparator(Info.Normalised);
        Info.IsRecurcive = FindResVarNameInFormula(Info.Normalised);
        const qsizetype Eq = Info.Normalised.indexOf(QLatin1Char('='));
        Info.NamesUnit = IsRozVarName(QStringView(Info.Normalised).left(qMax<qsizetype>(Eq, 0)));
        Info.Expr = Info.Normalised.mid(Eq + 1);
    }
    return Info;
}

void TTask::CalcVarAndReport(const QString &Formula, const QString &Descript, TValType VarType,
                             TLiveBlock *ALiveBlock)
{
    const TFormulaInfo &Info = FormulaInfo(Formula, ALiveBlock);
    if (Info.NamesUnit)
        CheckNotUnit(Info.Normalised.left(Info.Normalised.indexOf(QLatin1Char('='))));
    TVar *V = nullptr;
    std::unique_ptr<TVar> Temp;
    if (Info.IsRecurcive) {
        Temp = FVars->RecursiveCalcAndAddVar(Info.Normalised, Descript, VarType, ALiveBlock);
        // The store has told the user; nothing to report or table.
        if (!Temp)
            return;
        V = Temp.get();
    } else {
        V = FVars->CalcAndAddVar(Info.Normalised, Descript, VarType, ALiveBlock);
    }
    const TValType Type = V->ValType();
    if (Type != vtUnType) {
        const QString Roz = USU.GetRozByType(Type);
        V->_InRoz().SetStrRoz(Roz);
        V->Roz().SetStrRoz(Roz);
    }
    V->Set_CIPrecision(USU.GetPrecByType(Type));
    // The line is written before a self-referring result is copied over, so
    // "a=a+1" reads a=a+1=2+1=3: the value the formula read, then its result.
    if (!ALiveBlock || ALiveBlock->VisibleInReport()) {
        FCalcReport->AddComment(Descript);
        FCalcReport->AddFormula(Info.Expr, *V);
    }
    if (Temp)
        FVars->GetVar(V->Name())->SetValueCi(V->ValueCi());
    AddResultToTabel(ALiveBlock, *V);
    if (FOnCalc)
        FOnCalc(Info.Normalised, Descript, FVars->GetVar(FVars->VarCount() - 1));
}

void TTask::CheckNotUnit(const QString &AName) const
{
    // A value given to "m" would change every later "30*mm"-like product
    // silently. An input of that name is the algorithm's own variable and
    // hides the unit: that one takes values.
    const TVar *Target = FVars->FindVar(AName);
    if (!Target)
        return;
    for (int I = 0; I < FInputVarCount; ++I)
        if (FVars->GetVar(I) == Target)
            return;
    throw ECalcError(QStringLiteral("Ім'я \"%1\" належить одиниці виміру (%2): присвоїти йому "
                                    "значення не можна")
                         .arg(AName, Target->RozStr()));
}

void TTask::AddResultToTabel(TLiveBlock *ALiveBlock, const TVar &AVar)
{
    auto *Act = dynamic_cast<TLiveActionBlock *>(ALiveBlock);
    if (!Act || !Act->HasTabelVarFormula())
        return;
    if (Act->HasTabelCondition() && !Act->CalcTabelCondition())
        return;
    int I = 0, J = 0;
    const QString Name = GetTabelNameAndParametrs(Act->TabelVarFormula(), I, J);
    TResTabel *T = AddTabel(Name);
    qint64 Elsewhere = 0;
    for (const auto &Other : FResTabels)
        if (Other.get() != T)
            Elsewhere += Other->CellCount();
    T->SetTabelLength(I, J, Elsewhere);
    T->AddVar(I, J, AVar);
}

QString TTask::GetTabelNameAndParametrs(const QString &ATabelVarFormula, int &AI, int &AJ)
{
    const qsizetype Open = ATabelVarFormula.lastIndexOf(QLatin1Char('['));
    const qsizetype Comma = ATabelVarFormula.lastIndexOf(QLatin1Char(','));
    const qsizetype Close = ATabelVarFormula.lastIndexOf(QLatin1Char(']'));
    if (Open < 0 || Comma < Open || Close < Comma)
        throw ECalcError(QStringLiteral("Формула таблиці результатів \"%1\" має бути записана "
                                        "як назва[колонка,рядок]")
                             .arg(ATabelVarFormula));
    const QString IExpr = ATabelVarFormula.mid(Open + 1, Comma - Open - 1);
    const QString JExpr = ATabelVarFormula.mid(Comma + 1, Close - Comma - 1);
    TExpresion IVal(IExpr, vtCof, FVars.get());
    TExpresion JVal(JExpr, vtCof, FVars.get());
    AI = TabelIndex(IVal.GetResult()->ValueCi(), ATabelVarFormula);
    AJ = TabelIndex(JVal.GetResult()->ValueCi(), ATabelVarFormula);
    return ATabelVarFormula.left(Open);
}

TResTabel *TTask::GetTabel(const QString &AName) const
{
    for (const auto &T : FResTabels)
        if (T->Name() == AName)
            return T.get();
    return nullptr;
}

TResTabel *TTask::GetTabel(int AIndex) const
{
    if (AIndex < 0 || AIndex >= int(FResTabels.size())) {
        SoftError(QStringLiteral("Таблиці результатів з індексом ") + QString::number(AIndex) +
                  QStringLiteral(" не знайдено."));
        return nullptr;
    }
    return FResTabels[size_t(AIndex)].get();
}

TResTabel *TTask::AddTabel(const QString &ATabName)
{
    if (TResTabel *T = GetTabel(ATabName))
        return T;
    FResTabels.push_back(std::make_unique<TResTabel>(ATabName));
    return FResTabels.back().get();
}

void TTask::AddChart(TLiveBlock *ALiveBlock)
{
    auto *Chart = dynamic_cast<TChartBlock *>(ALiveBlock);
    if (!Chart)
        return;
    FCharts.push_back(std::make_unique<TChartData>(GetTabel(Chart->TabelName()),
                                                   Chart->XAxesIndex(),
                                                   std::vector<qint32>{Chart->YAxesIndex()}));
}

TChartData *TTask::GetChart(int AIndex) const
{
    if (AIndex < 0 || AIndex >= int(FCharts.size()))
        return nullptr;
    return FCharts[size_t(AIndex)].get();
}

void TTask::SaveToStream(QIODevice &AStream) const
{
    for (int I = 0; I < FInputVarCount; ++I)
        WriteVariant(AStream, TVariant::Float(FVars->GetVar(I)->ValueCi(), varDouble));
    for (int I = 0; I < FVars->ConCount(); ++I) {
        const TConClass *C = GetConClass(*FVars, I);
        WriteVariant(AStream, TVariant::Int(C->ConType(), varByte));
        WriteVariant(AStream, TVariant::Int(C->HardeningType(), varByte));
        WriteVariant(AStream, TVariant::Int(C->DensytyType(), varInteger));
        WriteVariant(AStream, TVariant::Str(C->ConClass(), varUString));
    }
    for (int I = 0; I < FVars->_ArmCount(); ++I)
        WriteVariant(AStream, TVariant::Str(GetArmClass(*FVars, I)->MatClass(), varUString));
}

void TTask::LoadFromStram(QIODevice &AStream)
{
    // Each value is applied as soon as it is read, so a file that ends early
    // leaves the values before the fault in the task. A concrete takes its
    // four choices together (ApplyChoices): one that its type does not allow
    // leaves the concrete as it was, never half changed into a mix that no
    // file could hold.
    for (int I = 0; I < FInputVarCount; ++I) {
        const double Value = ReadTaskValue(AStream).ToDouble();
        if (!std::isfinite(Value))
            TaskFileError(QStringLiteral("значення вхідної змінної \"%1\" не є скінченним "
                                         "числом")
                              .arg(FVars->GetVar(I)->Name()));
        FVars->GetVar(I)->SetValueCi(Value);
    }
    for (int I = 0; I < FVars->ConCount(); ++I) {
        TConClass *C = GetConClass(*FVars, I);
        const qint32 Type = ReadTaskValue(AStream).ToInt32();
        if (Type < 0 || Type >= ConTypeCount)
            TaskFileError(QStringLiteral("тип бетону %1 не існує").arg(Type));
        const qint32 Hard = ReadTaskValue(AStream).ToInt32();
        if (Hard < 0 || Hard >= HardeningTypeCount)
            TaskFileError(QStringLiteral("тип тверднення бетону %1 не існує").arg(Hard));
        const qint32 Den = ReadTaskValue(AStream).ToInt32();
        const QString Class = ReadTaskValue(AStream).ToString();
        C->ApplyChoices({TConType(Type), THardeningType(Hard), Den, Class});
    }
    for (int I = 0; I < FVars->_ArmCount(); ++I)
        GetArmClass(*FVars, I)->SetClassName(ReadTaskValue(AStream).ToString());
}

// ---------------------------------------------------------------------------
// TAlgorithmTask

TAlgorithmTask::TAlgorithmTask(const QString &AFileName)
    : FAlgorithm(std::make_unique<TAlgorithm>())
{
    MakeCurrent();
    FAlgorithm->SetRunControl(&FRunControl);
    FAlgorithm->SetOnExecuteEvent(
        [this](qint32 TypeIndex, const QString &Exprecion, const QString &VarType,
               const QString &Roz, const QString &Description, const QString &ValueList,
               long double Value, qint32 DataType, bool &BooleanResult, TLiveBlock *ALiveBlock) {
            Execute(TypeIndex, Exprecion, VarType, Roz, Description, ValueList, Value, DataType,
                    BooleanResult, ALiveBlock);
        });
    FAlgorithm->LoadBlocks(AFileName);
    LoadSubAlgorithms();
    FName = FAlgorithm->AlgorihmName();
}

TAlgorithmTask::~TAlgorithmTask()
{
    FSubAlgorithms.clear();
    FAlgorithm.reset();
}

void TAlgorithmTask::LoadSubAlgorithms()
{
    // The main algorithm's sub-algorithms in block order, then those that
    // they call in turn; each path once, so algorithms that name one another
    // are read once each.
    std::vector<TAlgorithm *> ToScan{FAlgorithm.get()};
    for (size_t K = 0; K < ToScan.size(); ++K) {
        for (const auto &B : ToScan[K]->Objects()) {
            if (B->GetTypeIndex() != btAlgorithm)
                continue;
            const QString Path = B->TRectVisualObject::Text();
            if (FSubAlgorithmPaths.contains(Path))
                continue;
            auto Sub = std::make_unique<TAlgorithm>();
            Sub->SetRunControl(&FRunControl);
            Sub->SetOnExecuteEvent(FAlgorithm->OnExecuteEvent());
            Sub->LoadBlocks(ResolveProgramPath(Path));
            FSubAlgorithmPaths << Path;
            FSubAlgorithms.push_back(std::move(Sub));
            ToScan.push_back(FSubAlgorithms.back().get());
        }
    }
}

QStringList TAlgorithmTask::LoadWarnings() const
{
    QStringList Result = FAlgorithm->LoadWarnings();
    for (const auto &Sub : FSubAlgorithms)
        for (const QString &W : Sub->LoadWarnings())
            Result << QStringLiteral("%1: %2").arg(Sub->AlgorihmPath(), W);
    return Result;
}

std::unique_ptr<TAlgorithmTask> TAlgorithmTask::Open(const QString &APath)
{
    auto Task = std::make_unique<TAlgorithmTask>(ResolveProgramPath(APath));
    Task->SetPath(APath);
    Task->Prepare();
    Task->DataInspectorGen();
    Task->LoadInVars();
    return Task;
}

void TAlgorithmTask::Prepare()
{
    MakeCurrent();
    FAlgorithm->PreExecute();
    SetInputVarCount(FVars->VarCount());
}

void TAlgorithmTask::Calc()
{
    if (FRunning)
        throw EKalcetError(QStringLiteral("Розрахунок уже виконується."));
    struct TRunningFlag {
        bool &Flag;
        QStringList &Files;
        ~TRunningFlag()
        {
            Flag = false;
            Files.clear();
        }
    } Running{FRunning, FRunningFiles};
    FRunning = true;
    MakeCurrent();
    // Values from the inspector, "Vars.ini", a task file or the command line
    // can all break the checks; a run over them would report nonsense.
    QString Failed;
    if (!CheckInputConditions(Failed))
        throw EInputCheckError(Failed);
    FRunControl.Reset();
    FFailedBlock = nullptr;
    FRunningFiles = QStringList{AlgorithmFileKey(FAlgorithm->AlgorihmPath())};
    AddRozVars();
    FAlgorithm->Execute();
    FAlgorithm->AfterExecute();
}

QString TAlgorithmTask::ReportInterruption(const EKalcetError &AError)
{
    const TLiveBlock *B = FRunControl.CurrentBlock();
    QString Line;
    if (dynamic_cast<const EExecutionStopped *>(&AError)) {
        Line = AError.Message();
        if (B)
            Line += QStringLiteral(" %1 і наступні за ним не виконано.").arg(DescribeBlock(*B));
    } else if (B)
        Line = QStringLiteral("Розрахунок перервано помилкою. %1: %2")
                   .arg(DescribeBlock(*B), AError.Message());
    else
        Line = QStringLiteral("Розрахунок перервано помилкою: %1").arg(AError.Message());
    FCalcReport->AddAlert(Line);
    return Line;
}

TValType TAlgorithmTask::BlockVarType(const QString &AVarType)
{
    // An empty or unknown type name gives an untyped value rather than an
    // ordinal that no unit table knows.
    const TValType T = GetVarType(AVarType);
    return IsValType(T) ? T : vtUnType;
}

void TAlgorithmTask::Execute(qint32 TypeIndex, const QString &Exprecion, const QString &VarType,
                             const QString &Roz, const QString &Description,
                             const QString &ValueList, long double Value, qint32 DataType,
                             bool &BooleanResult, TLiveBlock *ALiveBlock)
{
    // Left set only when the block's work raises: the block the run failed in.
    FFailedBlock = ALiveBlock;
    switch (TypeIndex) {
    case btAction:
        CalcVarAndReport(Exprecion, Description, BlockVarType(VarType), ALiveBlock);
        break;
    case btCondition:
        BooleanResult = CalcAndReportBoolLine(Exprecion, ALiveBlock, true);
        break;
    case btInput: {
        const TValType T = BlockVarType(VarType);
        if (!ValueList.isEmpty())
            AddVar(Exprecion, Value, ValueList, Roz, Description, T, GetDataType(DataType));
        else
            AddVar(Exprecion, Value, Roz, Description, T);
        break;
    }
    case btBeginEnd:
        if (Exprecion == QLatin1String("begin"))
            TTask::Calc();
        else
            EndCalc();
        break;
    case btMaterial:
        switch (DataType) {
        case mtConcrete:
            FVars->AddConClass(QStringLiteral("B25"), ctHavy, htNatural, -1);
            break;
        case mtArmature:
            FVars->AddArmClass(QStringLiteral("A-III"));
            break;
        case mtDSTUConcrete:
            FVars->AddDSTUConClass(QStringLiteral("C20/25"));
            break;
        case mtDSTUArmature:
            FVars->AddDSTUArmClass(QStringLiteral("A400C"));
            break;
        default:
            SoftError(QStringLiteral("Типу матеріалу з індексом (") + QString::number(DataType) +
                      QStringLiteral(") не передбачено в TAlgorithmTask.Execute"));
            break;
        }
        break;
    case btText:
        FCalcReport->AddComment(Exprecion);
        break;
    case btInCondition:
        if (!Exprecion.isEmpty())
            AddVarCondition(Exprecion);
        break;
    case btLoop:
        BooleanResult = CalcAndReportLoopBoolLine(Exprecion, BooleanResult, ALiveBlock, true);
        break;
    case btEndLoop:
        break;
    case btChart:
        AddChart(ALiveBlock);
        break;
    case btAlgorithm:
        CalcSubAlg(Exprecion);
        break;
    default:
        SoftError(QStringLiteral("Халепа. В процедурі розрахунку відсутній тип блоку з індексом ") +
                  QString::number(TypeIndex) +
                  QStringLiteral(". Розрахунок цього блоку не відбудеться."));
        break;
    }
    FFailedBlock = nullptr;
    ProcessMessages();
}

QString TAlgorithmTask::DescribeBlock(const TLiveBlock &ABlock) const
{
    // The number is the block's place in its file's block list, as the
    // readable form ("dump") numbers blocks and their links.
    const auto IndexIn = [&](const TAlgorithm &A) { return IndexOfBlock(A.Objects(), &ABlock); };
    QString Where;
    int Index = IndexIn(*FAlgorithm);
    for (size_t S = 0; Index < 0 && S < FSubAlgorithms.size(); ++S) {
        Index = IndexIn(*FSubAlgorithms[S]);
        if (Index >= 0)
            Where = QStringLiteral(" підалгоритму \"%1\"").arg(FSubAlgorithmPaths[qsizetype(S)]);
    }
    QString Text = ABlock.Text().simplified();
    if (Text.size() > 80)
        Text = Text.left(77) + QStringLiteral("...");
    return QStringLiteral("Блок %1%2 (%3)%4")
        .arg(Index)
        .arg(Where, QString::fromUtf8(BlockKindName(ABlock.GetTypeIndex())),
             Text.isEmpty() ? QString() : QStringLiteral(" «%1»").arg(Text));
}

void TAlgorithmTask::CalcSubAlg(const QString &AFileName)
{
    TAlgorithm *Sub = GetSubAlgorithm(AFileName);
    if (!Sub)
        return;
    const QString Key = AlgorithmFileKey(Sub->AlgorihmPath());
    if (FRunningFiles.contains(Key))
        throw EAlgorithmError(
            QStringLiteral("Помилка алгоритму: підалгоритм \"%1\" викликає "
                           "сам себе (%2). Розрахунок зупинено.")
                .arg(AFileName, (FRunningFiles + QStringList{Key}).join(QStringLiteral(" → "))));
    // Each level of sub-algorithms is a level of the stack: a chain of
    // distinct files thousands deep would overflow it.
    if (FRunningFiles.size() > MaxSubAlgorithmDepth)
        throw EAlgorithmError(QStringLiteral("Помилка алгоритму: підалгоритми вкладені глибше "
                                             "за %1 рівнів (\"%2\" викликано з \"%3\"). "
                                             "Розрахунок зупинено.")
                                  .arg(MaxSubAlgorithmDepth)
                                  .arg(AFileName, FRunningFiles.last()));
    FRunningFiles << Key;
    Sub->Execute();
    FRunningFiles.removeLast();
}

TAlgorithm *TAlgorithmTask::GetSubAlgorithm(const QString &AFileName) const
{
    const qsizetype I = FSubAlgorithmPaths.indexOf(AFileName);
    return I < 0 ? nullptr : FSubAlgorithms[size_t(I)].get();
}

TDataType TAlgorithmTask::GetDataType(qint32 DataType)
{
    // The input block passes only 0 and 1; anything else is taken for a number.
    return DataType == 1 ? dtString : dtFloat;
}

void TAlgorithmTask::AddRozVars()
{
    for (const auto &U : RozVars)
        FVars->Add(std::make_unique<TVar>(1, U.Type, QString::fromUtf16(U.Roz),
                                          QString::fromLatin1(U.Name), USU.GetPrecByType(U.Type),
                                          QString()));
}
