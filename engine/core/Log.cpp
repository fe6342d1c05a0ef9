/*
 * Sends each line to the live captures and then, if level and switch allow, to stderr. Captures
 * register their own address when built and take it out when destroyed, so one must stay at the
 * same address while it lives.
 */
#include "engine/core/Log.h"

#include <algorithm>
#include <cstdio>

namespace engine {
namespace {

// The log is the one process-wide facility of the engine: like stderr, it has no owner.
struct LogSinks {
  std::vector<LogCapture*> captures;
  LogLevel consoleLevel = LogLevel::Info;
  bool consoleEnabled = true;
};

// The sinks are built on first use, so code that logs while other statics are being initialised
// still finds them ready.
LogSinks& Sinks() {
  static LogSinks sinks;
  return sinks;
}

}  // namespace

const char* ToString(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "?";
}

void Log::Write(LogLevel level, std::string_view text) {
  LogSinks& sinks = Sinks();
  // Runs ahead of the console filter, so captures also get the lines the console drops. Each
  // stores its own copy, and the caller's text need only last for the call.
  for (LogCapture* capture : sinks.captures) capture->entries_.push_back({level, std::string(text)});
  // Relies on the enumerators rising in severity: at Warning, Info is dropped and Error still
  // prints. The explicit length is needed because a string_view may lack a terminating null.
  if (sinks.consoleEnabled && level >= sinks.consoleLevel)
    std::fprintf(stderr, "[%s] %.*s\n", ToString(level), static_cast<int>(text.size()), text.data());
}

void Log::SetConsoleLevel(LogLevel level) { Sinks().consoleLevel = level; }
void Log::SetConsoleEnabled(bool enabled) { Sinks().consoleEnabled = enabled; }

LogCapture::LogCapture() { Sinks().captures.push_back(this); }

LogCapture::~LogCapture() {
  auto& captures = Sinks().captures;
  captures.erase(std::remove(captures.begin(), captures.end(), this), captures.end());
}

bool LogCapture::Contains(std::string_view text) const { return CountContaining(text) > 0; }

int LogCapture::Count(LogLevel level) const {
  return static_cast<int>(std::count_if(entries_.begin(), entries_.end(),
                                        [&](const LogEntry& e) { return e.level == level; }));
}

int LogCapture::CountContaining(std::string_view text) const {
  // Counts entries, not occurrences: a line holding the text twice adds one.
  return static_cast<int>(std::count_if(entries_.begin(), entries_.end(), [&](const LogEntry& e) {
    return e.text.find(text) != std::string::npos;
  }));
}

}  // namespace engine
