#pragma once

#include <QString>
#include <QStringList>
#include <exception>
#include <string>

// Every error type of the program, from the block model up to tasks, so that
// any layer can raise or catch any of them.

// Base of the program's own exceptions. The message is Ukrainian text and is
// what reaches the user; what() gives the same text in UTF-8 for logs.
class EKalcetError : public std::exception {
public:
    explicit EKalcetError(const QString &AMessage);
    const QString &Message() const noexcept { return FMessage; }
    const char *what() const noexcept override { return FUtf8.c_str(); }

private:
    QString FMessage;
    std::string FUtf8;
};

// File and stream failures: reading past the end, a damaged record, a file
// that cannot be opened or written.
class EStreamError : public EKalcetError {
public:
    using EKalcetError::EKalcetError;
};

// Index outside a list ("List index out of bounds (%d)").
class EListError : public EKalcetError {
public:
    explicit EListError(int AIndex);
};

// A file that was read to the end but describes an algorithm that cannot be
// built (unknown block type and the like).
class EAlgorithmError : public EKalcetError {
public:
    using EKalcetError::EKalcetError;
};

// A text that should hold a number does not.
class EConvertError : public EKalcetError {
public:
    using EKalcetError::EKalcetError;
};

// A run stopped from outside (the stop button, a step limit).
class EExecutionStopped : public EKalcetError {
public:
    using EKalcetError::EKalcetError;
};

// The clipboard could not take a copied block.
class EClipboardError : public EKalcetError {
public:
    using EKalcetError::EKalcetError;
};

// An input or material given a value it does not take (task input editing):
// the message names the input, the value and what is allowed; Name and
// Allowed give the same to a window that wants to offer the choices.
class EInputError : public EKalcetError {
public:
    explicit EInputError(const QString &AMessage, const QString &AName = QString(),
                         const QStringList &AAllowed = QStringList())
        : EKalcetError(AMessage), FName(AName), FAllowed(AAllowed)
    {}
    const QString &Name() const noexcept { return FName; }
    const QStringList &Allowed() const noexcept { return FAllowed; }

private:
    QString FName;
    QStringList FAllowed;
};

// The typesetter could not read a formula; the block then draws plain text.
class EIncorrectExpr : public EKalcetError {
public:
    using EKalcetError::EKalcetError;
};

// A formula, condition or unit text that cannot be read. The message says
// what was expected and, where a place is known, ends with the 1-based
// position in the text.
class ESyntaxError : public EKalcetError {
public:
    using EKalcetError::EKalcetError;
};

// A calculation that cannot go on: a variable that is not in the store, a
// material class missing from its table. EType is kept for callers that want
// to tell kinds apart; the program itself leaves it 0.
class ECalcError : public EKalcetError {
public:
    explicit ECalcError(const QString &AMessage, int AEType = 0)
        : EKalcetError(AMessage), EType(AEType)
    {}
    int EType = 0;
};

// An input check that does not hold: the run does not start.
class EInputCheckError : public ECalcError {
public:
    using ECalcError::ECalcError;
};

// A task file that ends before the task's values do (see the task's
// LoadFromStram).
class ETaskFileEnded : public EStreamError {
public:
    using EStreamError::EStreamError;
};
