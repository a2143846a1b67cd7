#include "platform/scene/Asset.h"

#include <cstdlib>
#include <filesystem>

#include "platform/core/TypeRegistry.h"

namespace engine {

std::map<std::string, AssetType, std::less<>>& AssetTypes::table() {
    static std::map<std::string, AssetType, std::less<>> types;
    return types;
}

void AssetTypes::add(std::string name, AssetType type) {
    table()[std::move(name)] = std::move(type);
}

const AssetType* AssetTypes::find(std::string_view name) {
    auto it = table().find(name);
    return it == table().end() ? nullptr : &it->second;
}

namespace {

bool holdsAssets(const std::filesystem::path& dir) {
    std::error_code ec;
    return std::filesystem::is_directory(dir / "scenes", ec);
}

// Beside the running program: installed, its assets are where the install put them relative to
// it (<prefix>/share/gripline/assets from <prefix>/bin); run from a build inside the source folder
// (build/src/app/gripline, build/tests/...), they are the nearest assets/ folder above it. Only a
// build kept outside the source folder falls back to the source folder it was built from.
std::string findAssets() {
    std::error_code ec;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", ec).parent_path();
    if (!ec && !program.empty()) {
        const auto installed = (program / GRIP_ASSETS_FROM_PROGRAM).lexically_normal();
        if (holdsAssets(installed)) return installed.string();
        for (auto dir = program;; dir = dir.parent_path()) {
            if (holdsAssets(dir / "assets")) return (dir / "assets").string();
            if (dir == dir.parent_path()) break;
        }
    }
    return GRIP_ASSET_DIR;
}

} // namespace

std::string assetRoot() {
    if (const char* dir = std::getenv("GRIPLINE_ASSETS"); dir && *dir) return dir;
    static const std::string found = findAssets();
    return found;
}

std::string assetPath(std::string_view relative) {
    if (relative.empty()) throw LoadError("an empty file name");
    if (relative.front() == '/' || relative.find('\\') != std::string_view::npos)
        throw LoadError("file \"" + std::string(relative) + "\" must be a path inside the assets folder");
    std::string_view rest = relative;
    while (!rest.empty()) {
        auto slash = rest.find('/');
        std::string_view part = rest.substr(0, slash);
        if (part == "..")
            throw LoadError("file \"" + std::string(relative) + "\" must not leave the assets folder");
        rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
    }
    return assetRoot() + "/" + std::string(relative);
}

} // namespace engine
