/*
 * Turns the command line into options and takes a run from start to exit code. ParseCommandLine
 * reads the arguments and finds the content folder; RunGame checks the script and the display,
 * lets PrepareRun set up the platform and open the store, and then enters the engine's loop. The
 * checks come first so that a run that cannot start leaves the player's store alone. After the
 * loop the store is saved, then closed, and the loop's code is returned.
 */
#include "app/Run.h"

#include <SDL.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <limits>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/platform/DevOptions.h"
#include "engine/platform/Platform.h"
#include "engine/resources/Resources.h"
#include "engine/script/ScriptRunner.h"
#include "engine/store/PersistentStore.h"

namespace app {
using namespace engine;

namespace {
// Usage prints this to stderr after an unknown option, Help to stdout as its first lines. A new
// option has to be added here, in Help's list and in ParseCommandLine.
const char* kUsage =
    "usage: galleys [--headless] [--frames N] [--scene NAME] [--size WxH] [--store FILE]\n"
    "               [--data DIR] [--content DIR] [--device-language NAME] [--offline]\n"
    "               [--seed N] [--script FILE] [--fixed-step] [--screenshot FILE] [--dump FILE]\n"
    "               [--log FILE] [--fps] [--help]\n";

void Usage() { std::fputs(kUsage, stderr); }

// The whole help: the command line, the script commands and the key names.
void Help() {
    std::fputs(kUsage, stdout);
    std::fputs(
        "\n"
        "  --headless           no window and no sound; every frame is 1/60 s (600 frames unless\n"
        "                       --frames or --script says otherwise)\n"
        "  --frames N           stop after N frames (0 to 2147483647)\n"
        "  --scene NAME         start in this scene (default 1_StrategicMap)\n"
        "  --size WxH           window or screen size in pixels, 64 to 16384 each (default 1280x720)\n"
        "  --store FILE         the player's store (default: prefs.sqlite in the data folder)\n"
        "  --data DIR           the user data folder\n"
        "  --content DIR        the game's content folder\n"
        "  --device-language L  the device language: an English name (\"Russian\") or a locale (\"pt_BR\")\n"
        "  --offline            the device reports no network\n"
        "  --seed N             seed for every random generator (0 to 4294967295)\n"
        "  --script FILE        play a script (at most 1 MiB); the run ends when it is done\n"
        "  --fixed-step         frames of 1/60 s in a window too (always so with --script)\n"
        "  --screenshot FILE    save the last frame as PNG (needs a window)\n"
        "  --dump FILE          write the active scene as JSON when the run ends\n"
        "  --log FILE           append the log to this file too\n"
        "  --fps                show the frame-time overlay (F3 toggles it)\n"
        "\n"
        "A window needs a display; without one use --headless, or a virtual screen:\n"
        "  xvfb-run -a galleys ...\n"
        "\n"
        "Script commands, one a line (positions in pixels, origin top left):\n"
        "  wait N                      let N frames pass\n"
        "  tap X Y                     press and release at a point\n"
        "  tap-object NAME             tap where the object is on screen (name or path)\n"
        "  click PATH                  click a UI button or toggle by its path\n"
        "  drag X1 Y1 X2 Y2 FRAMES     press, move over FRAMES frames, release\n"
        "  key NAME                    press and release a key\n"
        "  hold PATH FRAMES            press a UI button and keep it down FRAMES frames\n"
        "  hold-key NAME FRAMES        keep a key down FRAMES frames\n"
        "  screenshot FILE             save the frame last shown as PNG (in a window)\n"
        "  dump FILE                   write the active scene as JSON\n"
        "  pad NAME                    press and release a button of a virtual game controller\n"
        "  hold-pad NAME FRAMES        keep a virtual pad's button or stick down FRAMES frames\n"
        "  plug-pad, unplug-pad        plug the virtual pad in, pull it out\n"
        "  # ...                       a comment\n"
        "A command that cannot be done logs one warning with its line number.\n"
        "\n"
        "Key names for key and hold-key (any case: space, Space and SPACE are one key;\n"
        "a name of two words is written as it is: key AC Back):\n",
        stdout);
    // The names, wrapped at the width of the lines above.
    std::string line = " ";
    const std::string names = Input::KeyNamesSummary();
    // Names are cut at ", " and not at spaces, so a name of two words stays on one line. Each word
    // keeps its comma: in "A, Left" the comma is at 1, end becomes 2, the word is "A," and the
    // next one starts at 3.
    for (size_t at = 0; at < names.size();) {
        size_t end = names.find(", ", at);
        end = end == std::string::npos ? names.size() : end + 1;
        const std::string word = names.substr(at, end - at);
        // The 1 stands for the space put before the word, so no line grows past 92 characters
        // unless a single word is longer. Together with the space a line starts with, it also
        // gives the indent of two.
        if (line.size() + 1 + word.size() > 92) {
            std::fprintf(stdout, "%s\n", line.c_str());
            line = " ";
        }
        line += " " + word;
        at = end + (end < names.size() ? 1 : 0);
    }
    std::fprintf(stdout, "%s\n", line.c_str());
    std::fputs("\nPad names for pad and hold-pad (any case):\n", stdout);
    line = " ";
    for (const std::string& full : Input::PadNames()) {
        // Drops a prefix of four characters. Names from PadNames must be at least that long,
        // because substr throws when the start lies past the end.
        const std::string word = full.substr(4) + ",";
        if (line.size() + 1 + word.size() > 92) {
            std::fprintf(stdout, "%s\n", line.c_str());
            line = " ";
        }
        line += " " + word;
    }
    // Takes off the comma that followed the last name.
    line.pop_back();
    std::fprintf(stdout, "%s\n", line.c_str());
    std::fputs(
        "\n"
        "Keys in play: in a battle Left or A and Right or D turn (held), Space fires, C switches\n"
        "the bow-weapon view, Escape or P pauses; elsewhere Escape closes the top panel or goes\n"
        "back to the map; F3 shows the frame times, F11 switches full screen. The arrows move the\n"
        "focus of every panel and Return presses; W A S D scroll the map. On a pad the d-pad, the\n"
        "left stick or the triggers turn, A fires, Y switches the view, Start or B pause; in the\n"
        "menus the d-pad or left stick move the focus, A presses, B goes back, the right stick\n"
        "scrolls the map. The settings' Controls panel rebinds the battle's keys and buttons.\n",
        stdout);
}

// A whole decimal number within [lo, hi]: no sign unless lo < 0, no spaces, no base prefix.
template <class T>
bool ParseWhole(std::string_view text, T lo, T hi, T& out) {
    // from_chars skips no spaces and reports a number too large for T as an error. It stops at the
    // first character that does not fit, so "0x10" ends after the 0 and is refused because the end
    // was not reached. "-5" parses for a signed T and then fails the range check; an unsigned T
    // does not take the minus at all. out is written only on success, so a refused value leaves it
    // as it was.
    T v{};
    auto [end, err] = std::from_chars(text.data(), text.data() + text.size(), v, 10);
    if (err != std::errc() || end != text.data() + text.size() || text.empty() || text[0] == '+') return false;
    if (v < lo || v > hi) return false;
    out = v;
    return true;
}

std::filesystem::path FindContentRoot(const char* argv0) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // On Linux this link leads to the running executable whatever the working folder is. Where it
    // cannot be resolved, argv0 made absolute has to do.
    fs::path exe = fs::canonical("/proc/self/exe", ec);
    if (ec) exe = fs::absolute(argv0, ec);
    // The first folder that holds Scenes wins: beside the executable, then in the working folder,
    // then in the source tree. If none does, the path beside the executable is returned although
    // it may not exist.
    for (fs::path p : {exe.parent_path() / "content", fs::current_path() / "content",
                       fs::path(GALLEYS_SOURCE_DIR) / "content"})
        if (fs::is_directory(p / "Scenes", ec)) return p;
    return exe.parent_path() / "content";
}
}  // namespace

std::string DefaultDataFolder() {
    char* p = SDL_GetPrefPath("Galleys", "Galleys");
    // SDL returns null when it cannot provide the folder; the fallback is relative to the working
    // folder. The text is copied before SDL's own buffer is freed.
    std::string path = p ? p : "galleys-data/";
    SDL_free(p);
    return path;
}

CommandLine ParseCommandLine(int argc, char** argv) {
    RunOptions o;
    o.scene = kStartScene;
    // A refused command line: one line saying why, exit code 2.
    auto refuse = [](const std::string& why) {
        std::fprintf(stderr, "galleys: %s\n", why.c_str());
        return CommandLine{std::nullopt, 2};
    };
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // i is captured by reference and has moved on to the value by the time this is called, so
        // the message quotes the refused value, not the option.
        auto wants = [&](const char* what) {
            return refuse(a + " wants " + what + ", not " + LogValue(argv[i]));
        };
        if (a == "--headless") { o.headless = true; continue; }
        if (a == "--offline") { o.offline = true; continue; }
        if (a == "--fps") { o.fps = true; continue; }
        if (a == "--fixed-step") { o.fixedStep = true; continue; }
        // Help ends the parsing at once: arguments after it are not looked at, while a bad one
        // before it has already been refused.
        if (a == "--help" || a == "-h") {
            Help();
            return {std::nullopt, 0};
        }
        // The list is checked before a value is taken, so an unknown option in last place is
        // called unknown instead of lacking a value. A new option needs a name here and a branch
        // below; with the name alone its value would be dropped silently.
        static const char* const kValued[] = {"--frames", "--scene", "--size", "--store", "--data", "--content",
                                              "--device-language", "--seed", "--script", "--screenshot",
                                              "--dump", "--log"};
        if (std::find(std::begin(kValued), std::end(kValued), a) == std::end(kValued)) {
            Usage();
            return refuse("unknown option " + LogValue(a));
        }
        if (i + 1 >= argc) return refuse(a + " needs a value");
        // The next argument is taken whatever it looks like: "--store --fps" names a store file
        // "--fps" and does not turn the overlay on.
        const std::string v = argv[++i];
        if (a == "--frames") {
            long n = 0;
            if (!ParseWhole<long>(v, 0, std::numeric_limits<int32_t>::max(), n))
                return wants("a whole number of frames from 0 to 2147483647");
            o.frames = n;
        } else if (a == "--size") {
            // For "1280x720" x is 4, leaving "1280" and "720". In "800x600x2" the second part is
            // "600x2", which ParseWhole refuses. The npos test must come first, since the parts
            // are cut at x.
            const size_t x = v.find_first_of("xX");
            int w = 0, h = 0;
            if (x == std::string::npos || !ParseWhole(std::string_view(v).substr(0, x), 64, 16384, w) ||
                !ParseWhole(std::string_view(v).substr(x + 1), 64, 16384, h))
                return wants("WxH in pixels, each from 64 to 16384 (e.g. 1280x720)");
            o.width = w;
            o.height = h;
        } else if (a == "--seed") {
            uint32_t seed = 0;
            if (!ParseWhole<uint32_t>(v, 0, std::numeric_limits<uint32_t>::max(), seed))
                return wants("a whole number from 0 to 4294967295");
            o.seed = seed;
        } else if (v.empty()) {
            // The numeric options above refuse an empty value themselves and name the range they
            // accept; this covers the options that take text.
            return refuse(a + " needs a value");
        } else if (a == "--scene") o.scene = v;
        else if (a == "--store") o.storePath = v;
        else if (a == "--data") o.dataPath = v;
        else if (a == "--content") o.contentRoot = v;
        else if (a == "--device-language") o.deviceLanguage = v;
        else if (a == "--script") o.scriptPath = v;
        else if (a == "--screenshot") o.screenshotPath = v;
        else if (a == "--dump") o.dumpPath = v;
        else if (a == "--log") o.logPath = v;
    }
    // Done after the loop, so --content counts wherever it stands and the search is made only
    // without it.
    if (o.contentRoot.empty()) o.contentRoot = FindContentRoot(argc > 0 ? argv[0] : "galleys").string();
    return {std::move(o), 0};
}

void PrepareRun(const RunOptions& o) {
    // The log file comes first so that messages from the steps below can reach it.
    if (!o.logPath.empty()) Log::SetFile(o.logPath);
    Resources::SetContentRoot(o.contentRoot);
    std::string data = o.dataPath.empty() ? DefaultDataFolder() : o.dataPath;
    Platform::SetDataPath(data);
    Platform::SetDeviceLanguage(o.deviceLanguage ? Platform::LanguageName(*o.deviceLanguage)
                                                 : Platform::LanguageFromEnvironment());
    Platform::SetReachability(o.offline ? NetworkReachability::NotReachable
                                        : NetworkReachability::ReachableViaLocalAreaNetwork);
    Random::SetRunSeed(o.seed);
    // Tests whether a seed was given, not its value, so --seed 0 also fixes the generator.
    if (o.seed) Random::InitState(*o.seed);
    // --store replaces only the path of the store; the data folder set above stays in force for
    // the rest.
    std::string store = o.storePath.empty() ? (std::filesystem::path(data) / "prefs.sqlite").string() : o.storePath;
    // The kill test's injected fault: die at that write point (0 only counts them).
    if (const char* kill = std::getenv("GALLEYS_KILL_AT_WRITE"); kill && *kill)
        PersistentStore::KillAtWritePoint(std::strtol(kill, nullptr, 10));
    PersistentStore::Open(store);
    Screen::width = o.width;
    Screen::height = o.height;
    DevOptions::frameTimeOverlay = o.fps;
}

int RunGame(const RunOptions& options) {
    // A copy, because the script text read below is kept in the options handed to the loop.
    RunOptions o = options;
    // What would stop the run is refused before the store or the window is opened.
    if (!o.scriptPath.empty() && !o.scriptText) {
        std::string why;
        o.scriptText = script::ScriptRunner::ReadFile(o.scriptPath, why);
        if (!o.scriptText) {
            std::fprintf(stderr, "galleys: %s\n", why.c_str());
            return 2;
        }
    }
    // A headless run, or a build without a window loop, needs no display and skips this check.
    if (!o.headless && HasWindowLoop()) {
        if (const std::string why = WindowUnavailable(); !why.empty()) {
            std::fprintf(stderr, "galleys: %s\n", why.c_str());
            return 2;
        }
    }
    PrepareRun(o);
    // Another copy of the game plays this store, or its save cannot be read
    // now: starting would show a new game over the player's.
    if (const std::string why = PersistentStore::Refusal(); !why.empty()) {
        std::fprintf(stderr, "galleys: %s\n", why.c_str());
        // Leaves without Save, so this run does not write its state over a store it was refused.
        // The code differs from the 2 of the other refusals, so a caller can tell them apart.
        return kExitStoreUnavailable;
    }
    const int code = RunLoop(o);
    // Saved before the write points are counted, so those of this save are in the number. A run
    // with the variable at 0 thus logs how many points there are to choose from.
    PersistentStore::Save();
    if (const char* kill = std::getenv("GALLEYS_KILL_AT_WRITE"); kill && *kill)
        Log::Info("store write points: " + std::to_string(PersistentStore::WritePoints()));
    PersistentStore::Close();
    // Comes last, so that what Save and Close log still goes to the run's file.
    Log::SetFile("");
    return code;
}

}  // namespace app
