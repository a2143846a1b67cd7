/*
 * Checks how the local ad service fits into the engine: where its settings come from, what its
 * panel draws during a show, and how a show affects the audio. The fixture writes short timings
 * into the stored settings and then puts a service built from them into the context, so a test
 * must store its own values before that step. The tests move time by calling tick with a span just
 * longer than the load or show they want to finish.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ads/AdPanel.h"
#include "platform/ads/AdSystem.h"
#include "platform/ads/LocalAdService.h"
#include "platform/audio/AudioDevice.h"
#include "platform/render/Draw2D.h"
#include "platform/render/Overlays.h"
#include "support/SceneFixture.h"

namespace engine {
namespace {

using testsupport::SceneFixture;

// Keeps what an overlay drew: the area covered by plain quads and the texts.
class RecordingDraw : public Draw2D {
public:
    // The panel test expects the drawn quads to span exactly this size, from 0,0 to 800,600.
    glm::ivec2 screenSize() const override { return {800, 600}; }
    void triangles(const Vertex2D* v, std::size_t count, const Texture*) override {
        for (std::size_t i = 0; i < count; ++i) {
            lo = glm::min(lo, v[i].pos);
            hi = glm::max(hi, v[i].pos);
        }
    }
    void text(std::string_view utf8, glm::vec2, float, glm::vec4) override { texts.emplace_back(utf8); }
    // Width depends on the byte count, not on a font: 10 bytes at height 20 measure 100 wide.
    glm::vec2 measureText(std::string_view utf8, float h) const override {
        return {h * 0.5f * utf8.size(), h};
    }

    // The bounds start inverted so that the first vertex replaces both; while nothing has been
    // drawn, lo stays above hi.
    glm::vec2 lo{1e9f}, hi{-1e9f};
    std::vector<std::string> texts;
};

class AdSystemTest : public SceneFixture {
protected:
    // The values are stored before create because the service is built from them. Pacing and
    // launch grace are zero so that a show right after a load is not refused.
    LocalAdService& useLocalService() {
        settings.setInt("ads.pacingSeconds", 0);
        settings.setInt("ads.launchGraceSeconds", 0);
        settings.setFloat("ads.loadDelay", 0.25f);
        settings.setFloat("ads.showSeconds", 1.5f);
        settings.setString("ads.units", "Start,Win");
        auto* service = static_cast<LocalAdService*>(context.set<AdService>(LocalAdService::create(context)));
        return *service;
    }
    // The single 0.5 s tick has to finish both the start-up and the 0.25 s load, otherwise show
    // would find no ad ready.
    void showOne(LocalAdService& ads) {
        ads.initialize("game", true, nullptr);
        ads.load("Start", nullptr);
        ads.tick(0.5);
        ads.show("Start", nullptr);
    }
};

TEST_F(AdSystemTest, StoredSettingsConfigureTheLocalService) {
    settings.setString("ads.gameId", "1234");
    settings.setInt("ads.testMode", 0);
    settings.setFloat("ads.fillRate", 0.5f);
    settings.setInt("ads.seed", 77);
    auto& ads = useLocalService();
    EXPECT_EQ(ads.settings().gameId, "1234");
    EXPECT_EQ(ads.settings().units, (std::vector<std::string>{"Start", "Win"}));
    EXPECT_FALSE(ads.settings().testMode);
    EXPECT_DOUBLE_EQ(ads.settings().fillRate, 0.5);
    EXPECT_DOUBLE_EQ(ads.settings().loadDelay, 0.25);
    EXPECT_DOUBLE_EQ(ads.settings().pacingSeconds, 0.0);
    EXPECT_EQ(ads.settings().seed, 77u);
}

TEST_F(AdSystemTest, BadStoredSettingsAreLoggedAndKeepTheirDefaults) {
    settings.setString("ads.fillRate", "lots");
    settings.setInt("ads.testMode", 3);
    auto& ads = useLocalService();
    EXPECT_DOUBLE_EQ(ads.settings().fillRate, LocalAdSettings{}.fillRate);
    EXPECT_TRUE(log.contains("ads setting \"fillRate\" must be a number from 0 to 1"));
    EXPECT_TRUE(log.contains("stored setting \"ads.testMode\" must be 0 or 1"));
}

TEST_F(AdSystemTest, ASceneBlockOverridesTheSettingsItNames) {
    auto& ads = useLocalService();
    load(R"({"ads": {"showSeconds": 4, "fillRate": 0}, "objects": []})");
    EXPECT_DOUBLE_EQ(ads.settings().showSeconds, 4.0);
    EXPECT_DOUBLE_EQ(ads.settings().fillRate, 0.0);
    EXPECT_DOUBLE_EQ(ads.settings().loadDelay, 0.25) << "keys the block leaves out stay as they were";
    // One load must report both problems in the block, the out-of-range 2 and the unknown key.
    std::string errors = loadErrors(R"({"ads": {"fillRate": 2, "colour": 1}, "objects": []})");
    EXPECT_NE(errors.find("ads: ads setting \"fillRate\" must be a number from 0 to 1"), std::string::npos)
        << errors;
    EXPECT_NE(errors.find("unknown ads setting \"colour\""), std::string::npos) << errors;
}

TEST_F(AdSystemTest, ThePanelCoversTheScreenOnlyWhileAShowIsUp) {
    auto& ads = useLocalService();
    // The scene lists no objects, yet the panel must be among its overlays.
    load(R"({"objects": []})");
    std::vector<Overlay*> overlays = Overlays::inDrawOrder(*scene);
    auto panel = std::find_if(overlays.begin(), overlays.end(),
                              [](Overlay* o) { return dynamic_cast<AdPanel*>(o) != nullptr; });
    ASSERT_NE(panel, overlays.end());
    EXPECT_EQ((*panel)->overlayOrder(), 1000);
    RecordingDraw idle;
    (*panel)->drawOverlay(idle);
    EXPECT_TRUE(idle.texts.empty());
    showOne(ads);
    RecordingDraw up;
    (*panel)->drawOverlay(up);
    EXPECT_EQ(up.lo, glm::vec2(0, 0));
    EXPECT_EQ(up.hi, glm::vec2(800, 600));
    ASSERT_EQ(up.texts.size(), 2u);
    EXPECT_EQ(up.texts[0], "Advertisement");
    // No tick follows the show, so the full 1.5 s remain and are printed as 2.
    EXPECT_EQ(up.texts[1], "Closes in 2 s - click to close");
}

TEST_F(AdSystemTest, AShowMutesTheAudioAndRestoresItAfterwards) {
    auto* audio = context.set(AudioDevice::createSilent());
    auto& ads = useLocalService();
    showOne(ads);
    EXPECT_TRUE(audio->muted());
    // 1.6 s is past the 1.5 s show, so it ends by itself without a click.
    ads.tick(1.6);
    EXPECT_FALSE(ads.isShowing());
    EXPECT_FALSE(audio->muted());
    // Here the audio is muted before the show starts, so closing must return to that state rather
    // than simply unmute.
    audio->setMuted(true);
    ads.load("Start", nullptr);
    ads.tick(0.3);
    ads.show("Start", nullptr);
    ads.click();
    EXPECT_TRUE(audio->muted()) << "a game that was muted before the show stays muted";
}

} // namespace
} // namespace engine
