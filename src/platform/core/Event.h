#pragma once
#include <algorithm>
#include <vector>

#include "platform/core/Delegate.h"

namespace engine {

// Multicast event. Handlers run synchronously in subscription order; a handler added or removed
// while the event is being raised takes effect from the next raise. Raising with no handler does
// nothing. Subscribing the same delegate twice makes it run twice; Remove takes out the last one
// subscribed, as multicast delegates do.
template <class... A>
class Event {
public:
    using Handler = Delegate<void(A...)>;

    void Add(Handler h) { _handlers.push_back(std::move(h)); }
    void Remove(const Handler& h) {
        auto it = std::find(_handlers.rbegin(), _handlers.rend(), h);
        if (it != _handlers.rend()) _handlers.erase(std::next(it).base());
    }
    Event& operator+=(Handler h) { Add(std::move(h)); return *this; }
    Event& operator-=(const Handler& h) { Remove(h); return *this; }

    void Invoke(A... args) const {
        if (_handlers.empty()) return;
        auto snapshot = _handlers;
        for (auto& h : snapshot) h(args...);
    }
    void operator()(A... args) const { Invoke(args...); }

    bool Contains(const Handler& h) const { return std::find(_handlers.begin(), _handlers.end(), h) != _handlers.end(); }
    size_t Count() const { return _handlers.size(); }
    void Clear() { _handlers.clear(); }

private:
    std::vector<Handler> _handlers;
};

}  // namespace engine
