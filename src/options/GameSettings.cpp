/*
 * Turns the stored values into checked numbers and writes changes back, both by the rules in
 * kRules. Reading starts from the defaults and replaces one only when the stored value passes
 * allowed(), so a bad value is refused and not corrected. Writing goes through change(), where
 * constrained() moves the value to an allowed one instead. Each object is a snapshot: a later
 * change made to the store by other means doesn't reach it.
 */
#include "options/GameSettings.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <variant>

#include "platform/core/Log.h"
#include "platform/settings/Settings.h"

namespace {

constexpr int kFrameCaps[] = {30, 60, 0};
constexpr int kResolutions[] = {0, 100, 75, 50};
// Settings store a place in this list, so reordering it would change the language of players who
// have already chosen; a new code goes at the end.
constexpr const char* kLanguages[] = {"en", "de", "ru", "ja"};
constexpr int kTextSizes[] = {100, 110, 125, 150};

// Rows stand in the order of Key, which indexes them directly. The compiler doesn't check that
// order, so a new key needs its row at the same place.
const std::array<GameSettings::Rule, GameSettings::KeyCount> kRules{{
    {"lookSensitivity", false, 0.25, 4.0, 1.0, {}},
    {"invertLook", true, 0, 1, 0, {}},
    {"effectsVolume", true, 0, 100, 100, {}},
    {"musicVolume", true, 0, 100, 100, {}},
    {"frameCap", true, 0, 60, 0, kFrameCaps},
    {"resolution", true, 0, 100, 0, kResolutions},
    {"controlsSize", true, 75, 150, 100, {}},
    {"controlsOpacity", true, 20, 100, 100, {}},
    {"leftHanded", true, 0, 1, 0, {}},
    {"language", true, 0, std::size(kLanguages) - 1, 0, {}},
    {"captions", true, 0, 1, 0, {}},
    {"textSize", true, 100, 150, 100, kTextSizes},
    // Places in PadControls::buttons(): the triggers, B, X, the left shoulder, A.
    {"padLeftHand", true, 0, 10, 6, {}},
    {"padRightHand", true, 0, 10, 7, {}},
    {"padJump", true, 0, 10, 1, {}},
    {"padCrouch", true, 0, 10, 2, {}},
    {"padRelease", true, 0, 10, 4, {}},
    {"padTake", true, 0, 10, 0, {}},
    {"rumble", true, 0, 1, 1, {}},
}};

bool allowed(const GameSettings::Rule& rule, double v) {
    // The finite check comes first because NaN compares false with both limits and would slip past
    // them.
    if (!std::isfinite(v) || v < rule.minValue || v > rule.maxValue) return false;
    if (rule.whole && v != std::floor(v)) return false;
    return rule.choices.empty() ||
           std::find(rule.choices.begin(), rule.choices.end(), v) != rule.choices.end();
}

// to_string gives six decimals: 0.25 comes as "0.250000" and is cut to "0.25". For 100 the cut
// stops at the point, leaving "100.", so the zeros before it survive and the point goes last.
std::string number(double v) {
    std::string s = std::to_string(v);
    s.erase(s.find_last_not_of('0') + 1);
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}

// Why a number is not allowed, for the log: "outside 0 to 100" or "not one of 30, 60, 0".
std::string notAllowed(const GameSettings::Rule& rule) {
    if (rule.choices.empty()) return "outside " + number(rule.minValue) + " to " + number(rule.maxValue);
    std::string s = "not one of ";
    for (std::size_t i = 0; i < rule.choices.size(); ++i)
        s += (i ? ", " : "") + std::to_string(rule.choices[i]);
    return s;
}

} // namespace

std::span<const char* const> GameSettings::languages() {
    return kLanguages;
}

std::optional<int> GameSettings::languageOf(std::span<const std::string> preferred) {
    // The player's order decides, not the table's: {"fr", "ja", "de"} gives 3, for "ja". Codes
    // must match whole.
    for (const std::string& code : preferred)
        for (std::size_t i = 0; i < std::size(kLanguages); ++i)
            if (code == kLanguages[i]) return static_cast<int>(i);
    return std::nullopt;
}

const GameSettings::Rule& GameSettings::rule(Key key) {
    return kRules[key];
}

GameSettings::GameSettings() {
    for (int k = 0; k < KeyCount; ++k)
        values_[k] = kRules[k].fallback;
}

GameSettings GameSettings::read(const engine::Settings& stored, engine::Log* log) {
    std::array<bool, KeyCount> damaged{};
    return readKeys(stored, log, damaged);
}

GameSettings GameSettings::readAndMend(engine::Settings& stored, engine::Log& log) {
    std::array<bool, KeyCount> damaged{};
    GameSettings s = readKeys(stored, &log, damaged);
    // Only the damaged keys are written; a key that was never stored stays absent.
    for (int k = 0; k < KeyCount; ++k)
        if (damaged[k]) s.change(Key(k), kRules[k].fallback, stored);
    return s;
}

GameSettings GameSettings::readKeys(const engine::Settings& stored, engine::Log* log,
                                    std::array<bool, KeyCount>& damaged) {
    GameSettings s;
    const auto& values = stored.values();
    for (int k = 0; k < KeyCount; ++k) {
        const Rule& r = kRules[k];
        auto it = values.find(r.key);
        // An absent key is no damage: it keeps its default without a warning.
        if (it == values.end()) continue;
        // A float key also takes a whole number written by hand; a whole key takes no fraction.
        double v = std::numeric_limits<double>::quiet_NaN();
        std::string why;
        if (const int* i = std::get_if<int>(&it->second))
            v = *i;
        else if (const float* f = std::get_if<float>(&it->second); f && !r.whole)
            v = *f;
        else if (f)
            why = "holds " + number(*f) + ", not a whole number";
        else
            why = "holds a text, not a number";
        // Checked only when the kind was right; otherwise v is still NaN and the reason is already
        // written.
        if (why.empty() && !allowed(r, v)) why = "= " + number(v) + " is " + notAllowed(r);
        if (why.empty()) {
            s.values_[k] = v;
            continue;
        }
        damaged[k] = true;
        if (log)
            log->warning("Setting \"" + std::string(r.key) + "\" " + why + "; using " + number(r.fallback));
    }
    return s;
}

// The order matters: clamp, round, then the nearest choice. A frame cap of 45 is as far from 30 as
// from 60, and the strict comparison keeps the earlier one listed, 30.
double GameSettings::constrained(const Rule& rule, double value) {
    if (!std::isfinite(value)) return rule.fallback;
    value = std::clamp(value, rule.minValue, rule.maxValue);
    if (rule.whole) value = std::round(value);
    if (rule.choices.empty()) return value;
    double best = rule.choices[0];
    for (int c : rule.choices)
        if (std::abs(c - value) < std::abs(best - value)) best = c;
    return best;
}

double GameSettings::change(Key key, double value, engine::Settings& stored) {
    const Rule& r = kRules[key];
    values_[key] = constrained(r, value);
    // The stored type must follow the rule, because readKeys refuses a float under a whole key.
    if (r.whole)
        stored.setInt(r.key, static_cast<int>(values_[key]));
    else
        stored.setFloat(r.key, static_cast<float>(values_[key]));
    return values_[key];
}

// For example 50 gives 0.5 * 0.5 = 0.25; a percentage outside 0 to 100 is clamped first.
float GameSettings::gainOf(int percent) {
    const float x = std::clamp(percent, 0, 100) / 100.0f;
    return x * x;
}
