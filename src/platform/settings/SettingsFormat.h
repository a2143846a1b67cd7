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
    // The bounds of a settings file, far above what the game stores (a few dozen keys, a few KB):
    // a file past them is not the game's, and reading or saving it must not hold up the start.
    static constexpr std::size_t kMaxFileBytes = 1 << 20;
    static constexpr std::size_t kMaxKeys = 10000;
    // The saved file's bytes besides its entries (braces, "version", the section names).
    static constexpr std::size_t kFrameBytes = 96;

    // Fills `out` and returns nothing when the text is a settings file within the bounds; otherwise
    // returns why not, in words for the log, and leaves `out` empty. A file within the bounds that
    // would save larger than kMaxFileBytes (written tightly by hand) is refused too, so whatever
    // is read can be saved and read again.
    static std::optional<std::string> parse(std::string_view text, Values& out);
    // The file's text, in one pass over the sorted values.
    static std::string serialize(const Values& values);
    // The bytes one value takes in the saved file (at most; the last of a section saves a comma).
    static std::size_t entryBytes(std::string_view key, const Value& value);
    static std::size_t savedBytes(const Values& values);
    // "it is 2000000 bytes, more than the 1048576 a settings file may hold" and the like.
    static std::string tooLarge(std::size_t bytes);
    static std::string tooManyKeys();

    // Why a key cannot be stored, or nothing when it can.
    static std::optional<std::string> keyProblem(std::string_view key);
    static bool isValidUtf8(std::string_view text);
    // The text with control characters and invalid bytes written as \xNN, cut to a readable length:
    // refused keys and values go into log lines.
    static std::string printable(std::string_view text);
};

} // namespace engine
