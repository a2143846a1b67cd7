/*
 * Turns the text of a settings file into typed values by key and back again, and keeps the limits
 * both ways. parse() feeds the JSON library's events to a Reader, which fills the caller's values
 * and stops at the first problem; finish() then gives the verdict. serialize() and the byte counts
 * build their entries with the same function, so a size worked out beforehand follows what is
 * written. The key and UTF-8 checks serve the store as well as the reader, so that what is stored
 * can be read back.
 */
#include "platform/settings/SettingsFormat.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <set>

namespace engine {

namespace {

using Json = nlohmann::json;

// Length of the well-formed UTF-8 sequence starting at `i`, or 0 when the bytes there are not one
// (stray continuation bytes, overlong forms, surrogates, code points above U+10FFFF, cut-off ends).
std::size_t utf8SequenceAt(std::string_view s, std::size_t i) {
    // char may be signed; without the cast 0xC2 would compare as a negative number.
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    auto inRange = [&](std::size_t k, unsigned lo, unsigned hi) {
        // The bound is tested first, so a sequence cut off by the end of the text fails instead of
        // reading past it.
        return k < s.size() && byte(k) >= lo && byte(k) <= hi;
    };
    const unsigned b = byte(i);
    if (b < 0x80) return 1;
    // 0x80 to 0xBF only continue a sequence, and 0xC0 and 0xC1 could only start overlong forms, so
    // all of them fall through to 0.
    if (b >= 0xC2 && b <= 0xDF) return inRange(i + 1, 0x80, 0xBF) ? 2 : 0;
    if (b >= 0xE0 && b <= 0xEF) {
        // After E0 a second byte below A0 would be overlong; after ED one above 9F would be a
        // surrogate (ED A0 80 is U+D800).
        const unsigned lo = b == 0xE0 ? 0xA0 : 0x80;
        const unsigned hi = b == 0xED ? 0x9F : 0xBF;
        return inRange(i + 1, lo, hi) && inRange(i + 2, 0x80, 0xBF) ? 3 : 0;
    }
    if (b >= 0xF0 && b <= 0xF4) {
        // The same for four bytes: F0 needs at least 90 to not be overlong, and F4 8F BF BF is
        // U+10FFFF, the last code point.
        const unsigned lo = b == 0xF0 ? 0x90 : 0x80;
        const unsigned hi = b == 0xF4 ? 0x8F : 0xBF;
        return inRange(i + 1, lo, hi) && inRange(i + 2, 0x80, 0xBF) && inRange(i + 3, 0x80, 0xBF) ? 4 : 0;
    }
    return 0;
}

std::string inQuotes(std::string_view text) {
    // Built by appending: GCC 12 warns wrongly of overlapping copies for "literal" + temporary.
    std::string quoted = "\"";
    quoted += SettingsFormat::printable(text);
    quoted += '"';
    return quoted;
}

// Reads the file event by event, so that anything but the expected two levels of objects is turned
// down at once: a hostile or corrupted file cannot make the reader build deep trees.
class Reader : public nlohmann::json_sax<Json> {
public:
    // `out` must be empty at the start, since keys already in it would count as duplicates, and
    // must outlive the reader.
    explicit Reader(SettingsFormat::Values& out) : out_(out) {}

    // When parsing stopped early, a callback has already set the reason. After a full parse only a
    // missing version is left to find; missing sections are accepted as empty.
    std::optional<std::string> finish(bool parsed) {
        if (parsed && !sawVersion_) fail("it has no \"version\"");
        return problem_;
    }

    bool null() override { return wrongValue("null"); }
    bool boolean(bool) override { return wrongValue("a boolean"); }
    bool number_integer(number_integer_t v) override { return integer(static_cast<std::int64_t>(v)); }
    bool number_unsigned(number_unsigned_t v) override {
        // The cast below would turn such a number negative. 10000000000000000000 is therefore
        // refused even under "floats" when written as plain digits.
        if (v > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return outOfRange();
        return integer(static_cast<std::int64_t>(v));
    }
    bool number_float(number_float_t v, const string_t&) override {
        // The form decides, not the value: 1.0 under "ints" is refused as a fraction.
        if (!inSection(Section::Floats)) return wrongValue("a fraction");
        // The shortest text of the largest float reads back as a double slightly above it; anything
        // below the halfway point to the next power still rounds to that float.
        constexpr double kRoundsToFloat = std::numeric_limits<float>::max() + 0x1p103;
        // Written as a negated `<` so that NaN would be refused too. The halfway point itself is
        // out, as it would round to infinity.
        if (!(std::fabs(v) < kRoundsToFloat)) return outOfRange();
        return store(static_cast<float>(v));
    }
    bool string(string_t& v) override {
        if (!inSection(Section::Strings)) return wrongValue("a string");
        return store(std::move(v));
    }
    bool binary(binary_t&) override { return wrongValue("binary data"); }

    // Depth goes from 0 to 1 for the file's own object and to 2 for a section. Anything further,
    // or an object given as the version, stops the parse, so depth_ never passes 2.
    bool start_object(std::size_t) override {
        if (depth_ == 0) {
            depth_ = 1;
            return true;
        }
        if (depth_ == 1 &&
            (section_ == Section::Ints || section_ == Section::Floats || section_ == Section::Strings)) {
            depth_ = 2;
            return true;
        }
        return wrongValue("an object");
    }
    bool end_object() override {
        if (depth_ == 2) section_ = Section::None;
        --depth_;
        return true;
    }
    bool start_array(std::size_t) override { return wrongValue("a list"); }
    bool end_array() override { return true; }

    // The key waits in key_ until its value arrives in the next event. Duplicates are looked for
    // across all sections, because a key holds one value of one kind: "a" under both "ints" and
    // "strings" is refused.
    bool key(string_t& k) override {
        if (depth_ == 1) return topLevelKey(k);
        if (auto why = SettingsFormat::keyProblem(k)) return fail("key " + inQuotes(k) + " " + *why);
        if (out_.contains(k)) return fail("key " + inQuotes(k) + " appears twice");
        key_ = std::move(k);
        return true;
    }

    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) override {
        // The library's message starts with its own error code in brackets; the rest says what and where.
        std::string what = e.what();
        // Cuts only when the message really starts with a bracket, so one without a code is kept
        // whole.
        if (auto end = what.find("] "); what.starts_with("[") && end != std::string::npos)
            what = what.substr(end + 2);
        return fail("it is not valid JSON: " + what);
    }

private:
    enum class Section { None, Version, Ints, Floats, Strings };

    // Members may come in any order, but each only once, the version included. An unknown member
    // is an error rather than skipped, since the next save would drop it.
    bool topLevelKey(const std::string& k) {
        Section s = k == "version"   ? Section::Version
                    : k == "ints"    ? Section::Ints
                    : k == "floats"  ? Section::Floats
                    : k == "strings" ? Section::Strings
                                     : Section::None;
        if (s == Section::None) return fail("it has an unknown member " + inQuotes(k));
        if (!seenSections_.insert(k).second) return fail("member " + inQuotes(k) + " appears twice");
        section_ = s;
        sectionName_ = k;
        return true;
    }

    bool inSection(Section s) const { return depth_ == 2 && section_ == s; }

    // Both integer callbacks end up here, and the place in the file decides what the number means.
    bool integer(std::int64_t v) {
        if (depth_ == 1 && section_ == Section::Version) {
            // The version is a plain value with no end_object to follow, so the section is closed
            // here.
            section_ = Section::None;
            if (v != SettingsFormat::kVersion)
                return fail("its version is " + std::to_string(v) + ", this build reads version " +
                            std::to_string(SettingsFormat::kVersion));
            sawVersion_ = true;
            return true;
        }
        // A whole number is fine under "floats": 1 is stored as 1.0f.
        if (inSection(Section::Floats)) return store(static_cast<float>(v));
        if (!inSection(Section::Ints)) return wrongValue("a number");
        // Checked before narrowing: with a 32-bit int, 2147483648 is refused rather than wrapped
        // to a negative value.
        if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return outOfRange();
        return store(static_cast<int>(v));
    }

    bool store(SettingsFormat::Value v) {
        if (out_.size() >= SettingsFormat::kMaxKeys) return fail(SettingsFormat::tooManyKeys());
        // key() has already refused duplicates, so this inserts. The hint affects only speed, not
        // the result.
        out_.emplace_hint(out_.end(), std::move(key_), std::move(v));
        return true;
    }

    std::string where() const {
        if (depth_ == 0) return "the whole file";
        if (depth_ == 1) return section_ == Section::None ? "the file" : inQuotes(sectionName_);
        return inQuotes(sectionName_) + "." + inQuotes(key_);
    }

    // Names the place and what belonged there, such as `"ints"."score" is a string instead of a
    // whole number`.
    bool wrongValue(const char* what) {
        if (depth_ == 0) return fail(std::string("the whole file is ") + what + ", not an object");
        return fail(where() + " is " + what + " instead of " + expected());
    }
    const char* expected() const {
        if (depth_ == 1) return section_ == Section::Version ? "the number 1" : "an object";
        if (section_ == Section::Ints) return "a whole number";
        if (section_ == Section::Floats) return "a number";
        return "a string";
    }
    bool outOfRange() { return fail(where() + " is out of range"); }

    // Keeps the first reason and returns false, which a callback passes on to make the library
    // stop.
    bool fail(std::string why) {
        if (!problem_) problem_ = std::move(why);
        return false;
    }

    SettingsFormat::Values& out_;
    std::optional<std::string> problem_;
    std::set<std::string> seenSections_;
    std::string sectionName_;
    std::string key_;
    // At depth 1 the member whose value is awaited, at depth 2 the section being read.
    Section section_ = Section::None;
    int depth_ = 0;
    bool sawVersion_ = false;
};

// The shortest decimal that reads back as the same float, so that 0.1f is saved as 0.1 and not as
// 0.10000000149011612.
double shortestDouble(float f) {
    // to_chars writes the fewest digits that identify the float, and reading them as a double
    // gives a number that the JSON dump prints just as briefly. The value must be finite, as JSON
    // has no form for others; Settings::setFloat sees to that.
    char buf[64];
    auto written = std::to_chars(buf, buf + sizeof buf, f);
    double d = f;
    std::from_chars(buf, written.ptr, d);
    return d;
}

} // namespace

// Returns the problem, or nothing on success; `out` is empty after any failure.
std::optional<std::string> SettingsFormat::parse(std::string_view text, Values& out) {
    out.clear();
    if (text.size() > kMaxFileBytes) return tooLarge(text.size());
    // Catches a file of no bytes as well as one of blanks, with a plainer message than a JSON
    // error.
    if (text.find_first_not_of(" \t\r\n") == std::string_view::npos) return "it is empty";
    Reader reader(out);
    // The last argument asks for strict reading: text after the closing brace is an error.
    const bool parsed = Json::sax_parse(text, &reader, nlohmann::detail::input_format_t::json, true);
    auto problem = reader.finish(parsed);
    // A compact file grows when saved: `"a":1,` takes 6 bytes but counts as 12 with the space,
    // indent and line end. One that fits now could thus be saved too large for the next start to
    // read.
    if (!problem)
        if (const std::size_t saved = savedBytes(out); saved > kMaxFileBytes)
            problem = "it would save as " + std::to_string(saved) + " bytes, more than the " +
                      std::to_string(kMaxFileBytes) + " a settings file may hold";
    // Values stored before the problem turned up are still in there.
    if (problem) out.clear();
    return problem;
}

namespace {

// The index doubles as the section number, so kSections in serialize() must follow the order of
// the variant's alternatives.
int kindOf(const SettingsFormat::Value& value) {
    return static_cast<int>(value.index());
}

// One `"key": value` as the file writes it.
std::string entryText(std::string_view key, const SettingsFormat::Value& value) {
    // dump() adds the quotes and escapes, and throws on invalid UTF-8, so keys and strings have to
    // be checked before they get here.
    std::string text = Json(std::string(key)).dump();
    text += ": ";
    if (auto* i = std::get_if<int>(&value))
        text += std::to_string(*i);
    else if (auto* f = std::get_if<float>(&value))
        text += Json(shortestDouble(*f)).dump();
    else
        text += Json(std::get<std::string>(value)).dump();
    return text;
}

} // namespace

// Written by hand, section by section, in the layout of an indented JSON dump: each value is
// appended once, where building a document of ordered members looked every key up again.
std::string SettingsFormat::serialize(const Values& values) {
    // Goes through all the values once per section and picks those of its kind. Entries keep the
    // order of `values`, and an empty section is still written, as {}.
    static constexpr const char* kSections[] = {"ints", "floats", "strings"};
    std::string text = "{\n  \"version\": " + std::to_string(kVersion);
    for (int kind = 0; kind < 3; ++kind) {
        text += ",\n  \"";
        text += kSections[kind];
        text += "\": {";
        bool first = true;
        for (const auto& [key, value] : values) {
            if (kindOf(value) != kind) continue;
            // The separator goes before each entry, so no comma is left after the last, which JSON
            // would not allow.
            text += first ? "\n    " : ",\n    ";
            text += entryText(key, value);
            first = false;
        }
        text += first ? "}" : "\n  }";
    }
    text += "\n}\n";
    return text;
}

// `"score": 7` is 10 characters and counts as 16. The first entry of a section has no comma before
// it but is counted as if it had.
std::size_t SettingsFormat::entryBytes(std::string_view key, const Value& value) {
    return entryText(key, value).size() + 6; // the indent, and a comma and a line's end
}

// Settings starts from this total and then adds and subtracts entryBytes() as values change, so
// both must count alike.
std::size_t SettingsFormat::savedBytes(const Values& values) {
    std::size_t bytes = kFrameBytes;
    for (const auto& [key, value] : values)
        bytes += entryBytes(key, value);
    return bytes;
}

std::string SettingsFormat::tooLarge(std::size_t bytes) {
    return "it is " + std::to_string(bytes) + " bytes, more than the " + std::to_string(kMaxFileBytes) +
           " a settings file may hold";
}

std::string SettingsFormat::tooManyKeys() {
    return "it holds more than the " + std::to_string(kMaxKeys) + " keys a settings file may hold";
}

// The reasons start with a verb because callers put the key in front of them. Length is counted in
// bytes, not characters.
std::optional<std::string> SettingsFormat::keyProblem(std::string_view key) {
    if (key.empty()) return "is empty";
    if (key.size() > kMaxKeyBytes)
        return "is " + std::to_string(key.size()) + " bytes long, more than " + std::to_string(kMaxKeyBytes);
    if (!isValidUtf8(key)) return "is not valid UTF-8";
    return std::nullopt;
}

bool SettingsFormat::isValidUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t n = utf8SequenceAt(text, i);
        if (n == 0) return false;
        i += n;
    }
    return true;
}

// Makes any bytes fit for one log line: control characters and broken UTF-8 become escapes, a line
// feed \x0a. Quotes and backslashes pass unchanged, so the result is for reading and cannot be
// turned back.
std::string SettingsFormat::printable(std::string_view text) {
    constexpr std::size_t kShown = 64;
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    std::size_t i = 0;
    // The limit counts bytes of the input and is tested between characters, so a four-byte one
    // starting at byte 63 is still shown whole.
    while (i < text.size() && i < kShown) {
        const auto b = static_cast<unsigned char>(text[i]);
        const std::size_t n = utf8SequenceAt(text, i);
        if (n == 0 || b < 0x20 || b == 0x7f) {
            out += "\\x";
            out += kHex[b >> 4];
            out += kHex[b & 0xf];
            // Moves on a single byte, so that a valid character right after a bad byte is still
            // recognised.
            ++i;
        } else {
            out.append(text.substr(i, n));
            i += n;
        }
    }
    if (i < text.size()) out += "...";
    return out;
}

} // namespace engine
