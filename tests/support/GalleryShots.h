#pragma once

// What the screenshot galleries share: drawing without a screen unless a
// platform is chosen, the output folder named on the command line, and a
// window saved as a PNG whose path is printed for a person to open.

#include <QApplication>
#include <QDir>
#include <QWidget>
#include <cstdio>

// Call before the application is made.
inline void GalleryDefaultPlatform()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

// The folder of "AProgram OUT_DIR", made if need be; false, with the usage
// on standard error, when none is named.
inline bool GalleryOutDir(int argc, char *argv[], const char *AProgram, QDir &AOut)
{
    if (argc < 2) {
        std::fprintf(stderr, "%s OUT_DIR\n", AProgram);
        return false;
    }
    AOut = QDir(QString::fromLocal8Bit(argv[1]));
    AOut.mkpath(QStringLiteral("."));
    return true;
}

// Shows the window, lets it paint and saves it as AOut/AName.
inline void SaveShot(QWidget &AWidget, const QDir &AOut, const QString &AName)
{
    AWidget.show();
    QApplication::processEvents();
    const QString F = AOut.filePath(AName);
    if (!AWidget.grab().save(F))
        std::fprintf(stderr, "could not write %s\n", qPrintable(F));
    else
        std::printf("%s\n", qPrintable(F));
}
