/*
 * Supplies the local calendar date and writes it as short date text. Two function-local values
 * hold the shared state: an optional fixed date and the current pattern. Today prefers the fixed
 * date to the system clock, and ShortDate passes its result to FormatShortDate, which walks the
 * pattern. Dates given to SetDate or read by ParseIsoDate go through the same Valid check.
 */
#include "platform/time/WallClock.h"

#include <ctime>

#include <fmt/format.h>

namespace engine {

namespace {
std::optional<WallClock::Date>& Fixed() {
    static std::optional<WallClock::Date> fixed;
    return fixed;
}
std::string& Pattern() {
    static std::string pattern = WallClock::DefaultShortDatePattern;
    return pattern;
}
// Century years need the 400 rule: 1900 is not a leap year, 2000 is.
bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }
// `m` indexes the table, so it must be 1 to 12; Valid tests the month before it calls this.
int DaysIn(int y, int m) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && IsLeap(y) ? 29 : days[m - 1];
}
bool Valid(const WallClock::Date& d) {
    return d.year >= 1 && d.year <= 9999 && d.month >= 1 && d.month <= 12 && d.day >= 1 && d.day <= DaysIn(d.year, d.month);
}
}  // namespace

WallClock::Date WallClock::Today() {
    if (Fixed()) return *Fixed();
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // std::tm counts years from 1900 and months from 0.
    return Date{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

bool WallClock::SetDate(Date date) {
    if (!Valid(date)) return false;
    Fixed() = date;
    return true;
}

void WallClock::ClearDate() { Fixed().reset(); }

std::optional<WallClock::Date> WallClock::ParseIsoDate(const std::string& text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    // Digits are checked first because std::stoi throws on letters and accepts a leading sign or
    // space.
    for (size_t i : {0u, 1u, 2u, 3u, 5u, 6u, 8u, 9u})
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
    Date d{std::stoi(text.substr(0, 4)), std::stoi(text.substr(5, 2)), std::stoi(text.substr(8, 2))};
    if (!Valid(d)) return std::nullopt;
    return d;
}

std::string WallClock::ShortDate() { return FormatShortDate(Today()); }

// For 5 March 2026, "M/d/yy" gives "3/5/26" and "dd.MM.yyyy" gives "05.03.2026".
std::string WallClock::FormatShortDate(const Date& date) {
    const std::string& p = Pattern();
    std::string out;
    for (size_t i = 0; i < p.size();) {
        auto run = [&](char c) {
            size_t n = 0;
            while (i + n < p.size() && p[i + n] == c) ++n;
            return n;
        };
        char c = p[i];
        if (c == 'y') {
            size_t n = run('y');
            out += n >= 4 ? fmt::format("{:04}", date.year) : fmt::format("{:02}", date.year % 100);
            i += n;
        } else if (c == 'M' || c == 'd') {
            size_t n = run(c);
            int v = c == 'M' ? date.month : date.day;
            out += n >= 2 ? fmt::format("{:02}", v) : fmt::format("{}", v);
            i += n;
        } else {
            out += c;
            ++i;
        }
    }
    return out;
}

void WallClock::SetShortDatePattern(std::string pattern) {
    Pattern() = pattern.empty() ? std::string(DefaultShortDatePattern) : std::move(pattern);
}

const std::string& WallClock::ShortDatePattern() { return Pattern(); }

}  // namespace engine
