#pragma once

#include "ui_builder.hpp"

namespace kolo {
class PagedPanel;
}  // namespace kolo

namespace kolo::app {

/// The tutorial's pages on `paper` (the panel's inner area): the controls first, the
/// pad and the player's own keys in force (the engine's bindings, read before this is
/// built), then what each kind of tile does, each with its picture. Up and down turn the pages.
PagedPanel& BuildTutorialPages(const UiBuilder& ui, engine::SceneObject& paper);

}  // namespace kolo::app
