// Seed writers for the fuzz targets: each fills the seed folder of one target with inputs
// made by the project's own builders, so that fuzzing starts from well-formed data.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace seeds {

using Bytes = std::vector<uint8_t>;

void Save(const std::filesystem::path& path, const Bytes& bytes);

void WriteMagazineSeeds(const std::filesystem::path& dir);
void WriteClientFileSeeds(const std::filesystem::path& dir);
void WriteReplySeeds(const std::filesystem::path& dir);
// sourceDir: the text-table sources the reader's tables are compiled from.
void WriteTextTableSeeds(const std::filesystem::path& dir, const std::filesystem::path& sourceDir);
void WritePackageSeeds(const std::filesystem::path& dir);
void WriteFeedSeeds(const std::filesystem::path& dir);

}  // namespace seeds
