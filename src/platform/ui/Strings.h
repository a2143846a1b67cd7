#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// What the screen shows for the texts a scene holds, in one language: the strings table
// assets/text/<language>.json, keyed by the text as the scene file, the stored settings and the
// log have it. A label looks its text up here when it draws, so the files and the game's state
// keep their texts while the player reads them in the chosen language.
//
// A table file: {"language": "de", "name": "Deutsch", "strings": {"Settings": "Einstellungen", ...}}.
class Strings {
public:
    // The language in effect ("" before any table was used: every text shows as it is).
    const std::string& language() const { return language_; }
    // Reads the table of a language ("de") from the assets folder; on failure keeps the table in
    // use and returns why.
    std::optional<std::string> use(const std::string& language);
    // Reads a table from its text; on failure keeps the table in use and returns why.
    std::optional<std::string> useText(std::string_view json, const std::string& language);
    // Changes on every table read, so that a label knows to look its text up again.
    unsigned generation() const { return generation_; }

    // The text to show for a text the scene holds:
    // - the table's entry for it;
    // - else, when it begins with an entry that ends in a space ("Tips: "), that entry's
    //   translation followed by the rest looked up in turn;
    // - else, when it is the beginning of a long entry (the story as it is typed out letter by
    //   letter), the same share of that entry's translation;
    // - else the text itself (a number, a counter, a name the table does not know).
    std::string lookup(std::string_view text) const;
    bool has(std::string_view text) const { return table_.find(text) != table_.end(); }
    const std::map<std::string, std::string, std::less<>>& table() const { return table_; }

    // Lines that name a control have a second form for the game controller: the table's "pad"
    // section, keyed by the same texts, whose "{name}"s are the buttons the player has for the
    // actions they name. While the pad is in use lookup() shows that form, else the first.
    using Names = std::map<std::string, std::string, std::less<>>;
    const Names& padTable() const { return padTable_; }
    bool padInUse() const { return padInUse_; }
    void setPadInUse(bool inUse);
    // The button each "{name}" stands for ("lefthand" -> "LT"), itself looked up in the table.
    void setButtonNames(Names names);
    const Names& buttonNames() const { return buttonNames_; }

    // The system's languages in the player's order ("de", "en"), as the platform reports them.
    const std::vector<std::string>& preferred() const { return preferred_; }
    void setPreferred(std::vector<std::string> languages) { preferred_ = std::move(languages); }

private:
    std::string withButtons(std::string_view line) const;

    std::string language_;
    std::map<std::string, std::string, std::less<>> table_;
    Names padTable_;
    Names buttonNames_;
    bool padInUse_ = false;
    std::vector<std::string> pieces_; // the keys that end in a space, longest first
    std::vector<std::string> preferred_;
    unsigned generation_ = 0;
};

} // namespace engine
