/*
 * Loads a level file as one string once its path is known to name an existing regular file of at
 * most 64 MiB, and reports a refusal as a message with the path made printable.
 */
#include "level_text_file.hpp"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

namespace kolo::level {

namespace {
constexpr std::uintmax_t kMaxFileBytes = 64u << 20;
}

std::string PrintableText(std::string_view text) {
  std::string out;
  for (const char c : text) {
    const auto u = static_cast<unsigned char>(c);
    out += (u >= 0x20 && u < 0x7F) ? c : '?';
  }
  return out;
}

std::optional<std::string> ReadLevelText(const std::string& path, std::string& error) {
  const std::string name = PrintableText(path);
  std::error_code ec;
  const auto status = std::filesystem::status(path, ec);
  if (ec || !std::filesystem::exists(status)) {
    error = name + ": cannot read: no such file";
    return std::nullopt;
  }
  if (!std::filesystem::is_regular_file(status)) {
    error = name + ": cannot read: not a regular file";
    return std::nullopt;
  }
  const std::uintmax_t size = std::filesystem::file_size(path, ec);
  if (ec || size > kMaxFileBytes) {
    error = name + ": cannot read: larger than 64 MiB";
    return std::nullopt;
  }
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  // A failed open shows up here; an empty file sets the fail bit on `text` only and yields an
  // empty string.
  if (!in || in.bad()) {
    error = name + ": cannot read";
    return std::nullopt;
  }
  return std::move(text).str();
}

}  // namespace kolo::level
