/*
 * Finds the level packs on disk and works out which level follows another. readLevelPack checks
 * one folder's pack file and throws on a fault, while findLevelPacks gathers the built-in levels,
 * the packs in the game's folder, those in the player's folder and last the player's loose files,
 * leaving out packs that fail to read. nextInPack searches that same list, so each call goes over
 * the folders again; nothing is cached here. proofFileOf stands apart and only picks a path for a
 * level's proof.
 */
#include "scenes/level_packs.hpp"

#include <algorithm>
#include <system_error>

#include <nlohmann/json.hpp>

#include "platform/base/errors.hpp"
#include "platform/base/log.hpp"
#include "platform/core/engine.hpp"
#include "platform/data/json_fields.hpp"
#include "platform/data/json_file.hpp"
#include "platform/store/progress_store.hpp"
#include "progress/keys.hpp"
#include "scenes/level_data.hpp"

namespace game {

namespace {

using platform::data::FieldFault;
using platform::data::nested;

/// A text of at most `most` characters without control characters.
void readText(const nlohmann::json& j, std::string& out, std::size_t most) {
    // The limit counts bytes, so a letter that takes two in UTF-8 counts twice.
    platform::data::detail::readValue(j, out);
    if (out.size() > most)
        throw nlohmann::json::other_error::create(
            501, "at most " + std::to_string(most) + " characters", &j);
    // Unsigned, because UTF-8 bytes above 0x7f could be negative as plain char and be refused as
    // control characters.
    for (unsigned char c : out)
        if (c < 0x20 || c == 0x7f)
            throw nlohmann::json::other_error::create(501, "no control characters", &j);
}
void readName(const nlohmann::json& j, std::string& out) {
    readText(j, out, 40);
    if (out.empty()) throw nlohmann::json::other_error::create(501, "a pack needs a name", &j);
}
void readAuthor(const nlohmann::json& j, std::string& out) {
    readText(j, out, 80);
}
void readDescription(const nlohmann::json& j, std::string& out) {
    readText(j, out, 400);
}
void readDate(const nlohmann::json& j, std::string& out) {
    readText(j, out, 10);
    // The length is tested first, so that indexes 4 and 7 lie within the text. Only the shape is
    // checked, not whether the day exists.
    const bool shaped = out.size() == 10 && out[4] == '-' && out[7] == '-' &&
                        std::all_of(out.begin(), out.end(),
                                    [](char c) { return c == '-' || (c >= '0' && c <= '9'); });
    if (!shaped) throw nlohmann::json::other_error::create(501, "a date is YYYY-MM-DD", &j);
}

/// A level's file name in the pack's folder: a plain name, so that a pack never reads a file
/// outside its folder.
bool plainLevelName(const std::string& name) {
    // The empty test must come before front(), which is undefined on an empty string. A leading
    // dot rules out hidden files, and the pack file is excluded because it also lies in the folder
    // and is not a level. The ending is matched by case, so "A.JSON" is refused.
    return !name.empty() && name.size() <= 80 && name.front() != '.' &&
           name.find_first_of("/\\") == std::string::npos && name.ends_with(".json") &&
           name != kPackFile;
}

void readOrder(const nlohmann::json& j, std::vector<std::string>& out) {
    // An empty list is refused, so readLevelPack can take an empty order to mean that the file
    // gave none.
    if (!j.is_array() || j.empty() || j.size() > 200)
        throw nlohmann::json::type_error::create(302, "order lists 1 to 200 level files", &j);
    for (const auto& each : j) {
        std::string name;
        platform::data::detail::readValue(each, name);
        if (!plainLevelName(name))
            throw nlohmann::json::other_error::create(
                501, "a level of the pack is a .json file in its folder, named without a path",
                &each);
        // nextInPack goes by the first match, so with a, b, a, c the second a would lead back to b
        // and c would never be reached.
        if (std::find(out.begin(), out.end(), name) != out.end())
            throw nlohmann::json::other_error::create(501, "listed twice", &each);
        out.push_back(name);
    }
}

struct PackFile {
    std::string name, author, description, date;
    std::vector<std::string> order;
};

const auto kPackFields =
    std::make_tuple(nested("name", &PackFile::name, readName, true),
                    nested("author", &PackFile::author, readAuthor, false),
                    nested("description", &PackFile::description, readDescription, false),
                    nested("date", &PackFile::date, readDate, false),
                    nested("order", &PackFile::order, readOrder, false));

// The error_code form makes a missing or unreadable path answer false instead of throwing.
bool isRegularFile(const std::filesystem::path& p) {
    std::error_code ec;
    return std::filesystem::is_regular_file(p, ec);
}

/// The level files lying in `folder` itself, by name.
std::vector<std::filesystem::path> levelFilesIn(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> out;
    std::error_code ec;
    // With the error code, a folder that does not exist gives an empty list; the player's may not
    // be there yet.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        if (plainLevelName(name) && isRegularFile(entry.path())) out.push_back(entry.path());
    }
    // Directory order is unspecified, so sorting keeps the play order steady. It compares
    // characters, not numbers: level10.json comes before level2.json.
    std::sort(out.begin(), out.end());
    return out;
}

/// The folders under `root` that hold a pack file, by name.
std::vector<std::filesystem::path> packFoldersIn(const std::filesystem::path& root) {
    // Looks one level down only: a pack file in the root itself, or deeper, is not found.
    std::vector<std::filesystem::path> out;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(root, ec))
        if (entry.is_directory(ec) && isRegularFile(entry.path() / kPackFile))
            out.push_back(entry.path());
    std::sort(out.begin(), out.end());
    return out;
}

// One faulty pack is logged and skipped so that the others still show. Other kinds of exception
// pass through.
void addPack(std::vector<LevelPack>& packs, const std::filesystem::path& folder) {
    try {
        packs.push_back(readLevelPack(folder));
    } catch (const platform::SceneDataError& e) {
        platform::log::warn("Menu", "The level pack in {} is left out: {}", folder.string(),
                            e.what());
    }
}

}  // namespace

LevelPack readLevelPack(const std::filesystem::path& folder) {
    // Made absolute so that the pack's paths can be compared with the one nextInPack is given.
    const std::filesystem::path file = std::filesystem::absolute(folder) / kPackFile;
    PackFile read;
    platform::readJsonFile(file.string(), [&](const nlohmann::json& doc) {
        // The field readers see only the JSON, so whether the listed files exist is checked here,
        // where the folder is known.
        platform::data::readFields(doc, read, kPackFields, [&](const PackFile& p) {
            for (const std::string& name : p.order)
                if (!isRegularFile(file.parent_path() / name))
                    throw FieldFault("order", "the pack lists " + name + ", which is not in " +
                                                  file.parent_path().string());
        });
        return 0;
    });
    LevelPack pack{.name = read.name,
                   .author = read.author,
                   .description = read.description,
                   .date = read.date,
                   .folder = file.parent_path(),
                   .levels = {},
                   .builtIn = false};
    // Without an order the folder's level files are taken by name; there may be none, and the pack
    // is still returned.
    if (read.order.empty())
        pack.levels = levelFilesIn(pack.folder);
    else
        for (const std::string& name : read.order) pack.levels.push_back(pack.folder / name);
    return pack;
}

std::filesystem::path playerLevelsFolder() {
    // Beside the progress store's file: a store at saves/progress.json gives saves/levels. The
    // engine must be up, and the folder is not created here.
    return platform::engine().store().path().parent_path() / "levels";
}

std::vector<LevelPack> findLevelPacks() {
    const std::filesystem::path own =
        std::filesystem::absolute(platform::dataDirectory() / "levels");
    std::vector<LevelPack> packs{{.name = "STUNT TRIALS",
                                  .author = {},
                                  .description = "The game's fifteen levels",
                                  .date = {},
                                  .folder = own,
                                  .levels = {},
                                  .builtIn = true}};
    // Must run while the built-in pack is the only one in the list; its levels come by number, not
    // from a folder scan.
    for (int n = 1; n <= keys::kLevelCount; ++n)
        packs.front().levels.push_back(platform::dataDirectory() / levelFileName(n));
    std::vector<std::filesystem::path> folders = packFoldersIn(own);
    const std::filesystem::path player = playerLevelsFolder();
    for (const auto& f : packFoldersIn(player)) folders.push_back(f);
    for (const auto& f : folders) addPack(packs, f);
    // Files lying directly in the player's folder form a last pack, shown only when there are
    // some.
    if (std::vector<std::filesystem::path> loose = levelFilesIn(player); !loose.empty())
        packs.push_back({.name = "MY LEVELS",
                         .author = {},
                         .description = "The levels in " + player.string(),
                         .date = {},
                         .folder = player,
                         .levels = std::move(loose),
                         .builtIn = false});
    return packs;
}

std::optional<std::filesystem::path> nextInPack(const std::filesystem::path& file) {
    // Paths are compared as normalised text, so levels/x/../a.json matches levels/a.json, but
    // links are not resolved.
    const std::filesystem::path wanted = std::filesystem::absolute(file).lexically_normal();
    for (const LevelPack& pack : findLevelPacks()) {
        if (pack.builtIn) continue;  // the game's own go on by number
        // Written as i + 1 < size because size() - 1 would wrap round on an empty pack. With a, b,
        // c the file b gives c, while c finds nothing and ends in nullopt.
        for (std::size_t i = 0; i + 1 < pack.levels.size(); ++i)
            if (pack.levels[i].lexically_normal() == wanted) return pack.levels[i + 1];
    }
    return std::nullopt;
}

// For levels/mine/hill.json the candidates are levels/mine/proofs/hill.input, which wins if both
// exist, and levels/proofs/hill.input. The path returned may name a file that does not exist, so
// callers must allow for that.
std::filesystem::path proofFileOf(const std::filesystem::path& level) {
    const std::filesystem::path folder = std::filesystem::absolute(level).parent_path();
    const std::string proof = level.stem().string() + ".input";
    const std::filesystem::path inside = folder / "proofs" / proof;
    const std::filesystem::path beside = folder.parent_path() / "proofs" / proof;
    if (isRegularFile(inside)) return inside;
    if (isRegularFile(beside)) return beside;
    // None yet (the planner is about to write it): a pack keeps its proofs with it.
    return isRegularFile(folder / kPackFile) ? inside : beside;
}

}  // namespace game
