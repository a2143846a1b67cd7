/*
 * Reads assets whole through the SDL2 library opened at run time. Each call asks
 * SdlLibrary::load() first, so a missing SDL2 shows up as an error text from read() and as false
 * from has().
 */
#include "platform/sdl/SdlAssets.h"

#include "platform/sdl/SdlLibrary.h"

namespace engine {

namespace {

class SdlSource : public AssetSource {
public:
    explicit SdlSource(std::string prefix) : prefix_(std::move(prefix)) {}

    // Returns nothing on success and the reason on failure, with out left empty in that case.
    std::optional<std::string> read(const std::string& name, std::string& out) const override {
        out.clear();
        std::string why;
        const SdlLibrary* sdl = SdlLibrary::load(&why);
        if (!sdl) return "cannot read the package without SDL2: " + why;
        std::size_t size = 0;
        void* bytes = sdl->LoadFile(file(name).c_str(), &size);
        if (!bytes) return std::string("cannot read it: ") + sdl->GetError();
        out.assign(static_cast<const char*>(bytes), size);
        // SDL allocated the buffer, so SDL's own free must release it, after the copy.
        sdl->free(bytes);
        return std::nullopt;
    }
    bool has(const std::string& name) const override {
        const SdlLibrary* sdl = SdlLibrary::load();
        if (!sdl) return false;
        // Existence is tested by opening the file.
        SDL_RWops* file = sdl->RWFromFile(this->file(name).c_str(), "rb");
        if (!file) return false;
        sdl->RWclose(file);
        return true;
    }
    std::vector<std::string> list(const std::string&) const override { return {}; }
    std::string where() const override { return prefix_.empty() ? "the app's package" : prefix_; }

private:
    // With prefix "data", "a.png" becomes "data/a.png"; without one the name stays relative.
    std::string file(const std::string& name) const { return prefix_.empty() ? name : prefix_ + "/" + name; }

    std::string prefix_;
};

} // namespace

std::unique_ptr<AssetSource> sdlAssets(std::string prefix) {
    return std::make_unique<SdlSource>(std::move(prefix));
}

} // namespace engine
