#pragma once

#include <functional>
#include <string_view>

namespace kolo {

/// Where the game's plain log lines go ("Game start", a refused level file): standard
/// error until the host (the game's debug log, a test) sets another sink.
void SetGameLog(std::function<void(std::string_view)> sink);
void GameLog(std::string_view line);

}  // namespace kolo
