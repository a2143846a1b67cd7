/*
 * Serves game assets out of a zip archive through the AssetSource interface, calling libzip by way
 * of function pointers looked up at run time. assetArchive() makes a ZipSource, whose constructor
 * first has zip() load the library and then opens the archive. A failure in either step is kept as
 * text: read() returns it, has() says no and list() is empty. The three share one archive handle,
 * so each takes the mutex before it touches libzip.
 */
#include <zip.h>

#include <algorithm>
#include <mutex>

#include <dlfcn.h>

#include "platform/core/AssetFiles.h"

namespace engine {

namespace {

// libzip, opened the first time an archive is: the assets folder, which a desktop run reads, needs
// none of it, and linked it would bring libcrypto and its thousands of symbols to bind into every
// start. Its header gives the types and the functions' forms; the entry points keep libzip's names
// without the prefix.
struct ZipLibrary {
// The one list of entry points: it is expanded once to declare the pointers and once to look them
// up. A libzip function has to be named here before it can be called through zip().
#define GRIP_ZIP_FUNCTIONS(X)                                                                                \
    X(discard)                                                                                               \
    X(error_fini)                                                                                            \
    X(error_init_with_code)                                                                                  \
    X(error_strerror)                                                                                        \
    X(fclose)                                                                                                \
    X(file_strerror)                                                                                         \
    X(fopen_index)                                                                                           \
    X(fread)                                                                                                 \
    X(get_name)                                                                                              \
    X(get_num_entries)                                                                                       \
    X(name_locate)                                                                                           \
    X(open)                                                                                                  \
    X(stat_index)                                                                                            \
    X(stat_init)                                                                                             \
    X(strerror)
// X(fread) becomes `decltype(&::zip_fread) fread = nullptr;`. The type comes from the header, so a
// wrong call still fails to compile, and decltype does not evaluate its operand, so no symbol has
// to be linked.
#define GRIP_ZIP_ENTRY(name) decltype(&::zip_##name) name = nullptr;
    GRIP_ZIP_FUNCTIONS(GRIP_ZIP_ENTRY)
#undef GRIP_ZIP_ENTRY
    std::string error; // why it could not be opened; empty when it was
};

// The static is filled by the first caller while others wait, so the library is looked for once
// per run. A failure is kept too and not tried again. Check `error` before calling through a
// pointer, since any of them may be null when it is set.
const ZipLibrary& zip() {
    static const ZipLibrary loaded = [] {
        constexpr const char* kLibrary = "libzip.so.4";
        ZipLibrary out;
        // Kept open for the rest of the run, as a linked library would be.
        void* handle = dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL);
        if (handle == nullptr) {
            const char* why = dlerror();
            out.error =
                std::string("cannot load ") + kLibrary + (why ? std::string(": ") + why : std::string());
            return out;
        }
// Only the first missing name is recorded; the lookups after it still run but leave the message
// alone.
#define GRIP_ZIP_FIND(name)                                                                                  \
    out.name = reinterpret_cast<decltype(out.name)>(dlsym(handle, "zip_" #name));                            \
    if (out.name == nullptr && out.error.empty()) out.error = std::string(kLibrary) + " has no zip_" #name;
        GRIP_ZIP_FUNCTIONS(GRIP_ZIP_FIND)
#undef GRIP_ZIP_FIND
        return out;
    }();
    return loaded;
}

// No asset of the game comes near this; an entry that says it is larger is refused before
// anything is made for it.
constexpr zip_uint64_t kMaxEntryBytes = 256ull << 20;

class ZipSource : public AssetSource {
public:
    // Does not report failure itself: archive_ stays null and problem_ holds the reason for read()
    // to return.
    explicit ZipSource(std::string path) : path_(std::move(path)) {
        // Has to come before any call through zip(), whose pointers may be null here.
        if (!zip().error.empty()) {
            problem_ = "cannot open the archive: " + zip().error;
            return;
        }
        int code = 0;
        archive_ = zip().open(path_.c_str(), ZIP_RDONLY, &code);
        if (archive_) return;
        // open() gives only a number; libzip makes text of it through an error object. That text
        // belongs to the object, so it is copied into problem_ before error_fini.
        zip_error_t error;
        zip().error_init_with_code(&error, code);
        problem_ = std::string("cannot open the archive: ") + zip().error_strerror(&error);
        zip().error_fini(&error);
    }
    ~ZipSource() override {
        // discard frees the handle without writing anything back, which suits an archive opened
        // read-only.
        if (archive_) zip().discard(archive_);
    }
    ZipSource(const ZipSource&) = delete;
    ZipSource& operator=(const ZipSource&) = delete;

    // Returns nothing on success and the reason otherwise. `out` is emptied first and filled only
    // at the very end, so a failed read never leaves part of an entry in it.
    std::optional<std::string> read(const std::string& name, std::string& out) const override {
        out.clear();
        if (!archive_) return problem_;
        std::lock_guard lock(mutex_); // one archive handle, read by one caller at a time
        const zip_int64_t index = zip().name_locate(archive_, name.c_str(), 0);
        if (index < 0) return "no such file";
        zip_stat_t stat;
        zip().stat_init(&stat);
        // libzip marks in `valid` which fields it filled in; without the size bit, stat.size means
        // nothing.
        if (zip().stat_index(archive_, static_cast<zip_uint64_t>(index), 0, &stat) != 0 ||
            !(stat.valid & ZIP_STAT_SIZE))
            return std::string("cannot read it: ") + zip().strerror(archive_);
        if (stat.size > kMaxEntryBytes) return "it is larger than any asset may be";
        zip_file_t* file = zip().fopen_index(archive_, static_cast<zip_uint64_t>(index), 0);
        if (!file) return std::string("cannot open it: ") + zip().strerror(archive_);
        std::string bytes(static_cast<std::size_t>(stat.size), '\0');
        // An empty entry skips fread: got is 0, equals stat.size, and the read succeeds with an
        // empty `out`.
        const zip_int64_t got = bytes.empty() ? 0 : zip().fread(file, bytes.data(), bytes.size());
        // The error text belongs to the open file, so it is copied before fclose.
        std::string why = got < 0 ? std::string("cannot read it: ") + zip().file_strerror(file) : "";
        zip().fclose(file);
        if (got < 0) return why;
        // With a stated size of 100 and 60 bytes read, the entry is refused rather than handed
        // over short.
        if (static_cast<zip_uint64_t>(got) != stat.size) return "cannot read it: the archive ends inside it";
        out = std::move(bytes);
        return std::nullopt;
    }
    // Tells only that the name is in the archive; read() can still refuse the entry, for its size
    // for instance.
    bool has(const std::string& name) const override {
        if (!archive_) return false;
        std::lock_guard lock(mutex_);
        return zip().name_locate(archive_, name.c_str(), 0) >= 0;
    }
    // Gives the files directly in `folder`, without the folder's name. For "a", the entry
    // "a/x.png" gives "x.png", while "a/b/y.png" is dropped for its further slash. Pass the folder
    // without a trailing slash, as one is added here.
    std::vector<std::string> list(const std::string& folder) const override {
        std::vector<std::string> names;
        if (!archive_) return names;
        std::lock_guard lock(mutex_);
        const std::string prefix = folder.empty() ? "" : folder + "/";
        const zip_int64_t count = zip().get_num_entries(archive_, 0);
        for (zip_int64_t i = 0; i < count; ++i) {
            const char* entry = zip().get_name(archive_, static_cast<zip_uint64_t>(i), 0);
            if (!entry) continue;
            std::string_view n(entry);
            // `<=` also drops the folder's own entry, such as "a/", which would leave an empty
            // name.
            if (n.size() <= prefix.size() || n.substr(0, prefix.size()) != prefix) continue;
            n.remove_prefix(prefix.size());
            if (n.find('/') == std::string_view::npos) names.emplace_back(n);
        }
        std::sort(names.begin(), names.end());
        return names;
    }
    std::string where() const override { return path_; }
    std::string shown(const std::string& name) const override { return path_ + ":" + name; }

private:
    std::string path_;
    // Owned by this object; null exactly when problem_ has a reason.
    zip_t* archive_ = nullptr;
    std::string problem_;
    // Mutable because the const methods lock it.
    mutable std::mutex mutex_;
};

} // namespace

// Hands back a source even when the archive could not be opened; the caller learns of that from
// the first read().
std::unique_ptr<AssetSource> assetArchive(const std::string& path) {
    return std::make_unique<ZipSource>(path);
}

} // namespace engine
