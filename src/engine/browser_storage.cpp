#ifdef __EMSCRIPTEN__
#include "engine/browser_storage.hpp"

#include <emscripten.h>

#include <array>
#include <string>

#include "engine/log.hpp"
#include "store/durable_file.hpp"
#include "store/line_text.hpp"

namespace {

bool copying = false;
bool copyWanted = false;
bool unreadReported = false;
std::array<char, 256> failure{};

}  // namespace

// Starts FS.syncfs(false): memory to IndexedDB; answers kolo_browser_copy_done with 1 when
// copied, 0 when it failed (the reason in `reason`), 2 when the stored data was never read
// in (copying would replace it with what this page has).
EM_JS(void, kolo_browser_copy_out, (char* reason, int reasonSize), {
  if (Module.koloDataUnread) {
    _kolo_browser_copy_done(2);
    return;
  }
  // The page waits for this before it reloads itself.
  Module.koloCopying = true;
  FS.syncfs(
      false, function(error) {
        Module.koloCopying = false;
        if (error) {
          var text = String((error && (error.message || error.name || error.errno)) || error);
          stringToUTF8(text, reason, reasonSize);
        }
        _kolo_browser_copy_done(error ? 0 : 1);
      });
});

extern "C" EMSCRIPTEN_KEEPALIVE void kolo_browser_copy_done(int ok) {
  copying = false;
  if (ok == 2) {
    if (!unreadReported) {
      kolo::engine::Log::Write(
          "Saving: the stored data was never read in, so this page saves nothing to keep it");
    }
    unreadReported = true;
    copyWanted = false;
    return;
  }
  if (ok == 0) {
    failure.back() = '\0';
    kolo::engine::Log::Write("Saving: the browser did not keep the data folder (" +
                             kolo::QuoteForLine(failure.data(), 120) +
                             "); it stays in memory and the next save tries again");
  }
  if (copyWanted) kolo::engine::BrowserStorage::RequestCopy();
}

namespace kolo::engine {

void BrowserStorage::Start() {
  SetDurableChangeHook([] { RequestCopy(); });
}

void BrowserStorage::Stop() {
  SetDurableChangeHook({});
}

void BrowserStorage::RequestCopy() {
  if (copying) {
    copyWanted = true;
    return;
  }
  copying = true;
  copyWanted = false;
  failure.fill('\0');
  kolo_browser_copy_out(failure.data(), static_cast<int>(failure.size()));
}

}  // namespace kolo::engine
#endif
