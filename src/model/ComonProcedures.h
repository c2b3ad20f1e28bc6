#pragma once

// Program-wide helpers: the message channel for recoverable problems, the
// decimal separator setting, numbers as text and back, and the code page
// 1251 codec.

#include <QByteArray>
#include <QChar>
#include <QString>
#include <QStringList>
#include <functional>

// A recoverable problem: the user is told and the work goes on. The programs
// install a modal message box, command-line tools print to stderr, tests record.
// On any thread but the application's main one both channels print to stderr.
using TMessageHandler = std::function<void(const QString &AText)>;

void SoftError(const QString &AText);
// Returns the previous handler, so a caller can restore it.
TMessageHandler SetSoftErrorHandler(TMessageHandler AHandler);

// An error box (error icon, OK button) for failures the user must notice, such
// as an algorithm that could not be saved. The work stops after it.
void ErrorBox(const QString &AText);
TMessageHandler SetErrorBoxHandler(TMessageHandler AHandler);

// While it lives, both channels print to stderr on the thread that made it:
// for work a worker thread does while the application may be going away.
class TMessagesToStderr {
public:
    TMessagesToStderr();
    ~TMessagesToStderr();
    TMessagesToStderr(const TMessagesToStderr &) = delete;
    TMessagesToStderr &operator=(const TMessagesToStderr &) = delete;
};

// Records every message of both channels while it lives; restores the previous
// handlers when destroyed. Used by tests and by tools that collect messages.
class TMessageRecorder {
public:
    TMessageRecorder();
    ~TMessageRecorder();
    TMessageRecorder(const TMessageRecorder &) = delete;
    TMessageRecorder &operator=(const TMessageRecorder &) = delete;
    QStringList SoftErrors;
    QStringList ErrorBoxes;

private:
    TMessageHandler FPrevSoft, FPrevBox;
};

// The decimal separator the program reads and writes numbers with. Initialised
// from the system locale at start-up; tests switch it between '.' and ','.
QChar DecimalSeparator();
void SetDecimalSeparator(QChar ASeparator);
void InitDecimalSeparatorFromLocale();

// Sets the separator for the lifetime of the object, then restores the old one.
class TDecimalSeparatorScope {
public:
    explicit TDecimalSeparatorScope(QChar ASeparator);
    ~TDecimalSeparatorScope();

private:
    QChar FOld;
};

// A number as the program shows it: QString::number's format and precision
// (by default up to 15 significant digits, which hide the binary noise of
// products such as 78.5 × 0.01) with the program's decimal separator.
QString NumberText(double AValue, char AFormat = 'g', int APrecision = 15);

// A number as a person types it, in any window or picker: "." and "," both
// stand for the decimal separator whatever the setting above, blanks around
// it do not count, an exponent may follow ("1e3"). A refused text gives
// Value 0 and the reason, for the message that says why the entry was not
// taken.
enum class TNumberRefusal { None, Empty, NotANumber, OutOfRange };
struct TTypedNumber {
    double Value = 0;
    TNumberRefusal Refusal = TNumberRefusal::None;
    bool Ok() const { return Refusal == TNumberRefusal::None; }
    // "порожнє значення", "не число", "число поза межами"; empty when read.
    QString Reason() const;
};
TTypedNumber ReadTypedNumber(QStringView AText);

// Code page 1251: the single-byte Cyrillic text of unit texts, rich text and
// INI files. Characters the code page lacks become '?'.
QByteArray ToCP1251(const QString &AText);
// Whether the code page has the character (ASCII always).
bool IsCP1251Char(QChar AChar);

// The text of a name of a variable: a letter (Latin, "_" or А..я), then
// letters and digits. Such a name reads back from a formula and from the
// input values file alike.
bool IsNameText(QStringView AText);
QString FromCP1251(const QByteArray &ABytes);
