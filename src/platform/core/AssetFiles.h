#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Where the game's asset files come from: the assets folder on the desktop, one archive file (a
// test, or a package), the app's package on a phone. Names are paths inside the assets, with '/'
// between folders ("scenes/MC_maps.json", "fonts/DejaVuSans.ttf"), already checked by AssetFiles.
class AssetSource {
public:
    virtual ~AssetSource() = default;
    // The whole file; on failure, why ("no such file", ...), and `out` empty.
    virtual std::optional<std::string> read(const std::string& name, std::string& out) const = 0;
    virtual bool has(const std::string& name) const = 0;
    // The names of the files directly in a folder of the assets, sorted; only to tell a person
    // what there is (--help), never to find an asset. A source that cannot list gives none.
    virtual std::vector<std::string> list(const std::string& folder) const = 0;
    // Where the assets are, for messages: a folder, or an archive's path.
    virtual std::string where() const = 0;
    // How a file of them is named in messages.
    virtual std::string shown(const std::string& name) const { return where() + "/" + name; }
};

// The assets in a folder on disk.
std::unique_ptr<AssetSource> assetFolder(std::string folder);
// The assets in a zip archive, as a phone's package holds them: the archive's top holds scenes/,
// fonts/, ... Never null: an archive that cannot be opened gives a source whose every read says
// why.
std::unique_ptr<AssetSource> assetArchive(const std::string& path);

// Reads a whole file named relative to something (an included scene file relative to its scene's
// folder); on failure, why.
using FileReader = std::function<std::optional<std::string>(const std::string& name, std::string& out)>;

// The one way the game reads an asset file: scenes and the files they include, textures, fonts,
// sounds, text tables. By default the assets come from the folder found beside the program, or
// from GRIPLINE_ASSETS: a folder, or a zip archive of one (a file ending in ".zip").
class AssetFiles {
public:
    static std::optional<std::string> read(std::string_view name, std::string& out);
    static bool has(std::string_view name);
    static std::vector<std::string> list(std::string_view folder);
    static std::string where();
    static std::string shown(std::string_view name);
    // Replaces the source (a phone's package, a test's archive); null goes back to the default.
    static void use(std::shared_ptr<const AssetSource> source);

    // A file name from scene content, as a name inside the assets. Absolute paths, '\' and ".."
    // parts are refused (LoadError), so a scene cannot make the game open files elsewhere.
    static std::string checkedName(std::string_view relative);
};

} // namespace engine
