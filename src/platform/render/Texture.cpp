/*
 * Turns image files into RGBA pixels in memory and, once a display exists, into GL textures, and
 * makes the framebuffers that cameras draw into. Scene loading comes in through the two registered
 * asset readers; without a display a picture keeps only its size and file name, and decode()
 * fetches the pixels later. The ensure functions do the GL work at the moment of drawing. They
 * share the dirty flag and glGeneration, which ties GL names to the display they were made under,
 * so stale names must be dropped before any name is tested or reused.
 */
#include "platform/render/Texture.h"

#include "platform/render/GlRenderer.h"

#include <stb_image.h>

#include "platform/core/AssetFiles.h"
#include "platform/core/JsonText.h"
#include "platform/render/Display.h"
#include "platform/scene/Codec.h"
#include "platform/scene/Scene.h"

namespace engine {

namespace {

// Names made under an earlier display's context died with it; start afresh under the new one.
bool forgetStaleNames(Texture& t) {
    // True tells the caller that names were dropped, so that it can drop further ones of its own,
    // as ensureFramebuffer() does.
    if (t.glGeneration == Display::generation()) return false;
    t.glId = 0;
    t.surfaceGlId = 0;
    t.dirty = true;
    t.glGeneration = Display::generation();
    return true;
}

std::shared_ptr<Asset> readTexture(const nlohmann::json& entry, LoadContext& ctx) {
    if (!entry.contains("file") || !entry.at("file").is_string())
        throw LoadError("a Texture needs \"file\", a path inside the assets folder");
    std::string error;
    // Headless, nothing is drawn: the pixels wait until something asks for them.
    const bool pixelsLater = !ctx.scene.context().hasDisplay();
    auto texture =
        Texture::loadAsset(AssetFiles::checkedName(entry.at("file").get<std::string>()), &error, pixelsLater);
    if (!texture) throw LoadError(error);
    return texture;
}

int readSide(const nlohmann::json& entry, const char* key) {
    if (!entry.contains(key) || !entry.at(key).is_number_integer())
        throw LoadError(std::string("a RenderTexture needs \"") + key + "\", a whole number of pixels");
    // Read as long long so that the range is checked before narrowing: 5000000000 is refused here
    // instead of wrapping into some int.
    const long long v = entry.at(key).get<long long>();
    if (v < 1 || v > 4096) throw LoadError(std::string(key) + " must be 1 to 4096, got " + std::to_string(v));
    return static_cast<int>(v);
}

std::shared_ptr<Asset> readRenderTexture(const nlohmann::json& entry, LoadContext&) {
    auto texture = std::make_shared<RenderTexture>();
    texture->width = readSide(entry, "width");
    texture->height = readSide(entry, "height");
    return texture;
}

// The initialiser runs for its side effect, adding both readers to AssetTypes during static
// initialisation; the constant itself is never read.
[[maybe_unused]] const bool textureAssetsRegistered = [] {
    const auto nothingMore = [](Asset&, const nlohmann::json&, LoadContext&) {};
    AssetTypes::add("Texture", {readTexture, nothingMore});
    AssetTypes::add("RenderTexture", {readRenderTexture, nothingMore});
    return true;
}();

} // namespace

// The GL names, dirty and glGeneration keep their defaults, so the two destructors never delete
// the same GL texture.
Texture::Texture(const Texture& other)
    : Asset(other), width(other.width), height(other.height), rgba(other.rgba),
      pendingFile(other.pendingFile) {
}

Texture::~Texture() {
    // GL reuses numbers from one context to the next, so deleting a name from an earlier display
    // could destroy an unrelated texture of the current one.
    if (glGeneration != Display::generation()) return;
    GlRenderer::deleteTexture(glId);
    GlRenderer::deleteTexture(surfaceGlId);
}

std::shared_ptr<Texture> Texture::fromPng(const std::string& bytes, const std::string& shown,
                                          std::string* error) {
    int w = 0, h = 0, channels = 0;
    // The final 4 makes stb_image expand any format to RGBA; channels receives the file's own
    // count and goes unused. A 2 by 3 image thus gives 24 bytes.
    unsigned char* pixels = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()),
                                                  static_cast<int>(bytes.size()), &w, &h, &channels, 4);
    if (pixels == nullptr) {
        if (error != nullptr) *error = "cannot read image " + shown + ": " + stbi_failure_reason();
        return nullptr;
    }
    auto texture = std::make_shared<Texture>();
    texture->width = w;
    texture->height = h;
    texture->rgba.assign(pixels, pixels + static_cast<std::size_t>(w) * h * 4);
    stbi_image_free(pixels);
    return texture;
}

std::shared_ptr<Texture> Texture::loadPng(const std::string& path, std::string* error) {
    std::string bytes;
    if (auto why = JsonText::readFile(path, bytes)) {
        if (error != nullptr) *error = "cannot read image " + path + ": " + *why;
        return nullptr;
    }
    return fromPng(bytes, path, error);
}

std::shared_ptr<Texture> Texture::loadAsset(const std::string& name, std::string* error, bool pixelsLater) {
    std::string bytes;
    if (auto why = AssetFiles::read(name, bytes)) {
        if (error != nullptr) *error = "cannot read image " + AssetFiles::shown(name) + ": " + *why;
        return nullptr;
    }
    if (!pixelsLater) return fromPng(bytes, AssetFiles::shown(name), error);
    int w = 0, h = 0, channels = 0;
    if (stbi_info_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()), static_cast<int>(bytes.size()),
                              &w, &h, &channels) == 0 ||
        w <= 0 || h <= 0) {
        if (error != nullptr)
            *error = "cannot read image " + AssetFiles::shown(name) + ": " + stbi_failure_reason();
        return nullptr;
    }
    auto texture = std::make_shared<Texture>();
    texture->width = w;
    texture->height = h;
    texture->pendingFile = name;
    return texture;
}

bool Texture::decode() {
    if (pendingFile.empty()) return true;
    // The name is taken out before reading, so a file that fails is tried once and not again at
    // each draw. The explicit clear is needed because a moved-from string may hold anything.
    const std::string name = std::move(pendingFile);
    pendingFile.clear();
    std::string error;
    auto read = loadAsset(name, &error);
    // The size was published from the header at load time, so pixels of another size are turned
    // down rather than stored beside a width and height they do not fit.
    if (!read || read->width != width || read->height != height) return false;
    rgba = std::move(read->rgba);
    dirty = true;
    return true;
}

unsigned Texture::ensureUploaded() {
    if (Display::current() == nullptr) return 0;
    // Comes before the dirty test because decoding sets dirty, which is what gets the new pixels
    // uploaded.
    decode();
    forgetStaleNames(*this);
    if (glId != 0 && !dirty) return glId;
    if (rgba.size() != static_cast<std::size_t>(width) * height * 4 || width <= 0 || height <= 0) return glId;
    GlRenderer::uploadPicture(glId, width, height, rgba.data(), GlRenderer::PictureUse::AsIs);
    dirty = false;
    return glId;
}

unsigned Texture::ensureSurfaceUploaded() {
    if (Display::current() == nullptr) return 0;
    forgetStaleNames(*this);
    if (surfaceGlId != 0) return surfaceGlId;
    // Needed only while no surface copy exists, hence after the early return.
    decode();
    if (rgba.size() != static_cast<std::size_t>(width) * height * 4 || width <= 0 || height <= 0) return 0;
    GlRenderer::uploadPicture(surfaceGlId, width, height, rgba.data(), GlRenderer::PictureUse::Surface);
    return surfaceGlId;
}

RenderTexture::~RenderTexture() {
    // The colour texture is left to ~Texture(), which runs next and deletes glId.
    if (glGeneration != Display::generation()) return;
    GlRenderer::deleteRenderTarget(depthBuffer, framebuffer);
}

unsigned RenderTexture::ensureUploaded() {
    return ensureFramebuffer() ? glId : 0;
}

bool RenderTexture::ensureFramebuffer() {
    if (Display::current() == nullptr || width <= 0 || height <= 0) return false;
    // The base fields are reset by the call; these two names belong to RenderTexture and must go
    // with them. The call also sets dirty, so the target is made anew below.
    if (forgetStaleNames(*this)) framebuffer = depthBuffer = 0;
    // A size change alone is enough to rebuild: storage made at 512 by 512 is not kept once width
    // becomes 256.
    if (framebuffer != 0 && !dirty && allocatedSize == glm::ivec2(width, height)) return true;
    allocatedSize = {width, height};
    const bool complete = GlRenderer::makeRenderTarget(glId, depthBuffer, framebuffer, width, height);
    dirty = false;
    return complete;
}

} // namespace engine
