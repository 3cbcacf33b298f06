// Results handed back to the main thread: order, due times, and delivery at
// the due frame however late the worker thread is.
#include <gtest/gtest.h>

#include <future>
#include <thread>

#include "engine/sdk/main_thread_queue.hpp"
#include "engine/sdk/task.hpp"

namespace {

using engine::sdk::MainThreadQueue;

// Entries 2 and 3 share due time 1.0 and keep their posting order, then entry 1 runs, since an
// entry due exactly at the drain time counts as due. Entry 4, due at 5.0, stays queued.
TEST(MainThreadQueue, RunsDueEntriesInDueThenPostingOrderAndKeepsLaterOnes) {
    MainThreadQueue q;
    std::vector<int> ran;
    q.post([&] { ran.push_back(1); }, 2.0);
    q.post([&] { ran.push_back(2); }, 1.0);
    q.post([&] { ran.push_back(3); }, 1.0);
    q.post([&] { ran.push_back(4); }, 5.0);
    q.drain(2.0);
    EXPECT_EQ(ran, (std::vector<int>{2, 3, 1}));
    EXPECT_EQ(q.size(), 1u);
}

TEST(MainThreadQueue, EntriesPostedWhileDrainingWaitForTheNextDrain) {
    MainThreadQueue q;
    int inner = 0;
    // The outer entry posts into the queue that is running it, and both are due at 0. If the first
    // drain also took new entries, one that posts itself again could keep it from ending.
    q.post([&] { q.post([&] { ++inner; }); });
    q.drain(0);
    EXPECT_EQ(inner, 0);
    q.drain(0);
    EXPECT_EQ(inner, 1);
}

TEST(MainThreadQueue, ADueResultIsWaitedForAndANotYetDueOneIsNot) {
    MainThreadQueue q;
    std::promise<void> slow, never;
    int value = 0;  // written by the worker, read on the main thread after the wait
    bool delivered = false, early = false;
    // The future is what the drain waits on before it runs a due entry.
    q.post([&] { delivered = value == 42; }, 1.0, slow.get_future().share());
    // Nothing fulfils this promise before the drain, so a drain that waited on entries not yet due
    // would hang here.
    q.post([&] { early = true; }, 9.0, never.get_future().share());
    std::thread worker([&] {
        // The write must come before set_value(): fulfilling the promise is what makes the plain
        // int visible to the thread that waited on the future.
        value = 42;
        slow.set_value();
    });
    q.drain(1.0);  // blocks until the worker is done, however it was scheduled
    worker.join();
    EXPECT_TRUE(delivered);
    EXPECT_FALSE(early);
    never.set_value();
}

// The window's queue never waits, and a headless one stops waiting when the
// run is asked to stop: the busy entry stays queued either way, and runs once
// its worker is done.
TEST(MainThreadQueue, ADueResultStillBeingMadeIsLeftQueuedWithoutASettleOrWhenItGivesUp) {
    for (const bool givesUp : {false, true}) {
        SCOPED_TRACE(givesUp ? "a settle that gives up" : "no settle");
        MainThreadQueue q;
        if (givesUp)
            q.setSettle(std::make_shared<engine::sdk::Settle>([] { return true; }));
        else
            q.setSettle(nullptr);
        std::promise<void> busy;
        std::vector<int> ran;
        q.post([&] { ran.push_back(1); }, 1.0, busy.get_future().share());
        q.post([&] { ran.push_back(2); }, 1.0);
        q.drain(1.0);
        // Without a settle the others run; a settle that gave up keeps the order for the next frame.
        EXPECT_EQ(ran, givesUp ? std::vector<int>{} : std::vector<int>{2});
        busy.set_value();
        q.drain(1.1);
        EXPECT_EQ(ran, givesUp ? (std::vector<int>{1, 2}) : (std::vector<int>{2, 1}));
        EXPECT_EQ(q.size(), 0u);
    }
}

TEST(MainThreadQueue, AThrowingEntryIsReportedAndTheOthersRun) {
    MainThreadQueue q;
    std::string reported;
    bool second = false;
    q.post([] { throw std::runtime_error("boom"); });
    q.post([&] { second = true; });
    // The handler receives the exception's what() text, and drain() itself does not throw.
    q.drain(0, [&](const char* what) { reported = what; });
    EXPECT_EQ(reported, "boom");
    EXPECT_TRUE(second);
}

TEST(Task, ContinuationsRunOnTheMainThreadWhereverTheTaskEnds) {
    auto q = std::make_shared<MainThreadQueue>();
    q->drain(0);  // this thread drains: it is the main thread

    engine::sdk::TaskSource<int> onMain(q);
    int seen = 0;
    onMain.task().continueWithOnMainThread([&](const engine::sdk::Task<int>& t) { seen = t.result(); });
    onMain.complete(7);
    EXPECT_EQ(seen, 7) << "ended on the main thread: the continuation runs at once";

    engine::sdk::TaskSource<int> elsewhere(q);
    std::thread::id ranOn;
    elsewhere.task().continueWithOnMainThread([&](const engine::sdk::Task<int>&) { ranOn = std::this_thread::get_id(); });
    std::thread([&] { elsewhere.fault("lost"); }).join();
    // A default thread id names no thread, so equality means the continuation has not run,
    // although join() guarantees that fault() has returned.
    EXPECT_EQ(ranOn, std::thread::id{});
    q->drain(0);
    EXPECT_EQ(ranOn, std::this_thread::get_id());
    EXPECT_TRUE(elsewhere.task().isFaulted());
    EXPECT_EQ(elsewhere.task().error(), "lost");

    bool late = false;
    onMain.task().continueWithOnMainThread([&](const engine::sdk::Task<int>&) { late = true; });
    EXPECT_FALSE(late) << "a continuation added after the end waits for the next drain";
    q->drain(0);
    EXPECT_TRUE(late);
    EXPECT_FALSE(onMain.cancel()) << "a task ends once";
}

}  // namespace
