#pragma once

// "Про Програму" of the editor: version, free memory, the running system.

#include <QDialog>

class QLabel;

class TAboutBox : public QDialog {
    Q_OBJECT

public:
    explicit TAboutBox(QWidget *AParent = nullptr);
    // "Version " + the file version + " for " + the system's kind.
    static QString VersionText();

protected:
    void showEvent(QShowEvent *AEvent) override;

private:
    QLabel *FVersion, *FMemory, *FSystem;
};
