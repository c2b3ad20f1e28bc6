/*
 * Reads and writes the binary algorithm format: a header (version, then the algorithm's name)
 * followed by one record per block, each followed by the list indexes of its successors. Reading
 * takes two passes: ReadBlockRecords creates each block from its type index and keeps the raw
 * indexes, then RelinkBlocks turns them into pointers, because a link may point to a block later
 * in the list. Writing maps each block to its list position once and writes positions in place of
 * pointers; a chart block carries a lone -1 instead of links. Saves to a file build all the bytes
 * in memory first and then hand them to the temporary-file write.
 */
#include "AlgorithmFile.h"

#include "ComonProcedures.h"
#include "Errors.h"
#include "SafeFile.h"
#include "TaggedValue.h"

#include <QBuffer>
#include <QFile>

#include <unordered_map>

const char16_t *const NewAlgorithmName = u"Безімена задача";

namespace {

// Any negative index is written as -1 in a short-integer variant; a real index goes through
// WriteInt.
void WriteLink(QIODevice &AStream, int AIndex)
{
    if (AIndex < 0)
        WriteVariant(AStream, TVariant::Int(-1, varShortInt));
    else
        WriteInt(AStream, AIndex);
}

// A link index that names no block is reported and treated as no link.
TLiveBlock *BlockAt(const TBlockList &AObjects, int AFrom, qint32 AIndex)
{
    // Negative means no link; RelinkBlocks already skips negatives, so only the range check below
    // matters to it.
    if (AIndex < 0)
        return nullptr;
    // Example: with 5 blocks, block 2 linking to 7 gives a message naming blocks 2 and 7, and the
    // link becomes null instead of reading past the list.
    if (AIndex >= qint32(AObjects.size())) {
        SoftError(QStringLiteral("Помилка у файлі алгоритму: блок №%1 посилається на блок №%2, "
                                 "якого немає. Посилання відкинуто.")
                      .arg(AFrom)
                      .arg(AIndex));
        return nullptr;
    }
    return AObjects[size_t(AIndex)].get();
}

} // namespace

// Reads the header into a local name that is then dropped; unlike LoadAllBlocksFromStream there is
// no end-block check and no container to notify. An unknown block type throws before RelinkBlocks
// runs.
void ReadLinkedBlocks(const QByteArray &ABytes, TBlockList &AObjects,
                      const TExecuteEvent &AOnExecuteEvent)
{
    QBuffer Buf;
    Buf.setData(ABytes);
    Buf.open(QIODevice::ReadOnly);
    QString Name;
    ReadBlockRecords(Buf, AObjects, Name, AOnExecuteEvent);
    RelinkBlocks(AObjects);
}

// Only a link whose stored index is non-negative is assigned, so a negative index leaves the
// block's current pointer untouched. Blocks that are condition blocks also get their true and
// false links from their own indexes.
void RelinkBlocks(const TBlockList &AObjects)
{
    for (size_t I = 0; I < AObjects.size(); ++I) {
        TLiveBlock *B = AObjects[I].get();
        if (B->NextIndex() >= 0)
            B->SetNext(BlockAt(AObjects, int(I), B->NextIndex()));
        if (auto *C = dynamic_cast<TLiveConditionBlock *>(B)) {
            if (C->NextTrueIndex() >= 0)
                C->SetNextTrue(BlockAt(AObjects, int(I), C->NextTrueIndex()));
            if (C->NextFalseIndex() >= 0)
                C->SetNextFalse(BlockAt(AObjects, int(I), C->NextFalseIndex()));
        }
    }
}

namespace {

// Every algorithm the editor writes has the end block at list position 1.
void CheckEndBlock(const TBlockList &AObjects)
{
    // An empty list is not checked at all and raises no message.
    if (AObjects.empty())
        return;
    // A list of one block, or a block at position 1 that is not a begin/end block, is only
    // reported; loading goes on.
    if (AObjects.size() < 2 || !dynamic_cast<TLiveBeginEndBlock *>(AObjects[1].get()))
        SoftError(QStringLiteral("Помилка агоритму. Відсутній кінецевий блок"));
}

qint64 BytesLeft(QIODevice &AStream)
{
    // A sequential device has no meaningful size, so its available bytes are used; otherwise the
    // remainder is size minus position.
    return AStream.isSequential() ? AStream.bytesAvailable() : AStream.size() - AStream.pos();
}

void ReadHeader(QIODevice &AStream, qint32 &AVersion, QString &AName)
{
    AVersion = ReadInt(AStream);
    // An outdated version is reported but reading continues; the version is then passed to each
    // block's loader.
    if (AVersion < 2)
        SoftError(QStringLiteral("Халепа! Версія формату файлу №%1є застарілою.").arg(AVersion));
    AName = ReadText(AStream);
}

QString SaveFailedText(const QString &AFileName, const QString &AReason)
{
    return QStringLiteral("Дані не вдалося зберегти у файл \"%1\": %2").arg(AFileName, AReason);
}

} // namespace

// Linear search; a null block and a block not in the list both give -1.
int IndexOfBlock(const TBlockList &AObjects, const TLiveBlock *ABlock)
{
    if (!ABlock)
        return -1;
    for (size_t I = 0; I < AObjects.size(); ++I)
        if (AObjects[I].get() == ABlock)
            return int(I);
    return -1;
}

// The loop ends when no bytes remain, so a stream ending right after a record ends cleanly; a
// record cut short fails inside the block's reader or ReadInt, and the blocks already appended
// stay in AObjects.
void ReadBlockRecords(QIODevice &AStream, TBlockList &AObjects, QString &AlgorihmName,
                      const TExecuteEvent &AOnExecuteEvent)
{
    qint32 Version = 0;
    ReadHeader(AStream, Version, AlgorihmName);
    while (BytesLeft(AStream) > 0) {
        const qint32 TypeIndex = ReadInt(AStream);
        // CreateBlockByIndex gives null for a type number it does not know.
        std::unique_ptr<TLiveBlock> Block = CreateBlockByIndex(TypeIndex);
        if (!Block)
            // Record lengths depend on the type: the rest cannot be parsed.
            throw EAlgorithmError(QStringLiteral("Файл алгоритму пошкоджено: блок №%1 має "
                                                 "невідомий тип %2. Завантаження перервано.")
                                      .arg(AObjects.size())
                                      .arg(TypeIndex));
        // The execute handler is attached only when one is given, before the block reads its
        // record.
        if (AOnExecuteEvent)
            Block->SetOnExecuteEvent(AOnExecuteEvent);
        Block->LoadFromSream(AStream, Version);
        // The link indexes follow the block's own record; condition blocks carry two more, true
        // then false, the same order SaveBlockRefsToStream writes them.
        if (TypeIndex != btChart) {
            Block->SetNextIndex(ReadInt(AStream));
            if (auto *C = dynamic_cast<TLiveConditionBlock *>(Block.get())) {
                C->SetNextTrueIndex(ReadInt(AStream));
                C->SetNextFalseIndex(ReadInt(AStream));
            }
        } else {
            // A chart block is followed by a lone -1.
            ReadInt(AStream);
            // The next index is forced to -1 so RelinkBlocks leaves a chart block without a
            // successor.
            Block->SetNextIndex(-1);
        }
        // A block is appended only after its whole record and links were read, so a failure
        // mid-record leaves it out.
        AObjects.push_back(std::move(Block));
    }
}

void LoadAllBlocksFromStream(QIODevice &AStream, TBlockList &AObjects,
                             IBlockContainer *AVisualContainer, QString &AlgorihmName,
                             const TExecuteEvent &AOnExecuteEvent)
{
    ReadBlockRecords(AStream, AObjects, AlgorihmName, AOnExecuteEvent);
    if (AVisualContainer)
        AVisualContainer->SelectObject(-1);
    RelinkBlocks(AObjects);
    CheckEndBlock(AObjects);
}

void LoadAllBlocks(const QString &AFileName, TBlockList &AObjects,
                   IBlockContainer *AVisualContainer, QString &AlgorihmName,
                   const TExecuteEvent &AOnExecuteEvent)
{
    QFile File(AFileName);
    // The path is checked before it is opened.
    CheckRegularFile(File.fileName());
    if (!File.open(QIODevice::ReadOnly))
        throw EStreamError(QStringLiteral("Не вдалося відкрити файл \"%1\": %2")
                               .arg(AFileName, File.errorString()));
    // Read from memory: the file's size, asked before every block, would be
    // a system call each time.
    QBuffer Buf;
    // The whole file is read at once; BytesLeft then works on the buffer's size and position.
    Buf.setData(File.readAll());
    Buf.open(QIODevice::ReadOnly);
    LoadAllBlocksFromStream(Buf, AObjects, AVisualContainer, AlgorihmName, AOnExecuteEvent);
}

// Non-owning pointers in list order, so both save paths share the one writer that takes
// references.
static TBlockRefs BlockRefs(const TBlockList &AObjects)
{
    TBlockRefs Refs;
    Refs.reserve(AObjects.size());
    for (const auto &B : AObjects)
        Refs.push_back(B.get());
    return Refs;
}

void SaveAllBlocksToStream(QIODevice &AStream, const TBlockList &AObjects,
                           const QString &AlgorihmName)
{
    SaveBlockRefsToStream(AStream, BlockRefs(AObjects), AlgorihmName);
}

void SaveBlockRefsToStream(QIODevice &AStream, const TBlockRefs &AObjects,
                           const QString &AlgorihmName)
{
    // The current format version is written whatever version the blocks were read with.
    WriteInt(AStream, BlockFileFormatVer);
    WriteText(AStream, AlgorihmName);
    // Positions by block, so a large algorithm is written in linear time.
    std::unordered_map<const TLiveBlock *, int> Positions;
    Positions.reserve(AObjects.size());
    // If a pointer appears twice, emplace keeps its first position.
    for (size_t I = 0; I < AObjects.size(); ++I)
        Positions.emplace(AObjects[I], int(I));
    // A successor that is null or not among the saved blocks is written as -1, so links leading
    // out of a saved subset are dropped.
    auto IndexOf = [&](const TLiveBlock *B) {
        const auto It = Positions.find(B);
        return It == Positions.end() ? -1 : It->second;
    };
    for (const TLiveBlock *B : AObjects) {
        B->SaveToSream(AStream);
        // Chart blocks get one -1 and no condition links, matching the lone integer
        // ReadBlockRecords skips for them.
        if (B->GetTypeIndex() == btChart) {
            WriteLink(AStream, -1);
            continue;
        }
        // Every other block writes its next link; condition blocks then add true and false.
        WriteLink(AStream, IndexOf(B->Next()));
        if (const auto *C = dynamic_cast<const TLiveConditionBlock *>(B)) {
            WriteLink(AStream, IndexOf(C->NextTrue()));
            WriteLink(AStream, IndexOf(C->NextFalse()));
        }
    }
}

void SaveAllBlocks(const QString &AFileName, const TBlockList &AObjects,
                   const QString &AlgorihmName)
{
    SaveBlockRefs(AFileName, BlockRefs(AObjects), AlgorihmName);
}

void SaveBlockRefs(const QString &AFileName, const TBlockRefs &AObjects,
                   const QString &AlgorihmName)
{
    // The whole file is made in memory first: the write then either puts all
    // of it in place of the old file or, failing (a full disk), leaves the
    // old file as it was and says why.
    QByteArray Bytes;
    QBuffer Buf(&Bytes);
    Buf.open(QIODevice::WriteOnly);
    SaveBlockRefsToStream(Buf, AObjects, AlgorihmName);
    const QString Target = SaveTarget(AFileName);
    // For a target IsSpecialTarget picks out, the bytes go to WriteFileAtomically directly,
    // without the temporary file or the error box below.
    if (IsSpecialTarget(Target)) {
        WriteFileAtomically(Target, Bytes);
        return;
    }
    QFile Temp;
    // A temporary file that cannot be created: the error passes on as it is.
    OpenTempFile(Target, Temp);
    try {
        FinishTempFile(Temp, Target, Bytes);
    } catch (const EKalcetError &E) {
        ErrorBox(QStringLiteral("Дані не вдалося зберегти"));
        throw EStreamError(SaveFailedText(AFileName, E.Message()));
    }
}

// Opens and reads only the header; an outdated version still raises its soft error.
QString ReadAlgorithmName(const QString &AFileName)
{
    QFile File(AFileName);
    CheckRegularFile(File.fileName());
    if (!File.open(QIODevice::ReadOnly))
        throw EStreamError(QStringLiteral("Не вдалося відкрити файл \"%1\": %2")
                               .arg(AFileName, File.errorString()));
    qint32 Version = 0;
    QString Name;
    ReadHeader(File, Version, Name);
    return Name;
}

// The record exactly as SaveToSream writes it, with no link indexes; BlockFromBytes reads the type
// index from its start, as ReadBlockRecords does with the same records.
QByteArray BlockToBytes(const TLiveBlock &ABlock)
{
    QByteArray Bytes;
    QBuffer Buf(&Bytes);
    Buf.open(QIODevice::WriteOnly);
    ABlock.SaveToSream(Buf);
    return Bytes;
}

// An unknown type gives null here instead of throwing; AFormatVer lets records of an older version
// be read. The block comes back with no links set.
std::unique_ptr<TLiveBlock> BlockFromBytes(const QByteArray &ABytes, qint32 AFormatVer)
{
    QBuffer Buf;
    Buf.setData(ABytes);
    Buf.open(QIODevice::ReadOnly);
    std::unique_ptr<TLiveBlock> Block = CreateBlockByIndex(ReadInt(Buf));
    if (Block)
        Block->LoadFromSream(Buf, AFormatVer);
    return Block;
}
