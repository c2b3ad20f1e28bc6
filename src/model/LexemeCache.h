#pragma once

// The token list an evaluator caches on a block the first time it evaluates
// the block's formula. The evaluators derive their own list from it; the
// block only owns it, so the calculator needs no more of the block model
// than this to hand a block its cache.
class TLexemeCache {
public:
    virtual ~TLexemeCache() = default;
};
