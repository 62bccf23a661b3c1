/*
 * Passes each log line to one process-wide sink, which LogCapture swaps for its own list while it
 * lives. Captures must end in reverse order of creation, since each restores the sink it found.
 */
#include "platform/engine/Log.h"

#include <algorithm>
#include <cstdio>

namespace engine {
namespace {

bool verbose = false;

void defaultSink(const LogEntry& entry) {
    // The filter belongs to this sink; a replacement receives information lines whether verbose or
    // not.
    if (entry.level == LogLevel::Info && !verbose) return;
    std::fprintf(stderr, "%s\n", entry.text.c_str());
}

LogSink& sink() {
    // Built on first use, so logging works even during static initialisation elsewhere.
    static LogSink current = defaultSink;
    return current;
}

}  // namespace

void logAt(LogLevel level, const std::string& text) { sink()(LogEntry{level, text}); }
void logInfo(const std::string& text) { logAt(LogLevel::Info, text); }
void logWarning(const std::string& text) { logAt(LogLevel::Warning, text); }
void logError(const std::string& text) { logAt(LogLevel::Error, text); }

LogSink setLogSink(LogSink next) {
    LogSink previous = std::move(sink());
    // An empty function selects the default sink, so logAt has a target to call.
    sink() = next ? std::move(next) : LogSink(defaultSink);
    return previous;
}

void setLogVerbose(bool on) { verbose = on; }

LogCapture::LogCapture() {
    previous_ = setLogSink([this](const LogEntry& e) { entries_.push_back(e); });
}

LogCapture::~LogCapture() { setLogSink(std::move(previous_)); }

std::vector<std::string> LogCapture::lines(LogLevel level) const {
    std::vector<std::string> out;
    for (const auto& e : entries_)
        if (e.level == level) out.push_back(e.text);
    return out;
}

bool LogCapture::contains(const std::string& text) const { return count(text) > 0; }

// Matches whole lines, not parts of them.
int LogCapture::count(const std::string& text) const {
    return static_cast<int>(std::count_if(entries_.begin(), entries_.end(),
                                          [&](const LogEntry& e) { return e.text == text; }));
}

int LogCapture::errorCount() const {
    return static_cast<int>(std::count_if(entries_.begin(), entries_.end(),
                                          [](const LogEntry& e) { return e.level == LogLevel::Error; }));
}

}  // namespace engine
