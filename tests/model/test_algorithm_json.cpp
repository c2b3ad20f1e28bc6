/*
 * Tests conversion between algorithm files and JSON. A file dumped to JSON and built back through
 * AlgorithmFromJson and SaveToBytes must give the same bytes. Optional fields left out take the
 * block's defaults, and links are given as positions in the blocks list. Every malformed input
 * must throw EAlgorithmError whose message names the field by its path and, where there is one,
 * the set of allowed values.
 */
#include "model/AlgorithmJson.h"
#include "model/ComonProcedures.h"
#include "model/Errors.h"
#include "support/SampleAlgorithms.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Builds blocks from JSON, then saves them with the name taken from it, so the result compares
// directly with a file's bytes.
QByteArray JsonToBytes(const QByteArray &AJson)
{
    TBlockList L;
    QString Name;
    AlgorithmFromJson(AJson, L, Name);
    return SaveToBytes(L, Name);
}

} // namespace

TEST(AlgorithmJson, DumpAndBuildGiveTheSameBytes)
{
    QTemporaryDir Dir;
    const QString Path = Dir.filePath("a.vac");
    TBlockList Src = MakeEveryBlockAlgorithm();
    // Texts stored with a comma separator come back as stored, whatever the
    // separator of the machine that converts them.
    Src[6]->SetText("x<0,5");
    static_cast<TLiveInBlock *>(Src[2].get())->AddVar("k", "0,25", "", "Коефіцієнт", "", "", 0);
    SaveAllBlocks(Path, Src, "Усі блоки");
    QFile F(Path);
    ASSERT_TRUE(F.open(QIODevice::ReadOnly));
    const QByteArray Original = F.readAll();

    const QByteArray Json = AlgorithmFileToJson(Path);
    // Equal bytes show that the JSON lost no field, no link and no text.
    EXPECT_EQ(JsonToBytes(Json), Original);
    // Readable: named fields, links by index, texts as they are.
    EXPECT_TRUE(Json.contains("\"type\": \"condition\""));
    EXPECT_TRUE(Json.contains("\"next_true\": 7"));
    EXPECT_TRUE(Json.contains("\"text\": \"x<0,5\""));
    EXPECT_TRUE(Json.contains(QString("\"var_type\": \"Довжина\"").toUtf8()));
}

TEST(AlgorithmJson, MissingOptionalFieldsTakeTheBlockDefaults)
{
    // Links given as numbers are positions in the blocks list. The end block has no "next", so it
    // gets no successor.
    const QByteArray Json = R"({"name": "n", "blocks": [
        {"type": "begin_end", "text": "begin", "next": 2},
        {"type": "begin_end", "text": "end"},
        {"type": "condition", "text": "a>0", "next": 1}]})";
    TBlockList L;
    QString Name;
    AlgorithmFromJson(Json, L, Name);
    ASSERT_EQ(L.size(), 3u);
    auto *C = static_cast<TLiveConditionBlock *>(L[2].get());
    // Leaving out link_true_offset and visible_in_report gives 15 and true, the block's own
    // defaults.
    EXPECT_EQ(C->LinkTrueOffset(), 15);
    EXPECT_TRUE(C->VisibleInReport());
    EXPECT_EQ(C->Next(), L[1].get());
    EXPECT_EQ(L[1]->Next(), nullptr);
    EXPECT_EQ(L[0]->Next(), L[2].get());
}

TEST(AlgorithmJson, FaultsNameTheFieldByItsPathAndWhatIsAllowed)
{
    // Types is the list of value types var_type may take; it is passed to AlgorithmFromJson in the
    // loop below.
    const QStringList Types = {"Довжина", "Сила"};
    // Blocks wraps block entries in an algorithm with a name, so each case shows only the part
    // being tested.
    const auto Blocks = [](const char *ABlocks) {
        return QByteArray(R"({"name": "n", "blocks": [)") + ABlocks + "]}";
    };
    const struct {
        QByteArray Json;
        const char *Message;
    } Cases[] = {
        {"{", "Текст алгоритму: байт 2: це не JSON"},
        {"[]", "очікується об'єкт з полями name і blocks"},
        {R"({"name": "n"})", "алгоритм: немає обов'язкового поля \"blocks\""},
        {R"({"name": "n", "blocks": [], "block": []})",
         "block: невідоме поле block; поля алгоритму: name, blocks"},
        {Blocks(R"({"text": "x"})"), "blocks[0]: немає обов'язкового поля \"type\""},
        {Blocks(R"({"type": "loopy"})"),
         "blocks[0].type: значення \"loopy\" не допускається; можливі: action, condition, input, "
         "begin_end, material, comment, input_condition, loop, end_loop, chart, sub_algorithm"},
        {Blocks(R"({"type": "comment", "next": 5})"),
         "blocks[0].next: 5 — не номер блоку; можливі: 0..0 (номер у списку blocks) або null"},
        {Blocks(R"({"type": "comment", "next": -1})"), "blocks[0].next: -1 — не номер блоку"},
        {Blocks(R"({"type": "comment"}, {"type": "comment", "text": 3})"),
         "blocks[1].text: має бути текстом"},
        {Blocks(R"({"type": "action"})"), "blocks[0]: немає обов'язкового поля \"text\""},
        {Blocks(R"({"type": "action", "text": "a=1", "varType": "Сила"})"),
         "blocks[0].varType: невідоме поле varType; поля блоку action: type, rect, "
         "visible_in_report, next, text, var_type, unit"},
        {Blocks(R"({"type": "action", "text": "a=1", "var_type": "Сіла"})"),
         "blocks[0].var_type: значення \"Сіла\" не допускається; можливі: Довжина, Сила, \"\" "
         "(порожньо)"},
        {Blocks(R"({"type": "action", "text": "a=1", "rect": [1, 2]})"),
         "blocks[0].rect: має бути списком з чотирьох чисел"},
        {Blocks(R"({"type": "chart", "x_column": 1.5, "y_column": 1, "table": "T"})"),
         "blocks[0].x_column: має бути цілим числом"},
        {Blocks(R"({"type": "chart", "x_column": 0, "y_column": 1})"),
         "blocks[0]: немає обов'язкового поля \"table\""},
        {Blocks(R"({"type": "chart", "x_column": -1, "y_column": 1, "table": "T"})"),
         "blocks[0].x_column: значення -1 не допускається; можливі: 0..2147483647"},
        {Blocks(R"({"type": "input", "variables": [{"name": 1}]})"),
         "blocks[0].variables[0].name: має бути текстом"},
        {Blocks(R"({"type": "input", "variables": [{"value": "1"}]})"),
         "blocks[0].variables[0]: немає обов'язкового поля \"name\""},
        {Blocks(R"({"type": "input", "variables": [{"name": "h", "data_type": 2}]})"),
         "blocks[0].variables[0].data_type: значення 2 не допускається; можливі: 0 (число), 1 "
         "(текст зі списку values)"},
        {Blocks(R"({"type": "input", "variables": [{"name": "h", "var_type": "Длина"}]})"),
         "blocks[0].variables[0].var_type: значення \"Длина\" не допускається; можливі: Довжина"},
        {Blocks(R"({"type": "material"})"), "blocks[0]: немає обов'язкового поля \"material\""},
        {Blocks(R"({"type": "material", "material": 7})"),
         "blocks[0].material: значення 7 не допускається; можливі: 1 (бетон СНиП), 2 (арматура "
         "СНиП), 3 (бетон ДСТУ), 4 (арматура ДСТУ)"},
        {Blocks(R"({"type": "material", "material": 18446744073709551615})"),
         "blocks[0].material: значення 18446744073709551615 не допускається"},
        {Blocks(R"({"type": "begin_end", "text": "start"})"),
         "blocks[0].text: значення \"start\" не допускається; можливі: begin, end"},
        // Numbers no double holds, or coordinates no drawing can use.
        {Blocks(R"({"type": "comment", "text": "a"}, {"type": "comment", "text": "b",
                    "rect": [0, 1e400, 0, 0]})"),
         "blocks[1].rect[1]: це не JSON, який можна прочитати"},
        {Blocks(R"({"type": "input", "variables": [{"name": "h"}, {"name": "b", "value": 1}],
                    "rect": [-1e400, 0, 0, 0]})"),
         "blocks[0].rect[0]: це не JSON"},
        {Blocks(R"({"type": "comment", "text": "a", "rect": [0, 0, 2e7, 0]})"),
         "blocks[0].rect: [2] має бути числом від -1e+07 до 1e+07"},
        {Blocks(R"({"type": "condition", "text": "a<1", "link_true_offset": -3e7})"),
         "blocks[0].link_true_offset: має бути числом від -1e+07 до 1e+07"},
        {Blocks(R"({"type": "comment", "text": {"utf16": [120, 65536]}})"),
         "blocks[0].text: \"utf16\" має бути списком чисел від 0 до 65535"},
    };
    for (const auto &C : Cases) {
        TBlockList L;
        QString Name;
        try {
            AlgorithmFromJson(C.Json, L, Name, Types);
            ADD_FAILURE() << "accepted: " << C.Json.toStdString();
        } catch (const EAlgorithmError &E) {
            // Each expected text only has to occur in the message, so a case may give just the
            // part it is about.
            EXPECT_TRUE(E.Message().contains(QString::fromUtf8(C.Message)))
                << C.Json.toStdString() << " -> " << E.Message().toStdString();
        }
    }
    // Without a list of value types any name is taken (the model does not know them).
    TBlockList L;
    QString Name;
    // With no Types list, AlgorithmFromJson accepts any var_type name.
    EXPECT_NO_THROW(AlgorithmFromJson(
        Blocks(R"({"type": "action", "text": "a=1", "var_type": "Сіла"})"), L, Name));
}
