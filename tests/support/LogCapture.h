/*
 * Routes engine log messages into a list that tests then search by substring or tally by level.
 */
#pragma once
#include <string>
#include <vector>

#include "platform/log/Log.h"

// Collects what the engine logs while it is alive; restores stderr logging afterwards.
class LogCapture {
public:
    LogCapture() {
        engine::Log::SetFilter(engine::ELogLevel::Info);
        // The sink keeps this object's address, so the object must not be copied or moved while
        // capturing; the text is copied because a string_view owns nothing.
        engine::Log::SetSink([this](engine::ELogLevel l, std::string_view m) { lines.push_back({l, std::string(m)}); });
    }
    ~LogCapture() { engine::Log::SetSink({}); }
    bool Contains(std::string_view needle) const {
        for (auto& l : lines)
            if (l.text.find(needle) != std::string::npos) return true;
        return false;
    }
    size_t Count(engine::ELogLevel level) const {
        size_t n = 0;
        // Adds 1 for an exact level match, else 0; more severe levels are not included.
        for (auto& l : lines) n += l.level == level;
        return n;
    }
    struct Line {
        engine::ELogLevel level;
        std::string text;
    };
    std::vector<Line> lines;
};
