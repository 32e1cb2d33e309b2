#pragma once

#include <string_view>

#include "engine/math_types.hpp"

namespace kolo {

namespace engine {
class SceneObject;
}

/// Fills `panel` (a user-interface element of `sizePx` canvas pixels) with the frame
/// sprite at `path`, cut in nine: the corners drawn as they are, the edges repeated
/// along the sides (so a pattern on them keeps its pitch), the middle stretched; every
/// sprite pixel drawn as `scale` x `scale` canvas pixels. The pieces are added as the
/// panel's first children, so what comes after is drawn over them. Returns false, adding
/// nothing, when the sprite is absent or too small for two borders of `borderPx`.
bool BuildNineSliceFrame(engine::SceneObject& panel, std::string_view path, int borderPx, int scale,
                         engine::Vec2 sizePx);

}  // namespace kolo
