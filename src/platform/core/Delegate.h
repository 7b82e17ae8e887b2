#pragma once
#include <array>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <functional>
#include <type_traits>
#include <utility>

namespace engine {

// A callable with an identity. Made from (object, member function), it compares equal to any other
// delegate made from the same object and the same member function, so it can be removed by
// rebuilding it. Made from a lambda or free callable it compares equal only to copies of itself.
// Events, the game's scheduler and delayed calls by method all use this one type.
template <class Sig>
class Delegate;

namespace detail {
inline uint64_t NextDelegateId() {
    static std::atomic<uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}
}  // namespace detail

template <class R, class... A>
class Delegate<R(A...)> {
public:
    Delegate() = default;

    template <class T>
    Delegate(T* target, R (T::*method)(A...)) : _target(target) {
        static_assert(sizeof(method) <= kMethodBytes);
        std::memcpy(_method.data(), &method, sizeof(method));
        _fn = [target, method](A... args) -> R { return (target->*method)(std::forward<A>(args)...); };
    }

    template <class T>
    Delegate(const T* target, R (T::*method)(A...) const) : _target(target) {
        static_assert(sizeof(method) <= kMethodBytes);
        std::memcpy(_method.data(), &method, sizeof(method));
        _fn = [target, method](A... args) -> R { return (target->*method)(std::forward<A>(args)...); };
    }

    // Any other callable: a lambda, a free function. Equal only to its own copies.
    template <class F,
              class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, Delegate> && std::is_invocable_r_v<R, F&, A...>>>
    Delegate(F&& f) : _fn(std::forward<F>(f)), _lambdaId(detail::NextDelegateId()) {}  // NOLINT: implicit by design

    explicit operator bool() const { return static_cast<bool>(_fn); }

    R operator()(A... args) const { return _fn(std::forward<A>(args)...); }

    bool operator==(const Delegate& o) const {
        if (_lambdaId != 0 || o._lambdaId != 0) return _lambdaId == o._lambdaId;
        return _target == o._target && _method == o._method;
    }
    bool operator!=(const Delegate& o) const { return !(*this == o); }

    // The object a member delegate was made from; null for lambdas.
    const void* Target() const { return _target; }

private:
    static constexpr size_t kMethodBytes = 32;
    std::function<R(A...)> _fn;
    const void* _target = nullptr;
    std::array<unsigned char, kMethodBytes> _method{};
    uint64_t _lambdaId = 0;
};

}  // namespace engine
