// Gamepads through SDL's virtual joystick: hot-plug, the d-pad, the stick's dead zone,
// the buttons as keys, and a pad and the keyboard holding one key together.

#include "engine/gamepad.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "engine/input_actions.hpp"
#include "engine/keyboard.hpp"
#include "engine/log.hpp"
#include "engine_test_support.hpp"

namespace kolo::engine {
namespace {

// Binary mode keeps line ends and sizes as given. The temporary stream closes at the end of the
// statement, so the whole text is in the file before a caller has it read.
void WriteText(const std::filesystem::path& file, const char* text) {
  std::ofstream(file, std::ios::binary) << text;
}

// Plays a pad by setting the state of a virtual SDL joystick and then running frames, so that
// input takes the engine's normal way from SDL's events to its actions. Holds at most one pad at a
// time.
class GamepadTest : public ::testing::Test {
 protected:
  GamepadTest() : engine_(test::HeadlessConfig(test::MakeTempDir("pads"))) {}
  // This body runs before the members are destroyed, so a pad still plugged in at the end of a
  // test goes while the engine is alive. After Unplug both steps find nothing to do.
  ~GamepadTest() override {
    for (int index : attached_)
      SDL_JoystickDetachVirtual(index);
    if (joystick_ != nullptr) SDL_JoystickClose(joystick_);
  }

  /// Plugs in a virtual pad with every button and axis of SDL's controller layout.
  void PlugIn() {
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    // With as many axes and buttons as SDL's controller enums have, the enum values serve as the
    // joystick's own indexes. Button and Axis rely on that and pass them on unchanged.
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "Kolo test pad";
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    ASSERT_GE(index, 0) << SDL_GetError();
    attached_ = {index};
    joystick_ = SDL_JoystickOpen(index);
    ASSERT_NE(joystick_, nullptr) << SDL_GetError();
    // A fresh engine starts its pads only in its second frame, so one frame would not be enough
    // here.
    engine_.RunFrames(2);  // the pad is announced and opened
  }
  void Unplug() {
    SDL_JoystickClose(joystick_);
    // Cleared so that the destructor does not close the same handle again.
    joystick_ = nullptr;
    for (int index : attached_)
      SDL_JoystickDetachVirtual(index);
    attached_.clear();
    engine_.RunFrames(2);
  }
  // Needs a pad plugged in. It runs exactly one frame, so a following Pressed speaks of the very
  // frame in which the button changed.
  void Button(SDL_GameControllerButton button, bool down) {
    SDL_JoystickSetVirtualButton(joystick_, button, down ? 1 : 0);
    engine_.RunFrames(1);
  }
  // Values span -32768 to 32767, with 0 the centre. Like Button, it runs one frame, so the actions
  // are up to date on return.
  void Axis(SDL_GameControllerAxis axis, Sint16 value) {
    SDL_JoystickSetVirtualAxis(joystick_, axis, value);
    engine_.RunFrames(1);
  }
  bool Held(Action action) { return engine_.actions().IsHeld(action); }
  bool Pressed(Action action) { return engine_.actions().WasPressed(action); }

  Engine engine_;
  std::vector<int> attached_;
  // Open handle owned by the fixture, null while no pad is plugged in.
  SDL_Joystick* joystick_ = nullptr;
};

TEST_F(GamepadTest, APadPluggedInPlaysTheActionsAndGoesWhenPulledOut) {
  ASSERT_EQ(engine_.gamepads().count(), 0u);
  PlugIn();
  ASSERT_EQ(engine_.gamepads().count(), 1u);
  struct Case {
    SDL_GameControllerButton button;
    Action action;
  };
  // Two buttons play Select. The loop lets go of each button before the next, as a press of Start
  // while A is held would be no new press.
  const Case cases[] = {
      {SDL_CONTROLLER_BUTTON_DPAD_UP, Action::Up},
      {SDL_CONTROLLER_BUTTON_DPAD_DOWN, Action::Down},
      {SDL_CONTROLLER_BUTTON_DPAD_LEFT, Action::Left},
      {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, Action::Right},
      {SDL_CONTROLLER_BUTTON_A, Action::Select},
      {SDL_CONTROLLER_BUTTON_START, Action::Select},
      {SDL_CONTROLLER_BUTTON_B, Action::Back},
      {SDL_CONTROLLER_BUTTON_BACK, Action::Setting},
  };
  for (const Case& c : cases) {
    SDL_JoystickSetVirtualButton(joystick_, c.button, 1);
    engine_.RunFrames(1);
    EXPECT_TRUE(Held(c.action)) << SDL_GameControllerGetStringForButton(c.button);
    EXPECT_TRUE(Pressed(c.action));
    // A frame without any change: the press was true for one frame only, while the hold lasts.
    engine_.RunFrames(1);
    EXPECT_TRUE(Held(c.action));
    EXPECT_FALSE(Pressed(c.action)) << "pressed once, then held";
    Button(c.button, false);
    EXPECT_FALSE(Held(c.action));
  }
  // Pulled out while holding right: nothing stays held.
  Button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true);
  ASSERT_TRUE(Held(Action::Right));
  // The button is never let go, so the engine itself has to release Right when the pad disappears.
  Unplug();
  EXPECT_EQ(engine_.gamepads().count(), 0u);
  EXPECT_FALSE(Held(Action::Right));
  // Plugged back in: picked up again.
  PlugIn();
  EXPECT_EQ(engine_.gamepads().count(), 1u);
  Button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
  EXPECT_TRUE(Held(Action::Left));
}

TEST_F(GamepadTest, TheLeftStickIsTheArrowsPastItsDeadZone) {
  PlugIn();
  // One step inside the dead zone holds nothing, one step outside holds Right; the threshold value
  // itself is left untested.
  Axis(SDL_CONTROLLER_AXIS_LEFTX, Gamepads::kDeadZone - 1);
  EXPECT_FALSE(Held(Action::Right)) << "a stick resting slightly off centre";
  Axis(SDL_CONTROLLER_AXIS_LEFTX, Gamepads::kDeadZone + 1);
  EXPECT_TRUE(Held(Action::Right));
  EXPECT_FALSE(Held(Action::Left));
  // From right to far left without a stop at the centre: Right must go in the same frame as Left
  // comes. -32768 is also the one value whose magnitude does not fit a Sint16.
  Axis(SDL_CONTROLLER_AXIS_LEFTX, -32768);
  EXPECT_TRUE(Held(Action::Left));
  EXPECT_FALSE(Held(Action::Right));
  // SDL counts the vertical axis downwards, so negative is up. The horizontal axis still stands at
  // far left, which makes this a diagonal.
  Axis(SDL_CONTROLLER_AXIS_LEFTY, -20000);
  EXPECT_TRUE(Held(Action::Up));
  EXPECT_TRUE(Held(Action::Left)) << "diagonals hold both";
  Axis(SDL_CONTROLLER_AXIS_LEFTY, 32767);
  EXPECT_TRUE(Held(Action::Down));
  Axis(SDL_CONTROLLER_AXIS_LEFTX, 0);
  Axis(SDL_CONTROLLER_AXIS_LEFTY, 0);
  EXPECT_FALSE(Held(Action::Left) || Held(Action::Down));
}

TEST_F(GamepadTest, APadAndTheKeyboardHoldingOneActionNeverCancelEachOther) {
  PlugIn();
  test::PushKey(SDL_SCANCODE_RIGHT, true);
  engine_.RunFrames(1);
  // The key already holds Right, so the pad only adds a second source. A press is reported when an
  // action goes from no source to one.
  Button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true);
  EXPECT_FALSE(Pressed(Action::Right)) << "already held";
  Button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, false);
  EXPECT_TRUE(Held(Action::Right)) << "the keyboard still holds it";
  Button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true);
  // The same in the other order: now the key goes first and the pad has to keep the action held.
  test::PushKey(SDL_SCANCODE_RIGHT, false);
  engine_.RunFrames(1);
  EXPECT_TRUE(Held(Action::Right)) << "the pad still holds it";
  // The d-pad and the stick of one pad are two sources too.
  Axis(SDL_CONTROLLER_AXIS_LEFTX, 32767);
  // The stick was pushed out before the d-pad is let go, so Right has a source throughout. It ends
  // only when the stick, the last one, returns to the centre.
  Button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, false);
  EXPECT_TRUE(Held(Action::Right));
  Axis(SDL_CONTROLLER_AXIS_LEFTX, 0);
  EXPECT_FALSE(Held(Action::Right));
}

TEST_F(GamepadTest, AButtonLetGoAndPressedAgainWithinOneFrameIsANewPress) {
  PlugIn();
  Button(SDL_CONTROLLER_BUTTON_A, true);
  // One more frame lets the first press pass, so that a later Pressed can come only from the new
  // one.
  engine_.RunFrames(1);
  ASSERT_FALSE(Pressed(Action::Select));
  // Both changes reach SDL's queue before the frame reads it.
  SDL_JoystickSetVirtualButton(joystick_, SDL_CONTROLLER_BUTTON_A, 0);
  // A virtual joystick only stores the state it is given; pumping compares it with the last one
  // and queues an event. Without a pump between the two changes, 0 and back to 1 would look like
  // no change at all.
  SDL_PumpEvents();
  SDL_JoystickSetVirtualButton(joystick_, SDL_CONTROLLER_BUTTON_A, 1);
  SDL_PumpEvents();
  // This single frame reads both events, so Select counts as released, pressed and held at once.
  // Comparing only the state at the frame's ends would miss the new press.
  engine_.RunFrames(1);
  EXPECT_TRUE(Pressed(Action::Select));
  EXPECT_TRUE(engine_.actions().WasReleased(Action::Select));
  EXPECT_TRUE(Held(Action::Select));
  // The stick the same way: back to the centre and out again.
  Axis(SDL_CONTROLLER_AXIS_LEFTX, 32767);
  engine_.RunFrames(1);
  // The value dips to 0 and back between two frames, again with a pump after each step so that
  // both positions become events.
  SDL_JoystickSetVirtualAxis(joystick_, SDL_CONTROLLER_AXIS_LEFTX, 0);
  SDL_PumpEvents();
  SDL_JoystickSetVirtualAxis(joystick_, SDL_CONTROLLER_AXIS_LEFTX, 32767);
  SDL_PumpEvents();
  engine_.RunFrames(1);
  EXPECT_TRUE(Pressed(Action::Right));
  EXPECT_TRUE(Held(Action::Right));
}

TEST_F(GamepadTest, FocusLossLetsGoOfWhatThePadsHeld) {
  PlugIn();
  Button(SDL_CONTROLLER_BUTTON_DPAD_UP, true);
  ASSERT_TRUE(Held(Action::Up));
  // The virtual button stays down, so only the loss of focus can end the hold.
  test::PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  engine_.RunFrames(1);
  EXPECT_FALSE(Held(Action::Up));
}

TEST_F(GamepadTest, AMappingFileInTheDataFolderIsReadWhenPresent) {
  const auto folder = test::MakeTempDir("pad-mappings");
  // A missing file is an ordinary case and gives 0, unlike the -1 for a file that is refused.
  EXPECT_EQ(engine_.gamepads().LoadMappings(folder / "gamecontrollerdb.txt"), 0) << "no file";
  WriteText(folder / "gamecontrollerdb.txt",
            "# our own test pad\n"
            "03000000aaaa0000bbbb000000000000,Kolo Pad,a:b0,b:b1,back:b2,start:b3,"
            "leftx:a0,lefty:a1,dpup:h0.1,dpdown:h0.4,dpleft:h0.8,dpright:h0.2,"
            "platform:Linux,\n");
  // The comment line is not counted, which leaves one mapping.
  EXPECT_EQ(engine_.gamepads().LoadMappings(folder / "gamecontrollerdb.txt"), 1);
  // SDL allocates the returned string, so the test has to free it with SDL_free.
  char* mapping = SDL_GameControllerMappingForGUID(
      SDL_JoystickGetGUIDFromString("03000000aaaa0000bbbb000000000000"));
  ASSERT_NE(mapping, nullptr);
  EXPECT_NE(std::string(mapping).find("Kolo Pad"), std::string::npos) << mapping;
  SDL_free(mapping);
}

/// A well-formed mapping line of this platform for the pad numbered `n`.
std::string MappingLine(int n, const char* platform = "Linux") {
  // 32 hex digits and the ending zero: 8 fixed, 8 from n, 16 fixed. For n = 1 this gives
  // 03000000000000010000bbbb00000000, and since each n has its own digits, no two lines name the
  // same pad.
  char guid[33];
  std::snprintf(guid, sizeof guid, "03000000%08x0000bbbb00000000", static_cast<unsigned>(n));
  return std::string(guid) + ",Pad " + std::to_string(n) +
         ",a:b0,b:b1,back:b2,start:b3,leftx:a0,lefty:a1,platform:" + platform + ",\n";
}

// Moves on by one character after each match, so overlapping matches count too: "aa" is found
// twice in "aaa".
std::size_t Count(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
    ++count;
  return count;
}

// One file content with the outcome it must have, in both the return value and the log.
struct MappingFileCase {
  const char* what;
  std::string text;
  int added;            // what LoadMappings returns
  const char* logLine;  // a part of the one line it logs, or "" for none
};

TEST_F(GamepadTest, AMappingFileIsReadCappedAndOnlyItsWellFormedLinesReachSdl) {
  std::string many;
  // 4096 + 904 = 5000 valid lines with different GUIDs: the first 4096 are taken and the log names
  // the other 904.
  for (int n = 0; n < Gamepads::kMaxMappings + 904; ++n)
    many += MappingLine(n);
  const MappingFileCase cases[] = {
      {"larger than any real mapping file", std::string(Gamepads::kMaxMappingFileBytes + 1, '#'),
       -1, "larger than 1048576 bytes"},
      {"lines that are not mappings",
       "# comment\n\n" + MappingLine(1) + "not a mapping\n" +
           "03000000zzzz0000bbbb000000000000,Bad guid,a:b0,platform:Linux,\n" +
           "03000000aaaa0000bbbb000000000001,Broken,a:,platform:Linux,\n" +
           MappingLine(2, "Windows"),
       1, "3 lines are not SDL mappings and were skipped (the first: line 4)"},
      // SDL's own reader takes the platform in any case.
      {"a platform named in another case", MappingLine(3, "linux") + MappingLine(4, "LINUX"), 2,
       ""},
      // SDL's own reader searches the mappings it holds for each line it adds: 200,000
      // lines kept the start in it for minutes.
      {"more mappings than a player's pads need", many, Gamepads::kMaxMappings,
       "904 more mappings than the 4096 read were skipped"},
  };
  const auto folder = test::MakeTempDir("pad-mapping-file");
  const auto file = folder / "gamecontrollerdb.txt";
  for (const MappingFileCase& c : cases) {
    SCOPED_TRACE(c.what);
    WriteText(file, c.text.c_str());
    // The log keeps growing from case to case, so its length before the call marks where this
    // call's own output begins.
    const std::string before = test::ReadFile(Log::FilePath());
    EXPECT_EQ(engine_.gamepads().LoadMappings(file), c.added);
    const std::string logged = test::ReadFile(Log::FilePath()).substr(before.size());
    // A case that expects silence ends here. An empty search text would match at every position,
    // so the counts below would mean nothing.
    if (*c.logLine == '\0') {
      EXPECT_EQ(logged, "");
      continue;
    }
    // One line end means one log line, however many mappings were skipped: a bad file cannot flood
    // the log.
    EXPECT_EQ(Count(logged, "\n"), 1u) << logged;
    EXPECT_EQ(Count(logged, c.logLine), 1u) << logged;
  }
  const std::string before = test::ReadFile(Log::FilePath());
  std::filesystem::remove(file);
  // A folder under the file's name: the path exists, yet it must be refused with -1 and not be
  // treated as missing.
  std::filesystem::create_directory(file);
  EXPECT_EQ(engine_.gamepads().LoadMappings(file), -1) << "a folder in its place";
  // The search starts at the old end of the log, so a message from an earlier case cannot satisfy
  // it.
  EXPECT_NE(test::ReadFile(Log::FilePath()).find("a folder, not a regular file", before.size()),
            std::string::npos);
}

TEST(GamepadAtStart, TheMappingFileNamedAtStartIsReadWhenThePadsStart) {
  const auto folder = test::MakeTempDir("pad-mappings-at-start");
  WriteText(folder / "gamecontrollerdb.txt",
            "03000000cccc0000dddd000000000000,Kolo Late Pad,a:b0,b:b1,back:b2,start:b3,"
            "leftx:a0,lefty:a1,platform:Linux,\n");
  const SDL_JoystickGUID guid = SDL_JoystickGetGUIDFromString("03000000cccc0000dddd000000000000");
  Engine engine(test::HeadlessConfig(test::MakeTempDir("pad-mappings-engine")));
  // Only notes the path. Reading waits until the pads start, which the check after the first frame
  // shows has not happened yet.
  engine.gamepads().LoadMappingsAtStart(folder / "gamecontrollerdb.txt");
  engine.RunFrames(1);
  EXPECT_EQ(SDL_WasInit(SDL_INIT_GAMECONTROLLER), 0u) << "nothing started before the first frame";
  // The second frame starts the pads and reads the noted file on the way, so the mapping can be
  // looked up right after it.
  engine.RunFrames(1);
  char* mapping = SDL_GameControllerMappingForGUID(guid);
  ASSERT_NE(mapping, nullptr) << "read as the pads started";
  EXPECT_NE(std::string(mapping).find("Kolo Late Pad"), std::string::npos);
  SDL_free(mapping);
}

TEST(GamepadAtStart, APadPluggedInBeforeTheGameStartsWorksAtOnce) {
  // The pad is there before the engine (and its game-controller layer) starts.
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0) << SDL_GetError();
  SDL_VirtualJoystickDesc desc{};
  desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
  desc.naxes = SDL_CONTROLLER_AXIS_MAX;
  desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
  desc.name = "Kolo pad at start";
  const int index = SDL_JoystickAttachVirtualEx(&desc);
  ASSERT_GE(index, 0) << SDL_GetError();
  SDL_Joystick* joystick = SDL_JoystickOpen(index);
  ASSERT_NE(joystick, nullptr);
  {
    // The inner scope closes the engine while the virtual pad is still attached and open. SDL
    // counts subsystem starts, so the test's own start keeps the joystick layer up beyond the
    // engine.
    Engine engine(test::HeadlessConfig(test::MakeTempDir("pad-at-start")));
    engine.RunFrames(1);
    EXPECT_EQ(engine.gamepads().count(), 0u) << "the pads start after the first frame";
    EXPECT_EQ(SDL_WasInit(SDL_INIT_GAMECONTROLLER), 0u);
    engine.RunFrames(1);
    EXPECT_EQ(engine.gamepads().count(), 1u) << "opened in the second frame";
    // Set after the frame that opened the pad, so the third frame sees the change and reports it
    // as a press.
    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, 1);
    engine.RunFrames(1);
    EXPECT_TRUE(engine.actions().WasPressed(Action::Select));
  }
  // Undoes the setup in reverse: the handle, then the device, then the test's own hold on the
  // joystick subsystem.
  SDL_JoystickClose(joystick);
  SDL_JoystickDetachVirtual(index);
  SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
}

}  // namespace
}  // namespace kolo::engine
