#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kolo::app {

/// The command line of kolo.
struct GameOptions {
  std::optional<std::string> dataDir;
  /// The assets folder, ahead of $KOLO_ASSETS, the build tree and the installed share.
  std::optional<std::string> assetsDir;
  bool fullscreen = false;
  /// Whole factor of the screen's pixels (in the handset arrangement, of all of it);
  /// absent: the largest that fits the screen.
  std::optional<int> scale;
  /// "handset", "wide" or "auto" (checked); absent: as remembered, else auto.
  std::optional<std::string> layout;
  /// The window's size in pixels (headless: the picture's), as given by --window WxH.
  struct WindowSize {
    int w = 0;
    int h = 0;
    bool operator==(const WindowSize&) const = default;
  };
  std::optional<WindowSize> window;
  /// The language asked for by --lang (a name or a list, as LANGUAGE holds; checked to be
  /// names); absent: as the environment chooses.
  std::optional<std::string> language;
  bool mute = false;
  bool noAds = false;
  bool noAnalytics = false;
  bool headless = false;
  /// Frames of a headless run (required with --headless).
  std::optional<std::uint64_t> frames;
  std::optional<std::string> keysPath;
  std::optional<std::string> screenshotPath;
  /// Write each level's steps to this record file (kolo-sim --replay plays it).
  std::optional<std::string> recordPath;
  /// Play this record back instead of the menu, on a scratch data folder.
  std::optional<std::string> replayPath;
  /// Play this one level file (or Tiled map) at once, on a scratch data folder.
  std::optional<std::string> levelPath;
  bool help = false;
  bool version = false;

  static constexpr int kMaxScale = 8;
  /// The largest --window side: 8192 holds an 8K screen's pixels; a headless picture of
  /// 16384 a side took 3.2 GB.
  static constexpr int kMaxWindowSide = 8192;
  static constexpr std::uint64_t kMaxFrames = 100'000'000;

  /// Reads the options (each value option also as "--name=value"); `args` excludes the
  /// program name. nullopt with `error` set to one line on an unknown, repeated or
  /// incomplete option, a bad number, --headless without --frames, --frames or --keys
  /// without --headless, a screenshot path not ending in ".png", --record or --level with
  /// --replay, a --layout that is none of handset, wide and auto, a --window not WxH, or
  /// --scale with --window. --help and --version set `help` and `version` and read nothing else.
  static std::optional<GameOptions> Parse(const std::vector<std::string>& args, std::string& error);

  /// The value of --lang ("--lang NAME" or "--lang=NAME") in `args`, looked up before the
  /// command line is read, so that its refusals and --help speak that language already;
  /// nullopt when absent, given twice or not a language's name (Parse then refuses it).
  static std::optional<std::string> LanguageAsked(const std::vector<std::string>& args);
};

/// The text of --help.
std::string GameUsage();

/// The line of --version: "kolo VERSION".
std::string GameVersion();

}  // namespace kolo::app
