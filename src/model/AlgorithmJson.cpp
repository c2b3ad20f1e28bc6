/*
 * Converts an algorithm between the block list and an indented JSON text, in both directions.
 * Writing maps each block to its list position and emits the fields of its type, with links as
 * positions or null; texts UTF-8 cannot hold go as lists of UTF-16 units, and value types not
 * among the known names go marked as unknown. Reading parses the whole text, then TReader checks
 * each object's fields against those its block type takes and reports any fault with the field's
 * path, such as "blocks[3].rect[0]". Blocks are created in a first pass and linked in a second
 * because links may point forward; the result replaces AObjects only after everything was read.
 */
#include "AlgorithmJson.h"

#include "ComonProcedures.h"
#include "Errors.h"

#include <QBuffer>
#include <QFile>
#include <QStringList>
#include <climits>
#include <cmath>
#include <nlohmann/json.hpp>
#include <unordered_map>

using json = nlohmann::ordered_json;

namespace {

// The position in this array is the block type number both ways: BlockToJson indexes it by
// GetTypeIndex, and AlgorithmFromJson turns a name's position back into CreateBlockByIndex's
// argument, so the order must follow the type numbering.
const char *const TypeNames[] = {"action",   "condition", "input",           "begin_end",
                                 "material", "comment",   "input_condition", "loop",
                                 "end_loop", "chart",     "sub_algorithm"};

// A high surrogate directly followed by a low one is skipped as a pair; any other surrogate unit
// makes the text unfit for UTF-8. Example: "a", U+D800, "b" gives true at I = 1, since "b" is no
// low surrogate.
bool HasLoneSurrogate(const QString &S)
{
    for (qsizetype I = 0; I < S.size(); ++I) {
        const QChar C = S.at(I);
        if (C.isHighSurrogate() && I + 1 < S.size() && S.at(I + 1).isLowSurrogate())
            ++I;
        else if (C.isSurrogate())
            return true;
    }
    return false;
}

// A text as a JSON string; a text that UTF-8 cannot hold (a lone half of a
// surrogate pair, which files of the format may carry) as its UTF-16 code
// units, {"utf16": [...]}, so that it comes back as it was.
json Utf8(const QString &S)
{
    // toStdString gives UTF-8, which holds every text without lone surrogates.
    if (!HasLoneSurrogate(S))
        return S.toStdString();
    json Units = json::array();
    // Each unit becomes its number 0..65535; TReader::Text rebuilds the text unit by unit from
    // such a list.
    for (QChar C : S)
        Units.push_back(int(C.unicode()));
    return json{{"utf16", Units}};
}

// A value type as a JSON value: a name the program does not know (a file
// may carry any text there; a run takes such a value as untyped) is marked,
// {"unknown": "..."}, so that "build" takes it back while still refusing a
// misspelt plain name. Without a list of names every name stands plain.
json ValueType(const QString &AType, const QStringList &AKnown)
{
    // An empty type and any type when no list of names is given stay plain text.
    if (AKnown.isEmpty() || AType.isEmpty() || AKnown.contains(AType))
        return Utf8(AType);
    return json{{"unknown", Utf8(AType)}};
}

// The list position of every block, so that each link is found at once.
using TPositions = std::unordered_map<const TLiveBlock *, int>;

json Link(const TPositions &APositions, const TLiveBlock *B)
{
    // A null pointer and a pointer not in the map both become JSON null.
    const auto It = B ? APositions.find(B) : APositions.end();
    return It == APositions.end() ? json(nullptr) : json(It->second);
}

json BlockToJson(const TPositions &L, const TLiveBlock &B, const QStringList &AValueTypes)
{
    // ordered_json keeps insertion order, so the fields appear in the text in the order they are
    // set here, "type" first.
    json J;
    J["type"] = TypeNames[B.GetTypeIndex()];
    const TFloatPoint P0 = B.GetBasePoint(0), P1 = B.GetBasePoint(1);
    // Coordinates are stored as 64-bit floats; the shortest text that reads
    // back to the same double is written.
    J["rect"] = {double(P0.X), double(P0.Y), double(P1.X), double(P1.Y)};
    J["visible_in_report"] = B.VisibleInReport();
    // The qualified call reads the text stored by TRectVisualObject, bypassing any override of
    // Text in the block's own class.
    const QString Text = B.TRectVisualObject::Text();
    switch (B.GetTypeIndex()) {
    case btAction: {
        const auto &A = static_cast<const TLiveActionBlock &>(B);
        J["text"] = Utf8(Text);
        J["var_type"] = ValueType(A.VarType(), AValueTypes);
        J["unit"] = Utf8(A.Roz());
        J["description"] = Utf8(A.Descript());
        J["table_cell"] = Utf8(A.TabelVarFormula());
        J["table_condition"] = Utf8(A.TabelCondition());
        break;
    }
    // Loop blocks take the condition block's fields and add "reduced_report".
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
        // Each input variable becomes an object with the seven fields VariableFields lists for
        // reading.
        for (int I = 0; I < In.Count(); ++I) {
            const AStringVars *V = In.GetStringVarsByIndex(I);
            json JV;
            JV["name"] = Utf8(V->Name);
            JV["value"] = Utf8(V->Value);
            JV["unit"] = Utf8(V->Roz);
            JV["var_type"] = ValueType(V->FType, AValueTypes);
            JV["description"] = Utf8(V->Dscrpt);
            JV["values"] = Utf8(V->ValueList);
            // Written as a raw integer; reading takes only 0 or 1.
            JV["data_type"] = V->DataType;
            Vars.push_back(JV);
        }
        J["variables"] = Vars;
        break;
    }
    case btMaterial: {
        const auto &M = static_cast<const TLiveMaterialBlock &>(B);
        // The material's number and kind are written as plain integers.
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
    // Charts get no "next"; condition blocks add their true and false links after it.
    if (B.GetTypeIndex() != btChart)
        J["next"] = Link(L, B.Next());
    if (const auto *C = dynamic_cast<const TLiveConditionBlock *>(&B)) {
        J["next_true"] = Link(L, C->NextTrue());
        J["next_false"] = Link(L, C->NextFalse());
    }
    return J;
}

[[noreturn]] void Fail(const QString &APath, const QString &AWhat)
{
    // Every reading fault ends here, prefixed with the field's path.
    throw EAlgorithmError(QStringLiteral("Текст алгоритму: %1: %2").arg(APath, AWhat));
}

// The path of the field where reading AJson stops with an error that is no
// syntax error (a number out of range), as "blocks[3].rect[0]": the text is
// read again, following the fields and items read so far.
QString PathOfFailure(const QByteArray &AJson)
{
    // One entry per container open at the point reached: for an object the last key seen, for an
    // array the number of its items finished so far.
    struct TLevel {
        bool IsArray;
        std::string Key;
        int Index;
    };
    std::vector<TLevel> Levels;
    // A finished value or container advances the enclosing array's count; in an object the key
    // simply stays until the next key replaces it.
    const auto Done = [&Levels] {
        if (!Levels.empty() && Levels.back().IsArray)
            ++Levels.back().Index;
    };
    const json::parser_callback_t Follow = [&](int, json::parse_event_t AEvent, json &AParsed) {
        switch (AEvent) {
        case json::parse_event_t::object_start:
            Levels.push_back({false, {}, 0});
            break;
        case json::parse_event_t::array_start:
            Levels.push_back({true, {}, 0});
            break;
        case json::parse_event_t::key:
            // At a key event the parsed value is the key itself.
            Levels.back().Key = AParsed.get<std::string>();
            break;
        case json::parse_event_t::object_end:
        case json::parse_event_t::array_end:
            Levels.pop_back();
            Done();
            break;
        case json::parse_event_t::value:
            Done();
            break;
        }
        return true; // a value left out would have no events of its own
    };
    // The exception is wanted and swallowed: the parse stops with Levels still holding the
    // containers open at the failing number. Example: {"blocks":[{},{"rect":[1e400]}]} leaves
    // blocks, [1], rect, [0], giving "blocks[1].rect[0]".
    try {
        (void)json::parse(AJson.constData(), AJson.constData() + AJson.size(), Follow);
    } catch (const json::exception &) {
    }
    QString Path;
    for (const TLevel &L : Levels) {
        if (L.IsArray)
            Path += QStringLiteral("[%1]").arg(L.Index);
        else if (!L.Key.empty())
            Path +=
                (Path.isEmpty() ? QString() : QStringLiteral(".")) + QString::fromStdString(L.Key);
    }
    // A failure outside any named field is reported as the text as a whole.
    return Path.isEmpty() ? QStringLiteral("текст") : Path;
}

QString Listed(const QStringList &AValues)
{
    // An empty allowed value would be invisible in the joined list, so it is shown as quotes with
    // a note.
    QStringList Shown = AValues;
    for (QString &V : Shown)
        if (V.isEmpty())
            V = QStringLiteral("\"\" (порожньо)");
    return Shown.join(QStringLiteral(", "));
}

// Labels for the allowed "material" numbers in messages, picked by kind number in FillBlock;
// position 0 is blank.
const char *const MaterialNames[] = {"", "1 (бетон СНиП)", "2 (арматура СНиП)", "3 (бетон ДСТУ)",
                                     "4 (арматура ДСТУ)"};

// Reads the fields of one JSON object; every fault names the field by its
// path from the top ("blocks[3].variables[1].var_type").
class TReader {
public:
    // Holds a reference to the JSON object, so a reader must not outlive the parsed text; an empty
    // path means the top level.
    TReader(const json &AObj, QString APath) : FObj(AObj), FPath(std::move(APath)) {}

    QString Path(const char *AName) const
    {
        return FPath.isEmpty() ? QString::fromLatin1(AName)
                               : FPath + QLatin1Char('.') + QLatin1String(AName);
    }
    // Refuses a field not among AKnown (a misspelt name would be ignored).
    void OnlyFields(const QStringList &AKnown, const QString &AOf) const
    {
        // Each key present is checked, so one misspelt field fails with the whole list of names
        // that object takes.
        for (auto It = FObj.begin(); It != FObj.end(); ++It) {
            const QString Name = QString::fromStdString(It.key());
            if (!AKnown.contains(Name))
                Fail(
                    FPath.isEmpty() ? Name : FPath + QLatin1Char('.') + Name,
                    QStringLiteral("невідоме поле %1; поля %2: %3").arg(Name, AOf, Listed(AKnown)));
        }
    }
    const json &Field(const char *AName) const
    {
        const auto It = FObj.find(AName);
        // A missing field has no place of its own in the text, so it is reported at its object's
        // path, or as the algorithm at the top level.
        if (It == FObj.end())
            Fail(FPath.isEmpty() ? QStringLiteral("алгоритм") : FPath,
                 QStringLiteral("немає обов'язкового поля \"%1\"").arg(QLatin1String(AName)));
        return *It;
    }
    bool Has(const char *AName) const { return FObj.contains(AName); }
    [[noreturn]] void Bad(const char *AName, const QString &AWhat) const
    {
        Fail(Path(AName), AWhat);
    }
    // AAllowed, when not empty, are the only texts taken.
    // AUnknown takes {"unknown": TEXT} for any text as well.
    QString Text(const char *AName, const QString &ADefault = QString(),
                 const QStringList &AAllowed = QStringList(), bool AUnknown = false) const
    {
        // Only an absent field gives the default; a present null is no text and fails below.
        if (!Has(AName))
            return ADefault;
        const json &V = Field(AName);
        QString T;
        // A value type marked unknown by "dump" is taken as it stands.
        const bool Unknown = AUnknown && V.is_object() && V.size() == 1 && V.contains("unknown");
        const json &Value = Unknown ? V["unknown"] : V;
        // The UTF-16 form is tried before a plain string. Example: [97, 55296] gives "a" followed
        // by a lone high surrogate; 70000 or 1.5 fails.
        if (Value.is_object() && Value.size() == 1 && Value.contains("utf16") &&
            Value["utf16"].is_array()) {
            for (const json &U : Value["utf16"]) {
                if (!U.is_number_integer() || U.get<long long>() < 0 || U.get<long long>() > 0xFFFF)
                    Fail(Path(AName), QStringLiteral("\"utf16\" має бути списком чисел від 0 "
                                                     "до 65535"));
                T += QChar(char16_t(U.get<long long>()));
            }
        } else if (Value.is_string()) {
            T = QString::fromStdString(Value.get<std::string>());
        } else {
            Bad(AName, QStringLiteral("має бути текстом"));
        }
        // The same texts are allowed whichever way they are written.
        if (!Unknown && !AAllowed.isEmpty() && !AAllowed.contains(T))
            Bad(AName, QStringLiteral("значення \"%1\" не допускається; можливі: %2")
                           .arg(T, Listed(AAllowed)));
        return T;
    }
    QString RequiredText(const char *AName, const QStringList &AAllowed = QStringList()) const
    {
        // Field is asked first so that absence raises instead of returning the empty default.
        Field(AName);
        return Text(AName, QString(), AAllowed);
    }
    qint32 Int(const char *AName, qint32 ADefault, qint64 AMin, qint64 AMax,
               const QString &AAllowed = QString()) const
    {
        if (!Has(AName))
            return ADefault;
        const json &V = Field(AName);
        // A float such as 1.0 is refused even when its value is whole.
        if (!V.is_number_integer())
            Bad(AName, QStringLiteral("має бути цілим числом"));
        // Read as a double first: an unsigned beyond the signed range is no
        // error of the library here, just a number out of range.
        const long double X = V.is_number_unsigned() ? (long double)V.get<unsigned long long>()
                                                     : (long double)V.get<long long>();
        // Example: data_type 2 against 0..1 fails, the message showing AAllowed when given and
        // "min..max" otherwise; 2^64-1 becomes a long double far above any bound and fails here
        // instead of overflowing.
        if (X < AMin || X > AMax)
            Bad(AName, QStringLiteral("значення %1 не допускається; можливі: %2")
                           .arg(QString::fromStdString(V.dump()),
                                AAllowed.isEmpty() ? QStringLiteral("%1..%2").arg(AMin).arg(AMax)
                                                   : AAllowed));
        return qint32(X);
    }
    qint32 RequiredInt(const char *AName, qint64 AMin, qint64 AMax,
                       const QString &AAllowed = QString()) const
    {
        Field(AName);
        return Int(AName, 0, AMin, AMax, AAllowed);
    }
    double Float(const char *AName, double ADefault) const
    {
        if (!Has(AName))
            return ADefault;
        const json &V = Field(AName);
        // Integers count as numbers here, so 15 and 15.0 read alike.
        if (!V.is_number())
            Bad(AName, QStringLiteral("має бути числом"));
        const double X = V.get<double>();
        if (!std::isfinite(X))
            Bad(AName, QStringLiteral("має бути скінченним числом"));
        return X;
    }
    bool Bool(const char *AName, bool ADefault) const
    {
        if (!Has(AName))
            return ADefault;
        const json &V = Field(AName);
        // Only JSON true and false are taken, not 0 or 1.
        if (!V.is_boolean())
            Bad(AName, QStringLiteral("має бути true або false"));
        return V.get<bool>();
    }
    // A link: null or absent for none, else a list index that must exist.
    TLiveBlock *Link(const char *AName, const TBlockList &L) const
    {
        if (!Has(AName) || Field(AName).is_null())
            return nullptr;
        const json &V = Field(AName);
        // Only an unsigned integer below the list size passes; negatives, floats and texts fail.
        // Example: with 3 blocks, "next": 3 fails listing 0..2.
        const bool InRange = V.is_number_unsigned() && V.get<unsigned long long>() < L.size();
        if (!InRange)
            Bad(AName, QStringLiteral("%1 — не номер блоку; можливі: 0..%2 (номер у списку "
                                      "blocks) або null")
                           .arg(QString::fromStdString(V.dump()))
                           .arg(qint64(L.size()) - 1));
        return L[size_t(V.get<unsigned long long>())].get();
    }

private:
    const json &FObj;
    QString FPath;
};

// The fields each kind of block takes, beyond "type", "rect",
// "visible_in_report" and (but for charts) "next".
QStringList FieldsOf(qint32 AType)
{
    // "type", "rect" and "visible_in_report" are taken by every kind; "next" by every kind but
    // charts.
    QStringList F = {QStringLiteral("type"), QStringLiteral("rect"),
                     QStringLiteral("visible_in_report")};
    if (AType != btChart)
        F << QStringLiteral("next");
    switch (AType) {
    case btAction:
        F << QStringLiteral("text") << QStringLiteral("var_type") << QStringLiteral("unit")
          << QStringLiteral("description") << QStringLiteral("table_cell")
          << QStringLiteral("table_condition");
        break;
    case btLoop:
        // A loop takes "reduced_report" and then every field of a condition block.
        F << QStringLiteral("reduced_report");
        [[fallthrough]];
    case btCondition:
        F << QStringLiteral("text") << QStringLiteral("show_overload")
          << QStringLiteral("link_true_offset") << QStringLiteral("link_false_offset")
          << QStringLiteral("next_true") << QStringLiteral("next_false");
        break;
    case btInput:
        F << QStringLiteral("variables");
        break;
    case btMaterial:
        F << QStringLiteral("number") << QStringLiteral("material");
        break;
    case btChart:
        F << QStringLiteral("x_column") << QStringLiteral("y_column") << QStringLiteral("table");
        break;
    default:
        F << QStringLiteral("text");
        break;
    }
    return F;
}

// Must match the fields BlockToJson writes for each input variable, or a dumped text would not
// build again.
const QStringList VariableFields = {QStringLiteral("name"),        QStringLiteral("value"),
                                    QStringLiteral("unit"),        QStringLiteral("var_type"),
                                    QStringLiteral("description"), QStringLiteral("values"),
                                    QStringLiteral("data_type")};

void FillBlock(TLiveBlock &B, const TReader &R, const QStringList &AValueTypes)
{
    const QString Kind = QString::fromLatin1(TypeNames[B.GetTypeIndex()]);
    // Field names are checked before any setter runs; a fault in a later field still leaves this
    // block part-filled, but it never reaches the caller's list.
    R.OnlyFields(FieldsOf(B.GetTypeIndex()), QStringLiteral("блоку %1").arg(Kind));
    if (R.Has("rect")) {
        const json &Rect = R.Field("rect");
        // Without "rect" the block keeps the base points it was created with.
        if (!Rect.is_array() || Rect.size() != 4 || !Rect[0].is_number() || !Rect[1].is_number() ||
            !Rect[2].is_number() || !Rect[3].is_number())
            R.Bad("rect", QStringLiteral("має бути списком з чотирьох чисел [x1, y1, x2, y2]"));
        for (int I = 0; I < 4; ++I)
            if (!(std::fabs(Rect[size_t(I)].get<double>()) <= double(MaxStoredCoordinate)))
                R.Bad("rect", QStringLiteral("[%1] має бути числом від -%2 до %2")
                                  .arg(I)
                                  .arg(double(MaxStoredCoordinate)));
        B.SetBasePoint(0, {Rect[0].get<double>(), Rect[1].get<double>()});
        B.SetBasePoint(1, {Rect[2].get<double>(), Rect[3].get<double>()});
    }
    // Absent means shown in the report.
    B.SetVisibleInReport(R.Bool("visible_in_report", true));
    // An empty value-type name stands for an untyped value.
    QStringList Types = AValueTypes;
    // The empty name is added only when a list is given; with no list any value-type text is
    // taken.
    if (!Types.isEmpty())
        Types.append(QString());
    switch (B.GetTypeIndex()) {
    case btAction: {
        auto &A = static_cast<TLiveActionBlock &>(B);
        A.SetText(R.RequiredText("text"));
        A.SetVarType(R.Text("var_type", QString(), Types, true));
        A.SetRoz(R.Text("unit"));
        A.SetDescript(R.Text("description"));
        A.SetTabelVarFormula(R.Text("table_cell"));
        A.SetTabelCondition(R.Text("table_condition"));
        break;
    }
    case btCondition:
    case btLoop: {
        auto &C = static_cast<TLiveConditionBlock &>(B);
        C.SetText(R.RequiredText("text"));
        C.SetShowOverloadCof(R.Bool("show_overload", false));
        // Both offsets are range-checked before either is set; an absent offset defaults to 15.
        for (const char *Offset : {"link_true_offset", "link_false_offset"})
            if (!(std::fabs(R.Float(Offset, 15)) <= double(MaxStoredCoordinate)))
                R.Bad(Offset, QStringLiteral("має бути числом від -%1 до %1")
                                  .arg(double(MaxStoredCoordinate)));
        C.SetLinkTrueOffset(R.Float("link_true_offset", 15));
        C.SetLinkFalseOffset(R.Float("link_false_offset", 15));
        if (B.GetTypeIndex() == btLoop)
            static_cast<TLiveLoopBlock &>(B).SetMakeRedusedReport(R.Bool("reduced_report", false));
        break;
    }
    case btInput: {
        auto &In = static_cast<TLiveInBlock &>(B);
        // No "variables" field gives an input block without variables.
        if (!R.Has("variables"))
            break;
        const json &Vars = R.Field("variables");
        if (!Vars.is_array())
            R.Bad("variables", QStringLiteral("має бути списком змінних"));
        for (size_t N = 0; N < Vars.size(); ++N) {
            const QString Path = R.Path("variables") + QStringLiteral("[%1]").arg(N);
            if (!Vars[N].is_object())
                Fail(Path, QStringLiteral("змінна має бути об'єктом з полями %1")
                               .arg(Listed(VariableFields)));
            const TReader VR(Vars[N], Path);
            VR.OnlyFields(VariableFields, QStringLiteral("змінної"));
            const QString Name = VR.RequiredText("name");
            // The name in the message is cut to 100 characters.
            if (!IsNameText(Name))
                VR.Bad("name", QStringLiteral("\"%1\" не є ім'ям: латинські літери, літери А..я, "
                                              "цифри і \"_\", першою — літера")
                                   .arg(Name.left(100)));
            // AddVar takes name, value, unit, value type, description, list of values and data
            // type, in that order.
            In.AddVar(Name, VR.Text("value"), VR.Text("unit"),
                      VR.Text("var_type", QString(), Types, true), VR.Text("description"),
                      VR.Text("values"),
                      VR.Int("data_type", 0, 0, 1,
                             QStringLiteral("0 (число), 1 (текст зі списку values)")));
        }
        break;
    }
    case btMaterial: {
        auto &M = static_cast<TLiveMaterialBlock &>(B);
        // Absent gives number 0.
        M.SetIndex(R.Int("number", 0, 0, INT32_MAX));
        QStringList Kinds;
        for (int K = mtConcrete; K <= mtDSTUArmature; ++K)
            Kinds << QString::fromUtf8(MaterialNames[K]);
        M.SetMaterial(R.RequiredInt("material", mtConcrete, mtDSTUArmature, Listed(Kinds)));
        break;
    }
    case btChart: {
        auto &C = static_cast<TChartBlock &>(B);
        // Both columns and the table name must be present; columns are non-negative.
        C.SetXAxesIndex(R.RequiredInt("x_column", 0, INT32_MAX));
        C.SetYAxesIndex(R.RequiredInt("y_column", 0, INT32_MAX));
        C.SetTabelName(R.RequiredText("table"));
        break;
    }
    case btBeginEnd:
        // A begin/end block takes only "begin" or "end" as its text.
        B.SetText(R.RequiredText("text", {QStringLiteral("begin"), QStringLiteral("end")}));
        break;
    case btAlgorithm:
        // Sub-algorithm blocks require a text; the remaining kinds take it as optional.
        B.SetText(R.RequiredText("text"));
        break;
    default:
        B.SetText(R.Text("text"));
        break;
    }
}

} // namespace

QByteArray AlgorithmToJson(const TBlockList &AObjects, const QString &AlgorihmName,
                           const QStringList &AValueTypes)
{
    TPositions Positions;
    Positions.reserve(AObjects.size());
    for (size_t I = 0; I < AObjects.size(); ++I)
        Positions.emplace(AObjects[I].get(), int(I));
    json J;
    J["name"] = Utf8(AlgorihmName);
    json Blocks = json::array();
    for (const auto &B : AObjects)
        Blocks.push_back(BlockToJson(Positions, *B, AValueTypes));
    J["blocks"] = std::move(Blocks);
    // Indented by two spaces, with a trailing newline.
    return QByteArray::fromStdString(J.dump(2)) + '\n';
}

QByteArray AlgorithmFileToJson(const QString &AFileName, const QStringList &AValueTypes)
{
    TRawTextLoading Raw;
    TBlockList L;
    QString Name;
    // Loaded with no container and no execute handler; errors of LoadAllBlocks pass on unchanged.
    LoadAllBlocks(AFileName, L, nullptr, Name, nullptr);
    return AlgorithmToJson(L, Name, AValueTypes);
}

void AlgorithmFromJson(const QByteArray &AJson, TBlockList &AObjects, QString &AlgorihmName,
                       const QStringList &AValueTypes)
{
    json J;
    try {
        J = json::parse(AJson.constData(), AJson.constData() + AJson.size());
    } catch (const json::parse_error &E) {
        // A syntax error is placed by its byte offset in the text.
        Fail(QStringLiteral("байт %1").arg(qint64(E.byte)),
             QStringLiteral("це не JSON (%1)").arg(QString::fromUtf8(E.what())));
    } catch (const json::exception &E) {
        // A number beyond what a double holds ("1e400") and the like.
        Fail(PathOfFailure(AJson), QStringLiteral("це не JSON, який можна прочитати (%1)")
                                       .arg(QString::fromUtf8(E.what())));
    }
    if (!J.is_object())
        Fail(QStringLiteral("початок"), QStringLiteral("очікується об'єкт з полями name і blocks"));
    const TReader Top(J, QString());
    // "name" is optional and defaults to empty; "blocks" is required.
    Top.OnlyFields({QStringLiteral("name"), QStringLiteral("blocks")}, QStringLiteral("алгоритму"));
    AlgorihmName = Top.Text("name");
    const json &Blocks = Top.Field("blocks");
    if (!Blocks.is_array())
        Top.Bad("blocks", QStringLiteral("має бути списком блоків"));
    // Names in TypeNames order, so a name's position is its type number.
    QStringList Kinds;
    for (const char *T : TypeNames)
        Kinds << QString::fromLatin1(T);
    TBlockList L;
    // First every block, then the links, which may point forward.
    for (size_t I = 0; I < Blocks.size(); ++I) {
        const QString Path = QStringLiteral("blocks[%1]").arg(I);
        if (!Blocks[I].is_object())
            Fail(Path, QStringLiteral("блок має бути об'єктом з полем \"type\""));
        const TReader R(Blocks[I], Path);
        // The allowed list guarantees indexOf finds the name, so Index is never -1.
        const int Index = int(Kinds.indexOf(R.RequiredText("type", Kinds)));
        L.push_back(CreateBlockByIndex(Index));
        try {
            FillBlock(*L.back(), R, AValueTypes);
        } catch (const json::exception &E) {
            Fail(Path, QString::fromUtf8(E.what()));
        }
    }
    // Second pass: every block now exists, so Link can check each index against the whole list.
    for (size_t I = 0; I < Blocks.size(); ++I) {
        const TReader R(Blocks[I], QStringLiteral("blocks[%1]").arg(I));
        TLiveBlock *B = L[I].get();
        if (B->GetTypeIndex() != btChart)
            B->TLiveBlock::SetNext(R.Link("next", L));
        if (auto *C = dynamic_cast<TLiveConditionBlock *>(B)) {
            C->SetNextTrue(R.Link("next_true", L));
            C->SetNextFalse(R.Link("next_false", L));
        }
    }
    // Whatever AObjects held before is replaced, unlike LoadAllBlocks, which appends.
    AObjects = std::move(L);
}
