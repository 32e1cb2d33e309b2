#pragma once

#include "base/callback_list.hpp"

namespace kolo::engine {

/// The engine's events (a button's click, a pointer entering it, a game's step) are the
/// game's one callback list; see base/callback_list.hpp for its order and for what a
/// handler may do while it is called.
template <typename... Args>
using Event = CallbackList<Args...>;

}  // namespace kolo::engine
