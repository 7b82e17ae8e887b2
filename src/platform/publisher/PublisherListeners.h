#pragma once
#include <functional>
#include <string>

namespace engine {

// The publisher SDK's listener objects: plain holders of callbacks. Empty callbacks are skipped.
// Every callback is delivered on the main thread, from the SDK's frame hook or from a call made
// into the SDK (never from another thread).

// Results of a load for one unit.
struct AdLoadListener {
    std::function<void(const std::string& unitId, const std::string& adWrapperId)> onLoaded;
    std::function<void(const std::string& unitId, int errCode, const std::string& errMessage)> onError;
};

// Outcomes of one show: impression, optional click, rewarded (rewarded ads watched to the end),
// then closed with the has-rewarded flag; or show-failed instead of all of them.
struct AdShowListener {
    std::function<void(const std::string& unitId, int errCode, const std::string& errMessage)> onShowFailed;
    std::function<void(const std::string& unitId, const std::string& adSourceName)> onImpression;
    std::function<void(const std::string& unitId, const std::string& adSourceName)> onClicked;
    std::function<void(const std::string& unitId, const std::string& adSourceName)> onRewarded;
    std::function<void(const std::string& unitId, const std::string& adSourceName, bool hasRewarded)> onClosed;
};

// The rating dialog tells only of a failure to show.
struct RateListener {
    std::function<void(int resultCode, const std::string& message)> onShowFailed;
};

}  // namespace engine
