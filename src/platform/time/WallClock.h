#pragma once
#include <optional>
#include <string>

namespace engine {

// The local calendar date, from one place. Normally the system's local date; tests and the
// command line (--date YYYY-MM-DD) fix it so that "next day" and "a year later" can be run.
// The short date is the device culture's short date text; the culture's pattern is a setting too
// (tokens yyyy, yy, MM, M, dd, d; everything else is copied), default "M/d/yyyy". Main thread only.
class WallClock {
public:
    struct Date {
        int year = 1970;
        int month = 1;  // 1..12
        int day = 1;    // 1..31
        bool operator==(const Date&) const = default;
    };

    // Today: the fixed date when one is set, otherwise the system's local date.
    static Date Today();
    // Fixes today's date until ClearDate(). An impossible date is refused (false, unchanged).
    static bool SetDate(Date date);
    static void ClearDate();
    // "YYYY-MM-DD" -> date; nullopt for anything else or an impossible date.
    static std::optional<Date> ParseIsoDate(const std::string& text);

    // Today's date as the culture's short date text ("12/24/2026" with the default pattern).
    static std::string ShortDate();
    static std::string FormatShortDate(const Date& date);
    static void SetShortDatePattern(std::string pattern);
    static const std::string& ShortDatePattern();
    static constexpr const char* DefaultShortDatePattern = "M/d/yyyy";
};

}  // namespace engine
