/*
 * Holds a Worker's move-ordering state and picks from its move lists. A quiet pick moves the
 * chosen entry, with its child key, into the last slot, where the search pops it: killers of the
 * depth first, else a move whose history value passes a rising bar. historyChanges counts history
 * writes so cached values can tell when they are stale.
 */
#include "search/ordering.h"

#include <utility>
#ifdef __AVX2__
#include <immintrin.h>
#endif

void clearHistory(Worker& w) {
    // Counted as a change so that a HistoryOrder read before the clear is refreshed.
    ++w.historyChanges;
    for (auto& row : w.history)
        for (int32_t& value : row) value = 0;
}

void clearKillers(Worker& w) {
    for (auto& slot : w.killers) slot[0] = slot[1] = 0;
}

void addHistory(Worker& w, Move m, int32_t bonus) {
    ++w.historyChanges;
    int32_t& value = w.history[moveFrom(m)][moveTo(m)];
    // Comparing with HISTORY_LIMIT - bonus saturates at the limit without forming value + bonus
    // past it.
    value = value > HISTORY_LIMIT - bonus ? HISTORY_LIMIT : value + bonus;
}

void updateKillers(Worker& w, int depth, Move m) {
    Move* slot = w.killers[depth];
    if (slot[0] == m) return;
    slot[1] = slot[0];
    slot[0] = m;
}

bool pickKiller(const Worker& w, int depth, QuietList* list, KillerScan* scan) {
    const Move first = w.killers[depth][0];
    const Move second = w.killers[depth][1];
    if (first == 0 && second == 0) return false;
    // A scan with this same pair already found neither killer, so it is not repeated.
    if (scan->absent && scan->first == first && scan->second == second) return false;
    const uint32_t last = list->count - 1;
    // The first entry matching either killer is taken, whichever killer it is.
    for (uint32_t i = 0; i < list->count; ++i) {
        const Move m = list->moves[i];
        if (m == first || m == second) {
            std::swap(list->moves[i], list->moves[last]);
            std::swap(list->childKeys[i], list->childKeys[last]);
            return true;
        }
    }
    *scan = KillerScan{first, second, true};
    return false;
}

// The threshold follows the entry swapped in from the end, not the one sent there: this is the
// order the search has always used, and cheap. The scan keeps the last entry in a register.
#ifdef __AVX2__
namespace {

void readHistory(const Worker& w, const QuietList& list, HistoryOrder* order) {
    // Zero-filled up to a multiple of eight so that each block the vector scan loads is defined.
    const uint32_t padded = (list.count + 7) & ~7u;
    for (uint32_t i = 0; i < list.count; ++i) order->values[i] = historyValue(w, list.moves[i]);
    for (uint32_t i = list.count; i < padded; ++i) order->values[i] = 0;
    order->changes = w.historyChanges;
    order->filled = true;
}

}  // namespace

// Eight values at a time are compared with the threshold, and only the entries that pass (a few
// in a list) are visited one by one.
void pickHistory(const Worker& w, QuietList* list, HistoryOrder* order) {
    // Reread after pickKiller moved entries without their values (the search clears filled then),
    // or after any history change.
    if (!order->filled || order->changes != w.historyChanges) readHistory(w, *list, order);
    const uint32_t last = list->count - 1;
    Move* moves = list->moves;
    uint64_t* keys = list->childKeys;
    int32_t* values = order->values;
    Move tail = moves[last];
    uint64_t tailKey = keys[last];
    int32_t tailValue = values[last];
    int32_t threshold = 1;
    for (uint32_t base = 0; base < last; base += 8) {
        const __m256i block = _mm256_load_si256(reinterpret_cast<const __m256i*>(values + base));
        // Lanes at or past last are masked off, since the tail is held apart; e.g. last 11 and
        // base 8 give 0b111.
        const uint32_t inList = last - base >= 8 ? 0xFFu : (1u << (last - base)) - 1;
        const auto passing = [&](int32_t bar) {
            const __m256i above = _mm256_cmpgt_epi32(block, _mm256_set1_epi32(bar));
            return static_cast<uint32_t>(_mm256_movemask_ps(_mm256_castsi256_ps(above))) & inList;
        };
        uint32_t pass = passing(threshold);
        while (pass != 0) {
            const int lane = __builtin_ctz(pass);
            const uint32_t i = base + static_cast<uint32_t>(lane);
            const Move m = moves[i];
            const uint64_t key = keys[i];
            const int32_t value = values[i];
            moves[i] = tail;
            keys[i] = tailKey;
            values[i] = tailValue;
            threshold = tailValue;
            tail = m;
            tailKey = key;
            tailValue = value;
            // The bar is now the value swapped in; this lane and earlier ones are masked off, and
            // the values are swapped too so the cache stays matched to its entries.
            pass = passing(threshold) & (~1u << lane);
        }
    }
    moves[last] = tail;
    keys[last] = tailKey;
    values[last] = tailValue;
}
#else
// Without vectors the scan chooses with conditional moves: which entries pass is unpredictable.
void pickHistory(const Worker& w, QuietList* list, HistoryOrder*) {
    const uint32_t last = list->count - 1;
    Move* moves = list->moves;
    uint64_t* keys = list->childKeys;
    Move tail = moves[last];
    uint64_t tailKey = keys[last];
    int32_t tailValue = historyValue(w, tail);
    int32_t threshold = 1;
    for (uint32_t i = 0; i < last; ++i) {
        const Move m = moves[i];
        const uint64_t key = keys[i];
        const int32_t value = historyValue(w, m);
        // With values 5, 3, 8 and the 8 last: 5 beats the bar of 1 and trades places with the 8,
        // the bar becomes 8, 3 fails, and the 5 ends last, to be searched next.
        const bool swap = value > threshold;
        moves[i] = swap ? tail : m;
        keys[i] = swap ? tailKey : key;
        threshold = swap ? tailValue : threshold;
        tail = swap ? m : tail;
        tailKey = swap ? key : tailKey;
        tailValue = swap ? value : tailValue;
    }
    moves[last] = tail;  // the last entry passing swaps with itself
    keys[last] = tailKey;
}
#endif

bool removeFromQuiets(Move m, QuietList* list) {
    for (uint32_t i = 0; i < list->count; ++i) {
        if (list->moves[i] == m) {
            // Filled from the last entry, so order is not kept.
            list->moves[i] = list->moves[--list->count];
            list->childKeys[i] = list->childKeys[list->count];
            return true;
        }
    }
    return false;
}

bool removeFromCaptures(Move m, CaptureList* list) {
    for (uint32_t i = 0; i < list->count; ++i) {
        if (list->entries[i].move == m) {
            list->entries[i] = list->entries[--list->count];
            return true;
        }
    }
    return false;
}

void sortCaptures(CaptureList* list, int first, int last) {
    ScoredMove* a = list->entries;
    while (first < last) {
        const int32_t pivot = a[first].score;
        int i = first + 1;
        int j = last + 1;
        // Entries above the pivot stay left and the rest are swapped right, so scores end
        // descending; e.g. 3, 5, 1 gives 5 | 3 | 1.
        while (i < j) {
            if (a[i].score > pivot)
                ++i;
            else
                std::swap(a[i], a[--j]);
        }
        std::swap(a[first], a[i - 1]);
        // The left part, ending with the pivot, is sorted by recursion, and the right part by the
        // loop.
        sortCaptures(list, first, i - 1);
        first = j;
    }
}
