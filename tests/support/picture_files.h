// Fixture pictures written without the kit, so a test of the kit's reading
// does not lean on the kit's own writer.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

// An 8-bit RGBA PNG of width x height from rgba (4 bytes a pixel, row by row),
// in stored (uncompressed) deflate blocks that every decoder reads. Folders
// on the way are made.
void WriteRgbaPng(const std::filesystem::path& path, int width, int height, const std::vector<uint8_t>& rgba);
