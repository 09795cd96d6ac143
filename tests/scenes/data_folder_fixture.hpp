#pragma once
// A test on its own copy of the game's data folder (STUNT_TRIALS_DATA points at it while the test
// runs), with helpers to break one file of it.

#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/data/json_file.hpp"
#include "support/test_engine.hpp"

namespace data_testing {

class DataFolderTest : public testing_support::EngineTest {
  protected:
    DataFolderTest() : original_(platform::dataDirectory()) {
        std::filesystem::copy(original_, folder(), std::filesystem::copy_options::recursive);
        setenv("STUNT_TRIALS_DATA", folder().c_str(), 1);
    }
    ~DataFolderTest() override { setenv("STUNT_TRIALS_DATA", original_.c_str(), 1); }

    std::filesystem::path folder() const { return dir_.path() / "data"; }

    /// Replaces `file` (under the data folder) with `text`.
    void write(const std::string& file, const std::string& text) {
        std::ofstream(folder() / file) << text;
    }
    /// The game's own `file`, parsed.
    nlohmann::json original(const std::string& file) const {
        std::ifstream in(original_ / file);
        return nlohmann::json::parse(in);
    }
    /// The game's own `file` with the JSON patch `patch` (RFC 6902) applied.
    void patch(const std::string& file, const nlohmann::json& patch) {
        write(file, original(file).patch(patch).dump(1));
    }

  private:
    std::filesystem::path original_;
};

}  // namespace data_testing
