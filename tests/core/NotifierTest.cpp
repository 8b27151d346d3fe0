/*
 * Checks who hears an announcement as subscriptions end, move or outlive their notifier. The
 * listeners are lambdas that record into locals of the test, and the expected record shows both
 * who was told and in which order. Those locals are declared before the subscriptions, so they
 * still exist whenever a listener can run.
 */
#include "core/Notifier.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using Words = Notifier<const std::string&>;

TEST(NotifierTest, EverySubscriberHearsUntilItsSubscriptionGoes) {
    Words words;
    std::vector<std::string> heard;
    Words::Subscription first =
        words.Subscribe([&](const std::string& w) { heard.push_back("1" + w); });
    {
        const Words::Subscription second =
            words.Subscribe([&](const std::string& w) { heard.push_back("2" + w); });
        words.Announce("a");
    }
    words.Announce("b");
    first.End();
    words.Announce("c");
    EXPECT_EQ(heard, (std::vector<std::string>{"1a", "2a", "1b"}));
}

TEST(NotifierTest, AMovedSubscriptionKeepsListeningAndTheEmptyOneIsSilent) {
    Words words;
    int heard = 0;
    Words::Subscription moved;
    {
        Words::Subscription original = words.Subscribe([&](const std::string&) { ++heard; });
        // The block then destroys the moved-from original. If it still held the subscription, "x"
        // would go unheard and the count would stay 0.
        moved = std::move(original);
    }
    words.Announce("x");
    EXPECT_EQ(heard, 1);
    moved = Words::Subscription();
    words.Announce("y");
    EXPECT_EQ(heard, 1);
}

TEST(NotifierTest, AListenerMayEndSubscriptionsWhileItIsTold) {
    Words words;
    std::vector<std::string> heard;
    // Declared before the first listener, which captures it by reference, and filled only after
    // that listener has subscribed.
    std::optional<Words::Subscription> second;
    const Words::Subscription first = words.Subscribe([&](const std::string& w) {
        heard.push_back("1" + w);
        second.reset(); // the later listener is not told any more
    });
    second = words.Subscribe([&](const std::string& w) { heard.push_back("2" + w); });
    words.Announce("a");
    EXPECT_EQ(heard, (std::vector<std::string>{"1a"}));
}

TEST(NotifierTest, ASubscriptionOutlivingItsNotifierEndsQuietly) {
    // The optional lets the notifier be destroyed first; plain locals would go in the opposite
    // order.
    std::optional<Words> words(std::in_place);
    Words::Subscription subscription = words->Subscribe([](const std::string&) {});
    words.reset();
    subscription.End(); // nothing left to end
}

} // namespace
