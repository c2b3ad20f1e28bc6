// Writes the seed corpus of the algorithm-file fuzzer into the folder given.
#include "SampleAlgorithms.h"

#include <QDir>
#include <QFile>
#include <cstdio>

int main(int argc, char **argv)
{
    // Exactly one argument, the output folder, is accepted; any other count prints the usage and
    // exits with status 2.
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_fuzz_seeds DIR\n");
        return 2;
    }
    const QString Dir = QString::fromLocal8Bit(argv[1]);
    // mkpath also creates any missing parent folders.
    QDir().mkpath(Dir);
    // The first file that cannot be opened or is written short ends the program with status 1, so
    // no incomplete corpus passes as a success.
    auto Write = [&](const char *AName, const QByteArray &ABytes) {
        QFile F(Dir + "/" + AName);
        if (!F.open(QIODevice::WriteOnly) || F.write(ABytes) != ABytes.size()) {
            std::fprintf(stderr, "cannot write %s\n", AName);
            std::exit(1);
        }
    };
    Write("header_only.vac", SaveToBytes({}, QStringLiteral("Безімена задача")));
    Write("standard_start.vac", SaveToBytes(MakeStandardStart(), "Нова задача"));
    Write("every_block.vac", SaveToBytes(MakeEveryBlockAlgorithm(), "Усі блоки"));
    return 0;
}
