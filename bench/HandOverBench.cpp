// What a hand-over from a service's thread costs the main thread: one announced report through
// the service's own thread (the drain waits for it), and plain posts drained in a batch.
#include <benchmark/benchmark.h>

#include <memory>

#include "platform/services/MainThreadQueue.h"
#include "platform/services/ServiceWorker.h"

namespace {

void BM_HandOverReportThroughTheThread(benchmark::State& state) {
    auto queue = std::make_shared<engine::MainThreadQueue>();
    engine::ServiceWorker worker(queue);
    long long frame = 0;
    long long ran = 0;
    for (auto _ : state) {
        ++frame;
        worker.report(frame, [&ran] { ++ran; });
        queue->drain(frame);  // waits for the thread's post
    }
    benchmark::DoNotOptimize(ran);
    state.SetItemsProcessed(static_cast<std::int64_t>(ran));
}
BENCHMARK(BM_HandOverReportThroughTheThread)->Unit(benchmark::kMicrosecond);

void BM_HandOverPlainPosts(benchmark::State& state) {
    engine::MainThreadQueue queue;
    const auto batch = state.range(0);
    long long frame = 0;
    long long ran = 0;
    for (auto _ : state) {
        for (long long i = 0; i < batch; ++i) queue.post([&ran] { ++ran; });
        queue.drain(++frame);
    }
    benchmark::DoNotOptimize(ran);
    state.SetItemsProcessed(static_cast<std::int64_t>(ran));
}
BENCHMARK(BM_HandOverPlainPosts)->Arg(64)->Unit(benchmark::kMicrosecond);

}  // namespace
