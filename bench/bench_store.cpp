// What a save and a read of the progress store cost. A save waits for the disk (WAL,
// synchronous=FULL), so it belongs at checkpoints and results, not in the per-frame loop; a read
// comes from memory and may be called anywhere. Also: a batch against single saves, opening a
// played store (it is checked then), and what a frame pays while another program holds the
// file locked.

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "platform/store/progress_store.hpp"

namespace {

namespace fs = std::filesystem;

// A fresh folder for one benchmark run, removed afterwards.
class ScratchDir {
  public:
    ScratchDir() {
        std::random_device rd;
        path_ = fs::temp_directory_path() /
                ("stunt-store-bench-" + std::to_string(getpid()) + "-" + std::to_string(rd()));
        fs::create_directories(path_);
    }
    ~ScratchDir() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    fs::path file(const char* name) const { return path_ / name; }

  private:
    fs::path path_;
};

void BM_StoreSetInt(benchmark::State& state) {
    ScratchDir dir;
    platform::ProgressStore store(dir.file("progress.db"));
    // The keys a finished trial writes: a few, over and over.
    const std::array<std::string, 4> keys = {"Coins", "Trial3Best", "Trial3Stars", "TotalRides"};
    std::int32_t value = 0;
    std::size_t i = 0;
    for (auto _ : state) {
        store.setInt(keys[i], ++value);
        i = (i + 1) % keys.size();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_StoreSetInt)->Unit(benchmark::kMicrosecond);

void BM_StoreGetInt(benchmark::State& state) {
    ScratchDir dir;
    platform::ProgressStore store(dir.file("progress.db"));
    // A store the size of a well-played save: a few hundred keys.
    std::vector<std::string> keys;
    for (int n = 0; n < 300; ++n) {
        keys.push_back("Trial" + std::to_string(n) + "Best");
        store.setInt(keys.back(), n);
    }
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(store.getInt(keys[i]));
        i = (i + 7) % keys.size();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_StoreGetInt);

// A run's result: four keys in one transaction, one wait for the disk.
void BM_StoreRunResultBatch(benchmark::State& state) {
    ScratchDir dir;
    platform::ProgressStore store(dir.file("progress.db"));
    std::int32_t n = 0;
    for (auto _ : state) {
        ++n;
        store.transaction([&](platform::ProgressStore::Batch& b) {
            b.setInt("RunPaid", 0);
            b.setInt("Earning", n);
            b.setInt("Time", n);
            b.setString("GameOver", n % 2 ? "Crash" : "TimeUp");
        });
    }
}
BENCHMARK(BM_StoreRunResultBatch)->Unit(benchmark::kMicrosecond);

// Opening the store of a well-played save: reading every key and checking the file.
void BM_StoreOpen(benchmark::State& state) {
    ScratchDir dir;
    {
        platform::ProgressStore store(dir.file("progress.db"));
        store.transaction([](platform::ProgressStore::Batch& b) {
            for (int n = 0; n < 300; ++n) b.setInt("Trial" + std::to_string(n) + "Best", n);
        });
    }
    for (auto _ : state) {
        platform::ProgressStore store(dir.file("progress.db"));
        benchmark::DoNotOptimize(store.all().size());
    }
}
BENCHMARK(BM_StoreOpen)->Unit(benchmark::kMicrosecond);

// Another program holds the write lock: what a save costs the frame, and what the retry each
// frame costs while the lock stays.
void BM_StoreSaveWhileLocked(benchmark::State& state) {
    ScratchDir dir;
    platform::ProgressStore store(dir.file("progress.db"));
    store.setInt("Coins", 0);
    sqlite3* other = nullptr;
    sqlite3_open(dir.file("progress.db").c_str(), &other);
    sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    std::int32_t n = 0;
    for (auto _ : state) store.setInt("Coins", ++n);
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);
}
BENCHMARK(BM_StoreSaveWhileLocked)->Unit(benchmark::kMillisecond);

void BM_StoreFrameRetryWhileLocked(benchmark::State& state) {
    ScratchDir dir;
    platform::ProgressStore store(dir.file("progress.db"));
    store.setInt("Coins", 0);
    sqlite3* other = nullptr;
    sqlite3_open(dir.file("progress.db").c_str(), &other);
    sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    store.setInt("Coins", 1);
    for (auto _ : state) store.retryPending();
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);
}
BENCHMARK(BM_StoreFrameRetryWhileLocked)->Unit(benchmark::kMicrosecond);

}  // namespace
