#pragma once

// INI files as the program has always written them: sections of "key=value"
// lines in code page 1251. A file in UTF-8 is read as well. Keys are compared
// exactly, as variable names are (so "h" and "H" are two keys).

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>

class TIniFile {
public:
    // An empty file; nothing is read.
    TIniFile();
    // Reads AFileName when it exists. A file that exists but cannot be read
    // raises EStreamError: writing over it would lose what it holds.
    explicit TIniFile(const QString &AFileName);
    ~TIniFile();
    TIniFile(const TIniFile &) = delete;
    TIniFile &operator=(const TIniFile &) = delete;

    // Replaces the content with the text of an INI file.
    void LoadFromBytes(const QByteArray &ABytes);
    // The content in code page 1251; characters the code page lacks become "?".
    QByteArray ToBytes() const;

    const QString &FileName() const { return FFileName; }

    QString ReadString(const QString &ASection, const QString &AKey,
                       const QString &ADefault = QString()) const;
    void WriteString(const QString &ASection, const QString &AKey, const QString &AValue);
    bool ValueExists(const QString &ASection, const QString &AKey) const;
    QStringList Sections() const;
    QStringList Keys(const QString &ASection) const;

    // Writes the file through a temporary file that replaces it in one step;
    // raises EStreamError, the old file then stays as it was.
    void UpdateFile() const;

private:
    struct TImpl;
    std::unique_ptr<TImpl> FImpl;
    QString FFileName;
};
