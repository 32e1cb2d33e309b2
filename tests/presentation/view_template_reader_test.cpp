/*
 * Checks that view templates are built from JSON files, once per name, and that a file which can't
 * be used yields no template and a single line on stderr. The first test loads the shipped
 * templates and looks for the listeners they need. The others write files into a temporary folder
 * and create an engine and a reader over it, then capture stderr around Load to see both the
 * result and what was reported.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "engine/resources.hpp"
#include "engine/scene.hpp"
#include "engine/scene_object.hpp"
#include "engine/sprite_renderer.hpp"
#include "presentation/ball_form_listener.hpp"
#include "presentation/exit_point_listener.hpp"
#include "presentation/local_player_listener.hpp"
#include "presentation/position_listener.hpp"
#include "presentation/ring_listener.hpp"
#include "presentation/view_template_reader.hpp"
#include "presentation_fixture.hpp"

namespace kolo::test {
namespace {

namespace fs = std::filesystem;

const char* const kShipped[] = {"Ball",          "Rings/Ring_13", "Rings/Ring_17",
                                "Rings/Ring_29", "Rings/Ring_33", "RevivalPoint",
                                "LifePickup",    "ExitPoint",     "MoveSpike"};

TEST(ViewTemplateReaderShipped, EveryTemplateReadsWithItsListeners) {
  auto engine = MakeEngine();
  ViewTemplateReader reader(engine->scene(), engine->resources());
  // Capturing starts after the engine is made, so its own start-up output can't fail the check for
  // silence below.
  testing::internal::CaptureStderr();
  for (const char* name : kShipped) {
    const engine::SceneObject* root = reader.Load(name);
    ASSERT_NE(root, nullptr) << name;
    EXPECT_TRUE(root->isTemplate());
    EXPECT_NE(root->GetComponent<PositionListener>(), nullptr) << name;
    EXPECT_EQ(reader.Load(name), root) << "built once";
  }
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  const auto* ball = reader.Load("Ball");
  EXPECT_NE(ball->GetComponent<LocalPlayerListener>(), nullptr);
  EXPECT_NE(ball->GetComponent<BallFormListener>(), nullptr);
  EXPECT_NE(reader.Load("Rings/Ring_29")->GetComponent<RingListener>(), nullptr);
  EXPECT_NE(reader.Load("ExitPoint")->GetComponent<ExitPointListener>(), nullptr);
}

// The name serves both as the file's stem and as the template name passed to Load. The last field
// is only a part of the expected line, so the wording around it can change freely.
struct Fault {
  const char* name;
  std::string text;
  const char* says;
};

// Valid JSON whose only fault is its depth: the object and the children array add two levels to
// the given number, so 80 gives 82, above the limit of 64.
std::string Nested(int depth) {
  return "{\"children\": [" + std::string(depth, '[') + std::string(depth, ']') + "]}";
}

// clang-format off
const Fault kFaults[] = {
    {"NotJson", "{\"components\": [", "not valid JSON"},
    {"Deep", Nested(80), "nested deeper than 64"},
    {"NotObject", "[1, 2]", "not an object"},
    {"UnknownType", R"({"components": [{"type": "Teleporter"}]})", "unknown component type 'Teleporter'"},
    {"UnknownField", R"({"components": [{"type": "PositionListener", "speed": 3}]})", "unknown field 'speed'"},
    {"UnknownNodeKey", R"({"colour": 3})", "unknown field 'colour'"},
    {"NoSuchSprite", R"({"components": [{"type": "SpriteRenderer", "sprite": "Sprites/none"}]})", "sprite 'Sprites/none' is not there"},
    {"NoSuchSound", R"({"components": [{"type": "RingListener", "_collectSound": "Sounds/none"}]})", "sound 'Sounds/none' is not there"},
    {"BadReference", R"({"components": [{"type": "RingListener", "_on": "Missing"}]})", "no object at 'Missing'"},
    {"NoRenderer", R"({"components": [{"type": "ExitPointListener", "_block": ""}]})", "no sprite renderer"},
    {"ChildWithoutName", R"({"children": [{"active": false}]})", "a child has no name"},
    {"BadPosition", R"({"position": [1]})", "'position' is not 2 numbers"},
    {"HugeOrder", R"({"components": [{"type": "SpriteRenderer", "order": 99999999999}]})", "'order' is out of range"},
    // Above the largest signed 64-bit number: it must not wrap round to a small one.
    {"WrappingOrder", R"({"components": [{"type": "SpriteRenderer", "order": 18446744073709551615}]})", "'order' is out of range"},
};
// clang-format on

class ViewTemplateFaultTest : public ::testing::Test {
 protected:
  // The files are written before the reader exists, and each temporary stream closes at the end of
  // its statement, so the contents are complete on disk by the first Load.
  ViewTemplateFaultTest() : root_(engine::test::MakeTempDir("templates")) {
    fs::create_directories(root_ / "Templates");
    for (const Fault& f : kFaults)
      std::ofstream(root_ / "Templates" / (std::string(f.name) + ".json")) << f.text;
    engine_ = std::make_unique<engine::Engine>(engine::test::HeadlessConfig(root_));
    reader_ = std::make_unique<ViewTemplateReader>(engine_->scene(), engine_->resources());
  }
  fs::path root_;
  std::unique_ptr<engine::Engine> engine_;
  // Declared after engine_ so that it is destroyed first, as it was given that engine's scene and
  // resources.
  std::unique_ptr<ViewTemplateReader> reader_;
};

TEST_F(ViewTemplateFaultTest, AFaultyFileGivesOneLineNamingItAndNoTemplate) {
  for (const Fault& f : kFaults) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(reader_->Load(f.name), nullptr) << f.name;
    // The second call must fail silently: the single newline expected below covers both calls, so
    // a failure has to be remembered and not reported again.
    EXPECT_EQ(reader_->Load(f.name), nullptr) << f.name;
    const std::string log = testing::internal::GetCapturedStderr();
    const std::string file = "Templates/" + std::string(f.name) + ".json";
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << f.name << ": " << log;
    EXPECT_NE(log.find(file), std::string::npos) << log;
    EXPECT_NE(log.find(f.says), std::string::npos) << log;
  }
  engine_->RunFrames(1);  // the half-built templates are gone at the end of the frame
  for (const Fault& f : kFaults)
    EXPECT_EQ(engine_->scene().FindTemplate(f.name), nullptr) << f.name;
}

TEST_F(ViewTemplateFaultTest, AnAbsentFileIsNoTemplateAndNoLine) {
  testing::internal::CaptureStderr();
  EXPECT_EQ(reader_->Load("Ball"), nullptr);
  // NotJson.json does exist in that folder and would be reported if it were parsed. Silence shows
  // that a name leading out of the folder is turned down before the file is read.
  EXPECT_EQ(reader_->Load("../Templates/NotJson"), nullptr);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST_F(ViewTemplateFaultTest, ATemplateThatIsNotAFileSaysWhatItIs) {
  fs::create_directory(root_ / "Templates" / "Folder.json");
  // Opening a pipe for reading blocks until something writes to it, so the reader must check the
  // kind of file first. Without that check this test would hang instead of failing.
  ASSERT_EQ(::mkfifo((root_ / "Templates" / "Pipe.json").c_str(), 0600), 0);
  const std::pair<const char*, const char*> cases[] = {
      {"Folder", "Templates/Folder.json: a folder, not a regular file"},
      {"Pipe", "Templates/Pipe.json: a pipe, not a regular file"},
  };
  for (const auto& [name, says] : cases) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(reader_->Load(name), nullptr) << name;
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
    EXPECT_NE(log.find(says), std::string::npos) << log;
  }
}

TEST_F(ViewTemplateFaultTest, AFileOverOneMebibyteIsRefused) {
  // The text around the name adds 12 bytes to the 1048576 letters, so the file is just over the
  // limit. It is valid JSON, which leaves its size as the reason for the refusal.
  std::ofstream(root_ / "Templates" / "Big.json")
      << "{\"name\": \"" << std::string(1 << 20, 'x') << "\"}";
  testing::internal::CaptureStderr();
  EXPECT_EQ(reader_->Load("Big"), nullptr);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("larger than 1048576 bytes"),
            std::string::npos);
}

}  // namespace
}  // namespace kolo::test
