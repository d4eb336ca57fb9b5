// The battle bot: plays battles headless through the game harness with the keys
// a player presses (held Left and Right, Space, a side-step), and prints a
// balance table, one row per battle, ship, mode and frame rate.
//
//   build/tools/battle_bot [--battle B]... [--ship S]... [--mode M]... [--fps F]...
//                          [--seeds N] [--first-seed K] [--limit SECONDS] [--jobs J] [--runs]
//
//   B  lane:<layout> (lane:heliopolis1 is "scen_heliopolis1"), arena:<mission> (arena:0),
//      corsair:<level> (corsair:10)
//   S  a ship template (goEgyptTriera1), "boat" (the starting boat) or "best" (the
//      shipyard's dearest ship)
//   M  active  steers at the nearest enemy (open sea), side-steps when an enemy fires
//              (lane), and fires whenever loaded and in range
//      aimless fires whenever loaded and in range, never steers nor side-steps
//      idle    touches nothing
//   F  30, 60, 120 or var (every frame time drawn anew from 1/90 to 1/25 s)
//
// Each run is one process (forked, J at a time) with its own seed: a fresh store, the
// ship in fleet slot 1, the tutorial seen, and the battle's keys set as the city sets
// them. A run ends when one side has no ship afloat or at the limit (180 s of game
// time). Runs are deterministic per seed and frame rate. The sea's waves play no part
// in a fight and are not evaluated.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "battle/EnemyShoot.h"
#include "battle/HealthBar1.h"
#include "battle/PlayerShoot.h"
#include "engine/Engine.h"
#include "engine/testing/GameHarness.h"
#include "ocean/Ocean.h"

namespace {

using engine::GameObject;
using engine::PersistentStore;
using engine::Vector3;

constexpr const char* kCountdown =
    "CanvasUISceneBattle/Panel/ScrollViewRight/Viewport/Content/ImagePrefab4/txtTimeRemaining";

struct Battle {
    std::string label, scene, layout, target;  // target: the city object the battle was started from
    int level = 0;
};

struct Run {
    Battle battle;
    std::string ship, mode, fps;
    uint32_t seed = 1;
};

struct Result {
    int outcome = 0;  // 1 won, -1 lost, 0 neither by the limit
    float seconds = 0, closest = 1e9f;
    int health = 0, healthMax = 0, shots = 0, hitsTaken = 0;  // the player's ship
    int enemyShots = 0, enemyHitsTaken = 0, ownSideHits = 0;
};

std::string ReadText(const std::string& path) {
    std::string out;
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        char buf[4096];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
        std::fclose(f);
    }
    return out;
}

// The value of attribute `a` in one element's text (`<ship id="3" ...`), "" when it has none.
std::string TagAttr(const std::string& tag, const std::string& a) {
    size_t p = tag.find(" " + a + "=\"");
    if (p == std::string::npos) return std::string();
    p += a.size() + 3;
    return tag.substr(p, tag.find('"', p) - p);
}

// The attribute of the last element `element` whose `key` is `value`, read from a data file.
std::string Lookup(const std::string& file, const std::string& element, const std::string& key,
                   const std::string& value, const std::string& attr) {
    const std::string text = ReadText(engine::testing::GameHarness::GameContentRoot() + "/XML_Store/" + file + ".xml");
    std::string found;
    for (size_t at = text.find("<" + element + " "); at != std::string::npos; at = text.find("<" + element + " ", at + 1)) {
        const std::string tag = text.substr(at, text.find('>', at) - at);
        auto get = [&](const std::string& a) { return TagAttr(tag, a); };
        if (get(key) == value) found = get(attr);
    }
    return found;
}

std::string ResolveShip(const std::string& name) {
    if (name == "boat") return "goEgyptBoat1";
    if (name != "best") return name;
    // The dearest ship the shipyard sells.
    const std::string text = ReadText(engine::testing::GameHarness::GameContentRoot() + "/XML_Store/XML_ship/health_ship.xml");
    std::string best;
    long most = -1;
    for (size_t at = text.find("<ship "); at != std::string::npos; at = text.find("<ship ", at + 1)) {
        const std::string tag = text.substr(at, text.find('>', at) - at);
        auto get = [&](const std::string& a) { return TagAttr(tag, a); };
        if (get("shipyard") != "true") continue;
        long silver = std::atol(get("silver").c_str());
        if (silver > most) {
            most = silver;
            best = get("prefab");
        }
    }
    return best;
}

bool ParseBattle(const std::string& label, Battle& b) {
    b.label = label;
    const size_t colon = label.find(':');
    if (colon == std::string::npos) return false;
    const std::string kind = label.substr(0, colon), arg = label.substr(colon + 1);
    if (kind == "lane") {
        b.scene = "3_BattleScene";
        b.layout = "scen_" + arg;
        b.target = Lookup("XML_enemy/BattleScene/battlelist", "battle", "xmlfile", b.layout, "name");
        return !b.target.empty();
    }
    if (kind == "arena") {
        b.scene = "4_ArenaScene";
        b.target = "goMission" + arg + "Target1";
        b.layout = Lookup("XML_enemy/ArenaScene/arenalist", "battle", "name", b.target, "xmlfile");
        const std::string level = Lookup("XML_mission/missionlist", "mission", "target", b.target, "level");
        b.level = std::atoi(level.c_str());
        return !b.layout.empty();
    }
    if (kind == "corsair") {
        b.scene = "5_CorsairScene";
        b.target = "goHeliopolisCorsair1";
        b.level = std::atoi(arg.c_str());
        return true;
    }
    return false;
}

// Signed turn in degrees from the ship's heading to the point, positive to starboard.
float Bearing(engine::Transform* ship, const Vector3& at) {
    const Vector3 f = ship->forward(), d = at - ship->position();
    float a = std::atan2(d.x, d.z) - std::atan2(f.x, f.z);
    while (a > engine::Mathf::PI) a -= 2 * engine::Mathf::PI;
    while (a < -engine::Mathf::PI) a += 2 * engine::Mathf::PI;
    return a * engine::Mathf::Rad2Deg;
}

class Player {
public:
    explicit Player(const Run& run) : run_(run), lane_(run.battle.scene == "3_BattleScene") {}

    // Decides this frame's keys from what the screen shows.
    void Act(GameObject* ship, const std::vector<GameObject*>& enemies, int enemyShots) {
        if (run_.mode == "idle" || !ship) return;
        GameObject* nearest = nullptr;
        float best = 1e9f;
        for (GameObject* e : enemies) {
            float d = engine::Vec3::Distance(e->transform->position(), ship->transform->position());
            if (d < best) best = d, nearest = e;
        }
        if (!nearest) return;
        const bool active = run_.mode == "active";
        if (active && !lane_) {
            // Bow on the nearest enemy, but no ramming: close aboard the course is held.
            const float turn = best > 45.0f ? Bearing(ship->transform, nearest->transform->position()) : 0.0f;
            Hold("Right", turn > 3.0f);
            Hold("Left", turn < -3.0f);
        }
        if (active && lane_ && enemyShots > enemyShotsSeen_) {
            // Out of the line when a salvo leaves, one side then the other.
            Tap(stepLeft_ ? "Left" : "Right");
            stepLeft_ = !stepLeft_;
        }
        enemyShotsSeen_ = enemyShots;
        // Loaded: the hourglass shows nothing. In range: the lane's target band, or the open sea's 200.
        auto countdown = engine::GameObject::Find(kCountdown);
        auto* text = countdown ? countdown->GetComponent<engine::Text>() : nullptr;
        const bool loaded = !text || text->text.empty();
        if (loaded && best <= (lane_ ? 160.0f : 200.0f) && !spaceDown_) {
            engine::Input::QueueKey("Space", true);
            spaceDown_ = true;
        } else if (spaceDown_) {
            engine::Input::QueueKey("Space", false);
            spaceDown_ = false;
        }
    }

private:
    void Hold(const std::string& key, bool down) {
        bool& held = held_[key];
        if (held != down) engine::Input::QueueKey(key, down);
        held = down;
    }
    void Tap(const std::string& key) {
        engine::Input::QueueKey(key, true);
        engine::Input::QueueKey(key, false);
    }

    const Run& run_;
    bool lane_;
    std::map<std::string, bool> held_;
    bool spaceDown_ = false, stepLeft_ = true;
    int enemyShotsSeen_ = 0;
};

Result Play(const Run& run, float limit) {
    engine::testing::HarnessOptions o;
    o.seed = run.seed;
    o.online = false;  // no video offers over the result
    engine::testing::GameHarness h(o);
    PersistentStore::SetInt("prefab_id", 1);
    PersistentStore::SetString("prefab1", run.ship);
    PersistentStore::SetString("language", "English");
    PersistentStore::SetString("langfile", "english");
    for (const char* k : {"ipirates_tutorial0", "ipirates_tutorial01", "ipirates_tutorial1", "ipirates_tutorial2"})
        PersistentStore::SetInt(k, 1);
    PersistentStore::SetInt("level", run.battle.level);
    PersistentStore::SetString("gomap", "goHeliopolis");
    const Battle& b = run.battle;
    if (b.scene == "3_BattleScene") {
        PersistentStore::SetString("battle_scene", b.layout);
        PersistentStore::SetString("enemyGO", b.target);
    } else if (b.scene == "4_ArenaScene") {
        PersistentStore::SetString("arena_scene", b.layout);
        PersistentStore::SetString("nameTargetGO", b.target);
    } else {
        PersistentStore::SetString("corsairGO", b.target);
    }
    h.LoadScene(b.scene);
    for (auto* sea : engine::SceneManager::GetActiveScene().AllObjectsInHierarchyOrder())
        if (auto* ocean = sea->GetComponent<PhillipsOcean::Ocean>()) ocean->enabled = false;

    std::mt19937 frames(run.seed * 7919u + 17u);
    std::uniform_real_distribution<float> variable(1.0f / 90.0f, 1.0f / 25.0f);
    const float fixed = run.fps == "var" ? 0.0f : 1.0f / std::stof(run.fps);
    Player player(run);
    Result r;
    std::map<std::string, std::pair<int, int>> enemyTally;  // shots, hits taken: kept after a wreck is gone
    bool seenPlayer = false, seenEnemy = false;
    float t = 0;
    while (t < limit) {
        const float dt = fixed > 0 ? fixed : variable(frames);
        h.runtime().StepFrame(dt);
        t += dt;
        if (h.SceneName() != b.scene) break;  // a lane victory returns to the city at once
        GameObject* ship = nullptr;
        for (GameObject* g : GameObject::FindGameObjectsWithTag("Player")) ship = g;
        std::vector<GameObject*> enemies = GameObject::FindGameObjectsWithTag("Enemy");
        if (GameObject* mine = GameObject::Find("goPlayer")) {
            if (auto* hb = mine->GetComponent<HealthBar1>()) {
                r.health = std::max(0, hb->health);
                r.healthMax = hb->healthMax;
                r.hitsTaken = hb->hitsTaken;
            }
            if (auto* ps = mine->GetComponentInChildren<PlayerShoot>(true)) r.shots = ps->shotsFired;
        }
        for (GameObject* g : engine::SceneManager::GetActiveScene().AllObjectsInHierarchyOrder()) {
            if (g->name == "goPlayer" || !g->GetComponent<HealthBar1>() || g->transform->parent()) continue;
            auto* hb = g->GetComponent<HealthBar1>();
            auto* es = g->GetComponentInChildren<EnemyShoot>(true);
            auto& tally = enemyTally[g->name];
            tally.first = std::max(tally.first, es ? es->shotsFired : 0);
            tally.second = std::max(tally.second, hb->hitsTaken);
            r.ownSideHits = std::max(r.ownSideHits, hb->ownSideHits);
        }
        if (ship)
            for (GameObject* e : enemies)
                r.closest = std::min(r.closest, engine::Vec3::Distance(e->transform->position(), ship->transform->position()));
        seenPlayer = seenPlayer || ship;
        seenEnemy = seenEnemy || !enemies.empty();
        if (seenEnemy && enemies.empty()) {
            r.outcome = 1;
            break;
        }
        if (seenPlayer && !ship) {
            r.outcome = -1;
            r.health = 0;
            break;
        }
        int enemyShots = 0;
        for (auto& [name, tally] : enemyTally) enemyShots += tally.first;
        player.Act(ship, enemies, enemyShots);
    }
    for (auto& [name, tally] : enemyTally) {
        r.enemyShots += tally.first;
        r.enemyHitsTaken += tally.second;
    }
    r.seconds = t;
    return r;
}

std::string Format(const Result& r) {
    char line[256];
    std::snprintf(line, sizeof line, "%d %.2f %.1f %d %d %d %d %d %d %d", r.outcome, r.seconds, r.closest, r.health,
                  r.healthMax, r.shots, r.hitsTaken, r.enemyShots, r.enemyHitsTaken, r.ownSideHits);
    return line;
}

bool Parse(const std::string& s, Result& r) {
    return std::sscanf(s.c_str(), "%d %f %f %d %d %d %d %d %d %d", &r.outcome, &r.seconds, &r.closest, &r.health,
                       &r.healthMax, &r.shots, &r.hitsTaken, &r.enemyShots, &r.enemyHitsTaken, &r.ownSideHits) == 10;
}

// Every run in its own process, `jobs` at a time; results in run order.
std::vector<Result> PlayAll(const std::vector<Run>& runs, int jobs, float limit) {
    std::vector<Result> results(runs.size());
    struct Child {
        pid_t pid;
        int fd;
        size_t index;
    };
    std::vector<Child> running;
    size_t next = 0;
    auto reap = [&](Child c) {
        std::string out;
        char buf[512];
        ssize_t n;
        while ((n = read(c.fd, buf, sizeof buf)) > 0) out.append(buf, static_cast<size_t>(n));
        close(c.fd);
        int status = 0;
        waitpid(c.pid, &status, 0);
        if (!Parse(out, results[c.index]))
            std::fprintf(stderr, "battle_bot: run %zu (%s, %s, seed %u) gave no result\n", c.index,
                         runs[c.index].battle.label.c_str(), runs[c.index].ship.c_str(), runs[c.index].seed);
    };
    while (next < runs.size() || !running.empty()) {
        while (next < runs.size() && static_cast<int>(running.size()) < jobs) {
            int fds[2];
            if (pipe(fds) != 0) return results;
            pid_t pid = fork();
            if (pid == 0) {
                close(fds[0]);
                engine::Log::SetQuiet(true);
                const std::string line = Format(Play(runs[next], limit));
                ssize_t ignored = write(fds[1], line.data(), line.size());
                (void)ignored;
                _exit(0);
            }
            close(fds[1]);
            running.push_back({pid, fds[0], next++});
        }
        // Results are read in run order; a slower earlier run only holds a slot.
        reap(running.front());
        running.erase(running.begin());
    }
    return results;
}

float Median(std::vector<float> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : 0.5f * (v[v.size() / 2 - 1] + v[v.size() / 2]);
}

std::string Short(const std::string& prefab) {
    return prefab.rfind("goEgypt", 0) == 0 ? prefab.substr(7) : prefab.rfind("go", 0) == 0 ? prefab.substr(2) : prefab;
}

void Usage() {
    std::fprintf(stderr,
                 "usage: battle_bot [--battle lane:<layout>|arena:<mission>|corsair:<level>]... [--ship PREFAB|boat|best]...\n"
                 "                  [--mode active|aimless|idle]... [--fps 30|60|120|var]... [--seeds N] [--first-seed K]\n"
                 "                  [--limit SECONDS] [--jobs J] [--runs]\n");
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> battles, ships, modes, fpss;
    int seeds = 8, jobs = std::max(1, static_cast<int>(sysconf(_SC_NPROCESSORS_ONLN)) / 2);
    uint32_t firstSeed = 1;
    float limit = 180;
    bool listRuns = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) {
                Usage();
                std::exit(2);
            }
            return argv[++i];
        };
        if (a == "--battle") battles.push_back(value());
        else if (a == "--ship") ships.push_back(value());
        else if (a == "--mode") modes.push_back(value());
        else if (a == "--fps") fpss.push_back(value());
        else if (a == "--seeds") seeds = std::max(1, std::atoi(value().c_str()));
        else if (a == "--first-seed") firstSeed = static_cast<uint32_t>(std::atol(value().c_str()));
        else if (a == "--limit") limit = std::max(1.0f, std::stof(value()));
        else if (a == "--jobs") jobs = std::max(1, std::atoi(value().c_str()));
        else if (a == "--runs") listRuns = true;
        else {
            Usage();
            return 2;
        }
    }
    if (battles.empty()) battles = {"lane:heliopolis1", "arena:0"};
    if (ships.empty()) ships = {"boat"};
    if (modes.empty()) modes = {"active", "idle"};
    if (fpss.empty()) fpss = {"60"};
    for (const std::string& f : fpss)
        if (f != "var" && std::atof(f.c_str()) <= 0) {
            Usage();
            return 2;
        }

    std::vector<Run> runs;
    for (const std::string& label : battles) {
        Battle b;
        if (!ParseBattle(label, b)) {
            std::fprintf(stderr, "battle_bot: no such battle \"%s\"\n", label.c_str());
            return 2;
        }
        for (const std::string& s : ships)
            for (const std::string& m : modes)
                for (const std::string& f : fpss)
                    for (int k = 0; k < seeds; ++k) runs.push_back({b, ResolveShip(s), m, f, firstSeed + k});
    }
    const std::vector<Result> results = PlayAll(runs, jobs, limit);

    if (listRuns)
        for (size_t i = 0; i < runs.size(); ++i)
            std::printf("%-17s %-14s %-7s %-3s seed %-3u %s\n", runs[i].battle.label.c_str(), Short(runs[i].ship).c_str(),
                        runs[i].mode.c_str(), runs[i].fps.c_str(), runs[i].seed, Format(results[i]).c_str());

    std::printf("%-17s %-13s %-7s %4s %5s %5s %5s %7s %7s %6s %6s %6s %5s %7s\n", "battle", "ship", "mode", "fps", "runs",
                "win%", "lost%", "median", "health", "shots", "hit%", "enemy%", "own", "closest");
    for (size_t i = 0; i < runs.size();) {
        size_t j = i;
        std::vector<float> times, health, closest;
        int wins = 0, losses = 0, shots = 0, hits = 0, enemyShots = 0, enemyHits = 0, own = 0;
        for (; j < runs.size() && runs[j].battle.label == runs[i].battle.label && runs[j].ship == runs[i].ship &&
               runs[j].mode == runs[i].mode && runs[j].fps == runs[i].fps;
             ++j) {
            const Result& r = results[j];
            wins += r.outcome == 1;
            losses += r.outcome == -1;
            times.push_back(r.seconds);
            health.push_back(r.healthMax > 0 ? 100.0f * r.health / r.healthMax : 0.0f);
            closest.push_back(r.closest);
            shots += r.shots;
            hits += r.enemyHitsTaken;
            enemyShots += r.enemyShots;
            enemyHits += r.hitsTaken;
            own += r.ownSideHits;
        }
        const int n = static_cast<int>(j - i);
        std::printf("%-17s %-13s %-7s %4s %5d %5.0f %5.0f %6.1fs %6.0f%% %6.1f %6.0f %6.0f %5d %7.0f\n",
                    runs[i].battle.label.c_str(), Short(runs[i].ship).c_str(), runs[i].mode.c_str(), runs[i].fps.c_str(), n,
                    100.0 * wins / n, 100.0 * losses / n, Median(times), Median(health), static_cast<double>(shots) / n,
                    shots ? 100.0 * hits / shots : 0.0, enemyShots ? 100.0 * enemyHits / enemyShots : 0.0, own,
                    Median(closest));
        i = j;
    }
    return 0;
}
