/*
 * Turns the text of a key script into a list of key events, or into one error line that gives the
 * line number. ReadKeyScript loads the file under a size limit and passes its text to
 * ParseKeyScript, which cuts one line at a time off the front and checks its frame, direction and
 * key in turn. The frame order enforced here matters to the headless run: it walks the list with
 * one index and would stop for good at an event whose frame had already passed.
 */
#include "key_script.hpp"

#include <SDL_keyboard.h>

#include <charconv>
#include <sstream>

#include "store/line_text.hpp"
#include "store/regular_file.hpp"

namespace kolo::app {

namespace {

constexpr std::size_t kMaxScriptBytes = 1u << 20;

// Splits at whitespace, so tabs, repeated spaces and the '\r' of a Windows line ending drop out.
std::vector<std::string> Words(std::string_view line) {
  std::vector<std::string> words;
  std::istringstream in{std::string(line)};
  for (std::string word; in >> word;)
    words.push_back(word);
  return words;
}

}  // namespace

SDL_Scancode ScancodeFromName(const std::string& name) {
  // Names of physical keys come first; a name SDL knows just as a character is then mapped through
  // the current keyboard layout, which may still yield no scancode.
  SDL_Scancode code = SDL_GetScancodeFromName(name.c_str());
  if (code != SDL_SCANCODE_UNKNOWN) return code;
  const SDL_Keycode key = SDL_GetKeyFromName(name.c_str());
  return key == SDLK_UNKNOWN ? SDL_SCANCODE_UNKNOWN : SDL_GetScancodeFromKey(key);
}

std::optional<std::vector<KeyEvent>> ParseKeyScript(std::string_view text, std::string& error) {
  std::vector<KeyEvent> events;
  std::size_t lineNumber = 0;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // The last line may lack a newline. Without this case npos + 1 would wrap to 0, and the same
    // line would be read again forever.
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    // Counted before blank and comment lines are skipped, so the number matches the one an editor
    // shows.
    ++lineNumber;
    const std::vector<std::string> words = Words(line);
    // A '#' counts just at the start of the first word: "5 down M # jump" has five words and is
    // refused.
    if (words.empty() || words[0][0] == '#') continue;
    const std::string where = "key script line " + std::to_string(lineNumber) + ": ";
    if (words.size() != 3) {
      error = where + "expected \"FRAME down|up KEY\", got \"" + QuoteForLine(line) + "\"";
      return std::nullopt;
    }
    KeyEvent event;
    const std::string& frame = words[0];
    const auto [ptr, ec] = std::from_chars(frame.data(), frame.data() + frame.size(), event.frame);
    if (ec != std::errc() || ptr != frame.data() + frame.size() || event.frame == 0) {
      error = where + "frame \"" + QuoteForLine(frame) + "\" is not a whole number from 1";
      return std::nullopt;
    }
    // Equal frames pass, and events of one frame keep the order of their lines.
    if (!events.empty() && event.frame < events.back().frame) {
      // The number as read, not the word: leading zeros could make that any length.
      error = where + "frame " + std::to_string(event.frame) + " comes before frame " +
              std::to_string(events.back().frame) + " of an earlier line";
      return std::nullopt;
    }
    if (words[1] != "down" && words[1] != "up") {
      error = where + "\"" + QuoteForLine(words[1]) + "\" is neither down nor up";
      return std::nullopt;
    }
    event.down = words[1] == "down";
    event.key = ScancodeFromName(words[2]);
    if (event.key == SDL_SCANCODE_UNKNOWN) {
      error = where + "\"" + QuoteForLine(words[2]) + "\" is not an SDL key name";
      return std::nullopt;
    }
    events.push_back(event);
  }
  return events;
}

std::optional<std::vector<KeyEvent>> ReadKeyScript(const std::string& path, std::string& error) {
  const FileText file = ReadRegularFile(path, kMaxScriptBytes);
  if (file.status != FileText::Status::Read) {
    error = "key script \"" + QuoteForLine(path, kMaxQuotedPathBytes) + "\": " +
            (file.status == FileText::Status::Missing ? std::string("no such file") : file.error);
    return std::nullopt;
  }
  return ParseKeyScript(file.text, error);
}

}  // namespace kolo::app
