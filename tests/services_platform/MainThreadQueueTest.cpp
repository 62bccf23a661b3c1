// The hand-over from other threads: every post runs once, on the main thread, in order; an
// announced post is released at its frame and the drain waits for it, whatever the timing.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <random>
#include <thread>
#include <utility>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "platform/services/MainThreadQueue.h"

namespace {

using engine::MainThreadQueue;
using namespace std::chrono_literals;

// Posting and draining overlap on purpose. The vector needs no lock, because the tasks that fill
// it and the loop that reads its size all run on this thread.
TEST(MainThreadQueue, PostsFromAnotherThreadRunOnceEachOnTheMainThreadInOrder) {
    MainThreadQueue queue;
    constexpr int kPosts = 20000;
    const auto mainThread = std::this_thread::get_id();
    std::vector<int> ran;  // touched only by the tasks, on the main thread
    bool offThread = false;
    std::thread producer([&] {
        for (int i = 0; i < kPosts; ++i)
            queue.post([&ran, &offThread, mainThread, i] {
                // Once true it stays true, so a single task on the wrong thread is enough to fail
                // the test.
                offThread = offThread || std::this_thread::get_id() != mainThread;
                ran.push_back(i);
            });
    });
    long long frame = 0;
    while (static_cast<int>(ran.size()) < kPosts) {
        queue.drain(++frame);  // drains while the producer is still posting
        // A lost post would otherwise keep this loop running for ever, since the size would never
        // reach kPosts.
        ASSERT_LT(frame, 100000000) << "the producer's posts never all arrived";
    }
    producer.join();
    // After the join nothing more can be posted, so an empty drain shows that no extra task was
    // left over.
    EXPECT_EQ(queue.drain(++frame), 0);
    EXPECT_FALSE(offThread);
    ASSERT_EQ(ran.size(), static_cast<std::size_t>(kPosts));
    // Value i at index i proves the order and, with the size checked above, that no post was lost
    // or doubled.
    for (int i = 0; i < kPosts; ++i) ASSERT_EQ(ran[static_cast<std::size_t>(i)], i);
}

TEST(MainThreadQueue, AnAnnouncedPostWaitsForItsFrame) {
    MainThreadQueue queue;
    int ran = 0;
    const auto ticket = queue.expect(5);
    // The thread is joined at once, so the post is already in the queue before the first drain.
    // Only its frame can hold it back, not the timing of the thread.
    std::thread([&] { queue.post(ticket, [&] { ++ran; }); }).join();
    EXPECT_EQ(queue.drain(3), 0);
    EXPECT_EQ(queue.drain(4), 0);
    EXPECT_EQ(ran, 0);
    EXPECT_EQ(queue.drain(5), 1);
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(queue.drain(6), 0);
    EXPECT_EQ(queue.announcedCount(), 0u);
}

TEST(MainThreadQueue, TheDrainOfItsFrameWaitsForALatePost) {
    MainThreadQueue queue;
    int ran = 0;
    const auto ticket = queue.expect(2);
    std::thread late([&] {
        // Long enough that the drain of frame 2 normally begins before the post exists; it can
        // return 1 only by blocking until the post comes.
        std::this_thread::sleep_for(30ms);
        queue.post(ticket, [&] { ++ran; });
    });
    EXPECT_EQ(queue.drain(1), 0);  // not its frame: no wait
    EXPECT_EQ(queue.drain(2), 1);  // waits rather than racing the thread
    EXPECT_EQ(ran, 1);
    late.join();
}

// Threads post announced reports after random pauses; the frames of release never change.
std::vector<std::pair<long long, int>> releases(unsigned seed) {
    MainThreadQueue queue;
    // The seed decides only the pauses. Frames and labels do not depend on it, so a difference
    // between two seeds could come only from timing.
    std::mt19937 random(seed);
    struct Job {
        MainThreadQueue::Ticket ticket;
        int label;
        int pauseMicros;
    };
    std::vector<Job> jobs;
    for (int i = 0; i < 60; ++i) {
        // Labels 0 and 2 get frame 1, labels 1 and 4 get frame 2, and labels 3, 5, 6 and 8 get
        // frame 3. The last label, 59, gets 1 + 19 + 1 = 21.
        const long long frame = 1 + i / 3 + (i % 2);  // several per frame, out of order
        // All tickets are taken here, before any thread starts, so the announced order is the
        // order of the labels.
        jobs.push_back({queue.expect(frame), i, static_cast<int>(random() % 400)});
    }
    std::vector<std::pair<long long, int>> out;
    long long frame = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 3; ++t)
        threads.emplace_back([&, t] {
            // Thread t takes jobs t, t + 3, t + 6 and so on. Frame 3 is therefore fed by threads 0
            // and 2, which race each other.
            for (std::size_t k = static_cast<std::size_t>(t); k < jobs.size(); k += 3) {
                std::this_thread::sleep_for(std::chrono::microseconds(jobs[k].pauseMicros));
                const int label = jobs[k].label;
                // The frame is captured by reference to record when the task runs, not when it was
                // posted. Only the draining thread writes it or reads it.
                queue.post(jobs[k].ticket, [&out, &frame, label] { out.emplace_back(frame, label); });
            }
        });
    // Runs past 21, the highest announced frame, so each ticket comes due before the loop ends.
    for (frame = 1; frame <= 25; ++frame) queue.drain(frame);
    for (auto& t : threads) t.join();
    return out;
}

TEST(MainThreadQueue, AnnouncedPostsReleaseAtTheirFramesInAnnouncedOrderWhateverTheTiming) {
    const auto first = releases(1);
    ASSERT_EQ(first.size(), 60u);
    for (std::size_t k = 1; k < first.size(); ++k) {
        ASSERT_LE(first[k - 1].first, first[k].first);
        // Within one frame the labels must rise strictly, which is the announced order and leaves
        // no room for duplicates.
        if (first[k - 1].first == first[k].first) {
            ASSERT_LT(first[k - 1].second, first[k].second);
        }
    }
    for (const auto& [frame, label] : first) ASSERT_EQ(frame, 1 + label / 3 + (label % 2));
    EXPECT_EQ(releases(2), first);
    EXPECT_EQ(releases(3), first);
}

TEST(MainThreadQueue, AnnouncedPostsGoBeforePlainOnesAndTasksPostedWhileDrainingWait) {
    MainThreadQueue queue;
    std::vector<std::string> ran;
    // Posted before the announced one, so the announced task can come first only by precedence,
    // not by arrival.
    queue.post([&] {
        ran.push_back("plain");
        queue.post([&] { ran.push_back("posted while draining"); });
    });
    const auto ticket = queue.expect(1);
    queue.post(ticket, [&] { ran.push_back("announced"); });
    // The count is 2 and not 3: the task posted from inside the drain is left for the next one.
    // Otherwise a task that keeps posting itself could hold up a frame without end.
    EXPECT_EQ(queue.drain(1), 2);
    EXPECT_EQ(ran, (std::vector<std::string>{"announced", "plain"}));
    EXPECT_EQ(queue.drain(2), 1);
    EXPECT_EQ(ran.back(), "posted while draining");
}

TEST(MainThreadQueue, APostThatNeverComesIsGivenUpOnceAndACancelledOneIsDropped) {
    engine::LogCapture log;
    MainThreadQueue queue;
    // Keeps the wait for the lost post short; the drain of frame 1 has to sit through it.
    queue.setMaxWait(20ms);
    int ran = 0;
    // Announced ahead of the kept one, so giving up on it must not block what comes behind it. The
    // tasks add 1, 10 and 100, so the final value tells which of them ran.
    const auto lost = queue.expect(1);
    const auto kept = queue.expect(1);
    queue.post(kept, [&] { ++ran; });
    EXPECT_EQ(queue.drain(1), 1);  // the kept one still runs
    EXPECT_EQ(log.errorCount(), 1);
    EXPECT_TRUE(log.contains("A hand-over announced for frame 1 never came from its thread; it is dropped."));
    queue.post(lost, [&] { ran += 10; });  // too late: dropped
    const auto cancelled = queue.expect(2);
    queue.cancel(cancelled);
    queue.post(cancelled, [&] { ran += 100; });
    // A cancelled ticket is neither waited for nor reported, so the error count below stays at 1.
    EXPECT_EQ(queue.drain(2), 0);
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(log.errorCount(), 1);
    EXPECT_EQ(queue.announcedCount(), 0u);
    EXPECT_EQ(queue.postedCount(), 0u);
}

// Notes what it saw of the hand-over in its first start and frame.
struct Watcher : engine::Component {
    // Has to be set before the first step, because both callbacks read through it.
    const int* value = nullptr;
    // Stays at -1 until the callback has run, which tells "not called" apart from a value of 0.
    int atStart = -1;
    int atFirstFrame = -1;
    void onStart() override { atStart = *value; }
    void onFrame() override {
        if (atFirstFrame < 0) atFirstFrame = *value;
    }
};

TEST(MainThreadQueue, TheRuntimeDrainsItAtTheStartOfEachFrameBeforeAnyComponent) {
    engine::Runtime rt;
    auto& queue = engine::MainThreadQueue::of(rt);
    EXPECT_EQ(&engine::MainThreadQueue::of(rt), &queue);
    int value = 0;
    auto& watcher = rt.createObject("watcher").addComponent<Watcher>();
    watcher.value = &value;
    // The step below raises the frame count by one, so this names the frame about to run.
    const auto ticket = queue.expect(rt.time().frameCount + 1);
    std::thread([&] { queue.post(ticket, [&] { value = 7; }); }).join();
    rt.step();
    // A component started before the drain would have seen 0 here.
    EXPECT_EQ(watcher.atStart, 7);
    EXPECT_EQ(watcher.atFirstFrame, 7);
    EXPECT_EQ(queue.announcedCount(), 0u);

    // A thread may keep the queue after the runtime is gone.
    std::shared_ptr<MainThreadQueue> kept = engine::MainThreadQueue::shared(rt);
    EXPECT_EQ(kept.get(), &queue);
}

}  // namespace
