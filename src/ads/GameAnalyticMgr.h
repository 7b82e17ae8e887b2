#pragma once
#include <functional>
#include <string>
#include <utility>
#include <vector>

// The game's analytics vocabulary: static operations that turn happenings into events (a name and
// ordered text parameters) handed to one sink, which forwards nothing.
// Only the launch-counter operations exist so far; the rest of the event vocabulary comes later.
class GameAnalyticMgr {
public:
    using Params = std::vector<std::pair<std::string, std::string>>;
    // Sees every event handed to the sink (tests); empty by default.
    using EventObserver = std::function<void(const std::string& eventId, const Params& params)>;

    static inline const std::string key_FirstLaunchPoint = "FirstLaunchPoint1021";

    // The first exit after installation: hands "firstOpenFirstExit_location" to the sink, only while
    // the persisted launch counter is 1.
    static void FirstLaunchPoint();
    // Adds 1 to the persisted launch counter (0 when absent). Both throw std::logic_error when no
    // key-value store is open.
    static void SetFirstLaunchPoint();

    static void SetEventObserver(EventObserver observer);

private:
    static void onEvent(const std::string& eventId, const Params& dictionary);
    static EventObserver& Observer();
};
