/*
 * Reads each listed WAV as raw bytes and checks its header fields and samples directly, without an
 * audio library. The fixed offsets hold because the size and chunk names are asserted first: a
 * file with another layout ends the test before the reads that rely on it.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "asset_files.hpp"

namespace kolo {
namespace {

uint32_t Little32(const std::string& b, size_t at) {
  return uint32_t(uint8_t(b[at])) | (uint32_t(uint8_t(b[at + 1])) << 8) |
         (uint32_t(uint8_t(b[at + 2])) << 16) | (uint32_t(uint8_t(b[at + 3])) << 24);
}

// The cast to int16_t restores the sign: bytes FF FF give -1 rather than 65535, which the
// amplitude checks depend on.
int Little16(const std::string& b, size_t at) {
  return int16_t(uint16_t(uint8_t(b[at])) | (uint16_t(uint8_t(b[at + 1])) << 8));
}

class ShippedSound : public ::testing::TestWithParam<const char*> {};

TEST_P(ShippedSound, IsShortCleanMonoPcm) {
  std::optional<std::string> bytes =
      test::ReadAll(test::AssetsDir() / "Sounds" / (std::string(GetParam()) + ".wav"));
  ASSERT_TRUE(bytes) << GetParam();
  const std::string& b = *bytes;
  ASSERT_GE(b.size(), 44u);
  ASSERT_EQ(b.compare(0, 4, "RIFF"), 0);
  ASSERT_EQ(b.compare(8, 8, "WAVEfmt "), 0);
  EXPECT_EQ(Little16(b, 20), 1) << "PCM";
  EXPECT_EQ(Little16(b, 22), 1) << "mono";
  uint32_t rate = Little32(b, 24);
  EXPECT_TRUE(rate == 22050 || rate == 44100) << rate;
  EXPECT_EQ(Little16(b, 34), 16) << "16-bit";
  ASSERT_EQ(b.compare(36, 4, "data"), 0);
  uint32_t dataBytes = Little32(b, 40);
  // The data must fill the rest of the file, so a trailing chunk fails here and the sample loop
  // below cannot index past the string.
  ASSERT_EQ(b.size(), 44u + dataBytes);
  size_t samples = dataBytes / 2;
  ASSERT_GT(samples, 0u);
  EXPECT_LT(double(samples) / rate, 1.0) << "short";
  // Faded in and out: no click at either end. Not at full scale: not harsh.
  EXPECT_LT(std::abs(Little16(b, 44)), 64);
  // With 100 samples the last one starts at byte 44 + 2 * 99 = 242.
  EXPECT_LT(std::abs(Little16(b, 44 + 2 * (samples - 1))), 64);
  int peak = 0;
  for (size_t i = 0; i < samples; ++i)
    peak = std::max(peak, std::abs(Little16(b, 44 + 2 * i)));
  EXPECT_GT(peak, 4000) << "audible";
  EXPECT_LT(peak, 26000) << "headroom";
}

INSTANTIATE_TEST_SUITE_P(Sounds, ShippedSound,
                         ::testing::Values("key_click", "menu_tap", "ring", "life", "revival_point",
                                           "pop"));

}  // namespace
}  // namespace kolo
