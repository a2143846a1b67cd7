#include <gtest/gtest.h>

#include <memory>

#include "platform/render/Texture.h"
#include "support/SceneFixture.h"

namespace {

using TextureLoading = testsupport::SceneFixture;

// A run with no display reads only a picture's header when the scene loads (its size, and that it
// is an image); the pixels are decoded when something first draws or asks for them.
TEST_F(TextureLoading, WithoutADisplayAPictureKeepsItsSizeAndDecodesItsPixelsWhenAsked) {
    ASSERT_FALSE(context.hasDisplay());
    load(R"({"assets": {"walk": {"type": "Texture", "file": "ui/guideWalk.png"}}, "objects": []})");
    auto walk = std::dynamic_pointer_cast<engine::Texture>(scene->assets().at("walk"));
    ASSERT_TRUE(walk);
    EXPECT_EQ(walk->width, 480);
    EXPECT_EQ(walk->height, 270);
    EXPECT_TRUE(walk->rgba.empty()) << "nothing was decoded at load";
    const engine::Texture copy(*walk);
    ASSERT_TRUE(walk->decode());
    EXPECT_EQ(walk->rgba.size(), std::size_t(480) * 270 * 4);
    EXPECT_TRUE(walk->pendingFile.empty());
    EXPECT_FALSE(copy.pendingFile.empty()) << "a copy made before decodes on its own";
}

// What is not a picture is still an error of the scene's load, naming the file.
TEST_F(TextureLoading, AFileThatIsNotAPictureIsALoadError) {
    const std::string errors = loadErrors(
        R"({"assets": {"bad": {"type": "Texture", "file": "scenes/MainScene.json"}}, "objects": []})");
    EXPECT_NE(errors.find("MainScene.json"), std::string::npos) << errors;
}

} // namespace
