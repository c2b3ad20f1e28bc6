/*
 * Tests the binary algorithm format by saving and loading block lists through byte arrays, streams
 * and files on disk. Some tests pin exact bytes for the header and for links, and others check
 * that every block type round-trips byte for byte. TOldFileWriter builds files in older format
 * versions field by field, so the reader's defaults for fields those versions lacked can be
 * checked. The rest feed damaged data: truncation, an unknown type, oversized lengths, non-finite
 * coordinates, bad input names and dangling links. Each test creates its TMessageRecorder before
 * the load whose soft errors or error boxes it then inspects.
 */
#include "model/AlgorithmUnit.h"
#include "model/ComonProcedures.h"
#include "model/Errors.h"
#include "model/TaggedValue.h"
#include "support/SampleAlgorithms.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <limits>

namespace {

// Writes files of older format versions field by field, as their writers did.
class TOldFileWriter {
public:
    // The version and the algorithm name form the header, so they are written first. Every later
    // call appends one field after another, in the order the reader takes them.
    explicit TOldFileWriter(qint32 AVersion) : FVersion(AVersion)
    {
        // FBuf writes into FBytes, which is declared before it and so exists by this point.
        // Bytes() therefore returns everything written so far.
        FBuf.setBuffer(&FBytes);
        FBuf.open(QIODevice::WriteOnly);
        WriteInt(FBuf, AVersion);
        WriteText(FBuf, "Стара задача");
    }
    // Every block record ends with these fields. From version 2 there are four floats;
    // OlderVersionsLoadWithDefaults reads the last two back as base point 1, (41, 12). From
    // version 6 a visibility flag follows, always written as false.
    void Tail(bool AVisible)
    {
        if (FVersion >= 2)
            for (double V : {1.0, 2.0, 41.0, 12.0})
                WriteFloat(FBuf, V);
        if (FVersion >= 6)
            WriteBool(FBuf, AVisible);
    }
    // An action record is its type, then four texts, with AText in the empty slot so it becomes
    // the block's formula. From version 4 a table formula and a table condition follow, then the
    // common tail.
    void Action(const QString &AText)
    {
        WriteInt(FBuf, btAction);
        for (const char *S : {"Довжина", "", "м", "опис"})
            WriteText(FBuf, S == std::string("") ? AText : QString(S));
        if (FVersion >= 4) {
            WriteText(FBuf, "T[0,i]");
            WriteText(FBuf, "i>0");
        }
        Tail(false);
    }
    // A condition or loop record is its type and text, then a flag from version 5, two link
    // offsets (20 and 25) from version 7, and the tail. Loops add one more flag after the tail,
    // from version 3, so the order differs by type.
    void Condition(qint32 AType, const QString &AText)
    {
        WriteInt(FBuf, AType);
        WriteText(FBuf, AText);
        if (FVersion >= 5)
            WriteBool(FBuf, true);
        if (FVersion >= 7) {
            WriteFloat(FBuf, 20);
            WriteFloat(FBuf, 25);
        }
        Tail(false);
        if (AType == btLoop && FVersion >= 3)
            WriteBool(FBuf, true);
    }
    // A negative index is written as the no-link marker, a short-int variant of -1. Any other
    // index is written as a plain integer. An action takes one link slot; conditions and loops
    // take three.
    void Links(std::initializer_list<int> AIndexes)
    {
        for (int I : AIndexes)
            if (I < 0)
                WriteVariant(FBuf, TVariant::Int(-1, varShortInt));
            else
                WriteInt(FBuf, I);
    }
    QIODevice &Stream() { return FBuf; }
    QByteArray Bytes() const { return FBytes; }

private:
    // FVersion decides which version-gated fields each record gets.
    qint32 FVersion;
    QByteArray FBytes;
    QBuffer FBuf;
};

} // namespace

// A file holding only a header loads as an empty list with its name and no warnings. Saving an
// empty list under the same name gives back exactly those bytes, so the writer and the reader
// agree on the header layout.
TEST(AlgorithmFile, HeaderBytesOfTheFormat)
{
    TMessageRecorder Rec;
    QString Name;
    const TBlockList L = LoadFromBytes(QByteArray::fromHex("0300070000000201030000004100420043"
                                                           "00"),
                                       &Name);
    EXPECT_EQ(Name, QString("ABC"));
    EXPECT_TRUE(L.empty());
    EXPECT_TRUE(Rec.SoftErrors.isEmpty());
    EXPECT_EQ(SaveToBytes({}, "ABC").toHex(), QByteArray("0300070000000201030000004100420043"
                                                         "00"));
}

TEST(AlgorithmFile, AnIntegerUnderAnUnknownCodeIsReadFromItsText)
{
    // The version as code 0x0101 with the text "7" reads as 7; with "x" the
    // message names that code, in readable text.
    TMessageRecorder Rec;
    QString Name;
    // Rest is the part after the version field. Both loads share it, so only the encoding of the
    // version differs between them.
    const QByteArray Rest = QByteArray::fromHex("0201030000004100420043"
                                                "00");
    EXPECT_TRUE(LoadFromBytes(QByteArray::fromHex("01010100000037"
                                                  "00") +
                                  Rest,
                              &Name)
                    .empty());
    EXPECT_EQ(Name, QString("ABC"));
    EXPECT_TRUE(Rec.SoftErrors.isEmpty()) << Rec.SoftErrors.join('\n').toStdString();
    try {
        LoadFromBytes(QByteArray::fromHex("01010100000078"
                                          "00") +
                      Rest);
        // Reached only if the load with the non-numeric text did not throw.
        ADD_FAILURE();
    } catch (const EStreamError &E) {
        EXPECT_EQ(E.Message().toStdString(),
                  "Файл пошкоджено: значення з кодом типу 257 («x») не можна перетворити на ціле "
                  "число");
    }
}

TEST(AlgorithmFile, LinksAreWrittenAsIndexesOrTheNoLinkMarker)
{
    // begin -> input (index 2); end has no successor; the input links to 3.
    const QByteArray Bytes = SaveToBytes(MakeStandardStart(), "x");
    // The header size plus the begin block's record size is the offset where the begin block's
    // link is stored.
    const QByteArray Begin = BlockToBytes(*MakeStandardStart()[0]);
    const int AfterBegin = SaveToBytes({}, "x").size() + Begin.size();
    // Begin's link is stored as a 6-byte integer index, here 2.
    EXPECT_EQ(Bytes.mid(AfterBegin, 6).toHex(), QByteArray("030002000000"));
    const QByteArray End = BlockToBytes(*MakeStandardStart()[1]);
    // After end's record comes the 3-byte no-link marker, because end has no successor.
    EXPECT_EQ(Bytes.mid(AfterBegin + 6 + End.size(), 3).toHex(), QByteArray("1000ff"));
    EXPECT_TRUE(Bytes.contains(QByteArray::fromHex("030003000000")));
}

TEST(AlgorithmFile, EveryBlockTypeRoundTripsByteForByte)
{
    TMessageRecorder Rec;
    const QByteArray First = SaveToBytes(MakeEveryBlockAlgorithm(), "Усі блоки");
    QString Name;
    const TBlockList L = LoadFromBytes(First, &Name);
    EXPECT_EQ(Name, QString("Усі блоки"));
    // Saving what was loaded must reproduce the first file exactly, so no field is lost or
    // reordered.
    EXPECT_EQ(SaveToBytes(L, Name), First);
    EXPECT_TRUE(Rec.SoftErrors.isEmpty()) << Rec.SoftErrors.join("\n").toStdString();

    // Every type is present and each record alone round-trips too.
    std::set<qint32> Types;
    for (const auto &B : L) {
        Types.insert(B->GetTypeIndex());
        const QByteArray Rec1 = BlockToBytes(*B);
        // Each record also round-trips alone through BlockFromBytes, independent of its neighbours
        // in a file.
        EXPECT_EQ(BlockToBytes(*BlockFromBytes(Rec1)), Rec1) << B->GetTypeIndex();
    }
    // MakeEveryBlockAlgorithm holds 11 distinct type indexes, so every kind of record was
    // exercised.
    EXPECT_EQ(Types.size(), 11u);
}

TEST(AlgorithmFile, FieldsAndLinksComeBackAsSaved)
{
    const TBlockList Src = MakeEveryBlockAlgorithm();
    const TBlockList L = LoadFromBytes(SaveToBytes(Src, "n"));
    ASSERT_EQ(L.size(), Src.size());
    // Loaded blocks are new objects, so links are compared as positions in each list, not as
    // pointers.
    auto Idx = [&](const TLiveBlock *B) { return IndexOfBlock(L, B); };
    for (size_t I = 0; I < L.size(); ++I) {
        EXPECT_EQ(Idx(L[I]->Next()), IndexOfBlock(Src, Src[I]->Next())) << I;
        EXPECT_EQ(L[I]->GetBasePoint(0), Src[I]->GetBasePoint(0));
        EXPECT_EQ(L[I]->GetBasePoint(1), Src[I]->GetBasePoint(1));
        EXPECT_EQ(L[I]->VisibleInReport(), Src[I]->VisibleInReport());
        EXPECT_EQ(L[I]->Text(), Src[I]->Text());
        if (auto *C = dynamic_cast<TLiveConditionBlock *>(L[I].get())) {
            auto *S = static_cast<TLiveConditionBlock *>(Src[I].get());
            EXPECT_EQ(Idx(C->NextTrue()), IndexOfBlock(Src, S->NextTrue()));
            EXPECT_EQ(Idx(C->NextFalse()), IndexOfBlock(Src, S->NextFalse()));
            EXPECT_EQ(C->LinkTrueOffset(), S->LinkTrueOffset());
            EXPECT_EQ(C->ShowOverloadCof(), S->ShowOverloadCof());
        }
    }
    // The positions used below follow the layout of MakeEveryBlockAlgorithm: 2 is the input block,
    // 4 the material, 5 an action, and the last entry the chart.
    auto *Act = static_cast<TLiveActionBlock *>(L[5].get());
    EXPECT_EQ(Act->TabelVarFormula(), QString("Епюри[0,i]"));
    EXPECT_EQ(Act->Descript(), QString("Робоча висота перерізу"));
    auto *Mat = static_cast<TLiveMaterialBlock *>(L[4].get());
    EXPECT_EQ(Mat->GetMaterial(), mtConcrete);
    EXPECT_TRUE(Mat->Text().startsWith("R_b1, R_bt1")); // rebuilt with its suffix
    auto *Chart = static_cast<TChartBlock *>(L.back().get());
    EXPECT_EQ(Chart->YAxesIndex(), 2);
    EXPECT_EQ(Chart->TabelName(), QString("Епюри"));
    auto *In = static_cast<TLiveInBlock *>(L[2].get());
    EXPECT_EQ(In->GetStringVars("Klas")->ValueList, QString("A400;A500;"));
    EXPECT_EQ(In->GetStringVars("Klas")->DataType, 1);
}

TEST(AlgorithmFile, InputVariableTextsUseTheEightBitStringCode)
{
    TLiveInBlock In;
    In.AddVar("h", "", "", "", "", "", 0);
    // type index, count 1, then "h" under code 0x0100 with a UTF-16 payload.
    EXPECT_TRUE(BlockToBytes(In).startsWith(QByteArray::fromHex("030002000000"
                                                                "030001000000"
                                                                "0001010000006800")));
}

// Each version from 3 to 7 writes an action, a condition and a loop, none linked. The checks
// expect each version-gated field as written, or its default when the version lacks it.
TEST(AlgorithmFile, OlderVersionsLoadWithDefaults)
{
    for (qint32 V = 3; V <= 7; ++V) {
        TOldFileWriter W(V);
        W.Action("x=1");
        // One link slot for the action, three for each condition-like block.
        W.Links({-1});
        W.Condition(btCondition, "x>0");
        W.Links({-1, -1, -1});
        W.Condition(btLoop, "x>5");
        W.Links({-1, -1, -1});
        TMessageRecorder Rec;
        const TBlockList L = LoadFromBytes(W.Bytes());
        ASSERT_EQ(L.size(), 3u) << V;
        auto *A = static_cast<TLiveActionBlock *>(L[0].get());
        auto *C = static_cast<TLiveConditionBlock *>(L[1].get());
        auto *Lp = static_cast<TLiveLoopBlock *>(L[2].get());
        EXPECT_EQ(A->Text(), QString("x=1"));
        EXPECT_EQ(A->HasTabelVarFormula(), V >= 4) << V;
        EXPECT_EQ(A->TabelCondition(), V >= 4 ? QString("i>0") : QString());
        EXPECT_EQ(C->ShowOverloadCof(), V >= 5) << V;
        // Versions before 7 carry no link offsets, and the reader then gives 15 to both.
        EXPECT_EQ(C->LinkTrueOffset(), V >= 7 ? 20 : 15) << V;
        EXPECT_EQ(C->LinkFalseOffset(), V >= 7 ? 25 : 15) << V;
        // From version 3 the loop flag is written as true, so every version in this range reads
        // true.
        EXPECT_EQ(Lp->MakeRedusedReport(), true) << V;
        EXPECT_EQ(A->VisibleInReport(), V < 6) << V; // stored as false since 6
        EXPECT_EQ(A->GetBasePoint(1), (TFloatPoint{41, 12}));
    }
}

// Version 1 has neither the coordinates (from 2) nor the loop flag (from 3). The loop then
// defaults to false, and the load still succeeds, with a warning as its first soft error.
TEST(AlgorithmFile, ObsoleteVersionIsReadWithAWarning)
{
    TOldFileWriter W(1); // no coordinates yet
    W.Condition(btLoop, "i>n");
    W.Links({-1, -1, -1});
    TMessageRecorder Rec;
    const TBlockList L = LoadFromBytes(W.Bytes());
    ASSERT_EQ(L.size(), 1u);
    EXPECT_EQ(L[0]->Text(), QString("i>n"));
    EXPECT_FALSE(static_cast<TLiveLoopBlock *>(L[0].get())->MakeRedusedReport());
    ASSERT_GE(Rec.SoftErrors.size(), 1);
    EXPECT_EQ(Rec.SoftErrors[0], QString("Халепа! Версія формату файлу №1є застарілою."));
}

// Under a comma separator the loader rewrites decimal points in condition texts and in an input
// variable's value and value list. Action formulas and comment texts keep their dots.
TEST(AlgorithmFile, CommaLocaleAdaptsConditionsAndInputValuesOnly)
{
    TBlockList Src = MakeStandardStart();
    auto *In = static_cast<TLiveInBlock *>(Src[2].get());
    In->AddVar("k", "0.5", "", "Коефіцієнт", "", "0.5;1.5;", 0);
    auto Cond = CreateBlockByIndex(btCondition);
    Cond->SetText("f_ctk_0.05>0.5");
    auto Act = CreateBlockByIndex(btAction);
    Act->SetText("x=0.5*y");
    auto Txt = CreateBlockByIndex(btText);
    Txt->SetText("Коментар 2.5");
    Src.push_back(std::move(Cond));
    Src.push_back(std::move(Act));
    Src.push_back(std::move(Txt));
    const QByteArray Bytes = SaveToBytes(Src, "n");

    // The comma separator holds until Comma leaves scope; the nested Dot scope below overrides it
    // for the second load.
    TDecimalSeparatorScope Comma(QLatin1Char(','));
    const TBlockList L = LoadFromBytes(Bytes);
    auto *V = static_cast<TLiveInBlock *>(L[2].get())->GetStringVars("k");
    EXPECT_EQ(V->Value, QString("0,5"));
    EXPECT_EQ(V->ValueList, QString("0,5;1,5;"));
    EXPECT_EQ(L[4]->Text(), QString("f_ctk_0,05>0,5"));
    EXPECT_EQ(L[5]->Text(), QString("x=0.5*y"));
    EXPECT_EQ(L[6]->Text(), QString("Коментар 2.5"));

    // And back: a file written with commas reads with dots.
    const QByteArray CommaBytes = SaveToBytes(L, "n");
    TDecimalSeparatorScope Dot(QLatin1Char('.'));
    const TBlockList L2 = LoadFromBytes(CommaBytes);
    EXPECT_EQ(L2[4]->Text(), QString("f_ctk_0.05>0.5"));
}

TEST(AlgorithmFile, TruncatedFileKeepsTheBlocksReadSoFarUnlinked)
{
    const QByteArray Full = SaveToBytes(MakeEveryBlockAlgorithm(), "n");
    const size_t N = MakeEveryBlockAlgorithm().size();
    const int HeaderSize = SaveToBytes({}, "n").size();
    size_t Prev = 0;
    int Errors = 0;
    // Every cut leaves at least one byte past the header, so each load must try to read a block.
    for (int Cut = HeaderSize + 1; Cut < Full.size(); ++Cut) {
        TMessageRecorder Rec;
        QBuffer Buf;
        Buf.setData(Full.left(Cut));
        Buf.open(QIODevice::ReadOnly);
        TBlockList L;
        QString Name;
        try {
            LoadAllBlocksFromStream(Buf, L, nullptr, Name, nullptr);
            continue; // cut exactly between two entries: a shorter, valid file
        } catch (const EStreamError &E) {
            ++Errors;
            EXPECT_FALSE(E.Message().isEmpty());
        }
        // A longer prefix never yields fewer blocks, and a cut file never yields all of them.
        EXPECT_GE(L.size(), Prev) << Cut;
        EXPECT_LT(L.size(), N) << Cut;
        Prev = L.size();
        // A load that fails keeps the blocks read so far, but none of them has a successor set.
        for (const auto &B : L)
            EXPECT_EQ(B->Next(), nullptr) << Cut;
    }
    // The last failing cut lies inside the final record, so all blocks before it were kept.
    EXPECT_EQ(Prev, N - 1);
    // More than 100 failing cuts shows that most cut points fall inside a record rather than
    // between two.
    EXPECT_GT(Errors, 100);
}

TEST(AlgorithmFile, UnknownBlockTypeAbandonsTheLoad)
{
    QByteArray Bytes = SaveToBytes(MakeStandardStart(), "n");
    // A record whose type index no block kind has is appended after the four blocks of the
    // standard start.
    Bytes += QByteArray::fromHex("03000b000000"
                                 "0201000000000000");
    TMessageRecorder Rec;
    QBuffer Buf;
    Buf.setData(Bytes);
    Buf.open(QIODevice::ReadOnly);
    TBlockList L;
    QString Name;
    // An unknown type throws EAlgorithmError, not EStreamError. The four blocks read before it
    // stay in L, and one soft error names the type index.
    EXPECT_THROW(LoadAllBlocksFromStream(Buf, L, nullptr, Name, nullptr), EAlgorithmError);
    EXPECT_EQ(L.size(), 4u);
    ASSERT_EQ(Rec.SoftErrors.size(), 1);
    EXPECT_TRUE(Rec.SoftErrors[0].contains("TypeIndex=11"));
}

TEST(AlgorithmFile, DamagedStringLengthsAreErrorsNotAllocations)
{
    // Each case puts a different string length in front of four bytes of text far too short for
    // it. The load must throw rather than try to read or allocate that much.
    for (const char *Len : {"ffffffff", "ffffff7f", "00000080"}) {
        QByteArray Bytes = SaveToBytes({}, "n");
        Bytes += QByteArray::fromHex("030005000000"
                                     "0201") +
                 QByteArray::fromHex(Len) + QByteArray::fromHex("41004200");
        EXPECT_THROW(LoadFromBytes(Bytes), EStreamError) << Len;
    }
    // A variable count the data cannot hold ends in a read error.
    QByteArray Bytes = SaveToBytes({}, "n");
    // The same holds for an input block's variable count.
    Bytes += QByteArray::fromHex("030002000000"
                                 "030000000010");
    EXPECT_THROW(LoadFromBytes(Bytes), EStreamError);
}

TEST(AlgorithmFile, CoordinatesThatAreNoNumbersOrKilometresAwayMakeAFileDamaged)
{
    // The writer keeps whatever a block holds; the reader takes only what a
    // drawing can use.
    const long double Nan = std::numeric_limits<long double>::quiet_NaN();
    const long double Inf = std::numeric_limits<long double>::infinity();
    // NaN, both infinities and 2e7 must be refused, while -9e6 and 9e6 below are accepted.
    for (const long double Bad : {Nan, Inf, -Inf, 2e7L}) {
        TBlockList L = MakeStandardStart();
        L[1]->SetBasePoint(1, {10, Bad});
        EXPECT_THROW(LoadFromBytes(SaveToBytes(L, "n")), EStreamError) << double(Bad);
    }
    // A NaN link offset on every condition block is refused like a bad coordinate.
    TBlockList L = MakeEveryBlockAlgorithm();
    for (auto &B : L)
        if (B->GetTypeIndex() == btCondition)
            static_cast<TLiveConditionBlock &>(*B).SetLinkFalseOffset(Nan);
    EXPECT_THROW(LoadFromBytes(SaveToBytes(L, "n")), EStreamError);
    L = MakeStandardStart();
    L[1]->SetBasePoint(1, {-9e6L, 9e6L}); // far, yet a place
    EXPECT_NO_THROW(LoadFromBytes(SaveToBytes(L, "n")));
}

TEST(AlgorithmFile, AnInputNamedWhatNoFormulaOrValuesFileReadsMakesAFileDamaged)
{
    // Such names would write lines of their own into the input values file.
    for (const char *Bad : {"M=1", "[Con0]", "", "1a", "h b", "a;b"}) {
        TBlockList L = MakeStandardStart();
        static_cast<TLiveInBlock &>(*L[2]).AddVar(Bad, "1", "", "Коефіцієнт", "", "", 0);
        EXPECT_THROW(LoadFromBytes(SaveToBytes(L, "n")), EStreamError) << Bad;
    }
    for (const char *Good : {"M", "h_0", "A_sw1", "Маса"}) {
        TBlockList L = MakeStandardStart();
        static_cast<TLiveInBlock &>(*L[2]).AddVar(Good, "1", "", "Коефіцієнт", "", "", 0);
        EXPECT_NO_THROW(LoadFromBytes(SaveToBytes(L, "n"))) << Good;
    }
}

TEST(AlgorithmFile, LinkToAMissingBlockIsReportedAndDropped)
{
    TBlockList Src = MakeStandardStart();
    // Clearing the input block's successor makes its link slot the 3-byte no-link marker, which is
    // then found and replaced.
    Src[2]->SetNext(nullptr);
    QByteArray Bytes = SaveToBytes(Src, "n");
    // The input block (index 2) has no successor: point it at block 9.
    const QByteArray NoLink = QByteArray::fromHex("1000ff");
    // The offset adds the header, begin's record, begin's 6-byte index link, end's record and
    // end's 3-byte marker. The sum is the start of the input block's record.
    const int InStart = SaveToBytes({}, "n").size() + BlockToBytes(*Src[0]).size() + 6 +
                        BlockToBytes(*Src[1]).size() + 3;
    const int At = InStart + BlockToBytes(*Src[2]).size();
    ASSERT_EQ(Bytes.mid(At, 3), NoLink);
    // The 3-byte marker becomes a 6-byte index to block 9, past the four blocks present, so the
    // file grows by three bytes.
    Bytes.replace(At, 3, QByteArray::fromHex("030009000000"));
    TMessageRecorder Rec;
    const TBlockList L = LoadFromBytes(Bytes);
    ASSERT_EQ(L.size(), 4u);
    // The dangling link is dropped while the other links still resolve, and exactly one soft error
    // names the block number.
    EXPECT_EQ(L[2]->Next(), nullptr);
    EXPECT_EQ(L[0]->Next(), L[2].get());
    ASSERT_EQ(Rec.SoftErrors.size(), 1);
    EXPECT_TRUE(Rec.SoftErrors[0].contains("№9"));
}

TEST(AlgorithmFile, EndBlockCheck)
{
    {
        // The standard start and an empty list both load without warnings, so the end-block check
        // accepts both.
        TMessageRecorder Rec;
        LoadFromBytes(SaveToBytes(MakeStandardStart(), "n"));
        LoadFromBytes(SaveToBytes({}, "n"));
        EXPECT_TRUE(Rec.SoftErrors.isEmpty());
    }
    TBlockList L;
    // A begin block and an action with no end block load, but with exactly one soft error.
    L.push_back(CreateBlockByIndex(btBeginEnd));
    L.back()->SetText("begin");
    L.push_back(CreateBlockByIndex(btAction));
    TMessageRecorder Rec;
    LoadFromBytes(SaveToBytes(L, "n"));
    EXPECT_EQ(Rec.SoftErrors, QStringList{"Помилка агоритму. Відсутній кінецевий блок"});
}

TEST(AlgorithmFile, FilesOnDiskAndTheHeaderOnlyRead)
{
    QTemporaryDir Dir;
    ASSERT_TRUE(Dir.isValid());
    const QString Path = Dir.filePath("beam.vac");
    SaveAllBlocks(Path, MakeEveryBlockAlgorithm(), "Балка");
    // No file with "$" appended to the target's name is left behind after a save.
    EXPECT_FALSE(QFile::exists(Path + "$"));
    EXPECT_EQ(ReadAlgorithmName(Path), QString("Балка"));

    TAlgorithm Alg;
    int Calls = 0;
    Alg.SetOnExecuteEvent([&](qint32, const QString &, const QString &, const QString &,
                              const QString &, const QString &, long double, qint32, bool &,
                              TLiveBlock *) { ++Calls; });
    // The handler set before LoadBlocks must reach every loaded block, which the loop below
    // checks.
    Alg.LoadBlocks(Path);
    EXPECT_EQ(Alg.AlgorihmName(), QString("Балка"));
    EXPECT_EQ(Alg.AlgorihmPath(), Path);
    EXPECT_EQ(Alg.SubAlgCount(), 1);
    for (const auto &B : Alg.Objects())
        EXPECT_TRUE(bool(B->OnExecuteEvent()));

    TBlockList L;
    QString Name;
    // A path that does not exist throws EStreamError.
    EXPECT_THROW(LoadAllBlocks(Dir.filePath("missing.vac"), L, nullptr, Name, nullptr),
                 EStreamError);
}

TEST(AlgorithmFile, FailedSaveIsReportedAndKeepsTheTarget)
{
    QTemporaryDir Dir;
    ASSERT_TRUE(Dir.isValid());
    const QString Path = Dir.filePath("a.vac");
    SaveAllBlocks(Path, MakeStandardStart(), "old");
    {
        // The target is a folder: refused before anything is written.
        const QString Busy = Dir.filePath("busy.vac");
        // The target path is a folder with content; the save throws, and the folder and its
        // content survive.
        ASSERT_TRUE(QDir().mkpath(Busy + "/inner"));
        TMessageRecorder Rec;
        EXPECT_THROW(SaveAllBlocks(Busy, MakeStandardStart(), "new"), EStreamError);
        EXPECT_TRUE(QFileInfo(Busy + "/inner").isDir());
        EXPECT_FALSE(QFile::exists(Busy + "$"));
    }
    {
        // The temporary file cannot be created: the error passes on, no box.
        TMessageRecorder Rec;
        // A path whose folders do not exist throws, and no error box is shown.
        EXPECT_THROW(SaveAllBlocks(Dir.filePath("no/such/dir/a.vac"), {}, "x"), EStreamError);
        EXPECT_TRUE(Rec.ErrorBoxes.isEmpty());
    }
    {
        // Writing fails part-way: nothing reaches the device.
        QBuffer ReadOnly;
        ReadOnly.open(QIODevice::ReadOnly);
        // A read-only device makes the write fail and throw.
        EXPECT_THROW(SaveAllBlocksToStream(ReadOnly, MakeStandardStart(), "x"), EStreamError);
    }
    // None of the failed saves touched a.vac, which still holds "old". A successful save then
    // replaces its name.
    EXPECT_EQ(ReadAlgorithmName(Path), QString("old"));
    SaveAllBlocks(Path, MakeStandardStart(), "new");
    EXPECT_EQ(ReadAlgorithmName(Path), QString("new"));
}
