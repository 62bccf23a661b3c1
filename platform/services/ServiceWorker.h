#pragma once
// A thread of a service's own, as a vendor SDK has one: the main thread hands it a report,
// and the thread posts it back through the main-thread queue for release at the frame the
// main thread chose, so the game sees it at that frame whatever the thread's timing.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/services/MainThreadQueue.h"

namespace engine {

class ServiceWorker {
public:
    explicit ServiceWorker(std::shared_ptr<MainThreadQueue> queue);
    // Posts what it still holds, then joins the thread.
    ~ServiceWorker();
    ServiceWorker(const ServiceWorker&) = delete;
    ServiceWorker& operator=(const ServiceWorker&) = delete;

    // Main thread: the worker posts `task` for the drain of `frame`, which waits for it. The
    // thread starts with the first report.
    void report(long long frame, MainThreadQueue::Task task);

    // A pause before each post, as a busy device would take (for tests of thread timing).
    void setLatency(std::chrono::microseconds latency) { latencyMicros_ = latency.count(); }
    bool started() const { return thread_.joinable(); }
    // Reports the thread has posted so far.
    long long posted() const { return posted_; }

private:
    struct Job {
        MainThreadQueue::Ticket ticket;
        MainThreadQueue::Task task;
    };
    void run();

    std::shared_ptr<MainThreadQueue> queue_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> jobs_;
    bool stopping_ = false;
    std::atomic<long long> latencyMicros_{0};
    std::atomic<long long> posted_{0};
    std::thread thread_;
};

}  // namespace engine
