#pragma once

// The command line of kalcet-cli once read: the command, its files and its
// options in the order given. Options may stand before or after the files.

#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

constexpr int ExitDone = 0;
constexpr int ExitCalc = 1;  // the calculation failed (or some batch rows did)
constexpr int ExitUsage = 2; // usage, file or input error; nothing was calculated

// A usage or file problem: the message goes to standard error, status 2.
struct EUsage {
    QString Message;
};

struct TCliArgs {
    QString Command;
    QStringList Files;
    // "--set" and its value; a flag has an empty value.
    std::vector<std::pair<QString, QString>> Options;

    bool Has(const QString &AName) const;
    // The last value given, or ADefault.
    QString Value(const QString &AName, const QString &ADefault = QString()) const;
    QStringList Values(const QString &AName) const;
};

// Output helpers: standard output in UTF-8, standard error a line at a time.
void Out(const QString &AText);
void Err(const QString &AText);
