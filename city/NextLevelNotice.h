#pragma once
#include <string>

#include "core/LocalizedTable.h"
#include "engine/Engine.h"

// The next-level notice "CanvasNextLevel" of the city: the level reached and
// what it opens (cities, regions, missions), shown once the battle's outcome
// panel has been closed, so it never covers the loot.
class NextLevelNotice : public engine::Component {
public:
    static constexpr const char* kPanel = "CanvasNextLevel";
    // The outcome panels the notice waits behind.
    static constexpr const char* kOutcomePanels[] = {"CanvasWinBattle", "CanvasLooseBattle"};

    void Start() override;
    void Update() override;

    // The player went from level `from` to `to`: the notice is written now and shown when nothing covers it.
    void Announce(int from, int to);
    bool Pending() const { return b_pending; }

    // The notice's text for a rise from `from` to `to`, from the data files and the language's tables.
    std::string Text(int from, int to) const;

private:
    bool OutcomeShown() const;
    LocalizedTable loc_;
    bool b_pending = false;
};
