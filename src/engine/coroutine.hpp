#pragma once

// The coroutine support of the standard library. The browser's C++ library still keeps it
// under std::experimental; its names are brought into std there, so the engine's timed
// sequences are one source for every build.
#if defined(__EMSCRIPTEN__) && !__has_include(<coroutine>)
#include <experimental/coroutine>

namespace std {
using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#else
#include <coroutine>
#endif
