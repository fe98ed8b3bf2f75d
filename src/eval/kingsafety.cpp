/*
 * Scores the danger to the bottom side's king from per-square attack maps: shelter and exposure
 * give a base, each enemy-attacked square beside, behind or in front of the king adds units, and
 * the set of attacker kinds adds more.
 */
#include "eval/kingsafety.h"

using namespace kingsafety;

int kingDanger(const Position& p, const AttackMap& ownMap, const AttackMap& enemyMap) {
    const int k = lowestSquare(p.kings() & p.own);
    const int colour = static_cast<int>(p.colour);
    const int danger = shelterDanger(p, k);
    int units = exposureUnits(p, k);

    unsigned kinds = 0;
    // The second row only adds attacker kinds, never units.
    for (TBB b = KingSecondRow[k]; b;) kinds |= enemyMap.at(popLowest(b), colour);
    auto countNear = [&](TBB squares) {
        while (squares) {
            const int s = popLowest(squares);
            const uint8_t attacks = enemyMap.at(s, colour);
            if (attacks == 0) continue;
            kinds |= attacks;
            units += ownMap.at(s, colour) == KING_ONLY ? 2 : 1;
        }
    };
    countNear(KingSideAndRear[k]);
    countNear(KingFrontRow[k]);

    units += AttackerKindWeight[(kinds >> 3) & 31];
    return danger + KingDangerTable[units];
}
