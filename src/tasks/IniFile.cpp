#include "IniFile.h"

#include "model/ComonProcedures.h"
#include "model/Errors.h"
#include "model/SafeFile.h"

#include <QFile>
#include <QStringDecoder>
#include <algorithm>

#define SI_NO_CONVERSION
#define SI_IMPLEMENTATION
#include <SimpleIni.h>

#include <string>

// The parser holds UTF-8; the code page is dealt with only where bytes enter
// and leave.
struct TIniFile::TImpl {
    TImpl() { Ini.SetSpaces(false); } // "key=value", as the files have it
    CSimpleIniCaseA Ini{false, false, false};
};

namespace {

std::string Utf8(const QString &AText)
{
    return AText.toUtf8().toStdString();
}

// From UTF-8 with a byte order mark at the start kept as a character (the
// usual conversion drops it, and a value read would differ from the value
// written).
QString FromUtf8Bytes(QByteArrayView ABytes)
{
    QStringDecoder Decoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
    return Decoder.decode(ABytes);
}

QString FromUtf8(const char *AText)
{
    return FromUtf8Bytes(QByteArrayView(AText));
}

// The file's text: UTF-8 when the whole file reads as UTF-8 without a
// fault (its byte order mark dropped), else code page 1251. Cyrillic text in
// 1251 almost never forms valid UTF-8 sequences, and a file that is not
// valid UTF-8 throughout is read one way only, mark or no mark.
QString DecodeIniBytes(const QByteArray &ABytes)
{
    const bool Mark = ABytes.startsWith("\xEF\xBB\xBF");
    QStringDecoder Utf8Decoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
    const QString AsUtf8 = Utf8Decoder.decode(QByteArrayView(ABytes).sliced(Mark ? 3 : 0));
    if (!Utf8Decoder.hasError())
        return AsUtf8;
    return FromCP1251(ABytes);
}

// The parser looks for the "]" of a section line across line breaks, so an
// unclosed "[name" would swallow the lines after it; the INI format ends a
// section name at the line's end, and so does this.
QString CloseSectionLines(QString AText)
{
    // A lone carriage return breaks a line for the parser too.
    AText.replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
        .replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList Lines = AText.split(QLatin1Char('\n'));
    for (QString &L : Lines) {
        const QString T = L.trimmed();
        if (T.startsWith(QLatin1Char('[')) && !T.contains(QLatin1Char(']')))
            L = T + QLatin1Char(']');
    }
    return Lines.join(QLatin1Char('\n'));
}

// What a section or key name cannot hold in a file: a line break.
QString OneLine(const QString &AText)
{
    QString Text = AText;
    Text.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    return Text;
}

} // namespace

TIniFile::TIniFile() : FImpl(std::make_unique<TImpl>())
{}

TIniFile::TIniFile(const QString &AFileName) : TIniFile()
{
    FFileName = AFileName;
    QFile F(AFileName);
    if (!F.exists())
        return;
    CheckRegularFile(F.fileName());
    if (!F.open(QIODevice::ReadOnly))
        throw EStreamError(
            QStringLiteral("Не вдалося прочитати файл \"%1\": %2").arg(AFileName, F.errorString()));
    const QByteArray Bytes = F.readAll();
    if (F.error() != QFileDevice::NoError)
        throw EStreamError(
            QStringLiteral("Не вдалося прочитати файл \"%1\": %2").arg(AFileName, F.errorString()));
    LoadFromBytes(Bytes);
}

TIniFile::~TIniFile() = default;

void TIniFile::LoadFromBytes(const QByteArray &ABytes)
{
    FImpl->Ini.Reset();
    // The parser takes a NUL byte for the end of the text: what follows would
    // be lost, and with it everything after it at the next save. A settings
    // file holds no NUL, so it is damaged and is not read (nor written over).
    if (const qsizetype Nul = ABytes.indexOf('\0'); Nul >= 0)
        throw EStreamError(QStringLiteral("Файл \"%1\" пошкоджено: нульовий байт на позиції %2. "
                                          "Файл не прочитано і не буде перезаписано.")
                               .arg(FFileName)
                               .arg(Nul + 1));
    // The parser would take a mark character at the very start for a byte
    // order mark and skip it, so the text it reads and the text kept here
    // start alike only without it.
    QString Decoded = DecodeIniBytes(ABytes);
    while (Decoded.startsWith(QChar(0xFEFF)))
        Decoded.remove(0, 1);
    const std::string Text = Utf8(CloseSectionLines(Decoded));
    if (FImpl->Ini.LoadData(Text.data(), Text.size()) < 0)
        throw EStreamError(QStringLiteral("Не вдалося прочитати файл \"%1\"").arg(FFileName));
}

QByteArray TIniFile::ToBytes() const
{
    std::string Text;
    if (FImpl->Ini.Save(Text, false) < 0)
        throw EStreamError(QStringLiteral("Не вдалося записати файл \"%1\"").arg(FFileName));
    return ToCP1251(FromUtf8Bytes(QByteArrayView(Text.data(), qsizetype(Text.size()))));
}

QString TIniFile::ReadString(const QString &ASection, const QString &AKey,
                             const QString &ADefault) const
{
    const char *Value = FImpl->Ini.GetValue(Utf8(ASection).c_str(), Utf8(AKey).c_str(), nullptr);
    return Value ? FromUtf8(Value) : ADefault;
}

void TIniFile::WriteString(const QString &ASection, const QString &AKey, const QString &AValue)
{
    // A key the file could not give back under the same name is never
    // written: "M=1" would read as the key "M", "[x" as a section.
    const QString Key = AKey.trimmed();
    if (Key.isEmpty() || Key != AKey || Key.contains(QLatin1Char('=')) ||
        Key.startsWith(QLatin1Char('[')) || Key.startsWith(QLatin1Char(';')) ||
        Key.startsWith(QLatin1Char('#')) || ASection.contains(QLatin1Char(']')) ||
        !std::all_of(Key.cbegin(), Key.cend(), IsCP1251Char) || ASection.trimmed() != ASection)
        throw EStreamError(QStringLiteral("Значення [%1] \"%2\" не можна записати у файл \"%3\": "
                                          "таке ім'я не прочитається назад")
                               .arg(ASection.left(100), AKey.left(100), FFileName));
    // A line break would start a new line of the file; the INI format has
    // no way to keep it.
    if (FImpl->Ini.SetValue(Utf8(OneLine(ASection)).c_str(), Utf8(OneLine(AKey)).c_str(),
                            Utf8(OneLine(AValue)).c_str()) < 0)
        throw EStreamError(
            QStringLiteral("Не вдалося записати значення [%1] %2").arg(ASection, AKey));
}

bool TIniFile::ValueExists(const QString &ASection, const QString &AKey) const
{
    return FImpl->Ini.GetValue(Utf8(ASection).c_str(), Utf8(AKey).c_str(), nullptr) != nullptr;
}

QStringList TIniFile::Sections() const
{
    CSimpleIniCaseA::TNamesDepend Names;
    FImpl->Ini.GetAllSections(Names);
    Names.sort(CSimpleIniCaseA::Entry::LoadOrder());
    QStringList Result;
    for (const auto &N : Names)
        Result << FromUtf8(N.pItem);
    return Result;
}

QStringList TIniFile::Keys(const QString &ASection) const
{
    CSimpleIniCaseA::TNamesDepend Names;
    FImpl->Ini.GetAllKeys(Utf8(ASection).c_str(), Names);
    Names.sort(CSimpleIniCaseA::Entry::LoadOrder());
    QStringList Result;
    for (const auto &N : Names)
        Result << FromUtf8(N.pItem);
    return Result;
}

void TIniFile::UpdateFile() const
{
    WriteFileAtomically(FFileName, ToBytes());
}
