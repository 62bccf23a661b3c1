/*
 * Passes reports from the main thread to a single background thread, which posts them to the
 * main-thread queue in the order they came. report() takes the ticket on the caller's thread,
 * before the job is visible to the worker, and the job carries it to the later post. mutex_ guards
 * the jobs and the stop flag, and the destructor lets the loop empty the jobs before it joins.
 */
#include "platform/services/ServiceWorker.h"

#include <utility>

namespace engine {

ServiceWorker::ServiceWorker(std::shared_ptr<MainThreadQueue> queue) : queue_(std::move(queue)) {}

ServiceWorker::~ServiceWorker() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
}

void ServiceWorker::report(long long frame, MainThreadQueue::Task task) {
    const MainThreadQueue::Ticket ticket = queue_->expect(frame);
    {
        std::lock_guard<std::mutex> lock(mutex_);
        jobs_.push_back(Job{ticket, std::move(task)});
        if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
    }
    wake_.notify_all();
}

void ServiceWorker::run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
        if (jobs_.empty()) return;  // stopping, and nothing left to post
        Job job = std::move(jobs_.front());
        jobs_.pop_front();
        // Unlocked during the pause and the post, so report() on the main thread does not have to
        // wait out the latency.
        lock.unlock();
        const long long latency = latencyMicros_;
        if (latency > 0) std::this_thread::sleep_for(std::chrono::microseconds(latency));
        ++posted_;  // counted first: the main thread may run the task before this thread goes on
        queue_->post(job.ticket, std::move(job.task));
        lock.lock();
    }
}

}  // namespace engine
