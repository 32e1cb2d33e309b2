#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

namespace kolo::test {

/// The shipped assets folder.
inline std::filesystem::path AssetsDir() {
  return KOLO_ASSETS_DIR;
}

/// The whole file, or none when it cannot be read.
inline std::optional<std::string> ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

/// What a PNG file's header says about the image.
struct PngHeader {
  uint32_t width = 0;
  uint32_t height = 0;
  int bitDepth = 0;
  int colourType = 0;  ///< 6 = RGBA
};

inline uint32_t BigEndian32(const std::string& bytes, size_t at) {
  return (uint32_t(uint8_t(bytes[at])) << 24) | (uint32_t(uint8_t(bytes[at + 1])) << 16) |
         (uint32_t(uint8_t(bytes[at + 2])) << 8) | uint32_t(uint8_t(bytes[at + 3]));
}

/// The header of the PNG at `path`, or none when the file is missing or is not a PNG
/// starting with its IHDR chunk.
inline std::optional<PngHeader> ReadPngHeader(const std::filesystem::path& path) {
  std::optional<std::string> bytes = ReadAll(path);
  static const std::string kSignature("\x89PNG\r\n\x1a\n", 8);
  if (!bytes || bytes->size() < 33 || bytes->compare(0, 8, kSignature) != 0 ||
      bytes->compare(12, 4, "IHDR") != 0)
    return std::nullopt;
  return PngHeader{BigEndian32(*bytes, 16), BigEndian32(*bytes, 20), uint8_t((*bytes)[24]),
                   uint8_t((*bytes)[25])};
}

}  // namespace kolo::test
