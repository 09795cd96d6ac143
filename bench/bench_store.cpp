// What a save and a read of the progress store cost. A save waits for the disk (WAL,
// synchronous=FULL), so it belongs at checkpoints and results, not in the per-frame loop; a read
// comes from memory and may be called anywhere.

#include <benchmark/benchmark.h>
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

}  // namespace
