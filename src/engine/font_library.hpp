#pragma once

#include <filesystem>
#include <map>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>

typedef struct _TTF_Font TTF_Font;

namespace kolo::engine {

/// The font file that the browser build bundles with its assets (the browser has no
/// fontconfig); the default setting there.
inline constexpr const char* kBrowserFontFile = "/fonts/DejaVuSans.ttf";

/// The one font of the user interface, opened at the sizes asked for. The setting names
/// a font file, or a family that fontconfig resolves; fontconfig always answers with some
/// installed font. Without a setting the assets name the font (Config/Font.json:
/// {"files": [...], "family": "..."}): the first of `files` that is a regular file
/// (absolute, or relative to the assets folder), which needs no fontconfig at all; only
/// when none is, the family through fontconfig ("DejaVu Sans" when the assets name none).
/// With no font at all, text draws nothing and that is written once to the log.
class FontLibrary {
 public:
  /// `assetFont`: the assets' Config/Font.json, or nullptr; `assetsRoot` the folder its
  /// relative files are under.
  explicit FontLibrary(std::string setting, const nlohmann::json* assetFont = nullptr,
                       const std::filesystem::path& assetsRoot = {});
  FontLibrary(const FontLibrary&) = delete;
  FontLibrary& operator=(const FontLibrary&) = delete;
  ~FontLibrary();

  /// The font file in use, empty when none was found.
  const std::filesystem::path& file() const { return _file; }
  /// The font at a pixel size (cached), or null.
  TTF_Font* Get(int sizePx);

  /// The first letter of the UTF-8 `text` that the font has no glyph for (control
  /// characters such as line breaks aside), or nullopt when it draws them all. Every letter counts
  /// as missing when there is no font; bytes that are not UTF-8 read as U+FFFD.
  std::optional<char32_t> FirstMissingLetter(std::string_view text);

  /// The height in pixels of `text` drawn as a Text draws it at `sizePx`, broken at '\n'
  /// and at `wrapPx` (0: at '\n' only); 0 when there is no font.
  int WrappedHeightPx(const std::string& text, int sizePx, int wrapPx);

  /// Asks fontconfig for the file of the best match for a family name; empty on failure.
  static std::filesystem::path Match(const std::string& family);

 private:
  std::filesystem::path _file;
  std::map<int, TTF_Font*> _bySize;
  bool _reported = false;
};

}  // namespace kolo::engine
