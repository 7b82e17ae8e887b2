/*
 * Checks when two Delegates count as equal and how Event builds on that to drop a subscription. An
 * Event calls its handlers in the order they were added, and -= finds its target by comparing
 * delegates.
 */
#include <gtest/gtest.h>

#include "platform/core/Delegate.h"
#include "platform/core/Event.h"

using engine::Delegate;
using engine::Event;

namespace {
struct Counter {
    int a = 0, b = 0;
    void A() { ++a; }
    void B() { ++b; }
};
}  // namespace

TEST(Delegate, EqualityByObjectAndMethod) {
    Counter x, y;
    Delegate<void()> xa1(&x, &Counter::A), xa2(&x, &Counter::A), xb(&x, &Counter::B), ya(&y, &Counter::A);
    EXPECT_EQ(xa1, xa2);
    EXPECT_NE(xa1, xb);
    EXPECT_NE(xa1, ya);
    auto lambda = [] {};
    // Both are built from the same lambda object, yet each construction has its own identity. A
    // closure can therefore be unsubscribed only through a kept delegate or a copy of it, such as
    // l1copy.
    Delegate<void()> l1(lambda), l2(lambda);
    Delegate<void()> l1copy = l1;
    EXPECT_NE(l1, l2) << "separately made closures differ";
    EXPECT_EQ(l1, l1copy);
    EXPECT_NE(l1, xa1);
}

TEST(Event, RunsInSubscriptionOrderAndRemovesByEquality) {
    Counter x;
    std::vector<int> order;
    Event<int> e;
    Delegate<void(int)> first([&](int v) { order.push_back(v * 1); });
    e += first;
    e += [&](int v) { order.push_back(v * 10); };
    e.Invoke(2);
    EXPECT_EQ(order, (std::vector<int>{2, 20}));
    e -= first;
    order.clear();
    e.Invoke(3);
    EXPECT_EQ(order, (std::vector<int>{30}));

    Event<> plain;
    plain += Delegate<void()>(&x, &Counter::A);
    plain -= Delegate<void()>(&x, &Counter::A);  // rebuilt delegate removes the subscription
    plain.Invoke();
    EXPECT_EQ(x.a, 0);
}

TEST(Event, HandlerAddedDuringRaiseRunsNextTime) {
    Event<> e;
    int late = 0;
    // Each raise adds one more inner handler. The first raise leaves late at 0; the second runs
    // the one handler added before it, giving 1, and adds another that waits for a third raise.
    e += [&] { e += [&] { ++late; }; };
    e.Invoke();
    EXPECT_EQ(late, 0);
    e.Invoke();
    EXPECT_EQ(late, 1);
}
