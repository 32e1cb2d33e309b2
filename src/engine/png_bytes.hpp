#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

struct SDL_Surface;

namespace kolo::engine {

/// Frees an SDL surface.
struct SurfaceFree {
  void operator()(SDL_Surface* surface) const;
};
/// A surface owned: freed when it leaves scope.
using OwnedSurface = std::unique_ptr<SDL_Surface, SurfaceFree>;

/// A picture's size in pixels.
struct PictureSize {
  int width = 0;
  int height = 0;
};

/// The size a PNG's header gives, read without decoding anything: the signature and the
/// first chunk, which must be IHDR. Nullopt when `bytes` do not begin as a PNG does.
std::optional<PictureSize> PngSize(std::string_view bytes);

/// The bytes of `surface` encoded as a PNG, made in memory so that writing them is the
/// checked write of any output (store/output_file.hpp): SDL's own file writer reports
/// success on a full disk. Nullopt, with `error` set to one line, when SDL cannot encode.
std::optional<std::string> EncodePng(SDL_Surface* surface, std::string& error);

}  // namespace kolo::engine
