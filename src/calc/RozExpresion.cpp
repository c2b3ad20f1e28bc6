#include "RozExpresion.h"

#include "Roz.h"
#include "model/Errors.h"

TRozExpresion::TRozExpresion(const QString &AExpr, TRoz &AResult) : FLexer(AExpr)
{
    Calc(AResult);
}

void TRozExpresion::Calc(TRoz &AResult)
{
    RozExpr(AResult);
    // "кН см" must not read as "кН": a unit 100 times off is worse than none.
    const TLexeme &L = FLexer.Lexeme();
    if (L.LexemeType != ltEnd)
        throw ESyntaxError(
            QStringLiteral("Зайвий текст в одиниці виміру на позиції %1").arg(L.Pos));
}

void TRozExpresion::RozExpr(TRoz &ATarget)
{
    // The first factor goes straight into the target; each later one is read
    // on its own and then multiplied or divided in.
    Term(ATarget);
    for (;;) {
        const TLexemeType Oper = FLexer.Lexeme().LexemeType;
        if (Oper != ltAsterisk && Oper != ltSlash)
            return;
        FLexer.Next();
        TRoz Other;
        Term(Other);
        if (Oper == ltAsterisk)
            ATarget.MultiplayOn(Other);
        else
            ATarget.DivadeOn(Other);
    }
}

void TRozExpresion::Term(TRoz &ATarget)
{
    if (FLexer.Lexeme().LexemeType == ltLeftBracket) {
        TBracketDepthGuard Guard(FDepth, FLexer.Lexeme().Pos);
        FLexer.Next();
        RozExpr(ATarget);
        if (FLexer.Lexeme().LexemeType != ltRightBracket)
            throw ESyntaxError(
                QStringLiteral("Очікується \")\" на позиції %1").arg(FLexer.Lexeme().Pos));
        FLexer.Next();
        return;
    }
    TSimpleRoz Unit = Base();
    if (FLexer.Lexeme().LexemeType == ltCap) {
        FLexer.Next();
        Unit.Pow = Pow();
    }
    ATarget.MultiplayOn(Unit);
}

TSimpleRoz TRozExpresion::Base()
{
    const TLexeme &L = FLexer.Lexeme();
    switch (L.LexemeType) {
    case ltIdentifier:
        return GetRoz(L);
    case ltNumber:
        if (L.Lexeme != QLatin1String("1"))
            throw ESyntaxError(QStringLiteral("Очікується '1' на позиції%1").arg(L.Pos));
        FLexer.Next();
        return TSimpleRoz{srtOne, 1.0L, 1.0L};
    default:
        throw ESyntaxError(QStringLiteral("Неправильний символ на позиції %1").arg(L.Pos));
    }
}

TSimpleRoz TRozExpresion::GetRoz(const TLexeme &ALexeme)
{
    // A word that is no unit would silently leave the value in base units;
    // refuse it instead.
    TSimpleRoz Result;
    if (!UnitWordToSimpleRoz(ALexeme.Lexeme, Result) || Result.FType == srtOne)
        throw ESyntaxError(QStringLiteral("Невідома одиниця виміру \"%1\" на позиції %2")
                               .arg(ALexeme.Lexeme)
                               .arg(ALexeme.Pos));
    FLexer.Next();
    return Result;
}

long double TRozExpresion::Pow()
{
    bool Negative = false;
    for (;;) {
        const TLexemeType T = FLexer.Lexeme().LexemeType;
        if (T == ltMinus)
            Negative = !Negative;
        else if (T != ltPlus)
            break;
        FLexer.Next();
    }
    const TLexeme &L = FLexer.Lexeme();
    long double Value = 0;
    // A number beyond the range of extended floats is refused like any other
    // bad exponent: no finite power could be written back for it.
    if (L.LexemeType != ltNumber || !PowerTextToExtended(L.Lexeme, Value))
        throw ESyntaxError(
            QStringLiteral("Недопустима лексема при визначені степіня розмірності на позиції %1")
                .arg(L.Pos));
    FLexer.Next();
    return Negative ? -Value : Value;
}
