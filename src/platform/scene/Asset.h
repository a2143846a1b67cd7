#pragma once

#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace engine {

struct LoadContext;

// Shared, read-mostly data of a scene: data records of the game, clips, materials, sounds.
// A scene file lists them under "assets" by id; fields refer to them by that id.
struct Asset {
    virtual ~Asset() = default;
    std::string id;
    std::string typeName;
};

// How each kind of asset is made from its entry in a scene file. `create` makes the asset
// (engine assets read their data here); `fill` runs in a second pass, once every asset of the
// scene exists, so records can refer to one another.
struct AssetType {
    std::function<std::shared_ptr<Asset>(const nlohmann::json& entry, LoadContext& ctx)> create;
    std::function<void(Asset& asset, const nlohmann::json& entry, LoadContext& ctx)> fill;
};

class AssetTypes {
public:
    static void add(std::string name, AssetType type);
    static const AssetType* find(std::string_view name);

private:
    static std::map<std::string, AssetType, std::less<>>& table();
};

using AssetTable = std::map<std::string, std::shared_ptr<Asset>, std::less<>>;

} // namespace engine
