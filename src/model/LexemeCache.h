#pragma once

#include <memory>

// The token list an evaluator caches on a block the first time it evaluates
// the block's formula. The evaluators derive their own list from it; the
// block only owns it, so the calculator needs no more of the block model
// than this to hand a block its cache.
class TLexemeCache {
public:
    virtual ~TLexemeCache() = default;
};

// What a block keeps for the evaluators: the cache of its formula and, kept
// apart, the cache of its condition (a loop's or a branch's test, an
// action's table condition). The calculator sees a block only as this.
class TLexemeHolder {
public:
    virtual ~TLexemeHolder() = default;

    TLexemeCache *Lexemes() const { return FLexemes.get(); }
    void SetLexemes(std::unique_ptr<TLexemeCache> ALexemes) { FLexemes = std::move(ALexemes); }
    TLexemeCache *ConditionLexemes() const { return FConditionLexemes.get(); }
    void SetConditionLexemes(std::unique_ptr<TLexemeCache> ALexemes)
    {
        FConditionLexemes = std::move(ALexemes);
    }

private:
    std::unique_ptr<TLexemeCache> FLexemes;
    std::unique_ptr<TLexemeCache> FConditionLexemes;
};
