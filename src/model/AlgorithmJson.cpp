#include "AlgorithmJson.h"

#include "Errors.h"

#include <QBuffer>
#include <QFile>
#include <nlohmann/json.hpp>

using json = nlohmann::ordered_json;

namespace {

const char *const TypeNames[] = {"action",          "condition", "input",    "begin_end",
                                 "material",        "comment",   "input_condition", "loop",
                                 "end_loop",        "chart",     "sub_algorithm"};

std::string Utf8(const QString &S)
{
    return S.toStdString();
}

json Link(const TBlockList &L, const TLiveBlock *B)
{
    const int I = IndexOfBlock(L, B);
    return I < 0 ? json(nullptr) : json(I);
}

json BlockToJson(const TBlockList &L, const TLiveBlock &B)
{
    json J;
    J["type"] = TypeNames[B.GetTypeIndex()];
    const TFloatPoint P0 = B.GetBasePoint(0), P1 = B.GetBasePoint(1);
    // Coordinates are stored as 64-bit floats; the shortest text that reads
    // back to the same double is written.
    J["rect"] = {double(P0.X), double(P0.Y), double(P1.X), double(P1.Y)};
    J["visible_in_report"] = B.VisibleInReport();
    const QString Text = B.TRectVisualObject::Text();
    switch (B.GetTypeIndex()) {
    case btAction: {
        const auto &A = static_cast<const TLiveActionBlock &>(B);
        J["text"] = Utf8(Text);
        J["var_type"] = Utf8(A.VarType());
        J["unit"] = Utf8(A.Roz());
        J["description"] = Utf8(A.Descript());
        J["table_cell"] = Utf8(A.TabelVarFormula());
        J["table_condition"] = Utf8(A.TabelCondition());
        break;
    }
    case btCondition:
    case btLoop: {
        const auto &C = static_cast<const TLiveConditionBlock &>(B);
        J["text"] = Utf8(Text);
        J["show_overload"] = C.ShowOverloadCof();
        J["link_true_offset"] = double(C.LinkTrueOffset());
        J["link_false_offset"] = double(C.LinkFalseOffset());
        if (B.GetTypeIndex() == btLoop)
            J["reduced_report"] = static_cast<const TLiveLoopBlock &>(B).MakeRedusedReport();
        break;
    }
    case btInput: {
        const auto &In = static_cast<const TLiveInBlock &>(B);
        json Vars = json::array();
        for (int I = 0; I < In.Count(); ++I) {
            const AStringVars *V = In.GetStringVarsByIndex(I);
            json JV;
            JV["name"] = Utf8(V->Name);
            JV["value"] = Utf8(V->Value);
            JV["unit"] = Utf8(V->Roz);
            JV["var_type"] = Utf8(V->FType);
            JV["description"] = Utf8(V->Dscrpt);
            JV["values"] = Utf8(V->ValueList);
            JV["data_type"] = V->DataType;
            Vars.push_back(JV);
        }
        J["variables"] = Vars;
        break;
    }
    case btMaterial: {
        const auto &M = static_cast<const TLiveMaterialBlock &>(B);
        J["number"] = M.Index();
        J["material"] = M.GetMaterial();
        break;
    }
    case btChart: {
        const auto &C = static_cast<const TChartBlock &>(B);
        J["x_column"] = C.XAxesIndex();
        J["y_column"] = C.YAxesIndex();
        J["table"] = Utf8(C.TabelName());
        break;
    }
    default: // begin/end, comment, input condition, end of loop, sub-algorithm
        J["text"] = Utf8(Text);
        break;
    }
    if (B.GetTypeIndex() != btChart)
        J["next"] = Link(L, B.Next());
    if (const auto *C = dynamic_cast<const TLiveConditionBlock *>(&B)) {
        J["next_true"] = Link(L, C->NextTrue());
        J["next_false"] = Link(L, C->NextFalse());
    }
    return J;
}

[[noreturn]] void Fail(const QString &AWhere, const QString &AWhat)
{
    throw EAlgorithmError(QStringLiteral("Текст алгоритму: %1: %2").arg(AWhere, AWhat));
}

class TReader {
public:
    TReader(const json &AObj, QString AWhere) : FObj(AObj), FWhere(std::move(AWhere)) {}

    const json &Field(const char *AName) const
    {
        const auto It = FObj.find(AName);
        if (It == FObj.end())
            Fail(FWhere, QStringLiteral("немає поля \"%1\"").arg(QLatin1String(AName)));
        return *It;
    }
    bool Has(const char *AName) const { return FObj.contains(AName); }
    [[noreturn]] void Bad(const QString &AWhat) const { Fail(FWhere, AWhat); }
    QString Text(const char *AName, const QString &ADefault = QString()) const
    {
        if (!Has(AName))
            return ADefault;
        const json &V = Field(AName);
        if (!V.is_string())
            Fail(FWhere, QStringLiteral("поле \"%1\" має бути текстом").arg(QLatin1String(AName)));
        return QString::fromStdString(V.get<std::string>());
    }
    qint32 Int(const char *AName, qint32 ADefault = 0) const
    {
        if (!Has(AName))
            return ADefault;
        const json &V = Field(AName);
        if (!V.is_number_integer() || V.get<long long>() < INT32_MIN ||
            V.get<long long>() > INT32_MAX)
            Fail(FWhere,
                 QStringLiteral("поле \"%1\" має бути цілим числом").arg(QLatin1String(AName)));
        return qint32(V.get<long long>());
    }
    double Float(const char *AName, double ADefault) const
    {
        if (!Has(AName))
            return ADefault;
        const json &V = Field(AName);
        if (!V.is_number())
            Fail(FWhere, QStringLiteral("поле \"%1\" має бути числом").arg(QLatin1String(AName)));
        return V.get<double>();
    }
    bool Bool(const char *AName, bool ADefault) const
    {
        if (!Has(AName))
            return ADefault;
        const json &V = Field(AName);
        if (!V.is_boolean())
            Fail(FWhere,
                 QStringLiteral("поле \"%1\" має бути true або false").arg(QLatin1String(AName)));
        return V.get<bool>();
    }
    // A link: null or absent for none, else a list index that must exist.
    TLiveBlock *Link(const char *AName, const TBlockList &L) const
    {
        if (!Has(AName) || Field(AName).is_null())
            return nullptr;
        const json &V = Field(AName);
        if (!V.is_number_integer() || V.get<long long>() < 0 ||
            V.get<long long>() >= qint64(L.size()))
            Fail(FWhere, QStringLiteral("поле \"%1\" має бути номером блоку від 0 до %2 або null")
                             .arg(QLatin1String(AName))
                             .arg(qint64(L.size()) - 1));
        return L[size_t(V.get<long long>())].get();
    }

private:
    const json &FObj;
    QString FWhere;
};

void FillBlock(TLiveBlock &B, const TReader &R)
{
    if (R.Has("rect")) {
        const json &Rect = R.Field("rect");
        if (!Rect.is_array() || Rect.size() != 4 || !Rect[0].is_number() ||
            !Rect[1].is_number() || !Rect[2].is_number() || !Rect[3].is_number())
            R.Bad(QStringLiteral("поле \"rect\" має бути списком з чотирьох чисел"));
        B.SetBasePoint(0, {Rect[0].get<double>(), Rect[1].get<double>()});
        B.SetBasePoint(1, {Rect[2].get<double>(), Rect[3].get<double>()});
    }
    B.SetVisibleInReport(R.Bool("visible_in_report", true));
    switch (B.GetTypeIndex()) {
    case btAction: {
        auto &A = static_cast<TLiveActionBlock &>(B);
        A.SetText(R.Text("text"));
        A.SetVarType(R.Text("var_type"));
        A.SetRoz(R.Text("unit"));
        A.SetDescript(R.Text("description"));
        A.SetTabelVarFormula(R.Text("table_cell"));
        A.SetTabelCondition(R.Text("table_condition"));
        break;
    }
    case btCondition:
    case btLoop: {
        auto &C = static_cast<TLiveConditionBlock &>(B);
        C.SetText(R.Text("text"));
        C.SetShowOverloadCof(R.Bool("show_overload", false));
        C.SetLinkTrueOffset(R.Float("link_true_offset", 15));
        C.SetLinkFalseOffset(R.Float("link_false_offset", 15));
        if (B.GetTypeIndex() == btLoop)
            static_cast<TLiveLoopBlock &>(B).SetMakeRedusedReport(R.Bool("reduced_report", false));
        break;
    }
    case btInput: {
        auto &In = static_cast<TLiveInBlock &>(B);
        if (!R.Has("variables"))
            break;
        const json &Vars = R.Field("variables");
        if (!Vars.is_array())
            R.Bad(QStringLiteral("поле \"variables\" має бути списком"));
        int N = 0;
        for (const json &JV : Vars) {
            if (!JV.is_object())
                R.Bad(QStringLiteral("змінна №%1 має бути об'єктом").arg(N));
            const TReader VR(JV, QStringLiteral("змінна №%1").arg(N++));
            In.AddVar(VR.Text("name"), VR.Text("value"), VR.Text("unit"), VR.Text("var_type"),
                      VR.Text("description"), VR.Text("values"), VR.Int("data_type"));
        }
        break;
    }
    case btMaterial: {
        auto &M = static_cast<TLiveMaterialBlock &>(B);
        M.SetIndex(R.Int("number"));
        M.SetMaterial(R.Int("material", mtConcrete));
        break;
    }
    case btChart: {
        auto &C = static_cast<TChartBlock &>(B);
        C.SetXAxesIndex(R.Int("x_column"));
        C.SetYAxesIndex(R.Int("y_column"));
        C.SetTabelName(R.Text("table"));
        break;
    }
    default:
        B.SetText(R.Text("text"));
        break;
    }
}

} // namespace

QByteArray AlgorithmToJson(const TBlockList &AObjects, const QString &AlgorihmName)
{
    json J;
    J["name"] = Utf8(AlgorihmName);
    json Blocks = json::array();
    for (const auto &B : AObjects)
        Blocks.push_back(BlockToJson(AObjects, *B));
    J["blocks"] = Blocks;
    return QByteArray::fromStdString(J.dump(2)) + '\n';
}

QByteArray AlgorithmFileToJson(const QString &AFileName)
{
    TRawTextLoading Raw;
    TBlockList L;
    QString Name;
    LoadAllBlocks(AFileName, L, nullptr, Name, nullptr);
    return AlgorithmToJson(L, Name);
}

void AlgorithmFromJson(const QByteArray &AJson, TBlockList &AObjects, QString &AlgorihmName)
{
    json J;
    try {
        J = json::parse(AJson.constData(), AJson.constData() + AJson.size());
    } catch (const json::parse_error &E) {
        Fail(QStringLiteral("байт %1").arg(qint64(E.byte)),
             QStringLiteral("це не JSON (%1)").arg(QString::fromUtf8(E.what())));
    }
    if (!J.is_object())
        Fail(QStringLiteral("початок"), QStringLiteral("очікується об'єкт з полями name і blocks"));
    const TReader Top(J, QStringLiteral("алгоритм"));
    AlgorihmName = Top.Text("name");
    const json &Blocks = Top.Field("blocks");
    if (!Blocks.is_array())
        Fail(QStringLiteral("алгоритм"), QStringLiteral("поле \"blocks\" має бути списком"));
    TBlockList L;
    // First every block, then the links, which may point forward.
    for (size_t I = 0; I < Blocks.size(); ++I) {
        const QString Where = QStringLiteral("блок №%1").arg(I);
        if (!Blocks[I].is_object())
            Fail(Where, QStringLiteral("очікується об'єкт"));
        const TReader R(Blocks[I], Where);
        const std::string Type = R.Field("type").is_string() ? R.Field("type").get<std::string>()
                                                             : std::string();
        int Index = -1;
        for (int T = 0; T <= 10; ++T)
            if (Type == TypeNames[T])
                Index = T;
        if (Index < 0)
            Fail(Where, QStringLiteral("невідомий тип \"%1\"").arg(QString::fromStdString(Type)));
        L.push_back(CreateBlockByIndex(Index));
        FillBlock(*L.back(), R);
    }
    for (size_t I = 0; I < Blocks.size(); ++I) {
        const TReader R(Blocks[I], QStringLiteral("блок №%1").arg(I));
        TLiveBlock *B = L[I].get();
        if (B->GetTypeIndex() != btChart)
            B->TLiveBlock::SetNext(R.Link("next", L));
        if (auto *C = dynamic_cast<TLiveConditionBlock *>(B)) {
            C->SetNextTrue(R.Link("next_true", L));
            C->SetNextFalse(R.Link("next_false", L));
        }
    }
    AObjects = std::move(L);
}
