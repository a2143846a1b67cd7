/*
 * Keeps a single table of asset kinds by name: adding a name again replaces its entry, and looking
 * up an unknown one gives null.
 */
#include "platform/scene/Asset.h"

#include "platform/core/TypeRegistry.h"

namespace engine {

std::map<std::string, AssetType, std::less<>>& AssetTypes::table() {
    // Built on first use, so a kind can be added even during static initialisation.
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

} // namespace engine
