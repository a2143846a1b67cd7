/*
 * Builds a LocalAdSettings from a scene's JSON block or from the stored settings. Stored values
 * are first gathered into a JSON block, so both sources end in the three-argument fromJson, which
 * holds the range checks. A wrong value adds a message to problems and leaves the field as the
 * base had it, so the caller gets a usable struct even from a faulty block. The list in problems
 * is appended to, not cleared, so one list can collect messages from several reads.
 */
#include "platform/ads/LocalAdSettings.h"

#include <climits>
#include <cmath>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/settings/Settings.h"

namespace engine {
namespace {

// An absent key is no problem, since out already holds the base value. The type is tested before
// the sign because get<double>() throws on a string.
void readSeconds(const nlohmann::json& block, const char* key, double& out,
                 std::vector<std::string>& problems) {
    auto it = block.find(key);
    if (it == block.end()) return;
    if (!it->is_number() || it->get<double>() < 0.0) {
        problems.push_back(std::string("ads setting \"") + key + "\" must be a number of seconds >= 0");
        return;
    }
    out = it->get<double>();
}

} // namespace

LocalAdSettings LocalAdSettings::fromJson(const nlohmann::json& block, std::vector<std::string>& problems,
                                          LocalAdSettings base) {
    LocalAdSettings s = std::move(base);
    // Return before the key loop: it.key() throws when the iterator belongs to an array.
    if (!block.is_object()) {
        problems.push_back("ads settings must be an object");
        return s;
    }
    // An unknown key is reported, but the known ones beside it still apply. A key read further
    // down must also be in this list, or it would take effect and be reported as unknown as well.
    for (auto it = block.begin(); it != block.end(); ++it) {
        static const char* known[] = {
            "gameId",   "units",       "testMode",      "initializeDelay",    "loadDelay",
            "fillRate", "showSeconds", "pacingSeconds", "launchGraceSeconds", "seed"};
        bool isKnown = false;
        for (const char* k : known)
            isKnown = isKnown || it.key() == k;
        if (!isKnown) problems.push_back("unknown ads setting \"" + it.key() + "\"");
    }
    if (auto it = block.find("gameId"); it != block.end()) {
        if (it->is_string())
            s.gameId = it->get<std::string>();
        else
            problems.push_back("ads setting \"gameId\" must be a string");
    }
    if (auto it = block.find("units"); it != block.end()) {
        // One entry that is not a string rejects the whole list: ["a", 3] leaves the base units in
        // place. An empty list is valid and clears them.
        bool ok = it->is_array();
        for (const auto& unit : ok ? *it : nlohmann::json::array())
            ok = ok && unit.is_string();
        if (ok)
            s.units = it->get<std::vector<std::string>>();
        else
            problems.push_back("ads setting \"units\" must be a list of unit names");
    }
    if (auto it = block.find("testMode"); it != block.end()) {
        if (it->is_boolean())
            s.testMode = it->get<bool>();
        else
            problems.push_back("ads setting \"testMode\" must be true or false");
    }
    readSeconds(block, "initializeDelay", s.initializeDelay, problems);
    readSeconds(block, "loadDelay", s.loadDelay, problems);
    readSeconds(block, "showSeconds", s.showSeconds, problems);
    readSeconds(block, "pacingSeconds", s.pacingSeconds, problems);
    readSeconds(block, "launchGraceSeconds", s.launchGraceSeconds, problems);
    if (auto it = block.find("fillRate"); it != block.end()) {
        if (it->is_number() && it->get<double>() >= 0.0 && it->get<double>() <= 1.0)
            s.fillRate = it->get<double>();
        else
            problems.push_back("ads setting \"fillRate\" must be a number from 0 to 1");
    }
    if (auto it = block.find("seed"); it != block.end()) {
        // A float such as 5.0 is refused, being no integer in JSON terms. So is a whole number
        // above the range of long long, which turns negative in the conversion.
        if (it->is_number_integer() && it->get<long long>() >= 0)
            s.seed = it->get<std::uint64_t>();
        else
            problems.push_back("ads setting \"seed\" must be a whole number >= 0");
    }
    return s;
}

LocalAdSettings LocalAdSettings::fromJson(const nlohmann::json& block, std::vector<std::string>& problems) {
    return fromJson(block, problems, LocalAdSettings{});
}

LocalAdSettings LocalAdSettings::fromSettings(const Settings& settings, std::vector<std::string>& problems) {
    // Stored values come back as the JSON they would be in a scene block, so both sources share one
    // set of checks. Numbers may be stored as whole numbers or floats.
    nlohmann::json block = nlohmann::json::object();
    // NAN and INT_MIN as defaults mark "not read as this type". The last resort puts the text
    // itself in the block, so that fromJson's number checks report the key instead of it being
    // passed over.
    auto number = [&](const char* name) {
        std::string key = std::string("ads.") + name;
        if (!settings.hasKey(key)) return;
        float f = settings.getFloat(key, NAN);
        if (!std::isnan(f)) {
            block[name] = f;
            return;
        }
        int i = settings.getInt(key, INT_MIN);
        if (i != INT_MIN)
            block[name] = i;
        else
            block[name] = settings.getString(key);
    };
    for (const char* name : {"initializeDelay", "loadDelay", "fillRate", "showSeconds", "pacingSeconds",
                             "launchGraceSeconds", "seed"})
        number(name);
    if (settings.hasKey("ads.gameId")) block["gameId"] = settings.getString("ads.gameId");
    if (settings.hasKey("ads.units")) {
        auto units = nlohmann::json::array();
        std::stringstream list(settings.getString("ads.units"));
        // Empty pieces are dropped and spaces are kept: "a,,b" gives a and b, while "a, b" gives
        // "a" and " b".
        for (std::string unit; std::getline(list, unit, ',');)
            if (!unit.empty()) units.push_back(unit);
        block["units"] = units;
    }
    if (settings.hasKey("ads.testMode")) {
        // A bad value is reported here and kept out of the block, so fromJson adds no second
        // message and testMode stays at its default.
        int on = settings.getInt("ads.testMode", -1);
        if (on == 0 || on == 1)
            block["testMode"] = on == 1;
        else
            problems.push_back("stored setting \"ads.testMode\" must be 0 or 1");
    }
    return fromJson(block, problems);
}

} // namespace engine
