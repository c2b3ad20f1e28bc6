#pragma once

// Reader of unit texts: "кН*м", "Н/мм^2", "1/(кН*м)", "м^-0.5".
//   product  = factor { ("*" | "/") factor }
//   factor   = "(" product ")" | unit [ "^" exponent ]
//   unit     = unit word | "1"
//   exponent = { "+" | "-" } number
// Reading stops at the first lexeme after a factor that is neither "*" nor
// "/"; what follows is ignored.

#include "Lexer.h"

class TRoz;
struct TSimpleRoz;

class TRozExpresion {
public:
    // Reads AExpr and multiplies it into AResult; raises ESyntaxError.
    TRozExpresion(const QString &AExpr, TRoz &AResult);

private:
    void Calc(TRoz &AResult);
    void RozExpr(TRoz &ATarget);
    void Term(TRoz &ATarget);
    TSimpleRoz Base();
    TSimpleRoz GetRoz(const TLexeme &ALexeme);
    long double Pow();

    TLexicalAnalyzer FLexer;
    int FDepth = 0;
};
