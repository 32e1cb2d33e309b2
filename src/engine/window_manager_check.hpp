#pragma once

struct SDL_Window;

namespace kolo::engine {

/// Whether `window` lies on an X11 display that runs no window manager, where full screen
/// is only what the program itself does: SDL asks the window manager for it, and with none
/// there it takes the request as done while the window keeps its size (and back), so what
/// it draws no longer matches the window. False on other displays, and when it cannot be
/// told. Reads the root window's _NET_SUPPORTING_WM_CHECK through the libX11 that SDL
/// itself loaded.
bool LacksWindowManager(SDL_Window* window);

}  // namespace kolo::engine
