// A service's own thread: its reports come from another thread and land at the frames the
// main thread chose, however slow the thread is.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "platform/services/ServiceWorker.h"

namespace {

using engine::MainThreadQueue;
using engine::ServiceWorker;

// One report as it landed: the label is the frame in which it was asked for, the frame is the one
// in which it ran.
struct Release {
    long long frame;
    int label;
    bool offThread;
    // Lets two whole runs be compared element by element.
    bool operator==(const Release&) const = default;
};

std::vector<Release> run(std::chrono::microseconds latency) {
    auto queue = std::make_shared<MainThreadQueue>();
    std::vector<Release> out;
    long long frame = 0;
    {
        ServiceWorker worker(queue);
        worker.setLatency(latency);
        EXPECT_FALSE(worker.started());  // no thread until there is something to report
        const auto mainThread = std::this_thread::get_id();
        for (frame = 1; frame <= 40; ++frame) {
            queue->drain(frame);
            // Frames 7, 14, 21, 28 and 35 ask for a report, which makes five, due at 8, 15, 22, 29
            // and 36.
            if (frame % 7 == 0) {
                const int label = static_cast<int>(frame);
                // The frame is captured by reference and so shows the moment of release, while the
                // label is a copy of the asking frame.
                worker.report(frame + 1, [&out, &frame, label, mainThread] {
                    out.push_back({frame, label, std::this_thread::get_id() != mainThread});
                });
            }
        }
        EXPECT_TRUE(worker.started());
        EXPECT_EQ(worker.posted(), 5);
    }
    return out;
}

TEST(ServiceWorker, ReportsLandAtTheFrameAfterTheyWereAskedHoweverSlowTheThread) {
    const auto quick = run(std::chrono::microseconds(0));
    ASSERT_EQ(quick.size(), 5u);
    for (const Release& r : quick) {
        EXPECT_EQ(r.frame, r.label + 1);
        EXPECT_FALSE(r.offThread);  // released on the main thread
    }
    // Three milliseconds is far longer than a pass of this loop takes, so the drains must wait for
    // the thread to give the same frames.
    EXPECT_EQ(run(std::chrono::microseconds(3000)), quick);
}

TEST(ServiceWorker, WhatItStillHoldsIsPostedBeforeItStops) {
    auto queue = std::make_shared<MainThreadQueue>();
    int ran = 0;
    {
        ServiceWorker worker(queue);
        worker.setLatency(std::chrono::microseconds(2000));
        // The scope ends right after these calls, normally while the slow thread still holds
        // reports, so the worker's destructor has to see them posted.
        for (int i = 0; i < 3; ++i) worker.report(1, [&] { ++ran; });
    }
    // Nothing has been drained yet, so all three are still waiting in the queue, which outlives
    // the worker.
    EXPECT_EQ(queue->announcedCount(), 3u);
    EXPECT_EQ(queue->drain(1), 3);
    EXPECT_EQ(ran, 3);
}

}  // namespace
