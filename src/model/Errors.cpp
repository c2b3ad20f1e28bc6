/*
 * Builds exception messages and keeps a UTF-8 copy for what().
 */
#include "Errors.h"

EKalcetError::EKalcetError(const QString &AMessage)
    : FMessage(AMessage), FUtf8(AMessage.toStdString())
{}

EListError::EListError(int AIndex)
    : EKalcetError(QStringLiteral("List index out of bounds (%1)").arg(AIndex))
{}
