#pragma once
#include <functional>
#include <string>
#include <string_view>

#include <fmt/format.h>

namespace engine {

enum class ELogLevel { Info = 0, Warning = 1, Error = 2, None = 3 };

// The engine log. Messages below the filter level are dropped. Lines go to stderr as
// "PROGRAM: level: message" unless a sink is installed (tests install one to read what was logged).
class Log {
public:
    using Sink = std::function<void(ELogLevel, std::string_view)>;

    static void SetFilter(ELogLevel minimum);
    static ELogLevel Filter();
    static void SetSink(Sink sink);  // empty sink restores stderr
    // The name every stderr line starts with ("carom" unless set).
    static void SetProgramName(std::string name);
    static const std::string& ProgramName();

    static void Write(ELogLevel level, std::string_view message);
    static void Info(std::string_view m) { Write(ELogLevel::Info, m); }
    static void Warning(std::string_view m) { Write(ELogLevel::Warning, m); }
    static void Error(std::string_view m) { Write(ELogLevel::Error, m); }

    template <class... T>
    static void Infof(fmt::format_string<T...> f, T&&... a) { Write(ELogLevel::Info, fmt::format(f, std::forward<T>(a)...)); }
    template <class... T>
    static void Warningf(fmt::format_string<T...> f, T&&... a) { Write(ELogLevel::Warning, fmt::format(f, std::forward<T>(a)...)); }
    template <class... T>
    static void Errorf(fmt::format_string<T...> f, T&&... a) { Write(ELogLevel::Error, fmt::format(f, std::forward<T>(a)...)); }
};

}  // namespace engine
