/*
 * Checks what text the high-score panel shows and when it is built. Two tests call BuildText
 * directly and expect ten lines numbered from 0, blank where there is no row. The panel tests put
 * a view, its Text and a manager in a headless scene, step frames and read the text back. They
 * expect a rebuild when the panel is shown again, not when the table changes.
 */
#include "flow/high_score_view.hpp"

#include <gtest/gtest.h>

#include <string>

#include "engine/engine.hpp"
#include "engine/engine_test_support.hpp"
#include "engine/rect_transform.hpp"
#include "engine/scene.hpp"
#include "engine/text.hpp"
#include "flow/high_score_manager.hpp"
#include "store/preference_store.hpp"
#include "store/temp_folder.hpp"

namespace kolo {
namespace {

const std::string kBlank = "0. \n1. \n2. \n3. \n4. \n5. \n6. \n7. \n8. \n9. \n";

TEST(HighScoreViewText, MissingManagerGivesTenNumberedBlankLines) {
  EXPECT_EQ(HighScoreView::BuildText(nullptr), kBlank);
}

TEST(HighScoreViewText, RowsAreNumberedFromZeroWithoutTheirTime) {
  test::TempFolder folder;
  PreferenceStore store(folder.path(), [](std::string_view) {});
  HighScoreManager table(store);
  table.TryAdd({300, 4, 77});
  table.TryAdd({1200, 11, 0});
  EXPECT_EQ(HighScoreView::BuildText(&table),
            "0. Score 1200 Level 11\n1. Score 300 Level 4\n2. \n3. \n4. \n5. \n6. \n7. \n8. "
            "\n9. \n");
}

// The panel in a scene: hidden and shown again by the menu.
class HighScorePanelTest : public testing::Test {
 protected:
  HighScorePanelTest() {
    engine::SceneObject& canvas = engine_.scene().CreateObject("Canvas");
    canvas.AddComponent<engine::Canvas>();
    panel_ = &engine_.scene().CreateObject("HighScore", &canvas);
    panel_->AddComponent<engine::RectTransform>();
    text_ = &panel_->AddComponent<engine::Text>();
    table_ =
        &engine_.scene().CreateObject("HighScoreManager").AddComponent<HighScoreManager>(store_);
    // Comes last because the view is handed the table and the text, which must exist by then.
    panel_->AddComponent<HighScoreView>(table_, text_);
  }

  test::TempFolder folder_;
  PreferenceStore store_{folder_.path(), [](std::string_view) {}};
  // Declared after store_ so that it is destroyed first: the manager in its scene works on that
  // store.
  engine::Engine engine_{engine::test::HeadlessConfig(engine::test::MakeTempDir("hs"))};
  // This and the two pointers below refer to objects held by the engine's scene; the fixture does
  // not own them.
  engine::SceneObject* panel_ = nullptr;
  engine::Text* text_ = nullptr;
  HighScoreManager* table_ = nullptr;
};

TEST_F(HighScorePanelTest, TextIsBuiltBeforeTheFirstFrameIsDrawn) {
  engine_.RunFrames(1);
  EXPECT_EQ(text_->text(), kBlank);
}

TEST_F(HighScorePanelTest, TextIsRebuiltEachTimeThePanelIsShownAgain) {
  engine_.RunFrames(1);
  table_->TryAdd({50, 2, 0});
  engine_.RunFrames(1);
  EXPECT_EQ(text_->text(), kBlank) << "a visible panel keeps its text";
  panel_->SetActive(false);
  engine_.RunFrames(2);
  panel_->SetActive(true);
  engine_.RunFrames(1);
  // The first row with its line break takes 20 characters, and "1." brings the count to 22.
  EXPECT_EQ(text_->text().substr(0, 22), "0. Score 50 Level 2\n1.");
}

}  // namespace
}  // namespace kolo
