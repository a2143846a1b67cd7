/*
 * Finds which source the assets come from and sends each lookup to it. The lookups go through
 * current(), which picks the source set by use(), then the one GRIPLINE_ASSETS names, then the
 * folder findAssets() finds. That choice is shared by the whole process and guarded by one mutex.
 * read() and has() put the name through badName() before they ask the source, and checkedName()
 * does the same for callers that keep the name.
 */
#include "platform/core/AssetFiles.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <mutex>

#include "platform/core/JsonText.h"
#include "platform/core/TypeRegistry.h"

namespace engine {

namespace {

class FolderSource : public AssetSource {
public:
    explicit FolderSource(std::string folder) : folder_(std::move(folder)) {}

    std::optional<std::string> read(const std::string& name, std::string& out) const override {
        return JsonText::readFile(folder_ + "/" + name, out);
    }
    bool has(const std::string& name) const override {
        // With an error code, a path that is missing or cannot be looked at answers false instead
        // of throwing.
        std::error_code ec;
        return std::filesystem::is_regular_file(folder_ + "/" + name, ec);
    }
    std::vector<std::string> list(const std::string& folder) const override {
        std::vector<std::string> names;
        std::error_code ec;
        // A folder that cannot be opened gives an end iterator, so the list comes back empty. The
        // order of directory entries is unspecified, hence the sort.
        for (const auto& entry : std::filesystem::directory_iterator(folder_ + "/" + folder, ec))
            if (entry.is_regular_file(ec)) names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    std::string where() const override { return folder_; }

private:
    std::string folder_;
};

// Asks for a scenes folder inside, so that an unrelated folder named assets on the way up is
// passed over.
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
            // The root is its own parent, which ends the climb. The test comes after the check
            // above so that the root is looked at too.
            if (dir == dir.parent_path()) break;
        }
    }
    return GRIP_ASSET_DIR;
}

struct Sources {
    std::mutex mutex;
    std::shared_ptr<const AssetSource> chosen;
    // The source GRIPLINE_ASSETS named when it was last looked at, made again when it changes.
    std::string fromEnvironmentFor;
    std::shared_ptr<const AssetSource> fromEnvironment;
    std::shared_ptr<const AssetSource> found;
};

// Made on first use, so code that runs before main() can reach it too.
Sources& sources() {
    static Sources s;
    return s;
}

bool endsWith(std::string_view s, std::string_view end) {
    return s.size() >= end.size() && s.substr(s.size() - end.size()) == end;
}

// Returns a shared pointer, so a read under way keeps its source alive after the lock is let go,
// even if use() replaces it meanwhile.
std::shared_ptr<const AssetSource> current() {
    Sources& s = sources();
    std::lock_guard lock(s.mutex);
    if (s.chosen) return s.chosen;
    // The variable is looked at on each call that gets this far, and an empty value counts as
    // unset. The source is kept while the value stays the same, so assetArchive() does not run
    // again for each file.
    if (const char* named = std::getenv("GRIPLINE_ASSETS"); named && *named) {
        if (!s.fromEnvironment || s.fromEnvironmentFor != named) {
            s.fromEnvironmentFor = named;
            s.fromEnvironment = endsWith(named, ".zip")
                                    ? std::shared_ptr<const AssetSource>(assetArchive(named))
                                    : std::shared_ptr<const AssetSource>(assetFolder(named));
        }
        return s.fromEnvironment;
    }
    if (!s.found) s.found = assetFolder(findAssets());
    return s.found;
}

// A name inside the assets, or why not.
std::optional<std::string> badName(std::string_view name) {
    if (name.empty()) return "an empty file name";
    if (name.front() == '/' || name.find('\\') != std::string_view::npos)
        return "file \"" + std::string(name) + "\" must be a path inside the assets folder";
    std::string_view rest = name;
    // Compares whole parts between slashes, so "maps/../x" is refused while "a..b/c" passes.
    while (!rest.empty()) {
        auto slash = rest.find('/');
        std::string_view part = rest.substr(0, slash);
        if (part == "..") return "file \"" + std::string(name) + "\" must not leave the assets folder";
        rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
    }
    return std::nullopt;
}

} // namespace

std::unique_ptr<AssetSource> assetFolder(std::string folder) {
    return std::make_unique<FolderSource>(std::move(folder));
}

std::optional<std::string> AssetFiles::read(std::string_view name, std::string& out) {
    out.clear();
    if (auto bad = badName(name)) return bad;
    return current()->read(std::string(name), out);
}

bool AssetFiles::has(std::string_view name) {
    return !badName(name) && current()->has(std::string(name));
}

std::vector<std::string> AssetFiles::list(std::string_view folder) {
    return current()->list(std::string(folder));
}

std::string AssetFiles::where() {
    return current()->where();
}

std::string AssetFiles::shown(std::string_view name) {
    return current()->shown(std::string(name));
}

void AssetFiles::use(std::shared_ptr<const AssetSource> source) {
    Sources& s = sources();
    std::lock_guard lock(s.mutex);
    s.chosen = std::move(source);
}

// Gives the refusal that read() returns as text in the form of an exception, and hands back the
// name unchanged when it is good.
std::string AssetFiles::checkedName(std::string_view relative) {
    if (auto bad = badName(relative)) throw LoadError(*bad);
    return std::string(relative);
}

} // namespace engine
