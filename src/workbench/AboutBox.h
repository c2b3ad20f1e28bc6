#pragma once

// "Про Програму": version, free memory, the running system and its build.

#include <QDialog>

class QLabel;

class TAboutBox : public QDialog {
    Q_OBJECT

public:
    explicit TAboutBox(QWidget *AParent = nullptr);

    // "Memory available: " + kilobytes + " KB" (from /proc/meminfo).
    static QString MemoryText();
    // The system's name + " (Build " + its build, at least three digits + ")".
    static QString SystemText();
    static QString VersionText();

protected:
    void showEvent(QShowEvent *AEvent) override;

private:
    QLabel *FVersion, *FMemory, *FSystem;
};
