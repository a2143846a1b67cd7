#pragma once

#include "platform/core/Log.h"
#include "platform/settings/SettingsFormat.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The game's saved progress on the device: integers, floats and strings under string keys, kept in
// one JSON file. The application owns one per run, opens it at start and calls flush() at the end of
// every frame and at exit; setters only change memory, so a frame that stores ten values writes the
// file once.
//
// Each key holds one value of one kind. Storing a value of another kind under a key replaces it;
// reading a key as a kind it does not hold gives the caller's default, as a missing key does.
//
// Before open() (or when no file is wanted, as in tests of game code) the store lives in memory only
// and flush() has nothing to do.
class Settings {
public:
    // The steps of writing the file, in order; a test can make one of them fail to check that the
    // old file survives and the values stay in memory.
    enum class WriteStep { None, CreateFolder, OpenTemporary, WriteTemporary, SyncTemporary, Rename };

    static constexpr const char* kFileName = "settings.json";

    explicit Settings(Log& log) : log_(log) {}
    // Saves what has not been saved yet, so that an early return from the game loop loses nothing.
    ~Settings();
    Settings(const Settings&) = delete;
    Settings& operator=(const Settings&) = delete;

    // The settings file inside the user's data folder (with or without a trailing separator).
    static std::string defaultPathIn(const std::string& folder);

    // Reads the file at `path`, which the store then writes to. A missing file is a fresh start.
    // A damaged one (or one past the bounds in SettingsFormat) is moved aside (kept, never
    // overwritten) and the game starts from defaults; a file that exists but cannot be read, and
    // anything that is not a plain file (a folder, a pipe, a device), is left alone and not written
    // this run. Returns false in those cases, true when the values are the file's (or the file is new).
    bool open(const std::string& path);
    const std::string& path() const { return path_; }

    int getInt(std::string_view key, int defaultValue = 0) const;
    float getFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string getString(std::string_view key, std::string_view defaultValue = {}) const;

    // Return whether the value was taken; a refusal says why in the log.
    bool setInt(std::string_view key, int value);
    bool setFloat(std::string_view key, float value);
    bool setString(std::string_view key, std::string_view value);

    bool hasKey(std::string_view key) const;
    // Returns whether the key was there.
    bool deleteKey(std::string_view key);
    void deleteAll();

    // Whether memory holds changes the file does not have yet.
    bool dirty() const { return dirty_; }
    // Counts the changes made since the store was made (a value stored that differs from the one
    // there, a key or all keys removed), so a reader that keeps the count it last read at knows when
    // to read again, without the writer knowing who reads.
    std::uint64_t revision() const { return revision_; }
    // Writes the file when there are changes: temporary file in the same folder, flushed and synced,
    // renamed over the old one, folder synced. Returns true when the file is up to date afterwards.
    // On failure the values stay in memory and dirty, the old file stays as it was, and the reason is
    // logged once (until the reason changes or a write succeeds); the next flush tries again.
    bool flush();

    void failWritesAtForTesting(WriteStep step) { failAt_ = step; }

    // Every stored value by key, for state dumps.
    const SettingsFormat::Values& values() const { return values_; }

private:
    bool store(std::string_view key, SettingsFormat::Value value);
    bool refuse(std::string_view key, const std::string& why);
    void setAside(const std::string& why);
    // Starts from defaults and never writes over the file this run; `what` goes into the log line.
    bool leaveAlone(const std::string& blocked, const std::string& what);
    std::optional<std::string> writeFile(const std::string& text);
    bool failing(WriteStep step) const { return failAt_ == step; }

    Log& log_;
    std::string path_;
    SettingsFormat::Values values_;
    // The bytes the file takes once saved (at most), kept within what open() reads back.
    std::size_t savedBytes_ = SettingsFormat::kFrameBytes;
    // Set when the file on disk must not be replaced this run, with the reason.
    std::optional<std::string> writeBlocked_;
    std::string lastWriteProblem_;
    WriteStep failAt_ = WriteStep::None;
    bool dirty_ = false;
    std::uint64_t revision_ = 0;
};

} // namespace engine
