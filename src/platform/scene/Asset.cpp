#include "platform/scene/Asset.h"

#include <cstdlib>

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

std::string assetRoot() {
    if (const char* dir = std::getenv("GRIPLINE_ASSETS"); dir && *dir) return dir;
    return GRIP_ASSET_DIR;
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
