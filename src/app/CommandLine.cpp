/*
 * Turns the program's argument list into a RunOptions, or into one line saying which argument is
 * wrong, and builds the text that --help prints. parseCommandLine walks the arguments once, hands
 * sizes, insets and whole numbers to small parsers that reject trailing characters, and stops at
 * the first problem. An option that is not given stays unset or at its default in RunOptions, so
 * the caller can tell "not asked" from a value such as 0. The screen bounds are checked in one
 * place, which the --size option and a script's JSON size both go through, so they accept the same
 * screens.
 */
#include "app/CommandLine.h"

#include <algorithm>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <set>

#include "platform/core/AssetFiles.h"

namespace app {

namespace {

// The scene files directly in the scenes folder, by name (a scene's included parts live in folders).
std::string sceneNames() {
    // The set puts the names in alphabetical order, whatever order the folder is listed in.
    std::set<std::string> names;
    // The suffix ".json" is 5 characters, so a file called just ".json" is passed over rather than
    // listed as an empty name. "MainScene.json" has 14 characters and keeps the first 9,
    // "MainScene".
    for (const std::string& file : engine::AssetFiles::list("scenes"))
        if (file.size() > 5 && file.ends_with(".json")) names.insert(file.substr(0, file.size() - 5));
    if (names.empty()) return "  (none found under " + engine::AssetFiles::shown("scenes") + ")\n";
    std::string out;
    for (const auto& name : names)
        out += "  " + name + "\n";
    return out;
}

} // namespace

// The option list is plain text, not built from the parser: an option or default that changes in
// parseCommandLine has to be changed here by hand too. The scene list, in contrast, is read from
// the assets folder at each call.
std::string usageText() {
    // The compiler joins the adjacent literals into one; wrapping that in a std::string is what
    // lets the folder, the scene names and the second block of text be added with +.
    return std::string(
               "usage: gripline [--scene NAME|PATH] [--headless] [--frames N | --seconds S] [--seed N]\n"
               "                [--size WxH] [--insets L,T,R,B] [--prefs PATH] [--set-pref KEY=INT]... "
               "[--script PATH] "
               "[--dump-state PATH]\n"
               "                [--screenshot PATH] [--audio-out PATH] [--record PATH] [--font PATH]\n"
               "                [--virtual-pad]\n"
               "\n"
               "  --scene NAME|PATH   scene to open: a name under assets/scenes (default MainScene) or a "
               "file\n"
               "  --headless          no window or sound; fixed frames of 1/60 s (600 frames unless told)\n"
               "  --frames N          run N frames, then stop\n"
               "  --seconds S         run S seconds, then stop: real seconds in a window, S x 60 fixed\n"
               "                      frames headless or when taking screenshots\n"
               "  --seed N            seed of the scene's random numbers (default 1)\n"
               "  --size WxH          the screen in pixels, headless and in a window (default 1920x1080;\n"
               "                      a window that does not fit the screen is made smaller unless given)\n"
               "  --insets L,T,R,B    pixels along the left, top, right and bottom edges that the controls\n"
               "                      and text keep out of, as a phone's cut-out (default: what the\n"
               "                      system reports for the window, usually none)\n"
               "  --prefs PATH        stored settings file (default: the player's own, in the user's data "
               "folder)\n"
               "  --set-pref KEY=INT  store an integer before the scene loads (repeatable); without --prefs\n"
               "                      it is written into the player's own settings file, progress and all\n"
               "  --script PATH       JSON list of timed actions to play (a recorded session replays\n"
               "                      from where it began: its scene, seed, screen and settings; the\n"
               "                      settings stay in memory unless --prefs is given)\n"
               "  --dump-state PATH   write the scene's state as JSON at the end\n"
               "  --screenshot PATH   write a PNG of the last frame (needs drawing: window or offscreen)\n"
               "  --font PATH         draw the text in this TrueType or OpenType font (a font that cannot "
               "be\n"
               "                      used is refused with a warning, and the game's own font is kept)\n"
               "  --audio-out PATH    write what the sound mixer played, frame by frame, as a stereo WAV\n"
               "                      (the run plays no sound aloud then)\n"
               "  --record PATH       write what the player did (touches, mouse, keys, presses, each\n"
               "                      frame's length) as a script that --script replays to the same state\n"
               "  --virtual-pad       attach a game controller that lives in SDL only; the script's pad\n"
               "                      actions drive it, through SDL's own controller events (a window)\n"
               "\n"
               "scenes (under ") +
           engine::AssetFiles::shown("scenes") + "):\n" + sceneNames() +
           "\n"
           "desktop controls (the mouse is the first finger):\n"
           "  walk                drag the on-screen joystick, or W A S D / the arrow keys\n"
           "                      (six tenths of full speed; with Shift, full speed)\n"
           "  look                drag on the right half of the window\n"
           "  jump, crouch        the Jump and Crouch buttons\n"
           "  hands               the Left and Right buttons, or H (blue, left) and G (red, right);\n"
           "                      R lets both go\n"
           "  game controller     left stick walks, right stick looks, the triggers launch the hands,\n"
           "                      B jumps, X crouches, the left shoulder lets both hands go, A takes\n"
           "                      what the message box offers, Start pauses (the settings' Controls\n"
           "                      page changes them, and the tips name them while the pad is\n"
           "                      played); the D-pad and A / B walk the menus\n"
           "  pause               the pause button in the corner, or Escape (Escape also goes back\n"
           "                      in the menus, and at the menu asks whether to quit)\n"
           "  menus               the arrow keys move between a panel's buttons, Enter presses the\n"
           "                      one ringed in yellow, Left / Right move a slider; in play, Enter\n"
           "                      takes what the message box offers\n"
           "  inspector           F1: the object tree and each component's fields\n";
}

namespace {
// Takes the whole string as a decimal number or fails, leaving out as it was. An empty string is
// refused first, because strtol would read it as 0 with nothing left over. A minus sign is
// accepted, so callers that want 0 or more check the range themselves.
bool parseLong(const std::string& s, long& out) {
    if (s.empty()) return false;
    // strtol sets errno when the number does not fit a long but never clears it, so a value left
    // from an earlier call would make a good number fail.
    errno = 0;
    char* end = nullptr;
    long v = std::strtol(s.c_str(), &end, 10);
    // Anything after the digits fails: "12px" stops at "p", so *end is not the terminating zero.
    if (errno || *end) return false;
    out = v;
    return true;
}
// "1280x720": two whole numbers of pixels within the screen's bounds.
std::string parseSize(const std::string& s, std::optional<glm::ivec2>& out) {
    // Splits at the first x: "1280x720" gives 1280 and 720, while "1280x720x2" leaves "720x2" for
    // the height, which parseLong refuses.
    const auto x = s.find('x');
    long w = 0, h = 0;
    if (x == std::string::npos || !parseLong(s.substr(0, x), w) || !parseLong(s.substr(x + 1), h))
        return "--size needs WIDTHxHEIGHT in pixels, e.g. 1280x720";
    if (auto why = screenSizeProblem(w, h); !why.empty()) return "--size " + s + ": " + why;
    // The bounds check above has kept both sides to 8192 at most, so the narrowing to int loses
    // nothing.
    out = glm::ivec2(static_cast<int>(w), static_cast<int>(h));
    return {};
}

// "100,0,0,0": four whole numbers of pixels, each from 0 to 4096.
bool parseInsets(const std::string& s, std::optional<glm::ivec4>& out) {
    glm::ivec4 v(0);
    std::size_t at = 0;
    for (int k = 0; k < 4; ++k) {
        // The first three numbers must end at a comma, the fourth at the end of the string. So
        // "1,2,3" fails for want of a third comma, and "1,2,3,4,5" fails because the last piece is
        // "4,5".
        const std::size_t comma = k < 3 ? s.find(',', at) : s.size();
        long n = 0;
        if (comma == std::string::npos || !parseLong(s.substr(at, comma - at), n) || n < 0 || n > kMaxInset)
            return false;
        v[k] = static_cast<int>(n);
        at = comma + 1;
    }
    // Stored only once all four numbers have passed, so a refused string leaves the option as it
    // was.
    out = v;
    return true;
}

} // namespace

std::string screenSizeProblem(long long w, long long h) {
    // The sides are tested before the product, so w * h is computed only for sides up to 8192 and
    // cannot overflow. The area limit bites on its own: 8192 x 4050 is exactly the 33177600 pixels
    // allowed, 8192 x 8192 is refused.
    if (w >= kMinScreenSide && h >= kMinScreenSide && w <= kMaxScreenSide && h <= kMaxScreenSide &&
        w * h <= kMaxScreenPixels)
        return {};
    return "the screen is from " + std::to_string(kMinScreenSide) + " to " + std::to_string(kMaxScreenSide) +
           " pixels a side and at most 7680x4320 pixels in all";
}

std::string insetsProblem(const nlohmann::json& insets) {
    const auto inset = [](const nlohmann::json& n) {
        // The type is tested first, since get would convert a fraction such as 1.5 to a whole
        // number instead of refusing it.
        return n.is_number_integer() && n.get<long long>() >= 0 && n.get<long long>() <= kMaxInset;
    };
    if (!insets.is_array() || insets.size() != 4 || !std::all_of(insets.begin(), insets.end(), inset))
        return "they are [left, top, right, bottom] in whole pixels from 0 to " + std::to_string(kMaxInset);
    return {};
}

std::string screenSizeProblem(const nlohmann::json& size) {
    if (!size.is_array() || size.size() != 2 || !size[0].is_number_integer() || !size[1].is_number_integer())
        return "it is [width, height] in whole pixels";
    // Read wide, so that a number past the range of an int is not cut into one inside it.
    const auto side = [](const nlohmann::json& n) {
        // Large unsigned values are capped at 2^40 before becoming signed. That is still far above
        // the longest side, so the bounds refuse them.
        return n.is_number_unsigned() && n.get<unsigned long long>() > 1ull << 40 ? 1LL << 40
                                                                                  : n.get<long long>();
    };
    return screenSizeProblem(side(size[0]), side(size[1]));
}

// When an option is repeated, the last value wins, except --set-pref, which collects its pairs in
// order. After a failure, options holds whatever was read before the bad argument, so look at
// error first.
ParseResult parseCommandLine(const std::vector<std::string>& args) {
    ParseResult r;
    RunOptions& o = r.options;
    auto fail = [&](const std::string& why) {
        r.error = why;
        return r;
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument as this option's value and moves i past it, so the loop does not
        // read it again as an option. A missing or empty value fails. The value is not checked for
        // leading dashes, so the -1 of "--frames -1" arrives here and is refused by the range
        // check.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size() || args[i + 1].empty()) return false;
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") {
            // Parsing goes on after --help, so a wrong argument later in the list still gives an
            // error.
            o.help = true;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--scene") {
            if (!value(o.scene)) return fail("--scene needs a scene name or a file path");
        } else if (a == "--frames") {
            long n = 0;
            if (!value(v) || !parseLong(v, n) || n < 0)
                return fail("--frames needs a whole number of frames, 0 or more");
            o.frames = n;
        } else if (a == "--seconds") {
            if (!value(v)) return fail("--seconds needs a number of seconds");
            char* end = nullptr;
            double s = std::strtod(v.c_str(), &end);
            // strtod also reads "inf" and "nan", and gives infinity for a number too large for a
            // double; isfinite refuses them all. Fractions such as 2.5 pass.
            if (*end || !std::isfinite(s) || s < 0)
                return fail("--seconds needs a number of seconds, 0 or more");
            o.seconds = s;
        } else if (a == "--seed") {
            long n = 0;
            if (!value(v) || !parseLong(v, n) || n < 0) return fail("--seed needs a whole number, 0 or more");
            o.seed = static_cast<unsigned long long>(n);
        } else if (a == "--size") {
            if (!value(v)) return fail("--size needs WIDTHxHEIGHT in pixels, e.g. 1280x720");
            if (auto why = parseSize(v, o.size); !why.empty()) return fail(why);
        } else if (a == "--insets") {
            if (!value(v) || !parseInsets(v, o.insets))
                return fail("--insets needs LEFT,TOP,RIGHT,BOTTOM in pixels, e.g. 100,0,0,0");
        } else if (a == "--prefs") {
            if (!value(o.prefsPath)) return fail("--prefs needs a file path");
        } else if (a == "--set-pref") {
            if (!value(v)) return fail("--set-pref needs KEY=INT");
            // The first = ends the key: "chapter=3" stores 3 under "chapter". "a=b=3" fails
            // because "b=3" is not a number, and "=3" because the key is empty.
            auto eq = v.find('=');
            long n = 0;
            // A long can be wider than the int that is stored, so the range is checked before the
            // cast below.
            if (eq == std::string::npos || eq == 0 || !parseLong(v.substr(eq + 1), n) || n < INT32_MIN ||
                n > INT32_MAX)
                return fail("--set-pref needs KEY=INT, got \"" + v + "\"");
            o.setPrefs.emplace_back(v.substr(0, eq), static_cast<int>(n));
        } else if (a == "--script") {
            if (!value(o.scriptPath)) return fail("--script needs a file path");
        } else if (a == "--dump-state") {
            if (!value(o.dumpStatePath)) return fail("--dump-state needs a file path");
        } else if (a == "--record") {
            if (!value(o.recordPath)) return fail("--record needs a file path");
        } else if (a == "--audio-out") {
            if (!value(o.audioOutPath)) return fail("--audio-out needs a file path");
        } else if (a == "--font") {
            if (!value(o.fontPath)) return fail("--font needs a file path");
        } else if (a == "--virtual-pad") {
            o.virtualPad = true;
        } else if (a == "--screenshot") {
            if (!value(o.screenshotPath)) return fail("--screenshot needs a file path");
        } else {
            // Options are matched as whole words, so "--frames=10" ends up here, as does a stray
            // value with no option before it.
            return fail("unknown argument \"" + a + "\" (see --help)");
        }
    }
    // Checked after the loop so that the order of the two does not matter. The test is whether
    // each was given, not its value: "--frames 0 --seconds 5" is refused as well.
    if (o.frames && o.seconds) return fail("--frames and --seconds cannot be used together");
    return r;
}

} // namespace app
