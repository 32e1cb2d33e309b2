#pragma once

#include <memory>

#include "engine/component.hpp"
#include "world/services.hpp"

namespace kolo {
class ViewTemplateReader;
}  // namespace kolo

namespace kolo::app {

/// Keeps the view templates read from the assets for the whole run and makes the view
/// service of each game from them.
class ViewTemplates : public engine::Cloneable<ViewTemplates> {
 public:
  ViewTemplates();
  /// A copy reads the templates again when first asked.
  ViewTemplates(const ViewTemplates& other);
  ~ViewTemplates() override;

  /// A new view service over the templates (a new "ViewContainer" with it).
  std::unique_ptr<IViewService> MakeViewService();

 private:
  std::unique_ptr<ViewTemplateReader> _reader;
};

}  // namespace kolo::app
