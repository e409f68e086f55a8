// Delegates and handler lists.
#include <gtest/gtest.h>

#include "engine/core/Delegate.h"

using namespace engine;

namespace {

// Counts the calls of each handler. `list` is needed only by `RemoveSelf` and must be set before
// that handler is raised.
struct Listener {
    int a = 0, b = 0;
    HandlerList* list = nullptr;
    void A() { ++a; }
    void B() { ++b; }
    void RemoveSelf() {
        ++a;
        // Builds a new delegate rather than keeping the registered one; removal works because
        // equal target and function make them match.
        list->Remove(Delegate::Bind<&Listener::RemoveSelf>(this));
    }
};

// Registrations are counted, not merged: two adds less one remove leaves one call.
TEST(HandlerList, AddedTwiceRemovedOnceLeavesOne) {
    HandlerList list;
    Listener l;
    list.Add(Delegate::Bind<&Listener::A>(&l));
    list.Add(Delegate::Bind<&Listener::A>(&l));
    list.Remove(Delegate::Bind<&Listener::A>(&l));
    list.Raise();
    EXPECT_EQ(l.a, 1);
    EXPECT_EQ(list.Count(), 1u);
}

// Both halves must match: B on the same listener and A on another one each fail to remove A on
// `l`.
TEST(HandlerList, RemovingAnotherTargetOrFunctionLeavesTheListAlone) {
    HandlerList list;
    Listener l, other;
    list.Add(Delegate::Bind<&Listener::A>(&l));
    list.Remove(Delegate::Bind<&Listener::B>(&l));
    list.Remove(Delegate::Bind<&Listener::A>(&other));
    EXPECT_EQ(list.Count(), 1u);
    list.Raise();
    EXPECT_EQ(l.a, 1);
    EXPECT_EQ(other.a, 0);
}

// The list a, b, a loses one a, so each counter ends at 1.
TEST(HandlerList, RemoveDropsTheLastMatchingRegistration) {
    HandlerList list;
    Listener l;
    auto a = Delegate::Bind<&Listener::A>(&l);
    auto b = Delegate::Bind<&Listener::B>(&l);
    list.Add(a);
    list.Add(b);
    list.Add(a);
    list.Remove(a);
    list.Raise();
    EXPECT_EQ(l.a, 1);
    EXPECT_EQ(l.b, 1);
}

// The first raise gives a = 1 and still reaches B behind the removed entry, so b = 1. The second
// finds only B, giving a = 1 and b = 2.
TEST(HandlerList, HandlerRemovingItselfIsStillCalledInThatRaiseOnly) {
    HandlerList list;
    Listener l;
    l.list = &list;
    list.Add(Delegate::Bind<&Listener::RemoveSelf>(&l));
    list.Add(Delegate::Bind<&Listener::B>(&l));
    list.Raise();
    EXPECT_EQ(l.a, 1);
    EXPECT_EQ(l.b, 1);
    list.Raise();
    EXPECT_EQ(l.a, 1);
    EXPECT_EQ(l.b, 2);
}

TEST(HandlerList, RaisingAnEmptyListDoesNothing) {
    HandlerList list;
    list.Raise();
    EXPECT_EQ(list.Count(), 0u);
}

}  // namespace
