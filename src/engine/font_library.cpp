/*
 * Settles on one font file at construction, then opens it with SDL_ttf the first time a pixel size
 * is asked for and keeps that handle until destruction. Measuring and glyph checks both go through
 * Get, so they share its cache and its single log line. The constructor only looks for the file;
 * one that SDL_ttf cannot open shows up at the first Get. Handles are closed by the destructor, so
 * it must run before SDL_ttf shuts down.
 */
#include "engine/font_library.hpp"

#include <SDL_ttf.h>
#ifndef __EMSCRIPTEN__
#include <fontconfig/fontconfig.h>
#endif

#include <algorithm>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <system_error>

#include "engine/log.hpp"
#include "store/line_text.hpp"

namespace kolo::engine {

FontLibrary::FontLibrary(std::string setting, const nlohmann::json* assetFont,
                         const std::filesystem::path& assetsRoot) {
  std::error_code error;
#ifdef __EMSCRIPTEN__
  // The browser's one font is the bundled file.
  static_cast<void>(assetFont);
  static_cast<void>(assetsRoot);
  if (setting.empty()) setting = kBrowserFontFile;
#else
  if (setting.empty() && assetFont != nullptr && assetFont->is_object()) {
    // Starting fontconfig reads its whole configuration and font cache: far more than the
    // rest of the start. A file the assets name is opened as it stands.
    const auto files = assetFont->find("files");
    if (files != assetFont->end() && files->is_array()) {
      for (const nlohmann::json& name : *files) {
        if (!name.is_string()) continue;
        std::filesystem::path file = name.get<std::string>();
        if (file.is_relative()) file = assetsRoot / file;
        // With the error code, a path that cannot be examined counts as no match instead of
        // throwing, and the search goes on to the next name.
        if (std::filesystem::is_regular_file(file, error)) {
          _file = file;
          return;
        }
      }
    }
    const auto family = assetFont->find("family");
    if (family != assetFont->end() && family->is_string()) setting = family->get<std::string>();
  }
  if (setting.empty()) setting = "DejaVu Sans";
#endif
  // A relative path here is taken from the working directory, not from the assets folder as the
  // names in `files` are.
  if (std::filesystem::is_regular_file(setting, error)) {
    _file = setting;
  } else {
    _file = Match(setting);
  }
}

FontLibrary::~FontLibrary() {
  for (auto& entry : _bySize) {
    if (entry.second != nullptr) TTF_CloseFont(entry.second);
  }
}

std::filesystem::path FontLibrary::Match(const std::string& family) {
  std::filesystem::path found;
#ifdef __EMSCRIPTEN__
  // No fontconfig in the browser: only font files (the bundled one) are found.
  static_cast<void>(family);
  return found;
#else
  // The process-wide configuration: loading a fresh one rescans the fonts each time.
  if (FcInit() == FcFalse) return found;
  // Released at exit, so leak checkers see fontconfig's caches go.
  static const bool released = [] { return std::atexit(FcFini) == 0; }();
  static_cast<void>(released);
  FcConfig* config = FcConfigGetCurrent();
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(family.c_str()));
  if (pattern != nullptr) {
    // Both substitutions must come before FcFontMatch: they add the configured aliases and the
    // defaults that matching relies on.
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    if (FcPattern* match = FcFontMatch(config, pattern, &result)) {
      FcChar8* file = nullptr;
      if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file != nullptr) {
        // The string belongs to `match`, so it is copied into `found` before the pattern is
        // destroyed.
        found = reinterpret_cast<const char*>(file);
      }
      FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
  }
  return found;
#endif
}

TTF_Font* FontLibrary::Get(int sizePx) {
  auto it = _bySize.find(sizePx);
  if (it != _bySize.end()) return it->second;
  TTF_Font* font = _file.empty() ? nullptr : TTF_OpenFont(_file.c_str(), sizePx);
  if (font == nullptr && !_reported) {
    _reported = true;
    Log::Write("Text: no usable font (" + QuoteForLine(_file.string(), kMaxQuotedPathBytes) +
               "), text is not drawn");
  }
  // A null is stored too, so a size that failed to open is not tried again.
  _bySize.emplace(sizePx, font);
  return font;
}

int FontLibrary::WrappedHeightPx(const std::string& text, int sizePx, int wrapPx) {
  TTF_Font* font = Get(sizePx);
  if (font == nullptr || text.empty()) return 0;
  // The text is really rendered, only to read the surface's height, so each call costs a full
  // drawing.
  SDL_Surface* surface =
      TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), SDL_Color{255, 255, 255, 255}, wrapPx);
  if (surface == nullptr) return 0;
  const int height = surface->h;
  SDL_FreeSurface(surface);
  return height;
}

std::optional<char32_t> FontLibrary::FirstMissingLetter(std::string_view text) {
  constexpr int kAnySizePx = 16;
  TTF_Font* font = Get(kAnySizePx);
  for (std::size_t at = 0; at < text.size();) {
    char32_t letter = 0xfffd;
    const auto lead = static_cast<unsigned char>(text[at]);
    const std::size_t length = lead < 0x80 ? 1 : Utf8SequenceLength(text.substr(at));
    if (length == 1) {
      letter = lead;
    } else if (length > 1) {
      // The mask keeps the lead byte's payload bits, and each following byte adds six. For C3 A9
      // the length is 2: C3 & 1F gives 3, then (3 << 6) | 29 gives U+00E9.
      letter = lead & (0x7f >> length);
      for (std::size_t i = 1; i < length; ++i)
        letter = (letter << 6) | (static_cast<unsigned char>(text[at + i]) & 0x3f);
    }
    // A length of 0 still moves on one byte, so the loop ends, and `letter` stays U+FFFD.
    at += std::max<std::size_t>(length, 1);
    if (letter < 0x20) continue;  // line breaks and the like draw nothing
    if (font == nullptr || !TTF_GlyphIsProvided32(font, letter)) return letter;
  }
  return std::nullopt;
}

}  // namespace kolo::engine
