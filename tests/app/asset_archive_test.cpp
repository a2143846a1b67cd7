// A phone's assets are inside the app's package, not files on disk: every asset the game reads goes
// through one reader, so a chapter plays from a single archive with no assets folder to be found.

#include <zip.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>
#include <unistd.h>

#include "platform/core/AssetFiles.h"
#include "platform/core/TypeRegistry.h"
#include "platform/scene/SceneLoader.h"
#include "platform/sdl/SdlAssets.h"
#include "platform/sdl/SdlLibrary.h"
#include "support/ChapterRoutes.h"
#include "support/LevelRun.h"
#include "support/OffscreenDisplay.h"

namespace {

namespace fs = std::filesystem;

// The archive's reader, noting each name the game asked for.
class NotedSource : public engine::AssetSource {
public:
    explicit NotedSource(std::unique_ptr<engine::AssetSource> inner) : inner_(std::move(inner)) {}
    std::optional<std::string> read(const std::string& name, std::string& out) const override {
        std::lock_guard lock(mutex_);
        read_.insert(name);
        return inner_->read(name, out);
    }
    bool has(const std::string& name) const override { return inner_->has(name); }
    std::vector<std::string> list(const std::string& folder) const override { return inner_->list(folder); }
    std::string where() const override { return inner_->where(); }
    std::set<std::string> names() const {
        std::lock_guard lock(mutex_);
        return read_;
    }

private:
    std::unique_ptr<engine::AssetSource> inner_;
    mutable std::mutex mutex_;
    mutable std::set<std::string> read_;
};

class AssetArchive : public testsupport::LevelRun {
protected:
    // Packs every file of the assets folder into one zip, named as inside the assets.
    static void pack(const fs::path& assets, const fs::path& archive) {
        int code = 0;
        zip_t* z = zip_open(archive.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
        ASSERT_NE(z, nullptr) << "zip_open: " << code;
        for (const auto& entry : fs::recursive_directory_iterator(assets)) {
            if (!entry.is_regular_file()) continue;
            const std::string name = fs::relative(entry.path(), assets).generic_string();
            zip_source_t* file = zip_source_file(z, entry.path().c_str(), 0, -1);
            ASSERT_NE(file, nullptr);
            ASSERT_GE(zip_file_add(z, name.c_str(), file, ZIP_FL_ENC_UTF_8), 0) << zip_strerror(z);
        }
        ASSERT_EQ(zip_close(z), 0);
    }
};

TEST_F(AssetArchive, ChapterZeroPlaysToItsEndFromOneArchiveWithNoAssetsFolder) {
    const fs::path archive = dir_ / "assets.zip";
    pack(fs::path(GRIP_ASSET_DIR), archive);
    auto source = std::make_shared<NotedSource>(engine::assetArchive(archive.string()));
    engine::AssetFiles::use(source);
    // Nothing on disk to fall back on: the working folder holds no assets/, and the game is not
    // told of one.
    const fs::path before = fs::current_path();
    fs::current_path(dir_);
    ::unsetenv("GRIPLINE_ASSETS");

    finishChapter(0, testsupport::chapterZeroRoute());
    // The menu, drawn: its guide pages' pictures and the fonts its labels are drawn in.
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    const bool drawn = testsupport::openOffscreenDisplay(64, 64) != nullptr;
    if (drawn) {
        app::RunOptions menu;
        menu.headless = true;
        menu.scene = "MainScene";
        menu.frames = 3;
        menu.prefsPath = (dir_ / "menu-prefs.json").string();
        menu.screenshotPath = (dir_ / "menu.png").string();
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        EXPECT_EQ(app::run(menu), 0);
        testing::internal::GetCapturedStdout();
        errors_ += testing::internal::GetCapturedStderr();
        ::unsetenv("SDL_VIDEODRIVER");
    }

    fs::current_path(before);
    engine::AssetFiles::use(nullptr);
    EXPECT_EQ(errors_.find("cannot"), std::string::npos) << errors_;
    EXPECT_NE(engine::AssetFiles::where(), archive.string()) << "back on the folder";

    // Every kind of asset came out of the archive: the scene and its included files, the text
    // table, fonts, sounds and pictures (the guide pages' among them).
    const std::set<std::string> read = source->names();
    auto any = [&](const std::string& part) {
        for (const auto& name : read)
            if (name.find(part) != std::string::npos) return true;
        return false;
    };
    EXPECT_TRUE(read.count("scenes/MC_maps.json"));
    EXPECT_TRUE(read.count("scenes/MC_maps/Chapter0.json"));
    EXPECT_TRUE(read.count("scenes/Shared/SettingsPanel.json"));
    EXPECT_TRUE(any("text/"));
    EXPECT_TRUE(any(".wav"));
    EXPECT_TRUE(any(".png"));
    if (drawn) {
        EXPECT_TRUE(any("ui/guide"));
        EXPECT_TRUE(any("fonts/"));
    }
}

// What a package can get wrong is said, never a crash: an archive that is not one, a name missing
// from it, a name that tries to leave the assets.
TEST(AssetNames, AreReadFromTheArchiveOnlyInsideTheAssets) {
    const fs::path junk =
        fs::temp_directory_path() / ("gripline-junk-" + std::to_string(::getpid()) + ".zip");
    { std::ofstream(junk) << "not an archive"; }
    std::string out;
    auto broken = engine::assetArchive(junk.string());
    auto why = broken->read("scenes/MC_maps.json", out);
    ASSERT_TRUE(why);
    EXPECT_NE(why->find("cannot open the archive"), std::string::npos) << *why;
    fs::remove(junk);

    for (const char* bad : {"", "/etc/passwd", "../secret.json", "scenes/../../x.json", "fonts\\a.ttf"}) {
        EXPECT_TRUE(engine::AssetFiles::read(bad, out)) << bad;
        EXPECT_THROW(engine::AssetFiles::checkedName(bad), engine::LoadError) << bad;
    }
    EXPECT_FALSE(engine::AssetFiles::read("scenes/MainScene.json", out));
    EXPECT_FALSE(out.empty());
    EXPECT_EQ(engine::AssetFiles::read("scenes/NoSuchScene.json", out), "no such file");
}

// The phone reads its package with SDL's file reading (SDL_RWFromFile opens the APK's assets by
// name); here the same source reads the assets folder, a scene and the files it includes among them.
TEST(SdlAssets, ReadAScenesFilesAsThePhonesPackageReaderDoes) {
    if (!engine::SdlLibrary::load()) GTEST_SKIP() << "no SDL2 here";
    engine::AssetFiles::use(engine::sdlAssets(GRIP_ASSET_DIR));
    nlohmann::json level;
    engine::LoadIssues issues;
    const bool read = engine::SceneLoader::readSceneJson("MC_maps", level, issues);
    std::string out;
    const auto missing = engine::AssetFiles::read("scenes/NoSuchScene.json", out);
    const bool hasFont = engine::AssetFiles::has("fonts/DejaVuSans.ttf");
    const bool hasNone = engine::AssetFiles::has("fonts/None.ttf");
    engine::AssetFiles::use(nullptr);

    EXPECT_TRUE(read) << (issues.errors.empty() ? "" : issues.errors.front());
    EXPECT_GT(level["objects"].size(), 5u) << "the included files are in place";
    ASSERT_TRUE(missing);
    EXPECT_NE(missing->find("cannot read it"), std::string::npos) << *missing;
    EXPECT_TRUE(hasFont);
    EXPECT_FALSE(hasNone);
}

} // namespace
