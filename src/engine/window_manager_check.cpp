#include "engine/window_manager_check.hpp"

#include <SDL.h>
#include <SDL_syswm.h>

namespace kolo::engine {

#if defined(SDL_VIDEO_DRIVER_X11)

namespace {

using InternAtomFn = Atom (*)(Display*, const char*, Bool);
using GetWindowPropertyFn = int (*)(Display*, Window, Atom, long, long, Bool, Atom, Atom*, int*,
                                    unsigned long*, unsigned long*, unsigned char**);
using FreeFn = int (*)(void*);

struct Xlib {
  InternAtomFn internAtom = nullptr;
  GetWindowPropertyFn getWindowProperty = nullptr;
  FreeFn free = nullptr;
};

/// The three calls, from the libX11 in the process (SDL's own); empty when not there.
const Xlib& LoadXlib() {
  static const Xlib xlib = [] {
    Xlib found;
    void* library = SDL_LoadObject("libX11.so.6");
    if (library == nullptr) return found;
    found.internAtom = reinterpret_cast<InternAtomFn>(SDL_LoadFunction(library, "XInternAtom"));
    found.getWindowProperty =
        reinterpret_cast<GetWindowPropertyFn>(SDL_LoadFunction(library, "XGetWindowProperty"));
    found.free = reinterpret_cast<FreeFn>(SDL_LoadFunction(library, "XFree"));
    // Kept loaded for the run: SDL holds the same library open.
    return found;
  }();
  return xlib;
}

/// The window named by `property` on `window`, or 0.
Window WindowProperty(const Xlib& x, Display* display, Window window, Atom property) {
  Atom type = 0;
  int format = 0;
  unsigned long items = 0;
  unsigned long left = 0;
  unsigned char* data = nullptr;
  Window found = 0;
  if (x.getWindowProperty(display, window, property, 0L, 1L, False, XA_WINDOW, &type, &format,
                          &items, &left, &data) == Success &&
      data != nullptr && items == 1 && format == 32) {
    found = *reinterpret_cast<Window*>(data);
  }
  if (data != nullptr) x.free(data);
  return found;
}

}  // namespace

bool LacksWindowManager(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (window == nullptr || SDL_GetWindowWMInfo(window, &info) != SDL_TRUE ||
      info.subsystem != SDL_SYSWM_X11) {
    return false;
  }
  const Xlib& x = LoadXlib();
  if (x.internAtom == nullptr || x.getWindowProperty == nullptr || x.free == nullptr) return false;
  Display* display = info.info.x11.display;
  const Atom check = x.internAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
  // A window manager names a window of its own on the root, and that window names itself.
  const Window manager = WindowProperty(x, display, DefaultRootWindow(display), check);
  return manager == 0 || WindowProperty(x, display, manager, check) != manager;
}

#else

bool LacksWindowManager(SDL_Window* window) {
  static_cast<void>(window);
  return false;
}

#endif

}  // namespace kolo::engine
