#pragma once

#include "model/Errors.h"

// A formula, condition or unit text that cannot be read. The message says
// what was expected and, where a place is known, ends with the 1-based
// position in the text.
class ESyntaxError : public EKalcetError {
public:
    using EKalcetError::EKalcetError;
};
