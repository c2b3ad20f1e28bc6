/*
 * Keeps a folder set through SetProgramFolder in a function-local static, and resolves stored
 * relative paths against that folder or, while none is set, against the running program's folder.
 */
#include "ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>

namespace {

QString &FolderSetting()
{
    static QString Folder;
    return Folder;
}

} // namespace

QString ProgramFolder()
{
    const QString &Folder = FolderSetting();
    if (!Folder.isEmpty())
        return Folder;
    // Without an application object (a tool that makes none) the current
    // folder stands in.
    return QCoreApplication::instance() ? QCoreApplication::applicationDirPath()
                                        : QDir::currentPath();
}

void SetProgramFolder(const QString &AFolder)
{
    FolderSetting() = AFolder;
}

QString ResolveProgramPath(const QString &APath)
{
    QString Path = APath;
    // Backslashes become slashes, so "Alg\beam.vac" resolves to the folder plus "/Alg/beam.vac".
    // cleanPath then removes "." and ".." segments.
    Path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (QDir::isAbsolutePath(Path))
        return QDir::cleanPath(Path);
    return QDir::cleanPath(ProgramFolder() + QLatin1Char('/') + Path);
}
