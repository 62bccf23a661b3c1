/*
 * Collects tasks under one mutex and runs them on the thread that calls drain. Announced posts
 * live in a map from expect until their frame's drain takes them, whereas plain posts sit in a
 * list that each drain empties. The drain first gathers everything due, sleeping on the condition
 * variable for announced posts still to come, and runs the tasks only after letting the mutex go.
 * A system registered with the runtime owns the queue and calls drain as each frame begins.
 */
#include "platform/services/MainThreadQueue.h"

#include <string>
#include <utility>

#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"

namespace engine {

namespace {

// Owns the runtime's queue and drains it at the start of each frame.
class MainThreadQueueDrain : public System {
public:
    explicit MainThreadQueueDrain(Runtime& runtime) : runtime_(&runtime), queue_(std::make_shared<MainThreadQueue>()) {
        runtime.addSystem(this);
    }
    // The queue itself may live on in a service thread that shares it; posts made after this are
    // no longer drained by this system.
    ~MainThreadQueueDrain() override { runtime_->removeSystem(this); }
    MainThreadQueueDrain(const MainThreadQueueDrain&) = delete;
    MainThreadQueueDrain& operator=(const MainThreadQueueDrain&) = delete;

    void beginFrame(Runtime& runtime) override { queue_->drain(runtime.time().frameCount); }
    void step(Runtime&) override {}

    const std::shared_ptr<MainThreadQueue>& queue() const { return queue_; }

private:
    Runtime* runtime_;
    std::shared_ptr<MainThreadQueue> queue_;
};

}  // namespace

std::shared_ptr<MainThreadQueue> MainThreadQueue::shared(Runtime& runtime) {
    auto* drain = runtime.service<MainThreadQueueDrain>();
    // The first call creates the drain and hands it to the runtime as a service, so later calls
    // find the same queue.
    if (!drain) drain = &runtime.setService(std::make_shared<MainThreadQueueDrain>(runtime));
    return drain->queue();
}

MainThreadQueue& MainThreadQueue::of(Runtime& runtime) { return *shared(runtime); }

void MainThreadQueue::post(Task task) {
    // Calling an empty std::function throws, so an empty task is turned away before it reaches the
    // drain.
    if (!task) return;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        plain_.push_back(std::move(task));
    }
    arrived_.notify_all();
}

void MainThreadQueue::post(const Ticket& ticket, Task task) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        auto it = announced_.find(ticket.id);
        // The ticket is unknown once cancelled, drained or given up on. A second post for the same
        // ticket is dropped too: the first one counts.
        if (it == announced_.end() || it->second.posted) return;
        // An empty task is accepted here: it still ends the wait, and the drain then has nothing
        // to run for it.
        it->second.task = std::move(task);
        it->second.posted = true;
    }
    arrived_.notify_all();
}

MainThreadQueue::Ticket MainThreadQueue::expect(long long frame) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Numbers start at 1, so a default Ticket with id 0 matches no entry.
    const Ticket ticket{++nextId_, frame};
    announced_[ticket.id] = Announced{frame, false, nullptr};
    return ticket;
}

void MainThreadQueue::cancel(const Ticket& ticket) {
    std::lock_guard<std::mutex> lock(mutex_);
    announced_.erase(ticket.id);
}

void MainThreadQueue::setMaxWait(std::chrono::milliseconds wait) {
    std::lock_guard<std::mutex> lock(mutex_);
    maxWait_ = wait;
}

std::size_t MainThreadQueue::announcedCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return announced_.size();
}

std::size_t MainThreadQueue::postedCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return plain_.size();
}

int MainThreadQueue::drain(long long frame) {
    std::vector<Task> due;
    std::vector<Ticket> abandoned;
    {
        std::unique_lock<std::mutex> lock(mutex_);
        // One deadline serves the whole drain: three missing posts cost 5 seconds together at the
        // default, not 15. Once it has passed, posts that did arrive are still accepted, because
        // the wait checks its condition before giving up.
        const auto deadline = std::chrono::steady_clock::now() + maxWait_;
        for (auto it = announced_.begin(); it != announced_.end();) {
            if (it->second.frame > frame) {
                ++it;
                continue;
            }
            const std::uint64_t id = it->first;
            // The map may change while the lock is let go; look the entry up again each time.
            const bool came = arrived_.wait_until(lock, deadline, [&] {
                auto e = announced_.find(id);
                return e == announced_.end() || e->second.posted;
            });
            it = announced_.find(id);
            if (it == announced_.end()) {
                // The entry was cancelled during the wait, so its iterator is no use; go on from
                // the next higher number.
                it = announced_.upper_bound(id);
                continue;
            }
            if (came && it->second.task) due.push_back(std::move(it->second.task));
            if (!came) abandoned.push_back({id, it->second.frame});
            it = announced_.erase(it);
        }
        for (auto& task : plain_) due.push_back(std::move(task));
        plain_.clear();
    }
    for (const Ticket& t : abandoned)
        logError("A hand-over announced for frame " + std::to_string(t.frame) +
                 " never came from its thread; it is dropped.");
    // The mutex is free by now, so a task may post or announce without deadlocking. What it posts
    // goes into the emptied list and waits for the next drain.
    for (auto& task : due) task();
    return static_cast<int>(due.size());
}

}  // namespace engine
