#pragma once
#include <array>
#include <cstdint>

#include "board/position.h"
#include "eval/attackmap.h"
#include "eval/evalmasks.h"

// The terms' tables and helpers are here so that the evaluation, which asks for both kings on
// every call, has kingDanger inlined without link-time optimisation.
namespace kingsafety {

// Attack units a king starts with on each square: more once it has left the back two ranks.
constexpr std::array<int32_t, 64> KingExposureBase = [] {
    std::array<int32_t, 64> t{};
    constexpr int32_t firstRank[8] = {2, 0, 0, 0, 0, 0, 0, 2};
    constexpr int32_t secondRank[8] = {2, 1, 1, 1, 1, 1, 1, 2};
    constexpr int32_t thirdRank[8] = {4, 3, 3, 3, 3, 3, 3, 3};
    for (int s = 0; s < 64; ++s) {
        const int r = rankOf(s), f = fileOf(s);
        t[s] = r == 0 ? firstRank[f] : r == 1 ? secondRank[f] : r == 2 ? thirdRank[f] : 4;
    }
    return t;
}();

// Extra units by the set of attacker kinds near the king (bit 0 pawn, 1 minor, 2 rook, 3 queen, 4 king).
constexpr int32_t AttackerKindWeight[32] = {0, 0, 0, 0, 0, 0, 1, 1, 0, 1, 2, 2, 2, 3, 3, 3,
                                            0, 0, 0, 0, 1, 1, 2, 2, 2, 3, 3, 3, 3, 3, 3, 3};

constexpr int32_t KingDangerTable[48] = {0,   2,   3,   6,   12,  18,  25,  37,  50,  75,  100, 125, 150, 175, 200, 225,
                                         250, 275, 300, 325, 350, 375, 400, 425, 450, 475, 500, 525, 550, 575, 600, 600,
                                         600, 600, 600, 600, 600, 600, 600, 600, 0,   0,   0,   0,   0,   0,   0,   0};

// A square covered by the king alone counts double: nothing else can defend it.
constexpr uint8_t KING_ONLY = 1 | ATTACK_KING;

inline int shelterDanger(const Position& p, int k) {
    const TBB ownPawns = p.pawns() & p.own;
    // Shelter counts against three pawns even where the board edge leaves fewer squares.
    return 4 * (3 - popCount(KingFrontRow[k] & ownPawns)) + 2 * (3 - popCount(KingSecondRow[k] & ownPawns));
}

inline int exposureUnits(const Position& p, int k) {
    const TBB enemyPieces = (p.knights() | p.bishops() | p.rooks()) & ~p.own;
    return popCount(enemyPieces) >= 2 ? KingExposureBase[k] : 0;
}
}  // namespace kingsafety

// Shelter and attack penalty (a positive number to subtract) for the king of the side at the bottom
// of `p`, from both sides' attack maps of the current evaluation.
int kingDanger(const Position& p, const AttackMap& ownMap, const AttackMap& enemyMap);

// The same from the attack sets, when neither side has eight attacks on one square.
[[gnu::always_inline]] inline int kingDanger(const Position& p, const ZoneAttacks& own, const ZoneAttacks& enemy) {
    using namespace kingsafety;
    const int k = lowestSquare(p.kings() & p.own);
    const int danger = shelterDanger(p, k);
    int units = exposureUnits(p, k);

    // The sets hold absolute squares, the masks side-relative ones.
    const bool mirrored = p.colour != WHITE;
    const TBB near = KingSideAndRear[k] | KingFrontRow[k];
    const TBB nearSquares = mirrored ? byteSwap(near) : near;
    const TBB allSquares = mirrored ? byteSwap(near | KingSecondRow[k]) : near | KingSecondRow[k];

    unsigned kinds = 0;
    for (int i = 0; i < 5; ++i)
        if (enemy.byKind[i] & allSquares) kinds |= 1u << i;
    const TBB attackedNear = enemy.attacked() & nearSquares;
    const TBB kingOnly = own.byKind[4] & ~(own.byKind[0] | own.byKind[1] | own.byKind[2] | own.byKind[3]);
    units += popCount(attackedNear) + popCount(attackedNear & kingOnly);

    units += AttackerKindWeight[kinds];
    return danger + KingDangerTable[units];
}
