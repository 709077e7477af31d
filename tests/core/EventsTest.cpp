// Class-level events: who hears them, in which order.
#include "platform/core/Event.h"

#include <gtest/gtest.h>

#include <string>

using namespace dt;

TEST(Events, CallInOrderAndIgnoreUnknownRemovals) {
    static std::string calls;
    calls.clear();
    struct Listener {
        char id;
        void Heard() { calls += id; }
    };
    Listener a{'a'}, b{'b'};
    Event e;
    e.Add<&Listener::Heard>(&a);
    e.Add<&Listener::Heard>(&b);
    e.Add([] { calls += '!'; });
    e.Remove<&Listener::Heard>(&b);
    e.Remove<&Listener::Heard>(&b);  // never there any more: nothing happens
    e.Add<&Listener::Heard>(&b);
    e.Invoke();
    EXPECT_EQ(calls, "a!b");
}
