#pragma once

// "Про Програму" as both programs show it: the program's picture, its name and
// purpose, "Version ... for ...", the maker, free memory and the running system.
// Memory and system are read each time the box is shown.

#include <QDialog>
#include <QPixmap>

class QLabel;

struct TAboutFacts {
    QPixmap Picture;
    QString Product, Purpose, Company, FileVersion;
};

class TAboutDialog : public QDialog {
    Q_OBJECT

public:
    TAboutDialog(const TAboutFacts &AFacts, QWidget *AParent = nullptr);

    // "Version " + the file version + " for " + the system's kind, capitalised.
    static QString VersionText(const QString &AFileVersion);

protected:
    void showEvent(QShowEvent *AEvent) override;

private:
    QLabel *FMemory, *FSystem;
};
