#pragma once

namespace kolo::engine {

/// The browser keeps files in memory only; the data folder is mounted on the browser's
/// lasting storage (IndexedDB) by the page's start-up code, which also copies the stored
/// files in before the game reads anything. From Start on, every file that the store
/// replaced or moved (every flush) is copied out: one copy at a time, the next one
/// started when the last ends, so copies never interleave and the last state always goes
/// out. The browser writes each copy in one transaction, so lasting storage holds either
/// the old folder or the new one. A copy that fails is one log line; the files stay in
/// memory and the next flush tries again. Browser build only.
class BrowserStorage {
 public:
  /// Copies out after every durable change of a file from now on.
  static void Start();
  /// Stops copying out (a copy under way still ends).
  static void Stop();
  /// Asks for a copy now (after one under way, if any).
  static void RequestCopy();
};

}  // namespace kolo::engine
