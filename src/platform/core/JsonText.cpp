/*
 * Turns JSON text into a tree, quickly when it can and carefully when it must. parse() first lets
 * simdjson read the text and FastTree copy the result. If either refuses, parseCarefully() reads
 * the same text again with TreeBuilder and has the last word, both on whether the text is accepted
 * and on what the message says. The two readers must keep the same depth limit and kinds of
 * numbers, or the tree would depend on which one read it. readFile() stands apart and fetches a
 * file's bytes.
 */
#include "platform/core/JsonText.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <simdjson.h>
#include <sstream>
#include <vector>

namespace engine {

namespace {

using Json = nlohmann::json;

// Builds the tree event by event, so that duplicate keys and deep nesting are seen where they
// occur, and the parser's own errors arrive with their position instead of as exceptions.
class TreeBuilder : public nlohmann::json_sax<Json> {
public:
    TreeBuilder(Json& root, int maxDepth) : root_(root), maxDepth_(maxDepth) {}

    bool null() override { return put(nullptr); }
    bool boolean(bool v) override { return put(v); }
    bool number_integer(number_integer_t v) override { return put(v); }
    bool number_unsigned(number_unsigned_t v) override { return put(v); }
    bool number_float(number_float_t v, const string_t&) override { return put(v); }
    bool string(string_t& v) override { return put(std::move(v)); }
    bool binary(binary_t&) override { return fail("binary data is not JSON"); }

    bool start_object(std::size_t) override { return open(Json::object()); }
    bool end_object() override { return close(); }
    bool start_array(std::size_t) override { return open(Json::array()); }
    bool end_array() override { return close(); }

    bool key(string_t& k) override {
        // Checked here because a second value would silently replace the first in slot(). The
        // member itself is made when its value arrives, so the level holds the key until then.
        Level& top = stack_.back();
        if (top.node->contains(k))
            return fail("the key \"" + k + "\" appears twice in " + pathOf(stack_.size()) +
                        " (only one of them would count)");
        top.key = std::move(k);
        return true;
    }

    bool parse_error(std::size_t position, const std::string&,
                     const nlohmann::detail::exception& e) override {
        // The library's text starts with a tag such as "[json.exception.parse_error.101] ", which
        // is cut off for the person reading the message. 406 is its code for a number out of
        // range.
        std::string what = e.what();
        if (auto end = what.find("] "); what.starts_with("[") && end != std::string::npos)
            what = what.substr(end + 2);
        errorByte_ = position;
        if (e.id == 406)
            problem_ = "a number too large to read: " + what;
        else
            problem_ = "malformed JSON: " + what;
        return false;
    }

    const std::optional<std::string>& problem() const { return problem_; }
    std::optional<std::size_t> errorByte() const { return errorByte_; }
    bool tooDeep() const { return tooDeep_; }

private:
    struct Level {
        Json* node;
        std::string key;   // the key being read, in an object
        std::size_t index; // the item being read, in a list
    };

    // Gives the place for the next value: the root, a new item at the end of a list, or the member
    // under the last key read. The pointers in stack_ stay good because a container gains no item
    // while one of its children is open, so nothing moves under them.
    Json* slot() {
        if (stack_.empty()) return &root_;
        Level& top = stack_.back();
        if (top.node->is_array()) {
            top.node->push_back(nullptr);
            ++top.index;
            return &top.node->back();
        }
        return &(*top.node)[top.key];
    }

    template <class V>
    bool put(V&& v) {
        *slot() = Json(std::forward<V>(v));
        return true;
    }

    bool open(Json empty) {
        // With a limit of 2, "[[" passes, and a third bracket finds two levels open and is
        // refused. FastTree and byteOfDepth() count the same way.
        if (static_cast<int>(stack_.size()) >= maxDepth_) {
            tooDeep_ = true;
            return fail("the JSON nests more than " + std::to_string(maxDepth_) + " deep");
        }
        Json* at = slot();
        *at = std::move(empty);
        stack_.push_back({at, {}, 0});
        return true;
    }

    bool close() {
        stack_.pop_back();
        return true;
    }

    // "/objects/2/components/0": where the object at `depth` levels sits in the file.
    std::string pathOf(std::size_t depth) const {
        // Leaves out the innermost level, whose own key is not part of where it sits. index has
        // already moved past the item being read, hence the 1 taken off: in the third item index
        // is 3 and the path shows 2.
        std::string out;
        for (std::size_t i = 0; i + 1 < depth; ++i) {
            const Level& l = stack_[i];
            out += "/" + (l.node->is_array() ? std::to_string(l.index - 1) : l.key);
        }
        return out.empty() ? "the top-level object" : out;
    }

    bool fail(std::string why) {
        if (!problem_) problem_ = std::move(why);
        return false;
    }

    Json& root_;
    int maxDepth_;
    std::vector<Level> stack_;
    std::optional<std::string> problem_;
    std::optional<std::size_t> errorByte_;
    bool tooDeep_ = false;
};

// Where the brackets first open more than `depth` deep, outside strings.
std::size_t byteOfDepth(std::string_view text, int depth) {
    // Scans the text again, as the parser's event for an opening bracket carries no position. With
    // depth 2, {"a":[[ gives 6, the byte of the third bracket.
    int open = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // The character after a backslash is skipped, so an escaped quote does not end the
            // string.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++open > depth) return i;
        } else if (c == ']' || c == '}') {
            --open;
        }
    }
    return text.size();
}

} // namespace

int JsonText::lineOfByte(std::string_view text, std::size_t byte) {
    // A newline belongs to the line it ends, as the count stops just before byte.
    int line = 1;
    for (std::size_t i = 0; i < text.size() && i < byte; ++i)
        if (text[i] == '\n') ++line;
    return line;
}

namespace {

// The tree of a document that simdjson has read and checked, as the careful reader would build
// it, with the same kinds of numbers (a whole number from 0 up is unsigned). False when the
// document is one the careful reader refuses (a key twice, nesting too deep), so that it can say
// why and where.
class FastTree {
public:
    explicit FastTree(int maxDepth) : maxDepth_(maxDepth) {}

    bool build(simdjson::dom::element e, Json& out, int depth = 0) {
        using Type = simdjson::dom::element_type;
        switch (e.type()) {
        case Type::ARRAY: {
            if (depth >= maxDepth_) return false;
            simdjson::dom::array items;
            if (e.get_array().get(items) != simdjson::SUCCESS) return false;
            out = Json(Json::value_t::array);
            auto& list = out.get_ref<Json::array_t&>();
            list.reserve(items.size());
            for (simdjson::dom::element item : items)
                if (!build(item, list.emplace_back(), depth + 1)) return false;
            return true;
        }
        case Type::OBJECT: {
            if (depth >= maxDepth_) return false;
            simdjson::dom::object given;
            if (e.get_object().get(given) != simdjson::SUCCESS) return false;
            out = Json(Json::value_t::object);
            auto& members = out.get_ref<Json::object_t&>();
            for (simdjson::dom::key_value_pair member : given) {
                // try_emplace leaves an existing member alone and says so, which is how a key
                // given twice is found. The key is copied, as simdjson's strings live no longer
                // than the parser in parseFast().
                auto [at, fresh] = members.try_emplace(std::string(member.key));
                if (!fresh || !build(member.value, at->second, depth + 1)) return false;
            }
            return true;
        }
        case Type::INT64: {
            // simdjson gives small whole numbers as signed, whatever their sign, while the careful
            // reader makes 5 unsigned and -5 signed. Code that asks for the kind must get the same
            // answer from both.
            const std::int64_t v = e.get_int64().value_unsafe();
            if (v >= 0)
                out = Json(static_cast<Json::number_unsigned_t>(v));
            else
                out = Json(static_cast<Json::number_integer_t>(v));
            return true;
        }
        case Type::UINT64:
            out = Json(static_cast<Json::number_unsigned_t>(e.get_uint64().value_unsafe()));
            return true;
        case Type::DOUBLE:
            out = Json(static_cast<Json::number_float_t>(e.get_double().value_unsafe()));
            return true;
        case Type::STRING:
            out = Json(std::string(e.get_string().value_unsafe()));
            return true;
        case Type::BOOL:
            out = Json(e.get_bool().value_unsafe());
            return true;
        case Type::NULL_VALUE:
            out = Json();
            return true;
        }
        return false;
    }

private:
    int maxDepth_;
};

} // namespace

bool JsonText::parseFast(std::string_view text, Json& out, int maxDepth) {
    out = Json();
    simdjson::dom::parser parser;
    simdjson::dom::element root;
    // simdjson copies the text into a padded buffer of its own here, so the view needs no spare
    // bytes behind it.
    if (parser.parse(text.data(), text.size()).get(root) != simdjson::SUCCESS) return false;
    if (FastTree(maxDepth).build(root, out)) return true;
    // A refusal can come halfway through, so the part already built is thrown away.
    out = Json();
    return false;
}

std::optional<std::string> JsonText::parse(std::string_view text, Json& out, int maxDepth) {
    if (parseFast(text, out, maxDepth)) return std::nullopt;
    return parseCarefully(text, out, maxDepth);
}

std::optional<std::string> JsonText::parseCarefully(std::string_view text, Json& out, int maxDepth) {
    out = Json();
    TreeBuilder builder(out, maxDepth);
    const bool parsed = Json::sax_parse(text, &builder, nlohmann::detail::input_format_t::json, true);
    if (parsed && !builder.problem()) return std::nullopt;
    out = Json();
    std::string why = builder.problem().value_or("malformed JSON");
    if (builder.tooDeep())
        return "line " + std::to_string(lineOfByte(text, byteOfDepth(text, maxDepth))) + ": " + why;
    // The position counts the bytes read, with the first as 1, so one is taken off to point at the
    // byte itself. A key given twice has no position and is reported by its path alone.
    if (auto byte = builder.errorByte())
        return "line " + std::to_string(lineOfByte(text, *byte > 0 ? *byte - 1 : 0)) + ": " + why;
    return why;
}

std::optional<std::string> JsonText::readFile(const std::string& path, std::string& out) {
    out.clear();
    std::error_code ec;
    auto status = std::filesystem::status(path, ec);
    if (ec || !std::filesystem::exists(status)) return "no such file";
    // Asked before opening, as a folder may open like a file and a pipe could wait for a writer.
    if (std::filesystem::is_directory(status)) return "it is a folder, not a file";
    if (!std::filesystem::is_regular_file(status)) return "it is not a regular file";
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::string("cannot open it: ") + std::strerror(errno);
    // Read in one piece of the size the file has; a file that grows meanwhile is read to its end.
    out.resize(static_cast<std::size_t>(std::filesystem::file_size(path, ec)));
    if (ec) out.clear();
    in.read(out.data(), static_cast<std::streamsize>(out.size()));
    // If the file shrank after its size was asked, fewer bytes come: 10 asked and 7 read leave 7.
    // The stream has then failed, and the reading of the rest below is skipped.
    out.resize(static_cast<std::size_t>(in.gcount()));
    if (in.bad()) return "cannot read it";
    if (in) {
        std::ostringstream rest;
        rest << in.rdbuf();
        out += std::move(rest).str();
    }
    if (in.bad()) return "cannot read it";
    return std::nullopt;
}

} // namespace engine
