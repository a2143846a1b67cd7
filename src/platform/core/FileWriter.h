#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Writes a file the game makes (a picture, a recording, a state dump, a sound track) and checks
// every step: opening, each write, the final flush and the close, so a full disk or a file that
// cannot be written is an error that names the file and the system's reason, never a short file
// reported as written. Bytes are gathered in a buffer and written in large pieces.
class FileWriter {
public:
    FileWriter() = default;
    // Closes a file still open without a word: a caller that wants to know calls close().
    ~FileWriter();
    FileWriter(const FileWriter&) = delete;
    FileWriter& operator=(const FileWriter&) = delete;

    // Creates the file or empties it.
    bool open(const std::string& path);
    // Each returns false once anything has failed; error() then says what and why.
    bool write(std::string_view bytes);
    // Writes over bytes already in the file (a header whose sizes are known only at the end).
    bool writeAt(std::uint64_t offset, std::string_view bytes);
    // Writes what is gathered and closes the file. Returns whether every step since open() worked.
    bool close();
    // After a failure: removes the file when it is a plain file this writer made or emptied, so no
    // cut-off copy is left to pass for a whole one. Devices and the like are left alone.
    void removePartial();

    bool failed() const { return !error_.empty(); }
    // "writing shot.png failed: No space left on device"; empty while all is well.
    const std::string& error() const { return error_; }
    // The bytes that reached the file (not those still gathered in the buffer).
    std::uint64_t written() const { return written_; }
    const std::string& path() const { return path_; }

private:
    bool fail(const char* step, int error);
    bool drain();
    bool writeAll(std::string_view bytes);

    std::string path_;
    std::string buffer_;
    std::string error_;
    std::uint64_t written_ = 0;
    int fd_ = -1;
    bool regular_ = false;
};

// Writes the whole file in one go; nothing when it worked, else the reason (and no partial file).
std::optional<std::string> writeWholeFile(const std::string& path, std::string_view bytes);

} // namespace engine
