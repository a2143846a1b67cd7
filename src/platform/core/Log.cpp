/*
 * Passes a line to the console if echo is on, then to the sinks in the order they were added, and
 * last to the stored list that the text queries search.
 */
#include "platform/core/Log.h"

#include <algorithm>
#include <cstdio>

namespace engine {

void Log::write(Level level, std::string_view text) {
    Line line{level, std::string(text)};
    if (console_) {
        std::FILE* out = level == Level::Info ? stdout : stderr;
        std::fwrite(line.text.data(), 1, line.text.size(), out);
        std::fputc('\n', out);
        std::fflush(out);
    }
    // The line is not in lines_ yet, so a sink that reads the log back finds only earlier ones. A
    // sink must not add or remove sinks here, as that would upset this loop.
    for (auto& s : sinks_)
        s.sink(line);
    // A long session keeps only its recent lines in memory; the console already has them all.
    if (lines_.size() >= kKeptLines) lines_.erase(lines_.begin(), lines_.begin() + kKeptLines / 2);
    lines_.push_back(std::move(line));
}

int Log::addSink(Sink sink) {
    sinks_.push_back({nextSinkId_, std::move(sink)});
    return nextSinkId_++;
}

void Log::removeSink(int id) {
    std::erase_if(sinks_, [id](const SinkEntry& e) { return e.id == id; });
}

std::vector<std::string> Log::texts() const {
    std::vector<std::string> out;
    out.reserve(lines_.size());
    for (auto& l : lines_)
        out.push_back(l.text);
    return out;
}

bool Log::contains(std::string_view text) const {
    return count(text) > 0;
}

// Compares whole lines: "door" does not count "door opened".
int Log::count(std::string_view text) const {
    return static_cast<int>(
        std::count_if(lines_.begin(), lines_.end(), [&](const Line& l) { return l.text == text; }));
}

} // namespace engine
