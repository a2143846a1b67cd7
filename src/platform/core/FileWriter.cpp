/*
 * Gathers small writes in a 64 KiB buffer, sends them to a file descriptor and keeps the first
 * error for the caller. Once error_ is set, write() and writeAt() do nothing more, so a caller may
 * run several steps and look at the result of close() alone. open() must come before them.
 */
#include "platform/core/FileWriter.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {

namespace {

constexpr std::size_t kBufferBytes = 1 << 16;

} // namespace

FileWriter::~FileWriter() {
    if (fd_ >= 0) ::close(fd_);
}

bool FileWriter::open(const std::string& path) {
    path_ = path;
    error_.clear();
    buffer_.clear();
    written_ = 0;
    fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd_ < 0) return fail("creating", errno);
    struct stat st {};
    regular_ = ::fstat(fd_, &st) == 0 && S_ISREG(st.st_mode);
    buffer_.reserve(kBufferBytes);
    return true;
}

bool FileWriter::write(std::string_view bytes) {
    if (failed() || fd_ < 0) return false;
    // Gathered bytes go out before a large piece is written directly, which keeps the order. With
    // 60000 waiting, 10000 more would pass 65536, so the 60000 are drained first.
    if (buffer_.size() + bytes.size() > kBufferBytes && !drain()) return false;
    if (bytes.size() >= kBufferBytes) return writeAll(bytes);
    buffer_.append(bytes);
    return true;
}

bool FileWriter::writeAt(std::uint64_t offset, std::string_view bytes) {
    // Drained first, as the bytes to replace may still be in the buffer. pwrite leaves the file
    // position alone, so the next write() goes on where the last one ended.
    if (failed() || fd_ < 0 || !drain()) return false;
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n =
            ::pwrite(fd_, bytes.data() + done, bytes.size() - done, static_cast<off_t>(offset + done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return fail("writing", n == 0 ? EIO : errno);
        done += static_cast<std::size_t>(n);
    }
    return true;
}

bool FileWriter::drain() {
    const bool ok = writeAll(buffer_);
    buffer_.clear();
    return ok;
}

bool FileWriter::writeAll(std::string_view bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        // A return of zero sets no errno, so EIO is reported for it.
        if (n <= 0) return fail("writing", n == 0 ? EIO : errno);
        done += static_cast<std::size_t>(n);
        written_ += static_cast<std::uint64_t>(n);
    }
    return true;
}

bool FileWriter::close() {
    if (fd_ < 0) return !failed();
    if (!failed()) drain();
    // A network or quota-checked file system may report the lost write only here.
    const int closed = ::close(fd_);
    // Kept at once, as later calls may change errno. An interrupted close is not counted as a
    // failure.
    const int closeError = errno;
    fd_ = -1;
    if (closed != 0 && closeError != EINTR && !failed()) fail("closing", closeError);
    return !failed();
}

void FileWriter::removePartial() {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    // regular_ becomes true in open() alone, so a path this writer did not open is not deleted.
    if (regular_) ::unlink(path_.c_str());
    regular_ = false;
}

bool FileWriter::fail(const char* step, int error) {
    if (error_.empty()) error_ = std::string(step) + " " + path_ + " failed: " + std::strerror(error);
    return false;
}

std::optional<std::string> writeWholeFile(const std::string& path, std::string_view bytes) {
    FileWriter out;
    if (out.open(path) && out.write(bytes) && out.close()) return std::nullopt;
    out.removePartial();
    return out.error();
}

} // namespace engine
