#include "platform/settings/Settings.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {

namespace {

std::string errorText(int error) {
    return std::strerror(error);
}

std::string folderOf(const std::string& path) {
    std::string folder = std::filesystem::path(path).parent_path().string();
    return folder.empty() ? "." : folder;
}

bool entryExists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 || errno != ENOENT;
}

// Makes a rename inside the folder survive a power cut. Some file systems cannot sync a folder; the
// rename has happened by then either way, so there is nothing to undo and nothing to report.
void syncFolder(const std::string& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

bool sameValue(const SettingsFormat::Value& a, const SettingsFormat::Value& b) {
    if (a.index() != b.index()) return false;
    if (auto* fa = std::get_if<float>(&a)) {
        float fb = std::get<float>(b);
        return *fa == fb && std::signbit(*fa) == std::signbit(fb);
    }
    return a == b;
}

} // namespace

Settings::~Settings() {
    flush();
}

std::string Settings::defaultPathIn(const std::string& folder) {
    if (folder.empty()) return kFileName;
    if (folder.back() == '/') return folder + kFileName;
    return folder + "/" + kFileName;
}

bool Settings::open(const std::string& path) {
    path_ = path;
    values_.clear();
    dirty_ = false;
    writeBlocked_.reset();
    lastWriteProblem_.clear();

    int fd = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0 && errno == ENOENT) return true;
    std::string text;
    int readError = fd < 0 ? errno : 0;
    if (fd >= 0) {
        char buf[8192];
        for (;;) {
            ssize_t n = ::read(fd, buf, sizeof buf);
            if (n > 0)
                text.append(buf, static_cast<std::size_t>(n));
            else if (n == 0)
                break;
            else if (errno != EINTR) {
                readError = errno;
                break;
            }
        }
        ::close(fd);
    }
    if (readError != 0) {
        // Replacing a file we could not read would throw away progress that may well be intact.
        writeBlocked_ = "it could not be read at start (" + errorText(readError) + ")";
        lastWriteProblem_ = *writeBlocked_;
        log_.error("Could not read stored settings " + path_ + ": " + errorText(readError) +
                   "; playing from defaults and leaving the file untouched this run");
        return false;
    }

    SettingsFormat::Values loaded;
    if (auto problem = SettingsFormat::parse(text, loaded)) {
        setAside(*problem);
        return false;
    }
    values_ = std::move(loaded);
    return true;
}

void Settings::setAside(const std::string& why) {
    std::string target = path_ + ".damaged";
    for (int n = 1; entryExists(target); ++n)
        target = path_ + ".damaged-" + std::to_string(n);

    if (::rename(path_.c_str(), target.c_str()) == 0) {
        syncFolder(folderOf(path_));
        log_.error("Stored settings " + path_ + " are damaged (" + why + "); moved the file to " + target +
                   " and started from defaults");
        return;
    }
    const std::string error = errorText(errno);
    writeBlocked_ = "the damaged file could not be moved aside (" + error + ")";
    lastWriteProblem_ = *writeBlocked_;
    log_.error("Stored settings " + path_ + " are damaged (" + why + ") and could not be moved to " + target +
               " (" + error + "); started from defaults and leaving the file untouched this run");
}

int Settings::getInt(std::string_view key, int defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    auto* v = std::get_if<int>(&it->second);
    return v ? *v : defaultValue;
}

float Settings::getFloat(std::string_view key, float defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    auto* v = std::get_if<float>(&it->second);
    return v ? *v : defaultValue;
}

std::string Settings::getString(std::string_view key, std::string_view defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::string(defaultValue);
    auto* v = std::get_if<std::string>(&it->second);
    return v ? *v : std::string(defaultValue);
}

bool Settings::setInt(std::string_view key, int value) {
    return store(key, value);
}

bool Settings::setFloat(std::string_view key, float value) {
    if (!std::isfinite(value))
        return refuse(key, std::string("the value ") + (std::isnan(value) ? "NaN" : "infinity") +
                               " is not a finite number");
    return store(key, value);
}

bool Settings::setString(std::string_view key, std::string_view value) {
    if (!SettingsFormat::isValidUtf8(value))
        return refuse(key, "the value \"" + SettingsFormat::printable(value) + "\" is not valid UTF-8");
    return store(key, std::string(value));
}

bool Settings::store(std::string_view key, SettingsFormat::Value value) {
    if (auto why = SettingsFormat::keyProblem(key)) return refuse(key, "the key " + *why);
    auto it = values_.find(key);
    if (it == values_.end()) {
        values_.emplace(std::string(key), std::move(value));
    } else {
        // Storing what is already there is common (a flag set every frame) and must not cost a write.
        if (sameValue(it->second, value)) return true;
        it->second = std::move(value);
    }
    dirty_ = true;
    ++revision_;
    return true;
}

bool Settings::refuse(std::string_view key, const std::string& why) {
    log_.error("Refused stored setting \"" + SettingsFormat::printable(key) + "\": " + why);
    return false;
}

bool Settings::hasKey(std::string_view key) const {
    return values_.find(key) != values_.end();
}

bool Settings::deleteKey(std::string_view key) {
    auto it = values_.find(key);
    if (it == values_.end()) return false;
    values_.erase(it);
    dirty_ = true;
    ++revision_;
    return true;
}

void Settings::deleteAll() {
    if (values_.empty()) return;
    values_.clear();
    dirty_ = true;
    ++revision_;
}

bool Settings::flush() {
    if (!dirty_) return true;
    if (path_.empty()) {
        dirty_ = false;
        return true;
    }
    std::optional<std::string> problem = writeBlocked_;
    if (!problem) problem = writeFile(SettingsFormat::serialize(values_));
    if (problem) {
        // The frame calls flush every frame; one line per cause is enough.
        if (*problem != lastWriteProblem_)
            log_.error("Could not save settings to " + path_ + ": " + *problem +
                       "; the values are kept in memory and the old file is unchanged");
        lastWriteProblem_ = *problem;
        return false;
    }
    dirty_ = false;
    lastWriteProblem_.clear();
    return true;
}

std::optional<std::string> Settings::writeFile(const std::string& text) {
    auto failed = [](const std::string& what, int error) { return what + " failed: " + errorText(error); };
    const std::string folder = folderOf(path_);
    const std::string temporary = path_ + ".tmp";

    std::error_code ec;
    if (failing(WriteStep::CreateFolder))
        ec = std::make_error_code(std::errc::io_error);
    else
        std::filesystem::create_directories(folder, ec);
    if (ec) return "creating the folder " + folder + " failed: " + ec.message();

    // A temporary file left by a run that died mid-write is simply written over.
    int fd = failing(WriteStep::OpenTemporary)
                 ? (errno = EIO, -1)
                 : ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return failed("creating " + temporary, errno);

    auto abandon = [&](const std::string& what) {
        int error = errno;
        if (fd >= 0) ::close(fd);
        ::unlink(temporary.c_str());
        return failed(what + " " + temporary, error);
    };

    std::size_t done = 0;
    while (done < text.size()) {
        ssize_t n = failing(WriteStep::WriteTemporary) ? (errno = EIO, -1)
                                                       : ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = EIO;
            return abandon("writing");
        }
        done += static_cast<std::size_t>(n);
    }
    if ((failing(WriteStep::SyncTemporary) ? (errno = EIO, -1) : ::fsync(fd)) != 0) return abandon("syncing");
    int closed = ::close(fd);
    fd = -1;
    if (closed != 0) return abandon("closing");
    if ((failing(WriteStep::Rename) ? (errno = EIO, -1) : ::rename(temporary.c_str(), path_.c_str())) != 0)
        return abandon("renaming");
    syncFolder(folder);
    return std::nullopt;
}

} // namespace engine
