#pragma once

#include <string>

namespace kolo::engine {
class FontLibrary;
}  // namespace kolo::engine

namespace kolo::app {

/// Puts English in use when `font` lacks a letter of the catalogue in use (fontconfig
/// answers any family with some font, and that one may draw no Cyrillic, say): boxes in
/// place of letters say nothing, and the game's own words every font draws. Returns the
/// line for the log saying so, or empty when the font draws every letter (or no
/// catalogue is in use). Before the scene is built: texts already set keep their words.
std::string SpeakOnlyWhatTheFontDraws(engine::FontLibrary& font);

}  // namespace kolo::app
