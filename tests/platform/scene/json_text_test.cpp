// The scene reader's two JSON readers: the fast one must build exactly the tree the careful one
// builds, kinds of numbers included, and a text it cannot read must still be refused with the
// careful reader's words and line.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/JsonText.h"

namespace {

using engine::JsonText;
using Json = nlohmann::json;

// The tree written out with the kind of every value, so an unsigned 5 and a signed 5, or 1 and
// 1.0, differ.
std::string typed(const Json& j) {
    switch (j.type()) {
    case Json::value_t::object: {
        std::string out = "{";
        for (auto& [k, v] : j.items())
            out += Json(k).dump() + ":" + typed(v) + ",";
        return out + "}";
    }
    case Json::value_t::array: {
        std::string out = "[";
        for (auto& v : j)
            out += typed(v) + ",";
        return out + "]";
    }
    case Json::value_t::number_unsigned:
        return std::string("u").append(j.dump());
    case Json::value_t::number_integer:
        return std::string("i").append(j.dump());
    case Json::value_t::number_float:
        return std::string("f").append(j.dump());
    default:
        return j.dump();
    }
}

std::string nested(int depth) {
    return std::string(depth, '[') + std::string(depth, ']');
}

struct Case {
    const char* name;
    std::string text;
    bool fastReads;
};

class JsonReaders : public testing::TestWithParam<Case> {};

TEST_P(JsonReaders, AgreeOnTheTreeOrOnWhyNot) {
    const Case& c = GetParam();
    Json fast, careful, read;
    const bool fastRead = JsonText::parseFast(c.text, fast);
    const auto why = JsonText::parseCarefully(c.text, careful);
    EXPECT_EQ(fastRead, c.fastReads);
    if (fastRead) {
        ASSERT_EQ(why, std::nullopt);
        EXPECT_EQ(typed(fast), typed(careful));
    }
    EXPECT_EQ(JsonText::parse(c.text, read), why);
    EXPECT_EQ(typed(read), typed(careful));
}

INSTANTIATE_TEST_SUITE_P(
    Texts, JsonReaders,
    testing::Values(
        Case{"Numbers",
             R"({"n": [0, 7, -2, -0.0, 3.5, 1e2, 1E-2, 0.1, 5e-324, 1e-400, 1.7976931348623157e308,
                 9223372036854775807, 9223372036854775808, 18446744073709551615, -9223372036854775808]})",
             true},
        Case{"Strings", R"(["", "a\"b\\c\/d\b\f\n\r\t", "\u00e9\u20ac\ud83d\ude00", "ü€😀", "\u0000x"])",
             true},
        Case{"KindsAndOrder", R"({"z": null, "a": true, "m": false, "": {}, "l": [], "o": {"y": [{}]}})",
             true},
        Case{"OnlyAValue", " \n 42 \t", true}, Case{"AtTheDepthLimit", nested(JsonText::kMaxDepth), true},
        Case{"PastTheDepthLimit", nested(JsonText::kMaxDepth + 1), false},
        Case{"AKeyTwice", "{\"a\": {\"b\": 1,\n \"b\": 2}}", false},
        Case{"ANumberTooLarge", "[1,\n 1e400]", false},
        Case{"AWholeNumberPastUnsigned", "[18446744073709551616]", false},
        Case{"BrokenUtf8", "[\"\xff\"]", false}, Case{"ALoneSurrogate", R"(["\ud800"])", false},
        Case{"TrailingText", "{}\n\nx", false}, Case{"ATrailingComma", "[1,\n2,\n]", false},
        Case{"Empty", "", false}),
    [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// "-0" is the one text the two read as different kinds of the same number: the careful reader's
// signed 0, the fast reader's unsigned one. Either reads as the whole number 0 everywhere.
TEST(JsonReadersMinusZero, IsTheWholeNumberZero) {
    Json read;
    ASSERT_EQ(JsonText::parse("[-0]", read), std::nullopt);
    EXPECT_TRUE(read[0].is_number_integer());
    EXPECT_EQ(read[0].get<long long>(), 0);
    EXPECT_EQ(read, Json::parse("[0]"));
}

} // namespace
