#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace kolo::level::tiled {

/// Tiled's uncompressed base64 tile data: standard base64 (padding optional, no other
/// characters) of little-endian 32-bit global ids. nullopt when the text is not base64 or
/// its bytes are not a whole number of ids.
std::optional<std::vector<uint32_t>> DecodeBase64Gids(std::string_view text);

}  // namespace kolo::level::tiled
