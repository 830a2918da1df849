/*
 * Estimates a layout's target time by playing it out without any drawing. Each game loads a fresh
 * board, deals it and takes pairs until fewer than two tiles are left, adding up a modelled time
 * for the pairs and reshuffles. The games draw from one generator in turn, so a change in the
 * order of draws changes the measured times. A game whose deal gives up is dropped, and the median
 * of the others is scaled into the target.
 */
#include "board/MLayoutPace.h"

#include "board/MBoard.h"
#include "board/MLayout.h"
#include "board/MStandaloneBoard.h"
#include "common/Random.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

namespace {

using Pair = std::pair<int, int>;

std::vector<int> freeTiles(const MBoard& board) {
    std::vector<int> free;
    for (const MTileState* tile : board.tiles()) {
        if (tile->active && !tile->destroyed) {
            free.push_back(tile->id);
        }
    }
    return free;
}

// Every free pair of equal match ids: the free tiles grouped by match id, in tile order.
std::vector<Pair> matchingPairs(const MBoard& board, const std::vector<int>& free) {
    std::vector<std::vector<int>> groups(MBoard::kMatchIdCount);
    for (int id : free) {
        const int matchId = board.tiles()[size_t(id)]->matchId;
        if (matchId >= 0 && matchId < MBoard::kMatchIdCount) {  // the lone tile matches nothing
            groups[size_t(matchId)].push_back(id);
        }
    }
    // A lone free tile of a kind adds no pair, three of a kind add three pairs and four add six.
    std::vector<Pair> pairs;
    for (const std::vector<int>& group : groups) {
        for (size_t i = 0; i < group.size(); ++i) {
            for (size_t j = i + 1; j < group.size(); ++j) {
                pairs.emplace_back(group[i], group[j]);
            }
        }
    }
    return pairs;
}

// The list must not be empty, as the result is drawn from the pairs that tie for the highest gain;
// playOnce() reshuffles instead of passing an empty one.
Pair bestPair(MBoard& board, const std::vector<Pair>& pairs, Random& random) {
    std::vector<Pair> best;
    int bestGain = -1;
    for (const Pair& pair : pairs) {
        const int gain = board.countFreedByPair(pair.first, pair.second);
        if (gain > bestGain) {
            best.assign(1, pair);
            bestGain = gain;
        } else if (gain == bestGain) {
            best.push_back(pair);
        }
    }
    return best[size_t(random.nextBelow(static_cast<int>(best.size())))];
}

bool deal(MBoard& board, Random& random) {
    const MDealResult result = board.shuffle(MBoard::makeMatchIds(random), random);
    for (MTileState* tile : board.tiles()) {
        if (!tile->destroyed) {
            tile->faceId = board.dealtFace(*tile, result, random);
        }
    }
    return !result.gaveUp;
}

std::optional<double> playOnce(const MLayout& layout, Random& random) {
    MStandaloneBoard standalone;
    standalone.load(layout);
    MBoard& board = standalone.board();
    if (!deal(board, random)) {
        return std::nullopt;
    }
    double seconds = 0;
    for (int left = board.remaining(false); left >= 2;) {
        const std::vector<int> free = freeTiles(board);
        const std::vector<Pair> pairs = matchingPairs(board, free);
        if (pairs.empty()) {
            board.sync();
            if (!deal(board, random)) {
                return std::nullopt;
            }
            seconds += MLayoutPace::kReshuffleSeconds;
            continue;
        }
        // With 12 free tiles and 3 pairs among them this adds 1 + 0.45 * 12 / 3 = 2.8 s.
        seconds += MLayoutPace::kTakeSeconds +
                   MLayoutPace::kLookSeconds * static_cast<double>(free.size()) / static_cast<double>(pairs.size());
        const Pair taken = bestPair(board, pairs, random);
        board.destroyTileByID(taken.first, false);
        board.destroyTileByID(taken.second, false);
        left -= 2;
    }
    return seconds;
}

}  // namespace

double MLayoutPace::goodPlayerSeconds(const MLayout& layout, Random& random) {
    std::vector<double> times;
    for (int game = 0; game < kGames; ++game) {
        if (std::optional<double> seconds = playOnce(layout, random)) {
            times.push_back(*seconds);
        }
    }
    if (times.empty()) {
        return 0;
    }
    std::sort(times.begin(), times.end());
    // With all 15 games dealt this is index 7, the eighth fastest; with an even number it is the
    // slower of the two middle games.
    return times[times.size() / 2];
}

int MLayoutPace::targetTime(const MLayout& layout, Random& random) {
    const double good = goodPlayerSeconds(layout, random);
    // A median of 100 s gives 222.2 s and is rounded up to 230 s. When no game could be dealt, the
    // 0 passes through and the clamp makes it 10 s.
    const double target = std::ceil(good / kGoodShare / 10.0) * 10.0;
    return static_cast<int>(std::clamp(target, 10.0, 65530.0));
}
