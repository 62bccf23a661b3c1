#pragma once
// Hands work from other threads (a vendor SDK's callbacks) to the main thread, which runs it
// at the start of a frame, before any component. A post that belongs to a frame is announced
// by the main thread first (expect); the drain of that frame waits for it rather than racing
// it, so a seeded run releases it at the same frame however the threads were timed.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace engine {

class Runtime;

class MainThreadQueue {
public:
    using Task = std::function<void()>;

    // An announced post: its number and the frame whose drain releases it.
    struct Ticket {
        std::uint64_t id = 0;
        long long frame = 0;
    };

    // How long a drain waits for an announced post before it gives up on it (one error line).
    // Only a thread that hangs or forgets its post ever meets it.
    static constexpr std::chrono::milliseconds kDefaultMaxWait{5000};

    // The runtime's queue, made on first use; the runtime drains it at the start of every
    // frame with the frame's number. Shared, so a service thread can hold it as long as it runs.
    static MainThreadQueue& of(Runtime& runtime);
    static std::shared_ptr<MainThreadQueue> shared(Runtime& runtime);

    // --- any thread ---
    // Runs at the next drain, after the announced posts due then.
    void post(Task task);
    // The post a ticket announced. A ticket given up on (cancelled, or waited for too long)
    // drops it.
    void post(const Ticket& ticket, Task task);

    // --- main thread ---
    // Announces a post another thread will make, to be released at the drain of `frame`.
    Ticket expect(long long frame);
    // The post of this ticket will not be waited for, and is dropped if it still comes.
    void cancel(const Ticket& ticket);
    // Runs what is due at `frame`: the announced posts of this frame or an earlier one in the
    // order they were announced (waiting for each not yet posted), then the plain posts in the
    // order they came. Tasks posted while it runs wait for the next drain. Returns how many ran.
    int drain(long long frame);
    void setMaxWait(std::chrono::milliseconds wait);

    // Announced posts not yet released, and plain posts not yet run.
    std::size_t announcedCount() const;
    std::size_t postedCount() const;

private:
    struct Announced {
        long long frame = 0;
        bool posted = false;
        Task task;
    };

    mutable std::mutex mutex_;
    std::condition_variable arrived_;
    std::map<std::uint64_t, Announced> announced_;  // by ticket number: the order of announcing
    std::vector<Task> plain_;
    std::uint64_t nextId_ = 0;
    std::chrono::milliseconds maxWait_ = kDefaultMaxWait;
};

}  // namespace engine
