/*
 * Carries the program-wide helpers: two message channels, the decimal separator, number formatting
 * and reading, a code page 1251 codec and the variable-name check. Each channel's handler lives in
 * a function-local static and starts out printing to stderr. SoftError and ErrorBox go to stderr
 * instead of the handler when running off the main thread or inside a TMessagesToStderr. One
 * global separator serves NumberText, the setters and TDecimalSeparatorScope, while
 * ReadTypedNumber ignores it. The codec converts ASCII directly and the contiguous Cyrillic range
 * by arithmetic, and searches the high-byte table only for the remaining characters.
 */
#include "ComonProcedures.h"

#include <QCoreApplication>
#include <QLocale>
#include <QRegularExpression>
#include <QStringList>
#include <QThread>
#include <cmath>
#include <cstdio>

namespace {

void PrintToStderr(const QString &AText)
{
    // The text goes out in the local 8-bit encoding with a newline added.
    std::fprintf(stderr, "%s\n", AText.toLocal8Bit().constData());
}

// Being function-local statics, the handlers are built on first use, so they exist before any
// other static code can raise a message.
TMessageHandler &SoftErrorHandler()
{
    static TMessageHandler Handler = PrintToStderr;
    return Handler;
}

TMessageHandler &ErrorBoxHandler()
{
    static TMessageHandler Handler = PrintToStderr;
    return Handler;
}

// A plain global rather than thread_local: every thread reads and writes the same separator.
QChar GDecimalSeparator = QLatin1Char('.');

// Unicode code points of the bytes 0x80..0xFF of code page 1251; 0xFFFD marks
// the one unassigned byte (0x98).
const char16_t CP1251High[128] = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409, 0x2039,
    0x040A, 0x040C, 0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0xFFFD, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, 0x00A0, 0x040E, 0x045E, 0x0408,
    0x00A4, 0x0490, 0x00A6, 0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB,
    0x0458, 0x0405, 0x0455, 0x0457, 0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417,
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F, 0x0420, 0x0421, 0x0422, 0x0423,
    0x0424, 0x0425, 0x0426, 0x0427, 0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437, 0x0438, 0x0439, 0x043A, 0x043B,
    0x043C, 0x043D, 0x043E, 0x043F, 0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,
};

// The handlers the programs install show windows, which only the main
// thread may do: what a worker thread (a check running aside) raises is
// written to stderr instead.
thread_local int GMessagesToStderr = 0;

// Also true when no application object exists (command-line tools, tests without one), so handlers
// still run there.
bool OnMainThread()
{
    if (GMessagesToStderr > 0)
        return false;
    const QCoreApplication *App = QCoreApplication::instance();
    return !App || QThread::currentThread() == App->thread();
}

} // namespace

void SoftError(const QString &AText)
{
    // An empty handler drops the message on the main thread.
    if (!OnMainThread())
        PrintToStderr(AText);
    else if (SoftErrorHandler())
        SoftErrorHandler()(AText);
}

TMessageHandler SetSoftErrorHandler(TMessageHandler AHandler)
{
    // The old handler is moved out before the new one replaces it, so a caller can restore it
    // later.
    TMessageHandler Old = std::move(SoftErrorHandler());
    SoftErrorHandler() = std::move(AHandler);
    return Old;
}

void ErrorBox(const QString &AText)
{
    if (!OnMainThread())
        PrintToStderr(AText);
    else if (ErrorBoxHandler())
        ErrorBoxHandler()(AText);
}

TMessageHandler SetErrorBoxHandler(TMessageHandler AHandler)
{
    TMessageHandler Old = std::move(ErrorBoxHandler());
    ErrorBoxHandler() = std::move(AHandler);
    return Old;
}

// A counter rather than a flag, so nested scopes on one thread work and only the last one to end
// re-enables the handlers.
TMessagesToStderr::TMessagesToStderr()
{
    ++GMessagesToStderr;
}

TMessagesToStderr::~TMessagesToStderr()
{
    --GMessagesToStderr;
}

TMessageRecorder::TMessageRecorder()
{
    // The lambdas capture this, so the recorder must stay alive while they are installed. Nested
    // recorders restore correctly only when destroyed in reverse order.
    FPrevSoft = SetSoftErrorHandler([this](const QString &T) { SoftErrors << T; });
    FPrevBox = SetErrorBoxHandler([this](const QString &T) { ErrorBoxes << T; });
}

TMessageRecorder::~TMessageRecorder()
{
    SetSoftErrorHandler(std::move(FPrevSoft));
    SetErrorBoxHandler(std::move(FPrevBox));
}

QChar DecimalSeparator()
{
    return GDecimalSeparator;
}

void SetDecimalSeparator(QChar ASeparator)
{
    GDecimalSeparator = ASeparator;
}

void InitDecimalSeparatorFromLocale()
{
    const QString Sep = QLocale::system().decimalPoint();
    // An empty locale answer falls back to '.'; only the first character of the separator is kept.
    GDecimalSeparator = Sep.isEmpty() ? QLatin1Char('.') : Sep.at(0);
}

TDecimalSeparatorScope::TDecimalSeparatorScope(QChar ASeparator) : FOld(GDecimalSeparator)
{
    GDecimalSeparator = ASeparator;
}

TDecimalSeparatorScope::~TDecimalSeparatorScope()
{
    GDecimalSeparator = FOld;
}

QString NumberText(double AValue, char AFormat, int APrecision)
{
    // QString::number always writes '.'; with ',' set, 2.5 becomes "2,5", while an exponent's 'e'
    // is left unchanged.
    QString Text = QString::number(AValue, AFormat, APrecision);
    if (GDecimalSeparator != QLatin1Char('.'))
        Text.replace(QLatin1Char('.'), GDecimalSeparator);
    return Text;
}

QString TTypedNumber::Reason() const
{
    switch (Refusal) {
    case TNumberRefusal::Empty:
        return QStringLiteral("порожнє значення");
    case TNumberRefusal::NotANumber:
        return QStringLiteral("не число");
    case TNumberRefusal::OutOfRange:
        return QStringLiteral("число поза межами");
    case TNumberRefusal::None:
        break;
    }
    return QString();
}

TTypedNumber ReadTypedNumber(QStringView AText)
{
    TTypedNumber R;
    // Blanks around the text are ignored; an all-blank text counts as empty.
    const QStringView T = AText.trimmed();
    if (T.isEmpty()) {
        R.Refusal = TNumberRefusal::Empty;
        return R;
    }
    // The shape is checked here, not left to toDouble: that one also takes
    // "inf", "nan" and hexadecimal, which nobody types as a dimension.
    static const QRegularExpression Shape(
        QStringLiteral("^[-+]?(?:[0-9]+(?:[.,][0-9]*)?|[.,][0-9]+)(?:[eE][-+]?[0-9]+)?$"));
    QString Digits = T.toString();
    if (!Shape.match(Digits).hasMatch()) {
        R.Refusal = TNumberRefusal::NotANumber;
        return R;
    }
    Digits.replace(QLatin1Char(','), QLatin1Char('.'));
    bool Ok = false;
    const double V = Digits.toDouble(&Ok);
    if (!Ok || !std::isfinite(V)) {
        R.Refusal = TNumberRefusal::OutOfRange; // "1e400": no double holds it
        return R;
    }
    R.Value = V;
    return R;
}

namespace {

// The code page byte of a character; false when the code page lacks it.
bool CP1251Byte(char16_t U, char &AByte)
{
    // The fast path for the contiguous Cyrillic range is plain arithmetic: U+0410 gives 0xC0 and
    // U+044F gives 0xFF.
    if (U < 0x80) {
        AByte = char(U);
        return true;
    }
    if (U >= 0x0410 && U <= 0x044F) { // А..я, the bulk of any Ukrainian text
        AByte = char(0xC0 + (U - 0x0410));
        return true;
    }
    // The linear search covers the other high characters; U+FFFD is excluded so it is never
    // written as the unassigned byte.
    for (int I = 0; I < 128; ++I)
        if (CP1251High[I] == U && U != 0xFFFD) {
            AByte = char(0x80 + I);
            return true;
        }
    return false;
}

} // namespace

bool IsCP1251Char(QChar AChar)
{
    char Byte;
    return CP1251Byte(AChar.unicode(), Byte);
}

QByteArray ToCP1251(const QString &AText)
{
    QByteArray Result;
    // One output byte per UTF-16 unit, so the result has exactly AText.size() bytes.
    Result.reserve(AText.size());
    for (QChar C : AText) {
        char Byte;
        Result.append(CP1251Byte(C.unicode(), Byte) ? Byte : '?');
    }
    return Result;
}

QString FromCP1251(const QByteArray &ABytes)
{
    QString Result;
    Result.reserve(ABytes.size());
    for (char B : ABytes) {
        const unsigned char U = static_cast<unsigned char>(B);
        // Each byte gives exactly one character.
        Result.append(U < 0x80 ? QChar(char16_t(U)) : QChar(CP1251High[U - 0x80]));
    }
    return Result;
}

bool IsNameText(QStringView AText)
{
    // Only this Cyrillic range counts as letters, so letters outside it such as і or ї make a text
    // a non-name.
    const auto Letter = [](char16_t C) {
        return (C >= u'A' && C <= u'Z') || (C >= u'a' && C <= u'z') || C == u'_' ||
               (C >= 0x0410 && C <= 0x044F);
    };
    if (AText.isEmpty() || !Letter(AText.front().unicode()))
        return false;
    for (QChar C : AText)
        if (!Letter(C.unicode()) && !(C >= u'0' && C <= u'9'))
            return false;
    return true;
}
