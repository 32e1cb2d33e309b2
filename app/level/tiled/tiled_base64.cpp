/*
 * Decodes in two passes: six-bit values are gathered into bytes, then every four bytes into one
 * id, lowest byte first.
 */
#include "tiled/tiled_base64.hpp"

namespace kolo::level::tiled {
namespace {

int Sextet(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

}  // namespace

std::optional<std::vector<uint32_t>> DecodeBase64Gids(std::string_view text) {
  while (!text.empty() && text.back() == '=')
    text.remove_suffix(1);
  // One character beyond a group of four carries 6 bits, too few for a byte; two or three give one
  // or two bytes.
  if (text.size() % 4 == 1) return std::nullopt;
  std::vector<uint8_t> bytes;
  bytes.reserve(text.size() / 4 * 3 + 2);
  uint32_t buffer = 0;
  int bits = 0;
  for (const char c : text) {
    const int v = Sextet(c);
    if (v < 0) return std::nullopt;
    buffer = (buffer << 6) | static_cast<uint32_t>(v);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      // Bits already used remain above these eight, and the cast drops them. "AQAAAA" gives the
      // bytes 1, 0, 0, 0 and so the id 1.
      bytes.push_back(static_cast<uint8_t>(buffer >> bits));
    }
  }
  if (bytes.size() % 4 != 0) return std::nullopt;
  std::vector<uint32_t> gids(bytes.size() / 4);
  for (size_t k = 0; k < gids.size(); ++k) {
    gids[k] = uint32_t{bytes[4 * k]} | uint32_t{bytes[4 * k + 1]} << 8 |
              uint32_t{bytes[4 * k + 2]} << 16 | uint32_t{bytes[4 * k + 3]} << 24;
  }
  return gids;
}

}  // namespace kolo::level::tiled
