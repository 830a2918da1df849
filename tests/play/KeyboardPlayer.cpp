/*
 * Plays a level by key presses alone: each turn takes a free pair from PlayWorld::nextPair, steers
 * the ring to one tile, presses Enter, then steers to its partner and presses Space. Steering is a
 * breadth-first search over the cursor's own nearestFreeToward, so a path holds only moves the
 * ring itself would make. Paths are worked out afresh for each tile, as taking tiles changes which
 * moves exist.
 */
#include "KeyboardPlayer.h"

#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <utility>

#include "PlayWorld.h"
#include "board/MTile.h"
#include "board/MTilesManager.h"
#include "play/GameScene.h"
#include "play/TileCursor.h"

std::optional<std::vector<lx::KeyCode>> KeyboardPlayer::arrowsFrom(MTile* from, const MTile* to) const {
    using lx::KeyCode;
    const std::pair<KeyCode, lx::Vec2> arrows[] = {
        {KeyCode::Left, {-1, 0}}, {KeyCode::Right, {1, 0}}, {KeyCode::Up, {0, 1}}, {KeyCode::Down, {0, -1}}};
    // Doubles as the visited set: emplace refuses a tile already reached, so the first and
    // shortest way to it stays.
    std::map<const MTile*, std::pair<const MTile*, KeyCode>> cameFrom{{from, {nullptr, KeyCode::Unknown}}};
    std::deque<MTile*> queue{from};
    while (!queue.empty() && cameFrom.count(to) == 0) {
        MTile* at = queue.front();
        queue.pop_front();
        for (const auto& [key, direction] : arrows) {
            MTile* next = game.getTileCursor().nearestFreeToward(at, direction);
            if (next != nullptr && cameFrom.emplace(next, std::make_pair(at, key)).second) {
                queue.push_back(next);
            }
        }
    }
    if (cameFrom.count(to) == 0) {
        return std::nullopt;
    }
    // Walks back from the target, hence the insertion at the front; when `from` is `to` the list
    // is empty, not nullopt.
    std::vector<KeyCode> keys;
    for (const MTile* at = to; at != from; at = cameFrom[at].first) {
        keys.insert(keys.begin(), cameFrom[at].second);
    }
    return keys;
}

bool KeyboardPlayer::steerTo(const MTile* target) {
    const TileCursor& cursor = game.getTileCursor();
    // A hidden ring has to be shown before getTile can serve as the search's start.
    if (!cursor.isShown()) {
        harness.key(lx::KeyCode::Right);
    }
    const auto keys = arrowsFrom(cursor.getTile(), target);
    if (!keys) {
        return false;
    }
    for (lx::KeyCode key : *keys) {
        harness.key(key);
    }
    return cursor.getTile() == target;
}

bool KeyboardPlayer::playToTheEnd() {
    // Only a bound against endless play: 4 tiles allow 5 turns, though 2 pairs clear them.
    const size_t turns = MTilesManager::getInstance()->getTiles().size();
    for (size_t turn = 0; turn <= turns && !game.isLevelComplete(); ++turn) {
        const auto pair = PlayWorld::nextPair();
        if (!pair) {
            harness.advance(1.0f);  // the last pair is still flying off
            break;
        }
        if (!steerTo(pair->first)) {
            return false;
        }
        harness.key(lx::KeyCode::Enter);
        if (!steerTo(pair->second)) {
            return false;
        }
        harness.key(lx::KeyCode::Space);
        EXPECT_NE(game.getTileCursor().getTile(), pair->second) << "the ring left the taken tile at once";
        harness.advance(0.2f);
    }
    return game.isLevelComplete();
}
