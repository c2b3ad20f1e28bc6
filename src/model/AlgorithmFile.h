#pragma once

// Reading and writing algorithm files (".vac"): a version, the algorithm's
// name, then one record per block in list order, each followed by the list
// indexes of its successors.

#include "VisualObjects.h"

#include <QByteArray>
#include <QString>
#include <memory>
#include <vector>

class QIODevice;

using TBlockList = std::vector<std::unique_ptr<TLiveBlock>>;
// Blocks in list order held by another owner (the flowchart window's list).
using TBlockRefs = std::vector<const TLiveBlock *>;

// The version this program writes.
constexpr qint32 BlockFileFormatVer = 7;
// The name of a new algorithm.
extern const char16_t *const NewAlgorithmName;

// What a loader tells the window that shows the blocks (the flowchart
// container): its selection is cleared once the blocks are in.
class IBlockContainer {
public:
    virtual ~IBlockContainer() = default;
    virtual void SelectObject(int AIndex) = 0;
};

// Reads a whole file. Blocks are appended to AObjects (callers pass an empty
// list). A damaged or truncated file raises EStreamError, an unknown block
// type EAlgorithmError; the blocks read completely before stay in AObjects,
// unlinked. A missing file raises EStreamError.
void LoadAllBlocks(const QString &AFileName, TBlockList &AObjects,
                   IBlockContainer *AVisualContainer, QString &AlgorihmName,
                   const TExecuteEvent &AOnExecuteEvent);

// The header and the block records with their link indexes, not yet linked
// (RelinkBlocks does that): the reader below without its checks, for callers
// that restore blocks they wrote themselves.
void ReadBlockRecords(QIODevice &AStream, TBlockList &AObjects, QString &AlgorihmName,
                      const TExecuteEvent &AOnExecuteEvent);

// Blocks this program wrote into memory (a snapshot, a copied structure),
// read and linked; the name is dropped.
void ReadLinkedBlocks(const QByteArray &ABytes, TBlockList &AObjects,
                      const TExecuteEvent &AOnExecuteEvent);

// The same reader over any open device (memory, clipboard data, fuzzing).
void LoadAllBlocksFromStream(QIODevice &AStream, TBlockList &AObjects,
                             IBlockContainer *AVisualContainer, QString &AlgorihmName,
                             const TExecuteEvent &AOnExecuteEvent);

// Writes the version, the name and every block with its link indexes.
void SaveAllBlocksToStream(QIODevice &AStream, const TBlockList &AObjects,
                           const QString &AlgorihmName);
void SaveBlockRefsToStream(QIODevice &AStream, const TBlockRefs &AObjects,
                           const QString &AlgorihmName);

// Writes the file through a temporary file (AFileName + "$") that replaces the
// target in one step only when everything was written, so the target keeps
// its old content on any failure. Failures are shown in an error box and
// raise EStreamError.
void SaveAllBlocks(const QString &AFileName, const TBlockList &AObjects,
                   const QString &AlgorihmName);
void SaveBlockRefs(const QString &AFileName, const TBlockRefs &AObjects,
                   const QString &AlgorihmName);

// Rebuilds the links from the stored indexes (FNextIndex, FNextTrueIndex,
// FNextFalseIndex) as the reader does after loading; copies made with Assign
// get their links this way.
void RelinkBlocks(const TBlockList &AObjects);

// Reads only the header: the algorithm's name (for the palette's labels).
QString ReadAlgorithmName(const QString &AFileName);

// One block record (the clipboard payload of a copied block) and back.
QByteArray BlockToBytes(const TLiveBlock &ABlock);
std::unique_ptr<TLiveBlock> BlockFromBytes(const QByteArray &ABytes,
                                           qint32 AFormatVer = BlockFileFormatVer);

// Index of a block in the list, or -1.
int IndexOfBlock(const TBlockList &AObjects, const TLiveBlock *ABlock);
