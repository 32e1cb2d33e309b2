// kolo-sim: the rules of one level, run headless from a script of held keys.

#include <cstdio>
#include <exception>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "input_script.hpp"
#include "level/level_file.hpp"
#include "level/save_data.hpp"
#include "level/save_data_json.hpp"
#include "session/game_session.hpp"
#include "session/input_latch.hpp"
#include "sim_options.hpp"
#include "trace_writer.hpp"

namespace {

constexpr int kBadInput = 2;

int Fail(const std::string& message) {
  std::fprintf(stderr, "kolo-sim: %s\n", message.c_str());
  return kBadInput;
}

std::optional<std::string> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return std::move(text).str();
}

void Latch(const kolo::sim::HeldKeys& keys, kolo::InputLatch& latch) {
  // As the game's input controller does while a key is held.
  if (keys.up) latch.IsMoveUpInput = true;
  if (keys.down) latch.IsMoveDownInput = true;
  if (keys.right) latch.IsMoveRightInput = true;
  if (keys.left) latch.IsMoveLeftInput = true;
}

int Run(const std::vector<std::string>& args) {
  using namespace kolo;
  std::string error;
  const std::optional<sim::SimOptions> options = sim::SimOptions::Parse(args, error);
  if (!options) return Fail(error);
  if (options->help) {
    std::fputs(sim::SimUsage(), stdout);
    return 0;
  }

  const std::optional<std::string> levelText = ReadFile(options->levelPath);
  if (!levelText) return Fail("cannot read level file " + options->levelPath);
  LevelParseResult parsed = ParseLevelDataConfig(*levelText, options->levelPath);
  if (!parsed.level) return Fail(parsed.error);
  LevelData level = std::move(*parsed.level);

  std::optional<KoloSaveData> save;
  if (options->savePath) {
    const std::optional<std::string> saveText = ReadFile(*options->savePath);
    if (!saveText) return Fail("cannot read saved game " + *options->savePath);
    save = SaveDataFromJson(*saveText);
    if (!save) {
      std::fprintf(stderr, "kolo-sim: %s is not a readable saved game; starting without one\n",
                   options->savePath->c_str());
    }
  }

  sim::InputScript script;
  if (options->inputsPath) {
    const std::optional<std::string> scriptText = ReadFile(*options->inputsPath);
    if (!scriptText) return Fail("cannot read input script " + *options->inputsPath);
    std::optional<sim::InputScript> read = sim::InputScript::Parse(*scriptText, error);
    if (!read) return Fail(*options->inputsPath + ": " + error);
    script = std::move(*read);
  }
  const uint64_t steps = options->steps.value_or(script.totalSteps());

  InputLatch latch;
  GameSession session(latch);
  session.StartGame(&level, save ? &*save : nullptr);
  sim::TraceWriter writer(session.contexts()->game());
  sim::InputScript::Cursor cursor(script);
  std::string line;
  writer.Write(0, line);
  std::fwrite(line.data(), 1, line.size(), stdout);
  for (uint64_t k = 1; k <= steps; ++k) {
    Latch(cursor.Next(), latch);
    session.Step();
    writer.Write(static_cast<long long>(k), line);
    std::fwrite(line.data(), 1, line.size(), stdout);
  }
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    std::fprintf(stderr, "kolo-sim: writing the trace failed\n");
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  static char outBuffer[1 << 16];
  std::setvbuf(stdout, outBuffer, _IOFBF, sizeof outBuffer);
  try {
    return Run(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "kolo-sim: internal error: %s\n", e.what());
  } catch (...) {
    std::fprintf(stderr, "kolo-sim: internal error\n");
  }
  return 1;
}
