/*
 * Keeps the log's filter, sink and program name in one shared state, which Write consults for each
 * message.
 */
#include "platform/log/Log.h"

#include <cstdio>

namespace engine {

namespace {
struct LogState {
    ELogLevel filter = ELogLevel::Info;
    Log::Sink sink;
    std::string program = "carom";
};
// Built on first use, so logging also works while other static objects are still being
// constructed.
LogState& State() {
    static LogState s;
    return s;
}
const char* LevelName(ELogLevel l) {
    switch (l) {
        case ELogLevel::Info: return "info";
        case ELogLevel::Warning: return "warning";
        case ELogLevel::Error: return "error";
        default: return "none";
    }
}
}  // namespace

void Log::SetFilter(ELogLevel minimum) { State().filter = minimum; }
ELogLevel Log::Filter() { return State().filter; }
void Log::SetSink(Sink sink) { State().sink = std::move(sink); }
void Log::SetProgramName(std::string name) { State().program = std::move(name); }
const std::string& Log::ProgramName() { return State().program; }

void Log::Write(ELogLevel level, std::string_view message) {
    auto& s = State();
    // None is the highest level and would pass the comparison, so it needs its own test; as a
    // filter it drops the other three.
    if (level < s.filter || level == ELogLevel::None) return;
    // A sink gets the bare message, without program name or level text.
    if (s.sink) {
        s.sink(level, message);
        return;
    }
    // Every diagnostic of the program names it first, as command-line tools do.
    std::fprintf(stderr, "%s: %s: %.*s\n", s.program.c_str(), LevelName(level), static_cast<int>(message.size()),
                 message.data());
}

}  // namespace engine
