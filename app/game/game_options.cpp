#include "game_options.hpp"

#include <charconv>

#include "store/line_text.hpp"

namespace kolo::app {

namespace {

template <class T>
bool ParseWhole(const std::string& text, T low, T high, T& out) {
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return !text.empty() && ec == std::errc() && end == text.data() + text.size() && out >= low &&
         out <= high;
}

bool IsFlag(const std::string& name) {
  return name == "--fullscreen" || name == "--mute" || name == "--no-ads" ||
         name == "--no-analytics" || name == "--headless" || name == "--help" || name == "-h";
}

bool IsValueOption(const std::string& name) {
  return name == "--data-dir" || name == "--assets" || name == "--scale" || name == "--frames" ||
         name == "--keys" || name == "--screenshot" || name == "--record" || name == "--replay" ||
         name == "--level";
}

/// Sets a flag; false when it was already set.
bool SetFlag(GameOptions& o, const std::string& name) {
  bool* flag = name == "--fullscreen"     ? &o.fullscreen
               : name == "--mute"         ? &o.mute
               : name == "--no-ads"       ? &o.noAds
               : name == "--no-analytics" ? &o.noAnalytics
               : name == "--headless"     ? &o.headless
                                          : &o.help;
  if (*flag && flag != &o.help) return false;
  *flag = true;
  return true;
}

/// Stores a value option; an error line, or empty.
std::string SetValue(GameOptions& o, const std::string& name, const std::string& value) {
  auto once = [&](auto& slot, auto parsed) -> std::string {
    if (slot) return name + " given twice";
    slot = parsed;
    return {};
  };
  if (name == "--data-dir") {
    if (value.empty()) return "--data-dir needs a folder";
    return once(o.dataDir, value);
  }
  if (name == "--keys") return once(o.keysPath, value);
  if (name == "--assets") {
    if (value.empty()) return "--assets needs a folder";
    return once(o.assetsDir, value);
  }
  if (name == "--record" || name == "--replay" || name == "--level") {
    if (value.empty()) return name + " needs a file";
    return once(name == "--record"   ? o.recordPath
                : name == "--replay" ? o.replayPath
                                     : o.levelPath,
                value);
  }
  if (name == "--screenshot") {
    if (value.size() < 5 || value.compare(value.size() - 4, 4, ".png") != 0)
      return "--screenshot \"" + QuoteForLine(value, kMaxQuotedPathBytes) +
             "\" must name a .png file";
    return once(o.screenshotPath, value);
  }
  if (name == "--scale") {
    int scale = 0;
    if (!ParseWhole(value, 1, GameOptions::kMaxScale, scale))
      return "--scale \"" + QuoteForLine(value) + "\" is not a whole number from 1 to " +
             std::to_string(GameOptions::kMaxScale);
    return once(o.scale, scale);
  }
  std::uint64_t frames = 0;
  if (!ParseWhole<std::uint64_t>(value, 1, GameOptions::kMaxFrames, frames))
    return "--frames \"" + QuoteForLine(value) + "\" is not a whole number from 1 to " +
           std::to_string(GameOptions::kMaxFrames);
  return once(o.frames, frames);
}

std::string CheckCombination(const GameOptions& o) {
  if (o.help) return {};
  if (o.headless && !o.frames) return "--headless needs --frames N";
  if (!o.headless && o.frames) return "--frames works only with --headless";
  if (!o.headless && o.keysPath) return "--keys works only with --headless";
  if (o.recordPath && o.replayPath) return "--record and --replay go one at a time";
  if (o.levelPath && o.replayPath) return "--level and --replay go one at a time";
  return {};
}

}  // namespace

std::optional<GameOptions> GameOptions::Parse(const std::vector<std::string>& args,
                                              std::string& error) {
  GameOptions options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string name = args[i];
    std::optional<std::string> value;
    if (const std::size_t eq = name.find('=');
        name.rfind("--", 0) == 0 && eq != std::string::npos) {
      value = name.substr(eq + 1);
      name.resize(eq);
    }
    if (IsFlag(name) && !value) {
      if (!SetFlag(options, name)) {
        error = name + " given twice";
        return std::nullopt;
      }
      continue;
    }
    if (!IsValueOption(name)) {
      error = "unknown argument \"" + QuoteForLine(args[i]) + "\" (try --help)";
      return std::nullopt;
    }
    if (!value) {
      if (i + 1 >= args.size()) {
        error = name + " needs a value";
        return std::nullopt;
      }
      value = args[++i];
    }
    error = SetValue(options, name, *value);
    if (!error.empty()) return std::nullopt;
  }
  error = CheckCombination(options);
  if (!error.empty()) return std::nullopt;
  return options;
}

const char* GameUsage() {
  return R"(Usage: kolo [options]

Plays Kolo in a window: steer the ball through eleven levels on the handset's keypad,
with the mouse (or a finger) or the keyboard.

Keys:
  Left, Right        roll the ball (also 4 and 6)
  Up                 jump (also 2); in water, rise
  Up, Down           move through the menu
  Enter              select (opens the highlighted menu entry, answers yes)
  Escape, Backspace  back (leaves a level and saves it; closes a panel; skips a card)
  0-9                the number keys
  M                  sound on or off (the setting key)
  - and =            lower or raise the volume in tenths
  Q                  the exit key (quits from the menu)
  F11, Alt+Enter      full screen on or off
A gamepad plays too: d-pad or left stick to move, A or Start select, B back, Back the
sound key. controls.json in the data folder adds keys of your own (see the README).
Closing the window quits from any screen and saves the level you are in. A window
without focus pauses the level.

Options:
  --data-dir DIR       keep the saved game, high scores, settings and log in DIR
  --assets DIR         read the game's assets from DIR (else $KOLO_ASSETS, the build
                       tree, or share/kolo beside the installed bin/)
  --fullscreen         fill the screen
  --scale N            draw the handset N times its size (1 to 8; default: what fits)
  --mute               run silent, opening no sound device (the stored setting stays)
  --no-ads             show no cards (and so offer no revive)
  --no-analytics       write no events.jsonl
  --headless           run without a window or sound device (needs --frames)
  --frames N           run exactly N frames at 1/60 s each, then quit
  --keys FILE          feed key events in a headless run, one a line: FRAME down|up KEY
                       (FRAME counts from 1; KEY an SDL key name: Return, Escape, Right,
                       2, M, ...), in frame order; blank lines and # comments are skipped
  --screenshot F.png   write the last frame to F.png (a new or a regular file)
  --record FILE        record the level you play, one fixed step a line (the last level
                       started; its saved game goes beside it as FILE.save.json);
                       kolo-sim --replay FILE runs it again exactly
  --replay FILE        play a record back on screen (on a scratch data folder: your
                       saved game and scores are not touched)
  --level FILE         play one level file, or a Tiled map (.tmj) read as kolo-level
                       import-tiled reads it, at once on a scratch data folder; passing
                       it, losing the last life or Back ends the run, and one line on
                       standard output says how it went
  --help               show this text

A headless run ends as quitting does: the level in play is saved.

Exit status: 0 when the game ended; 1 when it failed (the reason on standard error); 2 for
a bad option or key file; 3 when another kolo plays on the same data folder; 4 when there
is no display to open a window on (no DISPLAY or WAYLAND_DISPLAY; use --headless or Xvfb).
Each but 0 with one line on standard error.
)";
}

}  // namespace kolo::app
