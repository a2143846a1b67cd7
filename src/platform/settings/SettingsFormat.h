#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

// The settings file as text: one JSON object with a version and one section per kind of value,
// keys sorted so that a person can read and compare saved files.
//   {"version": 1, "ints": {...}, "floats": {...}, "strings": {...}}
class SettingsFormat {
public:
    using Value = std::variant<int, float, std::string>;
    using Values = std::map<std::string, Value, std::less<>>;

    static constexpr int kVersion = 1;
    static constexpr std::size_t kMaxKeyBytes = 256;

    // Fills `out` and returns nothing when the text is a settings file; otherwise returns why not,
    // in words for the log, and leaves `out` empty.
    static std::optional<std::string> parse(std::string_view text, Values& out);
    static std::string serialize(const Values& values);

    // Why a key cannot be stored, or nothing when it can.
    static std::optional<std::string> keyProblem(std::string_view key);
    static bool isValidUtf8(std::string_view text);
    // The text with control characters and invalid bytes written as \xNN, cut to a readable length:
    // refused keys and values go into log lines.
    static std::string printable(std::string_view text);
};

} // namespace engine
