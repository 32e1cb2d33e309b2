#pragma once

#include <SDL_rect.h>

#include <vector>

#include "engine/ui_system.hpp"

namespace kolo::engine {

/// The parts of the window a frame draws again, when the last frame's picture is still
/// there: where a drawing step of the user interface changed (its old and its new
/// rectangle), and every camera's rectangle (a view may change any frame). Each part is
/// then grown until no scaled step and no camera that shows in it crosses its edge, since
/// those are drawn whole, and parts that overlap are joined: the parts come out disjoint,
/// inside the window. Drawing each part clipped to itself, black first, gives the same
/// pixels as drawing the whole frame. Empty when nothing changed and no camera draws.
///
/// `out` is cleared first and keeps its room, so a frame allocates nothing once warm.
/// When a step came or went, the steps that differ are those between the longest run of
/// equal steps at the front and the longest at the back.
void FrameRegion(const std::vector<UiDrawOp>& last, const std::vector<UiDrawOp>& now,
                 const std::vector<SDL_Rect>& lastCameras, const std::vector<SDL_Rect>& cameras,
                 const SDL_Rect& window, std::vector<SDL_Rect>& out);

}  // namespace kolo::engine
