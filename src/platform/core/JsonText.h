#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Reads the JSON that level designers and players write (scenes, scripts): malformed text and
// numbers too large for a double are refused with the line they are on, a key written twice in
// one object is refused with the path of the object, and nesting deeper than maxDepth is refused
// before it can exhaust the stack of anything that walks the tree.
class JsonText {
public:
    static constexpr int kMaxDepth = 1000;

    // Fills `out` and returns nothing, or returns why the text is not acceptable JSON
    // ("line 3: ...").
    static std::optional<std::string> parse(std::string_view text, nlohmann::json& out,
                                            int maxDepth = kMaxDepth);

    // The two readers behind parse. The fast one (simdjson) reads a good document and only says
    // whether it could; the careful one (nlohmann's, event by event) builds the same tree from the
    // same text and finds what is wrong with a bad one and where. parse asks the careful one only
    // when the fast one could not read the text.
    static bool parseFast(std::string_view text, nlohmann::json& out, int maxDepth = kMaxDepth);
    static std::optional<std::string> parseCarefully(std::string_view text, nlohmann::json& out,
                                                     int maxDepth = kMaxDepth);

    // The bytes of a regular file; a missing file, a folder or a read error returns why not.
    static std::optional<std::string> readFile(const std::string& path, std::string& out);

    // The 1-based line of a byte offset in the text.
    static int lineOfByte(std::string_view text, std::size_t byte);
};

} // namespace engine
