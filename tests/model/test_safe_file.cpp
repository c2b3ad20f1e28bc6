// Writing through a temporary file: what may be replaced, what is written
// into, what is refused, and that no temporary file outlives a failure.
#include "model/AlgorithmFile.h"
#include "model/Errors.h"
#include "model/SafeFile.h"
#include "support/SampleAlgorithms.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <csignal>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray Read(const QString &AFile)
{
    QFile F(AFile);
    return F.open(QIODevice::ReadOnly) ? F.readAll() : QByteArray("<unreadable>");
}

void Write(const QString &AFile, const QByteArray &ABytes)
{
    QFile F(AFile);
    ASSERT_TRUE(F.open(QIODevice::WriteOnly));
    F.write(ABytes);
}

// What the folder holds besides the files named.
QStringList Leftovers(const QTemporaryDir &ADir)
{
    return QDir(ADir.path())
        .entryList(QDir::Files | QDir::System | QDir::Hidden, QDir::Name)
        .filter(QStringLiteral("$"));
}

} // namespace

TEST(SafeFile, EveryLinkOfAChainStaysALinkAndTheLastTargetIsWritten)
{
    QTemporaryDir Dir;
    const QString Real = Dir.filePath("real.txt");
    Write(Real, "old");
    // c -> b -> real, b relative to its folder.
    ASSERT_EQ(::symlink("real.txt", QFile::encodeName(Dir.filePath("b")).constData()), 0);
    ASSERT_EQ(::symlink(QFile::encodeName(Dir.filePath("b")).constData(),
                        QFile::encodeName(Dir.filePath("c")).constData()),
              0);
    WriteFileAtomically(Dir.filePath("c"), "new");
    EXPECT_TRUE(QFileInfo(Dir.filePath("c")).isSymLink());
    EXPECT_TRUE(QFileInfo(Dir.filePath("b")).isSymLink());
    EXPECT_EQ(Read(Real), QByteArray("new"));
    // A loop of links is refused, and nothing is left behind.
    ASSERT_EQ(::symlink("y", QFile::encodeName(Dir.filePath("x")).constData()), 0);
    ASSERT_EQ(::symlink("x", QFile::encodeName(Dir.filePath("y")).constData()), 0);
    EXPECT_THROW(WriteFileAtomically(Dir.filePath("x"), "z"), EStreamError);
    EXPECT_TRUE(Leftovers(Dir).isEmpty()) << Leftovers(Dir).join(' ').toStdString();
}

TEST(SafeFile, ReadOnlyFilesAndFoldersAreRefusedAndKeepTheirContent)
{
    QTemporaryDir Dir;
    const QString Locked = Dir.filePath("locked.ini");
    Write(Locked, "keep");
    ASSERT_TRUE(QFile::setPermissions(Locked, QFile::ReadOwner | QFile::ReadGroup));
    try {
        WriteFileAtomically(Locked, "lost");
        FAIL() << "no error";
    } catch (const EStreamError &E) {
        EXPECT_TRUE(E.Message().contains("лише для читання")) << E.what();
    }
    EXPECT_EQ(Read(Locked), QByteArray("keep"));
    EXPECT_THROW(SaveAllBlocks(Locked, MakeStandardStart(), "x"), EStreamError);
    EXPECT_EQ(Read(Locked), QByteArray("keep"));
    EXPECT_THROW(WriteFileAtomically(Dir.path(), "x"), EStreamError);
    EXPECT_TRUE(Leftovers(Dir).isEmpty()) << Leftovers(Dir).join(' ').toStdString();
}

TEST(SafeFile, ADeviceIsWrittenIntoAndStaysADevice)
{
    // /dev/null takes the bytes; were it replaced, it would become a file
    // (or, without the right to do so, the write would fail).
    WriteFileAtomically("/dev/null", "report");
    SaveAllBlocks("/dev/null", MakeStandardStart(), "x");
    struct stat St;
    ASSERT_EQ(::stat("/dev/null", &St), 0);
    EXPECT_TRUE(S_ISCHR(St.st_mode));
    EXPECT_FALSE(QFile::exists("/dev/null$"));
}

TEST(SafeFile, AFailedWriteLeavesNoTemporaryFile)
{
    QTemporaryDir Dir;
    // The replacement fails: the target is a folder that is not empty, made
    // after the check, as another program might.
    const QString Target = Dir.filePath("t.txt");
    Write(Target, "old");
    QFile Temp;
    OpenTempFile(Target, Temp);
    Temp.write("new");
    Temp.close();
    ASSERT_TRUE(QFile::remove(Target));
    ASSERT_TRUE(QDir().mkpath(Target + "/inner"));
    EXPECT_THROW(ReplaceWithTemp(Temp.fileName(), Target), EStreamError);
    EXPECT_FALSE(QFile::exists(Temp.fileName()));
    // The write itself fails on a full device.
    if (QFile::exists("/dev/full")) {
        const QString Full = Dir.filePath("full");
        ASSERT_EQ(::symlink("/dev/full", QFile::encodeName(Full).constData()), 0);
        EXPECT_THROW(WriteFileAtomically(Full, QByteArray(100000, 'x')), EStreamError);
    }
    EXPECT_TRUE(Leftovers(Dir).isEmpty()) << Leftovers(Dir).join(' ').toStdString();
}

TEST(SafeFile, PipesAndFoldersAreNotReadAsFiles)
{
    QTemporaryDir Dir;
    const QString Fifo = Dir.filePath("pipe");
    ASSERT_EQ(::mkfifo(QFile::encodeName(Fifo).constData(), 0600), 0);
    // Opening a pipe with no writer would block for ever: refused at once.
    for (const QString &Path : {Fifo, Dir.path()}) {
        TBlockList L;
        QString Name;
        EXPECT_THROW(LoadAllBlocks(Path, L, nullptr, Name, nullptr), EStreamError);
        EXPECT_THROW(ReadAlgorithmName(Path), EStreamError);
        EXPECT_THROW(CheckRegularFile(Path), EStreamError);
    }
    EXPECT_NO_THROW(CheckRegularFile(Dir.filePath("missing"))); // opening says what is wrong
}

// A write the system stops part way (a full disk, a file size limit) says
// why and names the file being saved, not its temporary twin; the old file
// keeps its content. A full disk cannot be made here without privileges:
// /dev/full fails every write with it, and a file size limit stops a write
// into a regular file after its first bytes, as a disk filling up does.
TEST(SafeFile, AWriteStoppedPartWaySaysWhyAndKeepsTheOldFile)
{
    if (QFile::exists("/dev/full")) {
        try {
            WriteFileAtomically("/dev/full", QByteArray(100000, 'x'));
            ADD_FAILURE() << "no error";
        } catch (const EStreamError &E) {
            EXPECT_TRUE(E.Message().contains("\"/dev/full\": на диску не вистачило місця (" +
                                             QString::fromLocal8Bit(std::strerror(ENOSPC))))
                << E.what();
        }
    }
    QTemporaryDir Dir;
    const QString Target = Dir.filePath("t.vac");
    Write(Target, "old");
    struct rlimit Old;
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &Old), 0);
    struct rlimit Small = Old;
    Small.rlim_cur = 1000;
    const auto OldSignal = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &Small), 0);
    QStringList Said;
    for (const auto &Save : std::vector<std::function<void()>>{
             [&] { WriteFileAtomically(Target, QByteArray(100000, 'x')); },
             [&] { SaveAllBlocks(Target, MakeEveryBlockAlgorithm(), "x"); }}) {
        try {
            Save();
            Said << "no error";
        } catch (const EStreamError &E) {
            Said << E.Message();
        }
    }
    ::setrlimit(RLIMIT_FSIZE, &Old);
    std::signal(SIGXFSZ, OldSignal);
    for (const QString &S : Said) {
        EXPECT_TRUE(S.contains("Не вдалося записати файл \"" + Target + "\": файл перевищив " +
                               "дозволений розмір (" +
                               QString::fromLocal8Bit(std::strerror(EFBIG)) + ")"))
            << S.toStdString();
        EXPECT_TRUE(S.contains("попередній вміст файлу збережено")) << S.toStdString();
    }
    EXPECT_EQ(Read(Target), QByteArray("old"));
    EXPECT_TRUE(Leftovers(Dir).isEmpty()) << Leftovers(Dir).join(' ').toStdString();
}
