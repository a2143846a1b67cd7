#include "platform/settings/Settings.h"

#include <algorithm>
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

namespace {

// What a path holds when it is not a plain file, in words for the log.
std::string kindOfEntry(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a pipe (FIFO)";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a plain file";
}

} // namespace

bool Settings::open(const std::string& path) {
    path_ = path;
    values_.clear();
    savedBytes_ = SettingsFormat::kFrameBytes;
    dirty_ = false;
    writeBlocked_.reset();
    lastWriteProblem_.clear();

    // Only a plain file (or a link to one) is read. A pipe would wait for a writer forever and a
    // link to /dev/zero never ends; neither is replaced by a save either.
    // Asked before opening (opening some devices does something) and again of the file opened, so
    // nothing put in its place in between slips through.
    const auto refuseKind = [&](mode_t mode) {
        return leaveAlone("it is " + kindOfEntry(mode) + ", not a settings file",
                          "is " + kindOfEntry(mode) + ", not a file");
    };
    struct stat st {};
    if (::stat(path_.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) return refuseKind(st.st_mode);
    int fd = ::open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0 && errno == ENOENT) return true;
    int readError = fd < 0 ? errno : 0;
    if (fd >= 0 && ::fstat(fd, &st) != 0) readError = errno;
    if (fd >= 0 && readError == 0 && !S_ISREG(st.st_mode)) {
        ::close(fd);
        return refuseKind(st.st_mode);
    }
    std::string text;
    if (fd >= 0 && readError == 0) {
        // One byte past the bound is enough to know the file is too large, whatever it claims.
        char buf[8192];
        while (text.size() <= SettingsFormat::kMaxFileBytes) {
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
    }
    if (fd >= 0) ::close(fd);
    if (readError != 0)
        // Replacing a file we could not read would throw away progress that may well be intact.
        return leaveAlone("it could not be read at start (" + errorText(readError) + ")",
                          "could not be read: " + errorText(readError));

    SettingsFormat::Values loaded;
    if (auto problem = SettingsFormat::parse(text, loaded)) {
        // The size on disk, rather than the bytes read up to the bound.
        if (text.size() > SettingsFormat::kMaxFileBytes)
            problem = SettingsFormat::tooLarge(std::max(text.size(), static_cast<std::size_t>(st.st_size)));
        setAside(*problem);
        return false;
    }
    values_ = std::move(loaded);
    savedBytes_ = SettingsFormat::savedBytes(values_);
    return true;
}

bool Settings::leaveAlone(const std::string& blocked, const std::string& what) {
    writeBlocked_ = blocked;
    lastWriteProblem_ = blocked;
    log_.error("Stored settings " + path_ + " " + what +
               "; playing from defaults and leaving it untouched this run");
    return false;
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
    // Storing what is already there is common (a flag set every frame) and must not cost a write.
    if (it != values_.end() && sameValue(it->second, value)) return true;
    if (it == values_.end() && values_.size() >= SettingsFormat::kMaxKeys)
        return refuse(key, "the settings already hold " + std::to_string(values_.size()) +
                               " keys, the most a settings file keeps");
    // The file must stay within what the next start reads back.
    const std::size_t before = it == values_.end() ? 0 : SettingsFormat::entryBytes(key, it->second);
    const std::size_t bytes = savedBytes_ - before + SettingsFormat::entryBytes(key, value);
    if (bytes > SettingsFormat::kMaxFileBytes)
        return refuse(key, "the settings file would be " + std::to_string(bytes) + " bytes, more than the " +
                               std::to_string(SettingsFormat::kMaxFileBytes) + " it may hold");
    savedBytes_ = bytes;
    if (it == values_.end())
        values_.emplace(std::string(key), std::move(value));
    else
        it->second = std::move(value);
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
    savedBytes_ -= SettingsFormat::entryBytes(key, it->second);
    values_.erase(it);
    dirty_ = true;
    ++revision_;
    return true;
}

void Settings::deleteAll() {
    if (values_.empty()) return;
    values_.clear();
    savedBytes_ = SettingsFormat::kFrameBytes;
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

    // A temporary file left by a run that died mid-write is removed and made anew: whatever stood
    // there (a pipe would hold the write up) is never opened.
    ::unlink(temporary.c_str());
    int fd = failing(WriteStep::OpenTemporary)
                 ? (errno = EIO, -1)
                 : ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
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
