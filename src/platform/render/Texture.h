#pragma once

#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/scene/Asset.h"

namespace engine {

// An image asset. CPU pixels are kept so that headless runs and tests can read them; the GL copy is
// made lazily the first time something draws with the texture while a Display exists.
// Asset type "Texture": {"file": "ui/arrow.png"}, the file relative to the assets folder.
struct Texture : Asset {
    Texture() = default;
    // Copies the pixels only; the copy makes its own GL texture.
    Texture(const Texture& other);
    Texture& operator=(const Texture&) = delete;
    ~Texture() override;

    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgba; // width * height * 4, rows top first; may be empty for render targets
    unsigned glId = 0;               // 0 until uploaded
    bool dirty = true;
    unsigned glGeneration = 0; // the Display::generation() glId belongs to
    unsigned surfaceGlId = 0;  // the copy a material paints with; 0 until uploaded

    // The asset file whose pixels are not read yet (see loadAsset), else empty.
    std::string pendingFile;

    // Reads a PNG (or any format stb_image knows) from a file on disk into rgba. Returns null and
    // fills error on failure.
    static std::shared_ptr<Texture> loadPng(const std::string& path, std::string* error);
    // The same for a file of the game's assets (AssetFiles). With pixelsLater, only the image's
    // header is decoded now (its size, and that it is an image); the pixels follow when first drawn
    // or asked for (decode()), so a run that draws nothing never decodes its images.
    static std::shared_ptr<Texture> loadAsset(const std::string& name, std::string* error,
                                              bool pixelsLater = false);
    // The image in `bytes`, named `shown` in errors.
    static std::shared_ptr<Texture> fromPng(const std::string& bytes, const std::string& shown,
                                            std::string* error);
    // Reads the pixels of pendingFile into rgba, if they were left for later. False when the file
    // cannot be decoded (rgba stays empty, and the texture draws as none).
    bool decode();

    // Uploads rgba when a GL context is current and the pixels changed; returns glId (0 without GL).
    virtual unsigned ensureUploaded();
    // The copy for painting surfaces: colours read as sRGB (so shading works in linear light),
    // repeating, mipmapped so that a far floor does not shimmer. Made from rgba on first use.
    unsigned ensureSurfaceUploaded();
};

// Asset type "RenderTexture": {"width": 512, "height": 512}. A texture that a camera draws into. The
// framebuffer is made on first use with a GL context; headless, it stays a size with no pixels, and cameras
// that target it simply do not draw.
struct RenderTexture : Texture {
    RenderTexture() = default;
    RenderTexture(const RenderTexture& other) : Texture(other) {}
    ~RenderTexture() override;

    unsigned framebuffer = 0;
    unsigned depthBuffer = 0;
    glm::ivec2 allocatedSize{0, 0}; // the size the GL storage was made at

    // Creates (or re-creates after a size change) the framebuffer; returns false without GL.
    bool ensureFramebuffer();
    // The colour attachment, ready to sample (made first if needed).
    unsigned ensureUploaded() override;
};

} // namespace engine
