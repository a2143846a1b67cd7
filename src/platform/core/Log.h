#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The application log: plain lines with the game's exact texts, plus warning and error lines.
// Headless runs print plain lines to standard output and warnings and errors to standard error;
// tests install a capture and read the lines back.
class Log {
public:
    enum class Level { Info, Warning, Error };
    struct Line {
        Level level;
        std::string text;
    };
    using Sink = std::function<void(const Line&)>;

    void info(std::string_view text) { write(Level::Info, text); }
    void warning(std::string_view text) { write(Level::Warning, text); }
    void error(std::string_view text) { write(Level::Error, text); }
    void write(Level level, std::string_view text);

    // Sinks receive every line from now on; the id removes one again.
    int addSink(Sink sink);
    void removeSink(int id);

    // Sends lines to standard output (info) and standard error (warnings, errors).
    void echoToConsole(bool on) { console_ = on; }

    // Every line written since the log was made or last cleared; tests read this.
    const std::vector<Line>& lines() const { return lines_; }
    std::vector<std::string> texts() const;
    bool contains(std::string_view text) const;
    int count(std::string_view text) const;
    void clear() { lines_.clear(); }

private:
    struct SinkEntry {
        int id;
        Sink sink;
    };
    static constexpr std::size_t kKeptLines = 50000;
    std::vector<SinkEntry> sinks_;
    std::vector<Line> lines_;
    int nextSinkId_ = 1;
    bool console_ = false;
};

} // namespace engine
