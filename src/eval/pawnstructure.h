#pragma once
#include <cstdint>

#include "board/position.h"
#include "eval/pawnhash.h"

// The cached pawn terms of the side at the bottom of the board.
struct PawnStructure {
    int32_t score;
    TBB passers;
    int32_t count;  // pawns, less those both doubled and isolated
};

// Computes the pawn-structure terms of the side at the bottom of `p`, without the cache.
PawnStructure computePawnStructure(const Position& p);
// The same through the pawn hash table, when there is one; here so that the evaluation, which
// asks for both sides on every call, has it inlined.
[[gnu::always_inline]] inline PawnStructure pawnStructure(const Position& p) {
    if (!pawnHashPresent()) return computePawnStructure(p);
    // The low 32 bits are all the table uses.
    const uint64_t key = p.pawnKeysKnown ? p.pawnKeys[0] : pawnKeyOf(p);
    const int colour = static_cast<int>(p.colour);
    PawnHashEntry entry;
    if (probePawnHashKey(key, colour, &entry) != PAWN_HASH_MISS) {
        return PawnStructure{entry.score, entry.passers, entry.count};
    }
    const PawnStructure r = computePawnStructure(p);
    storePawnHashKey(key, colour, r.score, r.passers, r.count);
    return r;
}
