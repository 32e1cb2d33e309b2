/*
 * Makes a new view service on each call, all over one template reader that is created on the first
 * call and then kept.
 */
#include "view_templates.hpp"

#include "engine/engine.hpp"
#include "presentation/scene_view_service.hpp"
#include "presentation/view_template_reader.hpp"

namespace kolo::app {

// Defined here because destroying the unique_ptr needs the full ViewTemplateReader type, which the
// header only declares.
ViewTemplates::ViewTemplates() = default;
ViewTemplates::ViewTemplates(const ViewTemplates& other) : Cloneable(other) {}
ViewTemplates::~ViewTemplates() = default;

std::unique_ptr<IViewService> ViewTemplates::MakeViewService() {
  if (!_reader) _reader = std::make_unique<ViewTemplateReader>(scene(), engine().resources());
  return std::make_unique<SceneViewService>(scene(), *_reader);
}

}  // namespace kolo::app
