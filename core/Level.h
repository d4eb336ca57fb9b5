#pragma once
// The level rule: a level for every 500 points of score. Level 0 covers
// scores 0 to 499, level 1 500 to 999; exactly 500 x n is already level n.

namespace level {

inline constexpr int kPointsPerLevel = 500;

// A score below 0 counts as 0.
constexpr int LevelForScore(int score) { return (score < 0 ? 0 : score) / kPointsPerLevel; }

// The share of the current level already earned: 0 up to, not including, 1.
constexpr float LevelProgress(int score) {
    const int s = score < 0 ? 0 : score;
    return static_cast<float>(s - LevelForScore(s) * kPointsPerLevel) / static_cast<float>(kPointsPerLevel);
}

}  // namespace level
