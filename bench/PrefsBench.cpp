// What saving the preferences costs: the text alone, and the text plus the atomic replace.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "platform/prefs/AtomicFile.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/prefs/PrefsFormat.h"

namespace {

namespace fs = std::filesystem;

// A store shaped like a long-played save: mostly ints, some floats, a few strings.
void fillLikeASave(engine::PreferenceStore& store, int keys) {
    for (int i = 0; i < keys; ++i) {
        const std::string key = "bestScoreLevelNo_" + std::to_string(i);
        if (i % 10 < 7) store.setInt(key, 1000 + i * 37);
        else if (i % 10 < 9) store.setFloat(key, 3.0f + static_cast<float>(i) / 7.0f);
        else store.setString(key, "2024-05-01T10:00:" + std::to_string(i % 60));
    }
}

// A scratch folder in the system temp folder (NEBULA_BENCH_DIR picks another disk).
fs::path scratchFolder() {
    const char* base = std::getenv("NEBULA_BENCH_DIR");
    std::string pattern = ((base ? fs::path(base) : fs::temp_directory_path()) / "nebula-prefs-bench-XXXXXX").string();
    return ::mkdtemp(pattern.data()) ? fs::path(pattern) : fs::path();
}

void BM_PrefsSerialise(benchmark::State& state) {
    engine::PreferenceStore store;
    fillLikeASave(store, static_cast<int>(state.range(0)));
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::string text = engine::PrefsFormat::write(store.values());
        bytes += text.size();
        benchmark::DoNotOptimize(text.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}
BENCHMARK(BM_PrefsSerialise)->Arg(300)->Unit(benchmark::kMicrosecond);

void BM_PrefsParse(benchmark::State& state) {
    engine::PreferenceStore store;
    fillLikeASave(store, static_cast<int>(state.range(0)));
    const std::string text = engine::PrefsFormat::write(store.values());
    for (auto _ : state) {
        auto parsed = engine::PrefsFormat::read(text);
        benchmark::DoNotOptimize(parsed.values.size());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_PrefsParse)->Arg(300)->Unit(benchmark::kMicrosecond);

// One serialise plus one atomic replace (temporary file, fsync, rename, folder fsync).
void BM_PrefsSerialiseAndAtomicWrite(benchmark::State& state) {
    const fs::path dir = scratchFolder();
    if (dir.empty()) {
        state.SkipWithError("no scratch folder");
        return;
    }
    engine::PreferenceStore store;
    fillLikeASave(store, static_cast<int>(state.range(0)));
    for (auto _ : state) {
        const auto result = engine::AtomicFile::replace(dir / "prefs.json", engine::PrefsFormat::write(store.values()));
        if (!result.ok) state.SkipWithError(result.message().c_str());
    }
    std::error_code ec;
    fs::remove_all(dir, ec);
}
BENCHMARK(BM_PrefsSerialiseAndAtomicWrite)->Arg(300)->Unit(benchmark::kMicrosecond)->UseRealTime();

// What the game pays per save: one change, then flush() writes prefs.json and its backup.
void BM_PrefsStoreFlush(benchmark::State& state) {
    const fs::path dir = scratchFolder();
    if (dir.empty()) {
        state.SkipWithError("no scratch folder");
        return;
    }
    {
        engine::PreferenceStore store(dir);
        fillLikeASave(store, static_cast<int>(state.range(0)));
        int n = 0;
        for (auto _ : state) {
            store.setInt("coins", ++n);
            if (!store.flush()) state.SkipWithError("flush failed");
        }
    }
    std::error_code ec;
    fs::remove_all(dir, ec);
}
BENCHMARK(BM_PrefsStoreFlush)->Arg(300)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
