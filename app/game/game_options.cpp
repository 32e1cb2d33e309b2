/*
 * Turns kolo's command line into a GameOptions and writes the program's help. Describe builds the
 * CLI11 app, tying each option to a reader that checks a value and stores it straight into the
 * GameOptions it was given; Parse runs that app, then has CheckCombination judge the options
 * against each other. GameUsage builds the same app only for its text, so the help and the parser
 * cannot drift apart. Texts are translated while the app is built, so the catalogue has to be in
 * use by then; LanguageAsked picks the --lang name out of the raw arguments for that purpose,
 * without building the app.
 */
#include "game_options.hpp"

#include <charconv>
#include <memory>

#include "asset_folder.hpp"
#include "command_line.hpp"
#include "i18n/language_choice.hpp"
#include "i18n/translations.hpp"
#include "kolo_version.hpp"
#include "locale_folder.hpp"
#include "store/line_text.hpp"

namespace kolo::app {

namespace {

// The help of kolo, in one place: what the program is, its options, its keys, its files
// and its exit statuses. Shown in the player's language; the man page is made from it in
// the C locale, so it stays English.
constexpr const char* kSynopsis = TrLater("Usage: kolo [options]");

// HelpLayout prints this as it stands, without wrapping it, so the line break here is the one the
// reader sees. It also adds the final newline, which is why the text ends without one.
constexpr const char* kDescription =
    TrLater(R"(Plays Kolo in a window: steer the ball through eleven levels on the handset's keypad,
with the mouse (or a finger) or the keyboard.)");

// TRANSLATORS: a section of --help; keep each line within 88 columns, and the keys'
// own names (Left, Enter, F11, ...) as they are printed on the keyboard.
constexpr const char* kKeys = TrLater(R"(Keys:
  Left, Right           roll the ball (also 4 and 6)
  Up                    jump (also 2); in water, rise
  Up, Down              move through the menu
  Enter                 select (opens the highlighted menu entry, answers yes)
  Escape, Backspace     back (leaves a level and saves it; closes a panel; skips a card)
  0-9                   the number keys
  M                     sound on or off (the setting key)
  - and =               lower or raise the volume in tenths
  Q                     the exit key (quits from the menu)
  F11, Alt+Enter        full screen on or off
  L                     the other layout (handset or wide; see --layout)
A gamepad plays too: d-pad or left stick to move, A or Start select, B back, Back the
sound key. controls.json in the data folder adds keys of your own (see the README).
Closing the window quits from any screen and saves the level you are in. A window
without focus pauses the level. A headless run ends as quitting does: the level in play
is saved.)");

// TRANSLATORS: a section of --help; {0} is the way from the program to its data
// ("../share/kolo"), {1} the way to the translations ("../share/locale"). Names of files,
// folders and variables stay as they are.
constexpr const char* kFiles = TrLater(R"(Files:
  The data folder holds the saved game, high scores, settings, controls.json,
  kolo.log and events.jsonl: --data-dir DIR, else $KOLO_DATA_DIR, else
  $XDG_DATA_HOME/io.kolo.Kolo, else ~/.local/share/io.kolo.Kolo (where that does not
  exist yet and the folder kolo beside it holds a saved game from before, the player's
  files are copied from it, once, and it is left as it was). One game at a time plays
  on it.
  The assets: --assets DIR, else $KOLO_ASSETS, else the game's data installed beside
  the program ({0} from the program's folder).
  The translations: {1} from the program's folder.)");

// TRANSLATORS: a section of --help.
constexpr const char* kExitStatus = TrLater(R"(Exit status:
  0  the game ended as asked (quit, or the frames of a headless run played)
  1  the game failed while it ran (the reason on standard error)
  2  a bad option, key file, level file, record, output path or assets folder
  3  another kolo is already running on the data folder
  4  no display to open a window on (no DISPLAY or WAYLAND_DISPLAY; use --headless
     or Xvfb)
  5  the data folder cannot be used (it is not a folder, cannot be made or written,
     or its lock file kolo.lock is not a file)
Each but 0 with one line on standard error.)");

// Takes `text` only if the whole of it is one number within the bounds: "3x" stops from_chars
// before the end, " 3" and "+3" do not start a number for it, and a number too large for T comes
// back as an error. `out` may be changed even when the answer is false (9 against 1 to 8 leaves 9
// there), so callers parse into a local and copy it on success. T is deduced from both bounds and
// `out`, which must therefore agree in type.
template <class T>
bool ParseWhole(const std::string& text, T low, T high, T& out) {
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return !text.empty() && ec == std::errc() && end == text.data() + text.size() && out >= low &&
         out <= high;
}

// Quotes a user's value for a one-line refusal. The default limit suits short values; pass
// kMaxQuotedPathBytes where the value is a path, as --screenshot does.
std::string Quoted(const std::string& value, std::size_t maxBytes = kMaxQuotedBytes) {
  return "\"" + QuoteForLine(value, maxBytes) + "\"";
}

/// A reader storing a file or folder name that must not be empty.
/// `refusal` is English, marked with TrLater: it is said in the player's language.
cli::ValueReader NonEmpty(std::optional<std::string>& into, const char* refusal) {
  // The reader keeps a reference to `into` and the bare pointer `refusal`, so both must live until
  // the command line has been read; the callers pass string literals. The text is translated only
  // when the refusal is made.
  return [&into, refusal](const std::string& value) {
    if (value.empty()) return std::string(Tr(refusal));
    into = value;
    return std::string();
  };
}

/// A reader storing a whole number from `low` to `high`.
template <class T, class Slot>
cli::ValueReader Whole(Slot& into, const char* name, T low, T high) {
  // T is named at the call, so a literal 1 and a limit of another integer type both convert to it,
  // while Slot is deduced from the field that receives the value.
  return [&into, name, low, high](const std::string& value) {
    T parsed{};
    if (!ParseWhole(value, low, high, parsed))
      return Fill(Tr("{0} {1} is not a whole number from {2} to {3}"), name, Quoted(value), low,
                  high);
    // Reached only by a value in range; parsing into a local first means that a refused value
    // leaves the option's field as it was.
    into = parsed;
    return std::string();
  };
}

// Builds the app whose readers write into `o` as the options are met. They hold references to its
// fields, so `o` must outlive the app and stay at the same address until reading is done. A reader
// sees one value and nothing of the other options; rules between options belong in
// CheckCombination.
std::unique_ptr<CLI::App> Describe(GameOptions& o) {
  // The footer is three sections with a blank line between them. Only kFiles has slots to fill,
  // and they get the same configured paths that the asset and locale searches use, so the help
  // names the places really searched.
  const std::string footer = std::string(Tr(kKeys)) + "\n\n" +
                             Fill(Tr(kFiles), cli::AssetsFromProgram(), cli::LocaleFromProgram()) +
                             "\n\n" + std::string(Tr(kExitStatus));
  auto app =
      cli::MakeApp("kolo", std::string(Tr(kSynopsis)), std::string(Tr(kDescription)), footer);
  CLI::App& a = *app;
  // TRANSLATORS: the options' lines in --help: a line break where the English has one, so
  // that no line passes 80 columns (the text starts at column 25).
  auto help = [](const char* english) { return std::string(Tr(english)); };
  cli::AddValue(a, "--data-dir", "DIR",
                help(TrLater("keep the saved game, high scores, settings and log in\n"
                             "DIR (see Files below)")),
                NonEmpty(o.dataDir, TrLater("--data-dir needs a folder")));
  cli::AddValue(a, "--assets", "DIR",
                help(TrLater("read the game's assets from DIR (see Files below)")),
                NonEmpty(o.assetsDir, TrLater("--assets needs a folder")));
  // LanguageAsked applies the same IsLanguageName test but keeps quiet about a bad name; the
  // refusal the player sees comes from here.
  cli::AddValue(a, "--lang", "NAME",
                help(TrLater("show the game's words in language NAME (de, ru; en for\n"
                             "English); default: as $LANGUAGE, $LC_ALL, $LC_MESSAGES\n"
                             "and $LANG choose (gettext's order), else English")),
                [&o](const std::string& value) {
                  if (!i18n::IsLanguageName(value))
                    return Fill(Tr("--lang {0} is not a language's name (de, ru, en, ...)"),
                                Quoted(value));
                  o.language = value;
                  return std::string();
                });
  cli::AddFlag(a, "--fullscreen", help(TrLater("fill the screen")), o.fullscreen);
  cli::AddValue(a, "--scale", "N",
                help(TrLater("draw the screen N times its size, in the handset\n"
                             "layout all of it (1 to 8; default: what fits)")),
                Whole<int>(o.scale, "--scale", 1, GameOptions::kMaxScale));
  // The names are compared exactly, so "Wide" is refused. A new layout name has to be added to
  // this test, to the refusal and to the help text alike.
  cli::AddValue(a, "--layout", "NAME",
                help(TrLater("handset (upright), wide (the screen large, the keypad\n"
                             "beside it) or auto (the one showing the play view\n"
                             "larger in the window); default: as last time, else\n"
                             "auto. The L key shows the other")),
                [&o](const std::string& value) {
                  if (value != "handset" && value != "wide" && value != "auto")
                    return Fill(Tr("--layout {0} is none of handset, wide and auto"),
                                Quoted(value));
                  o.layout = value;
                  return std::string();
                });
  cli::AddValue(a, "--window", "WxH",
                help(TrLater("open the window W x H pixels large (headless: the\n"
                             "picture's size; default 304x770, the handset at 2)")),
                [&o](const std::string& value) {
                  // Splits at the first small x: "640x480" gives "640" and "480", while
                  // "640x480x2" leaves "480x2" for the height, which ParseWhole refuses. An empty
                  // side, as in "640x", is refused there too.
                  const std::size_t x = value.find('x');
                  GameOptions::WindowSize size;
                  if (x == std::string::npos ||
                      !ParseWhole(value.substr(0, x), 1, GameOptions::kMaxWindowSide, size.w) ||
                      !ParseWhole(value.substr(x + 1), 1, GameOptions::kMaxWindowSide, size.h))
                    return Fill(Tr("--window {0} is not WIDTHxHEIGHT (each from 1 to {1})"),
                                Quoted(value), GameOptions::kMaxWindowSide);
                  // Stored only once both sides have passed, so a good width with a bad height
                  // never leaves half a size behind.
                  o.window = size;
                  return std::string();
                });
  cli::AddFlag(a, "--mute",
               help(TrLater("run silent, opening no sound device (the stored\nsetting stays)")),
               o.mute);
  cli::AddFlag(a, "--no-ads", help(TrLater("show no cards (and so offer no revive)")), o.noAds);
  cli::AddFlag(a, "--no-analytics", help(TrLater("write no events.jsonl")), o.noAnalytics);
  cli::AddFlag(a, "--headless",
               help(TrLater("run without a window or sound device (needs --frames)")), o.headless);
  // The unsigned type matters for a negative count: from_chars takes no minus sign for it, so "-1"
  // is refused instead of wrapping to a huge number. The lower bound of 1 rules out a run of no
  // frames.
  cli::AddValue(a, "--frames", "N", help(TrLater("run exactly N frames at 1/60 s each, then quit")),
                Whole<std::uint64_t>(o.frames, "--frames", 1, GameOptions::kMaxFrames));
  cli::AddText(a, "--keys", "FILE",
               help(TrLater("feed key events in a headless run, one a line:\n"
                            "FRAME down|up KEY (FRAME counts from 1; KEY an SDL key\n"
                            "name: Return, Escape, Right, 2, M, ...), in frame order;\n"
                            "blank lines and # comments are skipped")),
               o.keysPath);
  cli::AddValue(a, "--screenshot", "F.png",
                help(TrLater("write the last frame to F.png (a new or a regular\nfile)")),
                [&o](const std::string& value) {
                  // A name needs at least one character before the ending, so "a.png" is the
                  // shortest taken. The length is tested first because size() - 4 would wrap
                  // around for a shorter value. The ending is compared exactly: "a.PNG" is
                  // refused.
                  if (value.size() < 5 || value.compare(value.size() - 4, 4, ".png") != 0)
                    return Fill(Tr("--screenshot {0} must name a .png file"),
                                Quoted(value, kMaxQuotedPathBytes));
                  o.screenshotPath = value;
                  return std::string();
                });
  // NonEmpty checks only that a name was given; the file is not opened while the options are read.
  // The clash with --replay waits for CheckCombination, as either option may come first.
  cli::AddValue(a, "--record", "FILE",
                help(TrLater("record the level you play, one fixed step a line (the\n"
                             "last level started; its saved game goes beside it as\n"
                             "FILE.save.json); kolo-sim --replay FILE runs it again")),
                NonEmpty(o.recordPath, TrLater("--record needs a file")));
  cli::AddValue(a, "--replay", "FILE",
                help(TrLater("play a record back on screen (on a scratch data\n"
                             "folder: your saved game and scores are not touched);\n"
                             "at its end, \"Replay over\", and the keys play on")),
                NonEmpty(o.replayPath, TrLater("--replay needs a file")));
  cli::AddValue(a, "--level", "FILE",
                help(TrLater("play one level file, or a Tiled map (.tmj) read as\n"
                             "kolo-level import-tiled reads it, at once on a scratch\n"
                             "data folder; passing it, losing the last life or Back\n"
                             "ends the run, and one line on standard output says how\n"
                             "it went")),
                NonEmpty(o.levelPath, TrLater("--level needs a file")));
  return app;
}

// Runs after the whole line is read, so the order of the options does not matter: "--frames 60
// --headless" passes. The first broken rule is the one reported; with --frames and --keys but no
// --headless, the player hears about --frames. Pairs not listed are allowed, such as --record with
// --level. An empty answer means that the options fit together.
std::string CheckCombination(const GameOptions& o) {
  const char* refusal = nullptr;
  if (o.headless && !o.frames)
    refusal = TrLater("--headless needs --frames N");
  else if (!o.headless && o.frames)
    refusal = TrLater("--frames works only with --headless");
  else if (!o.headless && o.keysPath)
    refusal = TrLater("--keys works only with --headless");
  else if (o.recordPath && o.replayPath)
    refusal = TrLater("--record and --replay go one at a time");
  else if (o.levelPath && o.replayPath)
    refusal = TrLater("--level and --replay go one at a time");
  else if (o.scale && o.window)
    refusal = TrLater("--scale and --window go one at a time");
  // The rules above pick an English text marked with TrLater, and the translation happens once,
  // here.
  return refusal != nullptr ? std::string(Tr(refusal)) : std::string();
}

}  // namespace

std::optional<GameOptions> GameOptions::Parse(const std::vector<std::string>& args,
                                              std::string& error) {
  // Declared before the app, and so destroyed after it: the app's readers refer to this object's
  // fields.
  GameOptions options;
  auto app = Describe(options);
  // kolo has no verbs and takes no plain arguments, so the command is ignored and a stray word
  // such as "foo" is refused with the same line as an unknown option.
  const cli::Reading read = cli::Read(*app, args, [](const CLI::App&, const std::string& argument) {
    return Fill(Tr("unknown argument {0} (try --help)"), Quoted(argument));
  });
  switch (read.kind) {
    case cli::Reading::Kind::kHelp:
    case cli::Reading::Kind::kVersion: {
      // A fresh object, so options read before --help or --version do not come along with the
      // answer. CheckCombination is skipped too: "--headless --help" shows the help and does not
      // complain of missing --frames. The text in `read` is dropped, as GameUsage and GameVersion
      // produce it again.
      GameOptions asked;
      (read.kind == cli::Reading::Kind::kHelp ? asked.help : asked.version) = true;
      return asked;
    }
    case cli::Reading::Kind::kRefused:
      error = read.text;
      return std::nullopt;
    case cli::Reading::Kind::kRun:
      break;
  }
  // On success this also empties `error`, whatever the caller had left in it.
  error = CheckCombination(options);
  if (!error.empty()) return std::nullopt;
  return options;
}

// Scans the raw arguments and reports nothing wrong itself: a missing value, a repeated --lang or
// a bad name just gives nullopt, and Parse is left to word the refusal.
std::optional<std::string> GameOptions::LanguageAsked(const std::vector<std::string>& args) {
  std::optional<std::string> asked;
  int seen = 0;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--") break;
    if (args[i] == "--lang" && i + 1 < args.size()) {
      // Steps over the value as well, so that it is not examined as an option in its own right.
      asked = args[++i];
      ++seen;
    } else if (args[i].rfind("--lang=", 0) == 0) {
      // "--lang=" is 7 characters long, so "--lang=de" leaves "de".
      asked = args[i].substr(7);
      ++seen;
    }
  }
  // The count is tested first: exactly one sighting means that `asked` holds a value, which the
  // dereference after it relies on.
  if (seen != 1 || !i18n::IsLanguageName(*asked)) return std::nullopt;
  return asked;
}

// Reads no arguments; the options object is there only because Describe needs fields to bind its
// readers to.
std::string GameUsage() {
  GameOptions ignored;
  return Describe(ignored)->help();
}

// Must stay the same as the line MakeApp builds for --version from the name "kolo" and
// kKoloVersion.
std::string GameVersion() {
  return std::string("kolo ") + kKoloVersion;
}

}  // namespace kolo::app
