// kolo --help in every language the game ships: translated, naming every option as the
// English does, and as narrow as the English (88 columns), so that a terminal of the
// usual width shows it unbroken.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "game_options.hpp"
#include "i18n/translations.hpp"
#include "store/regular_file.hpp"

namespace kolo::test {
namespace {

constexpr std::size_t kColumns = 88;

std::size_t Columns(const std::string& line) {
  std::size_t columns = 0;
  for (const char c : line)
    columns += (static_cast<unsigned char>(c) & 0xc0) != 0x80 ? 1 : 0;
  return columns;
}

/// The options named in `help`: each "--name" at the start of one of its option lines.
std::vector<std::string> OptionsOf(const std::string& help) {
  std::vector<std::string> options;
  std::istringstream lines(help);
  for (std::string line; std::getline(lines, line);) {
    const std::size_t at = line.find("--");
    if (line.rfind("  -", 0) == 0 && at != std::string::npos)
      options.push_back(line.substr(at, line.find_first_of(" =", at) - at));
  }
  return options;
}

TEST(TranslatedHelp, EveryLanguageNamesEveryOptionWithinTheEnglishWidth) {
  const std::string english = app::GameUsage();
  const std::vector<std::string> options = OptionsOf(english);
  EXPECT_GE(options.size(), 18u);
  int languages = 0;
  for (const auto& po : std::filesystem::directory_iterator(KOLO_PO_DIR)) {
    if (po.path().extension() != ".po") continue;
    const std::string language = po.path().stem().string();
    SCOPED_TRACE(language);
    FileText read = ReadRegularFile(std::filesystem::path(KOLO_LOCALE_DIR) / language /
                                    "LC_MESSAGES" / "kolo.mo");
    std::string error;
    auto catalogue = i18n::Catalogue::Read(std::move(read.text), error);
    ASSERT_TRUE(catalogue) << error;
    i18n::UseCatalogue(std::make_shared<const i18n::Catalogue>(std::move(*catalogue)));
    const std::string help = app::GameUsage();
    i18n::UseCatalogue(nullptr);
    ++languages;
    EXPECT_NE(help, english);
    EXPECT_EQ(OptionsOf(help), options);
    std::istringstream lines(help);
    for (std::string line; std::getline(lines, line);)
      EXPECT_LE(Columns(line), kColumns) << line;
  }
  EXPECT_GE(languages, 2);
}

}  // namespace
}  // namespace kolo::test
