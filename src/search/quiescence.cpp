/*
 * Searches only captures below the horizon. quiescenceSearch probes the transposition table at
 * depth 0 and returns a usable score. quiescenceAfterProbe, also entered straight from
 * alphaBetaSearch after its own probe, first tries shortcuts from the material score and the
 * static evaluation. It then searches each legal capture fail-hard within the window and stores
 * the result at depth 0.
 */
#include "search/quiescence.h"

#include "board/makemove.h"
#include "board/movegen.h"
#include "board/position.h"
#include "eval/evaluate.h"
#include "eval/pawnhash.h"
#include "search/progress.h"
#include "search/stopping.h"
#include "search/transposition.h"

namespace {

// Far enough outside the window that the material score alone decides.
constexpr int MATERIAL_SHORTCUT_MARGIN = 499;
// A stand-pat this far below alpha cannot be rescued by one capture.
constexpr int STAND_PAT_MARGIN = 325;

}  // namespace

int quiescenceSearch(Worker& w, int alpha, int beta, int mateScore) {
    prefetchPawnHash(currentPosition());
    TTEntry entry;
    const int answer = probeHash(&entry, w.iteration, 0, alpha, beta);
    if (answer != HASH_MISS && answer != HASH_NO_ANSWER) {
        noteDepthReached(w);
        return answer;
    }
    return quiescenceAfterProbe(w, alpha, beta, mateScore, inCheck() != 0);
}

int quiescenceAfterProbe(Worker& w, int alpha, int beta, int mateScore, bool checked) {
    const int iteration = w.iteration;
    noteDepthReached(w);
    // No room for another move on the position stack: the static evaluation has to do.
    if (stackNearlyFull()) return evaluate();

    if (!checked) {
        const int material = currentPosition().score;
        // E.g. beta 200 and material 750: since 750 > 699, the material score is returned without
        // an evaluation.
        if (material > beta + MATERIAL_SHORTCUT_MARGIN) return material;
        if (material < alpha - MATERIAL_SHORTCUT_MARGIN) return material;
    }
    const int evaluation = evaluate();
    // Stand pat: the side to move may decline every capture, so the evaluation bounds the score
    // from below.
    if (evaluation >= beta) return beta;
    if (!checked && evaluation < alpha - STAND_PAT_MARGIN) return alpha;

    // Fail-hard: the result never drops below alpha, and children are searched against the raised
    // bound; e.g. alpha 100 and evaluation 150 give the children the window (-beta, -150).
    int best = evaluation > alpha ? evaluation : alpha;
    Move bestMove = 0;
    bool noLegalMove = true;
    bool stopped = false;

    CaptureList captures;
    generateCaptures(&captures);
    prefetchChildren(captures);
    prefetchChildrenPawnSlots(captures);
    // Worked out while the children's slots load.
    const TBB exposing = captures.count != 0 ? exposingSquares(checked) : 0;
    while (captures.count != 0) {
        const ScoredMove picked = pickBestCaptureEntry(&captures);
        const Move move = picked.move;
        makeGeneratedMove(move, picked.childKey);
        if (needsLegalityTest(move, exposing) && opponentInCheck()) {
            takeBack();
        } else {
            const int score = -quiescenceSearch(w, -beta, -best, mateScore - 1);
            takeBack();
            noLegalMove = false;
            if (score > best) {
                bestMove = move;
                if (score >= beta) return beta;
                best = score;
            }
        }
        if (searchStopped() || mustStop(w)) {
            stopped = true;
            break;
        }
        --captures.count;
    }
    // Only a stopped scan that found no legal capture scores a draw, or a mate when in check.
    if (stopped && noLegalMove) {
        best = 0;
        if (checked) return -mateScore;
    }
    storeHash(iteration, 0, best, best <= alpha ? BOUND_UPPER : BOUND_EXACT, bestMove);
    return best;
}
