/*
 * Stores the palette as a binary stream: a format version, then nested counts of tabs, categories
 * and buttons, with each button written as its path, icon, tab and category. Writing walks the
 * TPalette tree in order. Reading does not rebuild the tree from the counts; it hands every button
 * to AddButton, which files it by the button's own tab index and category caption. Each count read
 * is checked against the bytes left before its loop runs.
 */
#include "PaletteFile.h"

#include "model/ComonProcedures.h"
#include "model/Errors.h"
#include "model/SafeFile.h"
#include "model/TaggedValue.h"

#include <QBuffer>
#include <QFile>

const char16_t *const PaletteTabCaptions[PaletteTabCount] = {
    u"Метал", u"Залізобетон", u"Камяні Констр.", u"Дерево", u"Фундаменти"};

namespace {

// Written first as a one-byte variant; PaletteFromBytes reads it but does not compare it.
constexpr quint8 PaletteFormatVer = 1;
// The smallest records: an integer (2 + 4 bytes) and an empty string (2 + 4).
constexpr qint64 MinCountBytes = 6;
// A button holds two strings and two integers, each taking at least 6 bytes as above, so a button
// takes at least 24 bytes.
constexpr qint64 MinButtonBytes = 4 * 6;

qint64 BytesLeft(QIODevice &AStream)
{
    return AStream.size() - AStream.pos();
}

// AWhat is UTF-8, as every literal of ours.
qint32 ReadCount(QIODevice &AStream, qint64 AMinItemBytes, const char *AWhat)
{
    const qint64 Pos = AStream.pos();
    const qint32 N = ReadInt(AStream);
    // The product is formed in 64 bits, so a huge N cannot overflow. For example, 100 buttons need
    // at least 2400 bytes, so with 1000 bytes left that count is refused. Pos is taken before the
    // read, so the message gives the position of the count itself.
    if (N < 0 || qint64(N) * AMinItemBytes > BytesLeft(AStream))
        throw EStreamError(QStringLiteral("Файл палітри пошкоджено: кількість %1 (%2) у позиції "
                                          "%3 не відповідає розміру файлу")
                               .arg(QString::fromUtf8(AWhat))
                               .arg(N)
                               .arg(Pos));
    return N;
}

} // namespace

void TPalette::AddButton(const TPaletteButton &AButton)
{
    if (AButton.Tab < 0 || AButton.Tab >= PaletteTabCount) {
        SoftError(QStringLiteral("Алгоритм \"%1\" належить закладці №%2, якої немає на палітрі.")
                      .arg(AButton.Path)
                      .arg(AButton.Tab));
        // Only this button is skipped; a load carries on with the rest of the file.
        return;
    }
    auto &Cats = Tabs[size_t(AButton.Tab)].Categories;
    TPaletteCategory *Cat = nullptr;
    // An exact match is sought before a case-insensitive one, so if "Beams" and "beams" both
    // exist, each button still finds its own category.
    for (auto &C : Cats)
        if (C.Caption == AButton.Category) {
            Cat = &C;
            break;
        }
    if (!Cat)
        for (auto &C : Cats)
            if (C.Caption.compare(AButton.Category, Qt::CaseInsensitive) == 0) {
                Cat = &C;
                break;
            }
    if (!Cat) {
        Cats.push_back(TPaletteCategory{AButton.Category, {}});
        // The pointer is taken after push_back, because push_back can move the existing
        // categories.
        Cat = &Cats.back();
    }
    Cat->Buttons.push_back(AButton);
}

const TPaletteButton *TPalette::FirstButton(int ATab) const
{
    if (ATab < 0 || ATab >= int(Tabs.size()))
        return nullptr;
    // Empty categories are skipped, so the result is the first button the tab actually shows.
    for (const auto &C : Tabs[size_t(ATab)].Categories)
        if (!C.Buttons.empty())
            return &C.Buttons.front();
    return nullptr;
}

QByteArray PaletteToBytes(const TPalette &APalette)
{
    QByteArray Bytes;
    QBuffer Buf(&Bytes);
    Buf.open(QIODevice::WriteOnly);
    WriteVariant(Buf, TVariant::Int(PaletteFormatVer, varByte));
    WriteInt(Buf, qint32(APalette.Tabs.size()));
    for (const auto &T : APalette.Tabs) {
        WriteInt(Buf, qint32(T.Categories.size()));
        for (const auto &C : T.Categories) {
            WriteInt(Buf, qint32(C.Buttons.size()));
            // The field order here must match the order PaletteFromBytes reads them in.
            for (const auto &B : C.Buttons) {
                WriteText(Buf, B.Path);
                WriteInt(Buf, B.Icon);
                WriteInt(Buf, B.Tab);
                WriteText(Buf, B.Category);
            }
        }
    }
    return Bytes;
}

void SavePalette(const QString &AFileName, const TPalette &APalette)
{
    WriteFileAtomically(AFileName, PaletteToBytes(APalette));
}

TPalette PaletteFromBytes(const QByteArray &ABytes)
{
    QBuffer Buf;
    Buf.setData(ABytes);
    Buf.open(QIODevice::ReadOnly);
    ReadVariant(Buf); // the format version, not checked
    TPalette P;
    const qint32 TabCount = ReadCount(Buf, MinCountBytes, "закладок");
    for (qint32 T = 0; T < TabCount; ++T) {
        const qint32 CatCount = ReadCount(Buf, MinCountBytes, "категорій");
        for (qint32 C = 0; C < CatCount; ++C) {
            const qint32 ButtonCount = ReadCount(Buf, MinButtonBytes, "кнопок");
            for (qint32 I = 0; I < ButtonCount; ++I) {
                TPaletteButton B;
                B.Path = ReadText(Buf);
                B.Icon = ReadInt(Buf);
                B.Tab = ReadInt(Buf);
                B.Category = ReadText(Buf);
                // Placement follows B.Tab, not T, so a button saved in the first tab with Tab 2
                // lands on tab 2. A tab count in the file above PaletteTabCount still loads its
                // buttons wherever their tab index points.
                P.AddButton(B);
            }
        }
    }
    return P;
}

TPalette LoadPalette(const QString &AFileName)
{
    QFile File(AFileName);
    CheckRegularFile(File.fileName());
    if (!File.open(QIODevice::ReadOnly))
        throw EStreamError(QStringLiteral("Не вдалося відкрити файл \"%1\": %2")
                               .arg(AFileName, File.errorString()));
    return PaletteFromBytes(File.readAll());
}
