#pragma once
// One plain line per entry, three levels; tests capture the lines instead of printing them.
#include <functional>
#include <string>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogEntry {
    LogLevel level;
    std::string text;
};

using LogSink = std::function<void(const LogEntry&)>;

void logInfo(const std::string& text);
void logWarning(const std::string& text);
void logError(const std::string& text);
void logAt(LogLevel level, const std::string& text);

// Replaces the sink for the whole process; returns the previous one.
LogSink setLogSink(LogSink sink);
// The default sink: warnings and errors to stderr, information only when verbose.
void setLogVerbose(bool verbose);

// Collects every entry while alive and restores the previous sink afterwards.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogEntry>& entries() const { return entries_; }
    std::vector<std::string> lines(LogLevel level) const;
    bool contains(const std::string& text) const;
    int count(const std::string& text) const;
    int errorCount() const;
    void clear() { entries_.clear(); }

private:
    std::vector<LogEntry> entries_;
    LogSink previous_;
};

}  // namespace engine
