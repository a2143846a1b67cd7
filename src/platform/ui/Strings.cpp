/*
 * Loads a JSON table of translations and answers lookups from it. use() reads the file and hands
 * its text to useText(), which builds the new tables aside and puts them in place only once
 * everything has been checked. lookup() tries the pad line, the exact entry, a leading piece and a
 * partly typed long entry, in that order, and falls back to the text itself. Changes that can
 * alter an answer raise generation_, which tells labels to drop what they have cached.
 */
#include "platform/ui/Strings.h"

#include <algorithm>

#include "platform/core/AssetFiles.h"
#include "platform/core/JsonText.h"

namespace engine {

namespace {

// Texts typed out letter by letter are long; a short text that happens to begin a key is not one.
constexpr std::size_t kTypedKeyLength = 60;

// Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx), so a two-byte "é" counts
// once.
std::size_t codepoints(std::string_view s) {
    return static_cast<std::size_t>(std::count_if(
        s.begin(), s.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// The first n code points of s.
std::string_view firstCodepoints(std::string_view s, std::size_t n) {
    // Stops at the first byte of the code point after the nth, so no character is split: two code
    // points of "aéb" end at byte 3 and give "aé". If s has n or fewer, all of it is returned.
    std::size_t i = 0;
    for (std::size_t seen = 0; i < s.size(); ++i)
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80 && seen++ == n) break;
    return s.substr(0, i);
}

// The code becomes part of a file name, so only lowercase letters and hyphens pass: "de-at" does,
// "de_AT" does not.
bool isLanguageCode(const std::string& code) {
    return !code.empty() && code.size() <= 12 &&
           std::all_of(code.begin(), code.end(), [](char c) { return (c >= 'a' && c <= 'z') || c == '-'; });
}

} // namespace

std::optional<std::string> Strings::use(const std::string& language) {
    if (!isLanguageCode(language)) return "\"" + language + "\" is not a language code";
    const std::string name = "text/" + language + ".json";
    const std::string path = AssetFiles::shown(name);
    std::string text;
    if (auto why = AssetFiles::read(name, text)) return path + ": " + *why;
    if (auto why = useText(text, language)) return path + ": " + *why;
    return std::nullopt;
}

std::optional<std::string> Strings::useText(std::string_view json, const std::string& language) {
    nlohmann::json doc;
    if (auto why = JsonText::parse(json, doc)) return *why;
    // The order of the tests matters: doc["strings"] throws on an array or a number, and on an
    // object without that key it would insert a null.
    if (!doc.is_object() || !doc.contains("strings") || !doc["strings"].is_object())
        return std::string("expected {\"language\": ..., \"strings\": {text: shown text, ...}}");
    if (!doc.contains("language") || doc["language"] != language)
        return "the table says it is not the table of \"" + language + "\"";
    std::map<std::string, std::string, std::less<>> table;
    for (const auto& [key, value] : doc["strings"].items()) {
        if (!value.is_string()) return "strings.\"" + key + "\": expected a text, got " + value.dump();
        table.emplace(key, value.get<std::string>());
    }
    Names padTable;
    if (doc.contains("pad")) {
        if (!doc["pad"].is_object()) return std::string("\"pad\": expected {text: the line on the pad, ...}");
        for (const auto& [key, value] : doc["pad"].items()) {
            if (!value.is_string()) return "pad.\"" + key + "\": expected a text, got " + value.dump();
            padTable.emplace(key, value.get<std::string>());
        }
    }
    // No member has been touched before this point, so each early return above leaves the old
    // table in use.
    table_ = std::move(table);
    padTable_ = std::move(padTable);
    // Must be rebuilt whenever table_ is replaced, since lookup() uses table_.find(piece) without
    // checking that the piece is there.
    pieces_.clear();
    for (const auto& [key, value] : table_)
        if (key.size() > 1 && key.back() == ' ') pieces_.push_back(key);
    std::sort(pieces_.begin(), pieces_.end(),
              [](const auto& a, const auto& b) { return a.size() > b.size(); });
    language_ = language;
    ++generation_;
    return std::nullopt;
}

void Strings::setPadInUse(bool inUse) {
    if (inUse == padInUse_) return;
    padInUse_ = inUse;
    // Without pad lines the switch changes no shown text, so labels may keep theirs.
    if (!padTable_.empty()) ++generation_;
}

void Strings::setButtonNames(Names names) {
    if (names == buttonNames_) return;
    buttonNames_ = std::move(names);
    ++generation_;
}

// A "{name}" the game gives no button for stays as it is, so a slip in a table shows.
std::string Strings::withButtons(std::string_view line) const {
    std::string out;
    for (std::size_t i = 0; i < line.size();) {
        const std::size_t open = line.find('{', i);
        // Without an opening brace close becomes npos too, so the one test below covers both a
        // missing "{" and a missing "}".
        const std::size_t close = open == std::string_view::npos ? open : line.find('}', open);
        if (close == std::string_view::npos) {
            out += line.substr(i);
            break;
        }
        out += line.substr(i, open - i);
        const auto it = buttonNames_.find(line.substr(open + 1, close - open - 1));
        if (it != buttonNames_.end())
            out += lookup(it->second);
        else
            out += line.substr(open, close + 1 - open);
        i = close + 1;
    }
    return out;
}

// A text such as "Tips: Run" with an entry "Tips: " gives that entry's translation followed by
// lookup("Run"). The pieces are tried longest first, so the most specific one wins.
std::string Strings::lookup(std::string_view text) const {
    if (text.empty()) return {};
    if (padInUse_)
        if (auto it = padTable_.find(text); it != padTable_.end()) return withButtons(it->second);
    if (auto it = table_.find(text); it != table_.end()) return it->second;
    for (const std::string& piece : pieces_)
        if (text.size() > piece.size() && text.substr(0, piece.size()) == piece)
            return table_.find(piece)->second + lookup(text.substr(piece.size()));
    // Keys are sorted, so if any begin with text, lower_bound() lands on the first of them. The
    // length test counts bytes, not characters.
    if (auto it = table_.lower_bound(text); it != table_.end() && it->first.size() >= kTypedKeyLength &&
                                            it->first.compare(0, text.size(), text) == 0) {
        // Multiplying first keeps the integer division from losing the share: 25 of 100 code
        // points typed, with a translation of 120, gives 120 * 25 / 100 = 30, where 25 / 100 alone
        // would be 0.
        const std::size_t share = codepoints(it->second) * codepoints(text) / codepoints(it->first);
        return std::string(firstCodepoints(it->second, share));
    }
    return std::string(text);
}

} // namespace engine
