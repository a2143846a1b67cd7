/*
 * Drives a small key-value settings store against real files: what it keeps, what it refuses, and
 * what happens when reading or writing fails. The common pattern is to set values, flush, and open
 * a second store on the same path, so that what is read comes from the file and not from memory.
 * The stores mostly share the fixture's log, and its line count is part of what is checked: quiet
 * on success, a single line where something goes wrong. Tables of cases cover damaged content,
 * failed write steps, refused values and special file entries.
 */
#include "platform/settings/Settings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <random>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using engine::Log;
using engine::Settings;

// Gives each test its own folder and settings path. Stores that take log_ add to one list, so a
// line count covers all the stores a test opened with it.
class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "." + info->name();
        // Parameterised names contain slashes, as in
        // Contents/SettingsDamagedFileTest.IsSetAsideAndDefaultsAreUsed/Empty, which would
        // otherwise become nested folders.
        for (char& c : name)
            if (c == '/') c = '_';
        // One folder per process too: the same test may run in another checkout at the same time.
        dir_ =
            fs::path(::testing::TempDir()) / "gripline_settings" / (name + "-" + std::to_string(::getpid()));
        // A killed run leaves its folder behind, and process ids come round again.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        path_ = (dir_ / Settings::kFileName).string();
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Binary mode keeps the bytes exact for comparison. A file that cannot be opened reads as an
    // empty string.
    static std::string readFile(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    static void writeFile(const std::string& path, const std::string& text) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << text;
    }

    // A first run that saved `chapter`.
    void saveChapter(int chapter) {
        // Uses its own log, so this preparation leaves no trace in log_, whose lines the tests
        // count.
        Log log;
        Settings first(log);
        ASSERT_TRUE(first.open(path_));
        first.setInt("chapter", chapter);
        ASSERT_TRUE(first.flush());
    }

    std::string logText() const {
        std::string all;
        for (const auto& line : log_.lines())
            all += line.text + "\n";
        return all;
    }
    int errorLines() const {
        int n = 0;
        for (const auto& line : log_.lines())
            n += line.level == Log::Level::Error;
        return n;
    }
    // Holds only if the whole log is one line containing each part. An empty part is found in
    // every text, which is how a damaged case without a reason passes.
    bool onlyLineMentions(std::initializer_list<std::string> parts) const {
        if (log_.lines().size() != 1) return false;
        for (const auto& p : parts)
            if (log_.lines()[0].text.find(p) == std::string::npos) return false;
        return true;
    }

    fs::path dir_;
    std::string path_;
    Log log_;
};

TEST_F(SettingsTest, EachKindRoundTripsThroughTheFile) {
    // 256 bytes is the longest key accepted; 257 is refused further down.
    const std::string longKey(256, 'k');
    // The zero byte is added as a character, since inside the literal it would end the text when
    // the string is built from it.
    const std::string oddText = std::string("quote \" backslash \\ newline \n tab \t nul ") + '\0' + " end";
    {
        Settings s(log_);
        ASSERT_TRUE(s.open(path_));
        EXPECT_TRUE(s.setInt("chapter", 3));
        EXPECT_TRUE(s.setInt("lowest", std::numeric_limits<int>::min()));
        EXPECT_TRUE(s.setInt("highest", std::numeric_limits<int>::max()));
        EXPECT_TRUE(s.setFloat("volume", 0.1f));
        EXPECT_TRUE(s.setFloat("largest", std::numeric_limits<float>::max()));
        EXPECT_TRUE(s.setFloat("tiny", std::numeric_limits<float>::denorm_min()));
        EXPECT_TRUE(s.setFloat("negativeZero", -0.0f));
        EXPECT_TRUE(s.setString("name", "Größe 🙂"));
        EXPECT_TRUE(s.setString("odd", oddText));
        EXPECT_TRUE(s.setString("empty", ""));
        EXPECT_TRUE(s.setInt(longKey, 7));
        EXPECT_TRUE(s.setInt("schlüssel", 9));
        ASSERT_TRUE(s.flush());
    }
    // The first store is gone by now, so these values can only come from the file. They are
    // compared exactly: the text written for a float must lead back to the same float, even at the
    // smallest denormal.
    Settings second(log_);
    ASSERT_TRUE(second.open(path_));
    EXPECT_EQ(second.getInt("chapter"), 3);
    EXPECT_EQ(second.getInt("lowest"), std::numeric_limits<int>::min());
    EXPECT_EQ(second.getInt("highest"), std::numeric_limits<int>::max());
    EXPECT_EQ(second.getFloat("volume"), 0.1f);
    EXPECT_EQ(second.getFloat("largest"), std::numeric_limits<float>::max());
    EXPECT_EQ(second.getFloat("tiny"), std::numeric_limits<float>::denorm_min());
    EXPECT_TRUE(second.hasKey("negativeZero"));
    // -0.0f equals 0.0f under ==, so the sign bit is checked instead; the default of 1.0f would
    // show up a missing key.
    EXPECT_TRUE(std::signbit(second.getFloat("negativeZero", 1.0f)));
    EXPECT_EQ(second.getString("name"), "Größe 🙂");
    EXPECT_EQ(second.getString("odd"), oddText);
    EXPECT_TRUE(second.hasKey("empty"));
    // The default differs from the stored empty text, so a key that holds nothing is told apart
    // from one that is absent.
    EXPECT_EQ(second.getString("empty", "default"), "");
    EXPECT_EQ(second.getInt(longKey), 7);
    EXPECT_EQ(second.getInt("schlüssel"), 9);
    EXPECT_TRUE(log_.lines().empty());
}

TEST_F(SettingsTest, FileIsSortedReadableJson) {
    Settings s(log_);
    ASSERT_TRUE(s.open(path_));
    s.setInt("chapter", 2);
    s.setInt("TotalPassChapter", 3);
    s.setFloat("volume", 0.1f);
    s.setString("name", "a");
    ASSERT_TRUE(s.flush());
    // Keys are ordered by their bytes, so the capital comes first although chapter was stored
    // first. The float is written in its short form, 0.1, not as the longer decimal value of the
    // nearest float.
    EXPECT_EQ(readFile(path_), R"({
  "version": 1,
  "ints": {
    "TotalPassChapter": 3,
    "chapter": 2
  },
  "floats": {
    "volume": 0.1
  },
  "strings": {
    "name": "a"
  }
}
)");
}

// Getters do not convert between kinds: a key that holds another kind is answered with the
// default, just like an absent one.
TEST_F(SettingsTest, MissingKeyOrOtherKindGivesTheDefault) {
    Settings s(log_);
    ASSERT_TRUE(s.open(path_));
    EXPECT_FALSE(s.hasKey("chapter"));
    EXPECT_EQ(s.getInt("chapter", 5), 5);
    EXPECT_EQ(s.getFloat("chapter", 1.5f), 1.5f);
    EXPECT_EQ(s.getString("chapter", "none"), "none");

    s.setInt("chapter", 2);
    EXPECT_EQ(s.getFloat("chapter", 1.5f), 1.5f);
    EXPECT_EQ(s.getString("chapter", "none"), "none");

    // A key holds one value: storing another kind replaces it, and the file still reads back.
    s.setString("chapter", "two");
    EXPECT_EQ(s.getInt("chapter", 5), 5);
    // Had the whole number stayed beside the text, the file would name the key in two sections,
    // which open refuses as damaged.
    ASSERT_TRUE(s.flush());
    Settings second(log_);
    ASSERT_TRUE(second.open(path_));
    EXPECT_EQ(second.getString("chapter"), "two");
    EXPECT_EQ(second.getInt("chapter", 5), 5);
    EXPECT_TRUE(log_.lines().empty());
}

TEST_F(SettingsTest, WritesWaitForFlush) {
    Settings s(log_);
    ASSERT_TRUE(s.open(path_));
    s.setInt("chapter", 1);
    s.setInt("TotalPassChapter", 1);
    EXPECT_TRUE(s.dirty());
    EXPECT_FALSE(fs::exists(path_));

    ASSERT_TRUE(s.flush());
    EXPECT_FALSE(s.dirty());
    EXPECT_TRUE(fs::exists(path_));

    // Nothing changed, so nothing is written: a removed file stays removed.
    fs::remove(path_);
    // Storing the value already held is not a change, so flush returns true without touching the
    // disk.
    s.setInt("chapter", 1);
    EXPECT_FALSE(s.dirty());
    EXPECT_TRUE(s.flush());
    EXPECT_FALSE(fs::exists(path_));
}

TEST_F(SettingsTest, DestroyingTheStoreSavesPendingChanges) {
    {
        Settings s(log_);
        ASSERT_TRUE(s.open(path_));
        // No flush here: the destructor at the closing brace has to write.
        s.setInt("breakGlass", 1);
    }
    Settings second(log_);
    ASSERT_TRUE(second.open(path_));
    EXPECT_EQ(second.getInt("breakGlass"), 1);
}

TEST_F(SettingsTest, DeletionsArePersisted) {
    {
        Settings s(log_);
        ASSERT_TRUE(s.open(path_));
        s.setInt("a", 1);
        s.setFloat("b", 2.0f);
        s.setString("c", "3");
        ASSERT_TRUE(s.flush());
        EXPECT_TRUE(s.deleteKey("a"));
        // The result tells whether there was something to delete.
        EXPECT_FALSE(s.deleteKey("a"));
        ASSERT_TRUE(s.flush());
    }
    {
        Settings s(log_);
        ASSERT_TRUE(s.open(path_));
        EXPECT_FALSE(s.hasKey("a"));
        EXPECT_EQ(s.getFloat("b"), 2.0f);
        s.deleteAll();
        EXPECT_FALSE(s.hasKey("b"));
        ASSERT_TRUE(s.flush());
    }
    Settings s(log_);
    ASSERT_TRUE(s.open(path_));
    EXPECT_FALSE(s.hasKey("b"));
    EXPECT_FALSE(s.hasKey("c"));
}

TEST_F(SettingsTest, FirstWriteCreatesTheFolder) {
    // Neither folder exists yet. A missing file, even with its folders missing, is a normal first
    // start, so open succeeds.
    const std::string nested = (dir_ / "user" / "data" / Settings::kFileName).string();
    Settings s(log_);
    ASSERT_TRUE(s.open(nested));
    s.setInt("chapter", 4);
    ASSERT_TRUE(s.flush());
    Settings second(log_);
    ASSERT_TRUE(second.open(nested));
    EXPECT_EQ(second.getInt("chapter"), 4);
}

TEST(SettingsDefaultPath, AppendsTheFileNameToTheDataFolder) {
    // A trailing slash is not doubled, and with no folder the bare file name is left, relative to
    // the working directory.
    EXPECT_EQ(Settings::defaultPathIn("/home/p/.local/share/Gripline/"),
              "/home/p/.local/share/Gripline/settings.json");
    EXPECT_EQ(Settings::defaultPathIn("/data/files"), "/data/files/settings.json");
    EXPECT_EQ(Settings::defaultPathIn(""), "settings.json");
}

struct DamagedCase {
    const char* name;
    std::string content;
    std::string reason = {}; // the log line holds it, when given
};

// A valid file of `keys` whole numbers, as the game writes it.
std::string fileOfKeys(std::size_t keys) {
    // A comma goes before every key but the first, so none is left trailing: two keys give k0 and
    // k1 on lines of their own. Line breaks and indents match what the store writes.
    std::string text = "{\n  \"version\": 1,\n  \"ints\": {";
    for (std::size_t i = 0; i < keys; ++i)
        text += (i ? ",\n    \"k" : "\n    \"k") + std::to_string(i) + "\": 1";
    return text + "\n  }\n}\n";
}

// `keys` texts of `length` bytes with no space between them: about 100 bytes a key.
std::string tightStrings(std::size_t keys, std::size_t length) {
    // With 10000 keys of 88 bytes this gives 988915 bytes, under the bound of 1048576. Saving adds
    // six bytes to each key (a line break, four spaces of indent and a space after the colon), so
    // 60000 more take it past the bound.
    std::string text = "{\"version\":1,\"strings\":{";
    for (std::size_t i = 0; i < keys; ++i)
        text += (i ? ",\"k" : "\"k") + std::to_string(i) + "\":\"" + std::string(length, 'x') + "\"";
    return text + "}}";
}
// GoogleTest finds this by the argument's type and prints the case name in place of the raw bytes
// of the struct.
void PrintTo(const DamagedCase& c, std::ostream* os) {
    *os << c.name;
}

class SettingsDamagedFileTest : public SettingsTest, public ::testing::WithParamInterface<DamagedCase> {};

// Acceptance is all or nothing: in OtherVersion, chapter is perfectly readable as 1, yet the store
// must answer with the default -1. The refused file moves to a new name, which frees the path for
// the next save and keeps its bytes.
TEST_P(SettingsDamagedFileTest, IsSetAsideAndDefaultsAreUsed) {
    const std::string content = GetParam().content;
    writeFile(path_, content);
    const std::string aside = path_ + ".damaged";

    Settings s(log_);
    EXPECT_FALSE(s.open(path_));
    EXPECT_FALSE(s.hasKey("chapter"));
    EXPECT_EQ(s.getInt("chapter", -1), -1);
    EXPECT_FALSE(fs::exists(path_));
    EXPECT_EQ(readFile(aside), content);
    // The space after the path matters: the name set aside begins with the same path, so without
    // the space that name alone would satisfy both parts.
    EXPECT_TRUE(onlyLineMentions({path_ + " ", aside, GetParam().reason})) << logText();
    EXPECT_EQ(errorLines(), 1);

    // The game goes on saving into a fresh file; the damaged one is kept as it was.
    s.setInt("chapter", 1);
    ASSERT_TRUE(s.flush());
    Settings second(log_);
    EXPECT_TRUE(second.open(path_));
    EXPECT_EQ(second.getInt("chapter"), 1);
    EXPECT_EQ(readFile(aside), content);
    // The later save and the second open add nothing to the line from the first open.
    EXPECT_EQ(log_.lines().size(), 1u);
}

// Several rows sit past a limit. 4294967296 is 2 to the 32nd and would wrap to 0 in 32 bits; 1e39
// is above the largest float, about 3.4e38; the key of 257 bytes is one byte too long.
// LargerThanTheBound is 14 bytes of valid JSON and 1048576 spaces, hence the 1048590 in its
// message. The 100000 open brackets could exhaust the stack of a parser that recurses at each
// level. Rows with a reason also tie down the text of the log line.
INSTANTIATE_TEST_SUITE_P(
    Contents, SettingsDamagedFileTest,
    ::testing::Values(
        DamagedCase{"Empty", ""}, DamagedCase{"OnlyWhitespace", " \n\t"},
        DamagedCase{"Garbage", "\x01\x02 this is not json \xff"},
        DamagedCase{"Truncated", R"({"version": 1, "ints": {"chapter": 3)"},
        DamagedCase{"CutInsideString", R"({"version": 1, "strings": {"name": "ab)"},
        DamagedCase{"TrailingGarbage", R"({"version": 1} x)"}, DamagedCase{"TopLevelList", "[1, 2]"},
        DamagedCase{"TopLevelNumber", "3"}, DamagedCase{"NoVersion", R"({"ints": {"chapter": 1}})"},
        DamagedCase{"OtherVersion", R"({"version": 2, "ints": {"chapter": 1}})"},
        DamagedCase{"VersionAsObject", R"({"version": {}, "ints": {}})"},
        DamagedCase{"UnknownMember", R"({"version": 1, "bools": {}})"},
        DamagedCase{"SectionNotAnObject", R"({"version": 1, "ints": 5})"},
        DamagedCase{"StringAsInt", R"({"version": 1, "ints": {"chapter": "3"}})"},
        DamagedCase{"FractionAsInt", R"({"version": 1, "ints": {"chapter": 2.5}})"},
        DamagedCase{"IntTooLarge", R"({"version": 1, "ints": {"chapter": 4294967296}})"},
        DamagedCase{"IntHuge", R"({"version": 1, "ints": {"chapter": 18446744073709551615}})"},
        DamagedCase{"NullAsInt", R"({"version": 1, "ints": {"chapter": null}})"},
        DamagedCase{"BoolAsInt", R"({"version": 1, "ints": {"chapter": true}})"},
        DamagedCase{"NestedObject", R"({"version": 1, "ints": {"chapter": {"x": 1}}})"},
        DamagedCase{"ListAsInt", R"({"version": 1, "ints": {"chapter": [1]}})"},
        DamagedCase{"StringAsFloat", R"({"version": 1, "floats": {"volume": "loud"}})"},
        DamagedCase{"FloatTooLarge", R"({"version": 1, "floats": {"volume": 1e39}})"},
        DamagedCase{"NumberAsString", R"({"version": 1, "strings": {"name": 5}})"},
        DamagedCase{"KeyInTwoSections", R"({"version": 1, "ints": {"a": 1}, "strings": {"a": "x"}})"},
        DamagedCase{"KeyTwice", R"({"version": 1, "ints": {"a": 1, "a": 2}})"},
        DamagedCase{"SectionTwice", R"({"version": 1, "ints": {"a": 1}, "ints": {"b": 2}})"},
        DamagedCase{"EmptyKey", R"({"version": 1, "ints": {"": 1}})"},
        DamagedCase{"KeyTooLong", R"({"version": 1, "ints": {")" + std::string(257, 'k') + R"(": 1}})"},
        DamagedCase{"InvalidUtf8", "{\"version\": 1, \"strings\": {\"name\": \"\xc0\xaf\"}}"},
        DamagedCase{"DeepNesting", std::string(100000, '[')},
        // The bounds: a file past them is not the game's, and reading it must not hold up the start.
        DamagedCase{"OneKeyTooMany", fileOfKeys(10001), "more than the 10000 keys"},
        DamagedCase{"LargerThanTheBound", R"({"version": 1})" + std::string(1 << 20, ' '),
                    "it is 1048590 bytes, more than the 1048576"},
        // Within the bounds as written, but not once saved with the game's spacing.
        DamagedCase{"WouldSaveLargerThanTheBound", tightStrings(10000, 88), "it would save as"}),
    [](const ::testing::TestParamInfo<DamagedCase>& info) { return std::string(info.param.name); });

TEST_F(SettingsTest, SetAsideNeverOverwritesAnEarlierDamagedFile) {
    writeFile(path_ + ".damaged", "first");
    writeFile(path_ + ".damaged-1", "second");
    writeFile(path_, "third");

    Settings s(log_);
    EXPECT_FALSE(s.open(path_));
    EXPECT_EQ(readFile(path_ + ".damaged"), "first");
    EXPECT_EQ(readFile(path_ + ".damaged-1"), "second");
    // The first two names are taken, so the next free one ends in 2; a plain rename onto an
    // existing file would replace it silently.
    EXPECT_EQ(readFile(path_ + ".damaged-2"), "third");
    EXPECT_TRUE(onlyLineMentions({path_ + ".damaged-2"}));
}

// A folder at the path stands for something that cannot be read as a file. It is neither renamed
// nor replaced, so flush has to fail while values go on working in memory, and the failed flush
// adds no second line to the log.
TEST_F(SettingsTest, UnreadableFileIsLeftAlone) {
    fs::create_directory(path_);
    Settings s(log_);
    EXPECT_FALSE(s.open(path_));
    EXPECT_TRUE(onlyLineMentions({path_}));
    EXPECT_TRUE(s.setInt("chapter", 1));
    EXPECT_FALSE(s.flush());
    EXPECT_TRUE(fs::is_directory(path_));
    EXPECT_EQ(s.getInt("chapter"), 1);
    EXPECT_EQ(log_.lines().size(), 1u);
}

// Either outcome is acceptable for a changed text, since some edits leave valid settings behind.
// What must hold is that the bytes survive: an accepted file is unchanged in place, and a refused
// one is whole under its new name.
TEST_F(SettingsTest, ArbitraryBytesNeverCrashAndNeverLoseTheFile) {
    std::string valid;
    {
        Log quiet;
        Settings s(quiet);
        ASSERT_TRUE(s.open(path_));
        s.setInt("chapter", 3);
        s.setFloat("volume", 0.5f);
        s.setString("name", "x");
        ASSERT_TRUE(s.flush());
        valid = readFile(path_);
    }
    // The fixed seed, with plain remainders instead of library distributions, gives the same 400
    // texts in each run, so a failing round can be repeated.
    std::mt19937 rng(20240611);
    for (int round = 0; round < 400; ++round) {
        std::string text = valid;
        const int edits = 1 + static_cast<int>(rng() % 4);
        // Erasing can use up the text, and a remainder by size zero is undefined, so the loop
        // stops there.
        for (int e = 0; e < edits && !text.empty(); ++e) {
            const std::size_t at = rng() % text.size();
            switch (rng() % 3) {
            case 0:
                text[at] = static_cast<char>(rng() % 256);
                break;
            case 1:
                text.erase(at, 1 + rng() % 8);
                break;
            default:
                // Twelve characters that matter to JSON, and at index 12 the literal's closing
                // NUL, so a zero byte can go in too.
                text.insert(at, 1, "{}[]\":,0e-\\u"[rng() % 13]);
                break;
            }
        }
        // A damaged file left from the round before would push this one on to the name ending in
        // .damaged-1, and the check below would read the wrong file.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        writeFile(path_, text);

        Log log;
        Settings s(log);
        if (s.open(path_)) {
            EXPECT_EQ(readFile(path_), text);
            EXPECT_TRUE(log.lines().empty());
        } else {
            EXPECT_EQ(readFile(path_ + ".damaged"), text) << "round " << round;
            EXPECT_EQ(log.lines().size(), 1u);
        }
    }
}

TEST_F(SettingsTest, StaleTemporaryFileFromAnInterruptedWriteIsIgnored) {
    saveChapter(1);
    // A run that died after writing its temporary file but before the rename.
    writeFile(path_ + ".tmp", R"({"version": 1, "ints": {"chapter": 5}})");

    Settings s(log_);
    ASSERT_TRUE(s.open(path_));
    // 5 here would mean that the leftover had been read.
    EXPECT_EQ(s.getInt("chapter"), 1);
    s.setInt("TotalPassChapter", 2);
    ASSERT_TRUE(s.flush());
    // Flush goes through the same temporary name and renames it into place, so the leftover is
    // used up.
    EXPECT_FALSE(fs::exists(path_ + ".tmp"));

    Settings second(log_);
    ASSERT_TRUE(second.open(path_));
    EXPECT_EQ(second.getInt("chapter"), 1);
    EXPECT_EQ(second.getInt("TotalPassChapter"), 2);
    EXPECT_TRUE(log_.lines().empty());
}

class SettingsFailedWriteTest : public SettingsTest,
                                public ::testing::WithParamInterface<Settings::WriteStep> {};

// The new text goes to a temporary file that replaces the old one only in the last step, so a
// failure at any step leaves the old file whole. The value stays in memory and the store stays
// dirty, which is what makes a later flush try again.
TEST_P(SettingsFailedWriteTest, KeepsTheOldFileAndTheValuesInMemory) {
    saveChapter(1);
    const std::string before = readFile(path_);

    Settings s(log_);
    ASSERT_TRUE(s.open(path_));
    s.setInt("chapter", 2);
    // Stays in force until set back to None below, so the second flush fails at the same step.
    s.failWritesAtForTesting(GetParam());
    EXPECT_FALSE(s.flush());
    EXPECT_EQ(readFile(path_), before);
    EXPECT_FALSE(fs::exists(path_ + ".tmp"));
    EXPECT_EQ(s.getInt("chapter"), 2);
    EXPECT_TRUE(s.dirty());
    EXPECT_TRUE(onlyLineMentions({path_}));
    EXPECT_EQ(errorLines(), 1);

    // Every frame flushes; the same failure is reported once.
    EXPECT_FALSE(s.flush());
    EXPECT_EQ(log_.lines().size(), 1u);

    s.failWritesAtForTesting(Settings::WriteStep::None);
    // No new value is set before this: the flush has work to do only because the failures left the
    // store dirty.
    EXPECT_TRUE(s.flush());
    Settings second(log_);
    ASSERT_TRUE(second.open(path_));
    EXPECT_EQ(second.getInt("chapter"), 2);
    EXPECT_EQ(log_.lines().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Steps, SettingsFailedWriteTest,
                         ::testing::Values(Settings::WriteStep::CreateFolder,
                                           Settings::WriteStep::OpenTemporary,
                                           Settings::WriteStep::WriteTemporary,
                                           Settings::WriteStep::SyncTemporary, Settings::WriteStep::Rename),
                         [](const ::testing::TestParamInfo<Settings::WriteStep>& info) {
                             // There is no default label, so a compiler that warns about unhandled
                             // enumerators points here when a step is added.
                             switch (info.param) {
                             case Settings::WriteStep::CreateFolder:
                                 return "CreateFolder";
                             case Settings::WriteStep::OpenTemporary:
                                 return "OpenTemporary";
                             case Settings::WriteStep::WriteTemporary:
                                 return "WriteTemporary";
                             case Settings::WriteStep::SyncTemporary:
                                 return "SyncTemporary";
                             case Settings::WriteStep::Rename:
                                 return "Rename";
                             case Settings::WriteStep::None:
                                 break;
                             }
                             return "None";
                         });

struct RefusedCase {
    const char* name;
    // Passes on the setter's own result, which must be false.
    std::function<bool(Settings&)> store;
    const char* why;
};
void PrintTo(const RefusedCase& c, std::ostream* os) {
    *os << c.name;
}

class SettingsRefusedTest : public SettingsTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(SettingsRefusedTest, IsLoggedAndChangesNothing) {
    Settings s(log_);
    ASSERT_TRUE(s.open(path_));
    s.setString("name", "before");
    s.setFloat("volume", 0.5f);
    // Saving first leaves nothing pending, so dirty() afterwards shows whether the refused call
    // changed anything.
    ASSERT_TRUE(s.flush());

    EXPECT_FALSE(GetParam().store(s));
    EXPECT_FALSE(s.dirty());
    EXPECT_EQ(s.getString("name"), "before");
    EXPECT_EQ(s.getFloat("volume"), 0.5f);
    EXPECT_TRUE(onlyLineMentions({GetParam().why})) << logText();
    EXPECT_EQ(errorLines(), 1);
}

// The byte strings each break UTF-8 differently: c0 af spells a slash in two bytes where one is
// enough, ed a0 80 is the surrogate U+D800, e2 82 lacks its third byte, and f4 90 80 80 would be
// U+110000, one past the last code point. In the size rows the value alone is 1048576 bytes, so
// with its key and the braces the file would pass the bound. Replacing a value is measured as
// well, and the earlier one must stay.
INSTANTIATE_TEST_SUITE_P(
    KeysAndValues, SettingsRefusedTest,
    ::testing::Values(
        RefusedCase{"EmptyKey", [](Settings& s) { return s.setInt("", 1); }, "empty"},
        RefusedCase{"KeyTooLong", [](Settings& s) { return s.setInt(std::string(257, 'k'), 1); },
                    "257 bytes"},
        RefusedCase{"StrayContinuationByte",
                    [](Settings& s) {
                        // The literal is split because a hex escape takes every hex digit that
                        // follows, and a, b and c are hex digits.
                        return s.setInt("\x80"
                                        "abc",
                                        1);
                    },
                    "UTF-8"},
        RefusedCase{"OverlongSlash", [](Settings& s) { return s.setFloat("\xc0\xaf", 1.0f); }, "UTF-8"},
        RefusedCase{"Surrogate", [](Settings& s) { return s.setString("\xed\xa0\x80", "x"); }, "UTF-8"},
        RefusedCase{"CutSequence", [](Settings& s) { return s.setInt("ab\xe2\x82", 1); }, "UTF-8"},
        RefusedCase{"BeyondUnicode", [](Settings& s) { return s.setInt("\xf4\x90\x80\x80", 1); }, "UTF-8"},
        RefusedCase{"InvalidStringValue", [](Settings& s) { return s.setString("name", "caf\xe9"); },
                    "UTF-8"},
        RefusedCase{"NaN", [](Settings& s) { return s.setFloat("volume", std::nanf("")); }, "finite"},
        RefusedCase{"Infinity",
                    [](Settings& s) { return s.setFloat("volume", std::numeric_limits<float>::infinity()); },
                    "finite"},
        RefusedCase{"NegativeInfinity",
                    [](Settings& s) { return s.setFloat("volume", -std::numeric_limits<float>::infinity()); },
                    "finite"},
        // What the next start would refuse to read is not stored.
        RefusedCase{"ValueTooLargeForTheFile",
                    [](Settings& s) { return s.setString("long", std::string(1 << 20, 'x')); },
                    "more than the 1048576 it may hold"},
        RefusedCase{"ReplacedByOneTooLarge",
                    [](Settings& s) { return s.setString("name", std::string(1 << 20, 'x')); },
                    "more than the 1048576 it may hold"}),
    [](const ::testing::TestParamInfo<RefusedCase>& info) { return std::string(info.param.name); });

// Only a plain file (or a link to one) is read: a pipe would wait for a writer forever and a link
// to /dev/zero never ends. Whatever stands there is left as it is, and the game plays on defaults.
struct SpecialEntry {
    const char* name;
    std::function<bool(const std::string& path)> make; // false: it cannot be made here
    // Expected in the log line directly after the path and the word is.
    const char* kind;
};
void PrintTo(const SpecialEntry& c, std::ostream* os) {
    *os << c.name;
}

class SettingsSpecialFileTest : public SettingsTest, public ::testing::WithParamInterface<SpecialEntry> {};

TEST_P(SettingsSpecialFileTest, IsRefusedAndLeftUntouched) {
    if (!GetParam().make(path_)) GTEST_SKIP() << "cannot make one here";
    struct stat before {};
    // lstat describes the entry itself and not what a link points to, so a link replaced by a
    // plain file would show up below.
    ASSERT_EQ(::lstat(path_.c_str(), &before), 0);

    Settings s(log_);
    EXPECT_FALSE(s.open(path_));
    EXPECT_EQ(s.getInt("chapter", -1), -1);
    EXPECT_TRUE(onlyLineMentions({path_ + " is " + GetParam().kind, "playing from defaults", "untouched"}))
        << logText();
    EXPECT_TRUE(s.setInt("chapter", 2));
    // Renaming a temporary file onto the path would replace the pipe or the link, so saving is
    // refused as well.
    EXPECT_FALSE(s.flush());

    struct stat after {};
    ASSERT_EQ(::lstat(path_.c_str(), &after), 0);
    EXPECT_EQ(after.st_mode, before.st_mode);
    // Mode and inode number together tell that the same entry still stands there.
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_FALSE(fs::exists(path_ + ".damaged"));
    EXPECT_FALSE(fs::exists(path_ + ".tmp"));
    EXPECT_EQ(log_.lines().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Entries, SettingsSpecialFileTest,
    ::testing::Values(
        SpecialEntry{"Fifo", [](const std::string& p) { return ::mkfifo(p.c_str(), 0644) == 0; },
                     "a pipe (FIFO)"},
        SpecialEntry{"LinkToDevZero",
                     [](const std::string& p) {
                         return fs::exists("/dev/zero") && ::symlink("/dev/zero", p.c_str()) == 0;
                     },
                     "a character device"},
        SpecialEntry{"Folder", [](const std::string& p) { return fs::create_directory(p); }, "a folder"}),
    [](const ::testing::TestParamInfo<SpecialEntry>& info) { return std::string(info.param.name); });

TEST_F(SettingsTest, ALinkToAPlainFileIsReadAndSavedThrough) {
    const std::string real = (dir_ / "real.json").string();
    writeFile(real, R"({"version": 1, "ints": {"chapter": 3}})");
    // path_ itself is only the link; open follows it to the plain file and logs nothing.
    ASSERT_EQ(::symlink(real.c_str(), path_.c_str()), 0);
    Settings s(log_);
    ASSERT_TRUE(s.open(path_));
    EXPECT_EQ(s.getInt("chapter"), 3);
    EXPECT_TRUE(log_.lines().empty()) << logText();
}

// At the key bound a new key is refused (the file would not be read back) while those there
// still change; a file of exactly that many keys reads back whole.
TEST_F(SettingsTest, HoldsAtMostTheKeysAFileMayHold) {
    {
        Settings s(log_);
        ASSERT_TRUE(s.open(path_));
        for (int i = 0; i < 10000; ++i)
            ASSERT_TRUE(s.setInt(std::string("k").append(std::to_string(i)), i));
        EXPECT_FALSE(s.setInt("one more", 1));
        EXPECT_TRUE(onlyLineMentions({"\"one more\"", "already hold 10000 keys"})) << logText();
        EXPECT_TRUE(s.setInt("k5", -5));
        EXPECT_TRUE(s.flush());
    }
    Settings again(log_);
    ASSERT_TRUE(again.open(path_));
    EXPECT_EQ(again.values().size(), 10000u);
    EXPECT_EQ(again.getInt("k5"), -5);
    // Deleting brings the count down to 9999, which makes room for the key refused before.
    EXPECT_TRUE(again.deleteKey("k6"));
    EXPECT_TRUE(again.setInt("one more", 1));
    // The one line is the refusal from the first store; reading back and the later changes add
    // none.
    EXPECT_EQ(log_.lines().size(), 1u) << logText();
}

} // namespace
