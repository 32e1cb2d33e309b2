/*
 * Reads a picture's size from the head of a PNG, and encodes a surface into PNG bytes held in
 * memory. For the encoding, EncodePng gives SDL_image a stream whose callbacks append to a local
 * string; that string must outlive the stream, which is closed before the function returns.
 */
#include "engine/png_bytes.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <cstring>
#include <new>

namespace kolo::engine {
namespace {

std::string* Sink(SDL_RWops* context) {
  return static_cast<std::string*>(context->hidden.unknown.data1);
}

Sint64 SDLCALL SinkSize(SDL_RWops* context) {
  return static_cast<Sint64>(Sink(context)->size());
}

// The encoder only appends: any other seek than to the end is refused.
Sint64 SDLCALL SinkSeek(SDL_RWops* context, Sint64 offset, int whence) {
  // With 100 bytes held, a seek to 100 from the start, or by 0 from the end or the current place,
  // gives 100; a seek to 40 gives -1.
  const auto end = static_cast<Sint64>(Sink(context)->size());
  const Sint64 at = whence == RW_SEEK_SET ? offset : whence == RW_SEEK_END ? end + offset : end;
  if (whence == RW_SEEK_CUR && offset != 0) return SDL_SetError("the PNG sink only appends");
  return at == end ? end : SDL_SetError("the PNG sink only appends");
}

size_t SDLCALL SinkRead(SDL_RWops*, void*, size_t, size_t) {
  SDL_SetError("the PNG sink cannot be read");
  return 0;
}

size_t SDLCALL SinkWrite(SDL_RWops* context, const void* bytes, size_t size, size_t count) {
  // An exception must not unwind through the C code that calls this, so a failed append becomes a
  // short write of 0.
  try {
    Sink(context)->append(static_cast<const char*>(bytes), size * count);
  } catch (const std::bad_alloc&) {
    SDL_OutOfMemory();
    return 0;
  }
  return count;
}

int SDLCALL SinkClose(SDL_RWops* context) {
  // Frees the stream alone; the string belongs to EncodePng.
  SDL_FreeRW(context);
  return 0;
}

}  // namespace

std::optional<PictureSize> PngSize(std::string_view bytes) {
  static constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  // Signature, the chunk's length (13) and type, then width and height, big-endian.
  if (bytes.size() < 24 || std::memcmp(bytes.data(), kSignature, 8) != 0 ||
      bytes.substr(12, 4) != "IHDR") {
    return std::nullopt;
  }
  // Bytes 00 00 01 40 give 320. The cast to unsigned char keeps a byte of 0x80 or more from being
  // sign-extended.
  const auto word = [&bytes](std::size_t at) {
    std::uint32_t value = 0;
    for (std::size_t k = 0; k < 4; ++k)
      value = (value << 8) | static_cast<unsigned char>(bytes[at + k]);
    return value;
  };
  const std::uint32_t width = word(16);
  const std::uint32_t height = word(20);
  // The format allows up to 2^31 - 1 a side.
  if (width == 0 || height == 0 || width > 0x7fffffffu || height > 0x7fffffffu) return std::nullopt;
  return PictureSize{static_cast<int>(width), static_cast<int>(height)};
}

void SurfaceFree::operator()(SDL_Surface* surface) const {
  SDL_FreeSurface(surface);
}

std::optional<std::string> EncodePng(SDL_Surface* surface, std::string& error) {
  std::string bytes;
  SDL_RWops* sink = SDL_AllocRW();
  if (sink == nullptr) {
    error = std::string("cannot encode the picture: ") + SDL_GetError();
    return std::nullopt;
  }
  sink->size = SinkSize;
  sink->seek = SinkSeek;
  sink->read = SinkRead;
  sink->write = SinkWrite;
  sink->close = SinkClose;
  sink->type = SDL_RWOPS_UNKNOWN;
  sink->hidden.unknown.data1 = &bytes;
  // Closing is handed over with the call, so `sink` must not be used or freed afterwards.
  if (IMG_SavePNG_RW(surface, sink, /*freedst=*/1) != 0) {
    error = std::string("cannot encode the picture: ") + IMG_GetError();
    return std::nullopt;
  }
  return bytes;
}

}  // namespace kolo::engine
