#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

namespace engine {

class Settings;

// How the local interstitial service behaves. The game id and the unit names belong to the game's
// configuration: when set, the service accepts only them; when empty, any non-empty id or name.
struct LocalAdSettings {
    std::string gameId;
    std::vector<std::string> units;
    bool testMode = true;
    double initializeDelay = 0.1; // seconds from initialise to its callback
    double loadDelay = 0.5;       // seconds from a load to its callback
    double fillRate = 1.0;        // the share of loads that get an ad, 0 to 1
    // Seconds a show covers the game before it completes by itself (the panel's countdown).
    double showSeconds = 3.0;
    // Pacing: at most one show per pacingSeconds, none in the first launchGraceSeconds after the
    // service starts; 0 switches either rule off.
    double pacingSeconds = 30.0;
    double launchGraceSeconds = 10.0;
    std::uint64_t seed = 1; // of the fill's random draws

    // Reads the keys present in a JSON object (a scene's "ads" block) over base; each bad value is
    // reported in problems and keeps base's.
    static LocalAdSettings fromJson(const nlohmann::json& block, std::vector<std::string>& problems,
                                    LocalAdSettings base);
    static LocalAdSettings fromJson(const nlohmann::json& block, std::vector<std::string>& problems);
    // The same keys from the stored settings, each prefixed with "ads." ("ads.fillRate"); "ads.units"
    // is a comma-separated list, "ads.testMode" 0 or 1.
    static LocalAdSettings fromSettings(const Settings& settings, std::vector<std::string>& problems);
};

} // namespace engine
