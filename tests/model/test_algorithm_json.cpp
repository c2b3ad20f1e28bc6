#include "model/AlgorithmJson.h"
#include "model/ComonProcedures.h"
#include "model/Errors.h"
#include "support/SampleAlgorithms.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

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
    EXPECT_EQ(JsonToBytes(Json), Original);
    // Readable: named fields, links by index, texts as they are.
    EXPECT_TRUE(Json.contains("\"type\": \"condition\""));
    EXPECT_TRUE(Json.contains("\"next_true\": 7"));
    EXPECT_TRUE(Json.contains("\"text\": \"x<0,5\""));
    EXPECT_TRUE(Json.contains(QString("\"var_type\": \"Довжина\"").toUtf8()));
}

TEST(AlgorithmJson, MissingOptionalFieldsTakeTheBlockDefaults)
{
    const QByteArray Json = R"({"name": "n", "blocks": [
        {"type": "begin_end", "text": "begin", "next": 2},
        {"type": "begin_end", "text": "end"},
        {"type": "condition", "text": "a>0", "next": 1}]})";
    TBlockList L;
    QString Name;
    AlgorithmFromJson(Json, L, Name);
    ASSERT_EQ(L.size(), 3u);
    auto *C = static_cast<TLiveConditionBlock *>(L[2].get());
    EXPECT_EQ(C->LinkTrueOffset(), 15);
    EXPECT_TRUE(C->VisibleInReport());
    EXPECT_EQ(C->Next(), L[1].get());
    EXPECT_EQ(L[1]->Next(), nullptr);
    EXPECT_EQ(L[0]->Next(), L[2].get());
}

TEST(AlgorithmJson, FaultsNameTheirPlace)
{
    const struct {
        const char *Json;
        const char *Where;
    } Cases[] = {
        {"{", "байт"},
        {"[]", "очікується об'єкт"},
        {R"({"name": "n"})", "\"blocks\""},
        {R"({"name": "n", "blocks": [{"type": "loopy"}]})", "блок №0: невідомий тип"},
        {R"({"name": "n", "blocks": [{"type": "comment", "next": 5}]})", "блок №0"},
        {R"({"name": "n", "blocks": [{"type": "comment", "next": -1}]})", "\"next\""},
        {R"({"name": "n", "blocks": [{"type": "comment"}, {"type": "comment", "text": 3}]})",
         "блок №1: поле \"text\""},
        {R"({"name": "n", "blocks": [{"type": "chart", "x_column": 1.5}]})", "\"x_column\""},
        {R"({"name": "n", "blocks": [{"type": "action", "rect": [1, 2]}]})", "\"rect\""},
        {R"({"name": "n", "blocks": [{"type": "input", "variables": [{"name": 1}]}]})",
         "змінна №0"},
    };
    for (const auto &C : Cases) {
        TBlockList L;
        QString Name;
        try {
            AlgorithmFromJson(C.Json, L, Name);
            ADD_FAILURE() << "accepted: " << C.Json;
        } catch (const EAlgorithmError &E) {
            EXPECT_TRUE(E.Message().contains(QString::fromUtf8(C.Where)))
                << C.Json << " -> " << E.Message().toStdString();
        }
    }
}
