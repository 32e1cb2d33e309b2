#include "command_line.hpp"

#include <algorithm>
#include <cctype>
#include <memory>
#include <sstream>
#include <stdexcept>

#include "i18n/translations.hpp"
#include "kolo_version.hpp"
#include "store/line_text.hpp"

namespace kolo::cli {
namespace {

constexpr std::size_t kNameColumn = 24;

/// A refusal in the program's own words, thrown from an option's reader.
class Refusal : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// The help of one command: its usage lines and description first, as a man page's
/// synopsis and description are (help2man reads it so), then what CLI11 lists.
class HelpLayout : public CLI::Formatter {
 public:
  HelpLayout(std::string synopsis, std::string description)
      : synopsis_(std::move(synopsis)), description_(std::move(description)) {
    column_width(kNameColumn);
    label("Positionals", std::string(Tr("Arguments")));
  }

  // "-h, --help", as GNU programs write it (and help2man reads it).
  std::string make_option_name(const CLI::Option* option, bool positional) const override {
    std::string name = CLI::Formatter::make_option_name(option, positional);
    for (std::size_t at = name.find(','); at != std::string::npos; at = name.find(',', at + 2))
      name.replace(at, 1, ", ");
    return name;
  }

  // An argument list is named, and that is all: "FILE", not "FILE TEXT ...".
  std::string make_option_opts(const CLI::Option* option) const override {
    return option->get_positional() ? std::string() : CLI::Formatter::make_option_opts(option);
  }

  std::string make_help(const CLI::App* app, std::string, CLI::AppFormatMode mode) const override {
    std::ostringstream out;
    out << synopsis_ << "\n";
    if (!description_.empty()) out << "\n" << description_ << "\n";
    out << make_positionals(app) << make_groups(app, mode) << make_subcommands(app, mode);
    if (!app->get_footer().empty()) out << "\n" << app->get_footer() << "\n";
    return out.str();
  }

 private:
  std::string synopsis_;
  std::string description_;
};

void LayOut(CLI::App& app, const std::string& synopsis, const std::string& description,
            const std::string& footer) {
  app.formatter(std::make_shared<HelpLayout>(synopsis, description));
  app.footer(footer);
  // TRANSLATORS: the heading of the options in --help.
  app.option_defaults()->group(std::string(Tr("Options")));
  app.set_help_flag("-h,--help", std::string(Tr("show this text")));
  // An argument no option takes is refused in the program's words (Read), not CLI11's.
  app.allow_extras();
}

/// The name of "--name=value" or "--name".
std::string OptionName(const std::string& arg) {
  return arg.substr(0, arg.find('='));
}

/// `args` as CLI11 is to read them: "--value-option=" keeps its empty value (CLI11 would
/// take the next argument instead), and "--flag=..." is refused here, whole.
std::optional<std::string> Prepare(CLI::App& app, const std::vector<std::string>& args,
                                   std::vector<std::string>& out) {
  CLI::App* command = &app;
  for (const std::string& arg : args) {
    // The first verb named is the one read (one verb at a time: see MakeApp).
    for (CLI::App* sub : app.get_subcommands({})) {
      if (command == &app && sub->check_name(arg)) command = sub;
    }
    const std::size_t eq = arg.find('=');
    if (arg.rfind("--", 0) == 0 && eq != std::string::npos) {
      const CLI::Option* option = command->get_option_no_throw(OptionName(arg));
      if (option != nullptr && option->get_expected_max() == 0) return arg;
      if (option != nullptr && eq + 1 == arg.size()) {
        out.push_back(arg.substr(0, eq));
        out.emplace_back();
        continue;
      }
    }
    out.push_back(arg);
  }
  return std::nullopt;
}

Reading Refused(std::string line, const CLI::App* command) {
  return Reading{Reading::Kind::kRefused, std::move(line), command};
}

const CLI::App* Deepest(const CLI::App& app) {
  const CLI::App* command = &app;
  while (const CLI::App* chosen = ChosenCommand(*command))
    command = chosen;
  return command;
}

}  // namespace

std::unique_ptr<CLI::App> MakeApp(const std::string& name, const std::string& synopsis,
                                  const std::string& description, const std::string& footer) {
  auto app = std::make_unique<CLI::App>(std::string(), name);
  LayOut(*app, synopsis, description, footer);
  app->set_version_flag("--version", name + " " + kKoloVersion,
                        std::string(Tr("print the version and exit")));
  // One verb at a time: a verb's argument named like another verb is its argument.
  app->require_subcommand(0, 1);
  return app;
}

CLI::App* AddCommand(CLI::App& app, const std::string& name, const std::string& summary,
                     const std::string& synopsis, const std::string& description,
                     const std::string& footer) {
  CLI::App* command = app.add_subcommand(name, summary);
  LayOut(*command, synopsis, description, footer);
  // TRANSLATORS: the heading of a program's verbs in --help.
  command->group(std::string(Tr("Commands")));
  return command;
}

CLI::Option* AddValue(CLI::App& app, const std::string& name, const std::string& valueName,
                      const std::string& help, ValueReader read) {
  auto seen = std::make_shared<bool>(false);
  auto reader = [name, seen, read = std::move(read)](const CLI::results_t& values) {
    if (*seen) throw Refusal(Fill(Tr("{0} given twice"), name));
    *seen = true;
    if (std::string refused = read(values.empty() ? std::string() : values.front());
        !refused.empty()) {
      throw Refusal(refused);
    }
    return true;
  };
  return app.add_option(name, CLI::callback_t(reader), help)
      ->type_name(valueName)
      ->trigger_on_parse();
}

CLI::Option* AddValues(CLI::App& app, const std::string& name, const std::string& valueNames,
                       int count, const std::string& help, ValuesReader read) {
  auto seen = std::make_shared<bool>(false);
  auto reader = [name, seen, read = std::move(read)](const CLI::results_t& values) {
    if (*seen) throw Refusal(Fill(Tr("{0} given twice"), name));
    *seen = true;
    if (std::string refused = read(values); !refused.empty()) throw Refusal(refused);
    return true;
  };
  return app.add_option(name, CLI::callback_t(reader), help)
      ->type_name(valueNames)
      ->expected(1, count)  // so that help shows the names as given; `read` counts them
      ->trigger_on_parse();
}

CLI::Option* AddText(CLI::App& app, const std::string& name, const std::string& valueName,
                     const std::string& help, std::optional<std::string>& into) {
  return AddValue(app, name, valueName, help, [&into](const std::string& value) {
    into = value;
    return std::string();
  });
}

CLI::Option* AddFlag(CLI::App& app, const std::string& name, const std::string& help, bool& flag) {
  auto seen = std::make_shared<bool>(false);
  auto set = [name, seen, &flag](std::int64_t) {
    if (*seen) throw Refusal(Fill(Tr("{0} given twice"), name));
    *seen = true;
    flag = true;
  };
  return app.add_flag(name, set, help)->trigger_on_parse();
}

CLI::Option* AddArguments(CLI::App& app, const std::string& name, const std::string& help,
                          std::vector<std::string>& into) {
  return app.add_option(name, into, help);
}

const CLI::App* ChosenCommand(const CLI::App& app) {
  const std::vector<const CLI::App*> chosen = app.get_subcommands(
      [](const CLI::App* sub) { return sub->parsed() && !sub->get_name().empty(); });
  return chosen.empty() ? nullptr : chosen.front();
}

Reading Read(CLI::App& app, const std::vector<std::string>& args, const UnknownWording& unknown) {
  std::vector<std::string> prepared;
  if (const std::optional<std::string> flagWithValue = Prepare(app, args, prepared))
    return Refused(unknown(app, *flagWithValue), &app);
  // CLI11 reads a vector from its back.
  std::reverse(prepared.begin(), prepared.end());
  try {
    app.parse(prepared);
  } catch (const Refusal& refusal) {
    return Refused(refusal.what(), Deepest(app));
  } catch (const CLI::CallForHelp&) {
    return Reading{Reading::Kind::kHelp, app.help(), Deepest(app)};
  } catch (const CLI::CallForVersion& version) {
    return Reading{Reading::Kind::kVersion, version.what(), &app};
  } catch (const CLI::ArgumentMismatch&) {
    // Only an option at the very end misses its value (CLI11 takes any next argument), or
    // one of its values when it takes several: the last option named.
    std::string option = args.back();
    for (auto it = args.rbegin(); it != args.rend(); ++it) {
      if (it->size() > 1 && (*it)[0] == '-' &&
          std::isalpha(static_cast<unsigned char>((*it)[1])) == 0 && (*it)[1] != '-')
        continue;
      if (it->size() > 1 && (*it)[0] == '-') {
        option = *it;
        break;
      }
    }
    return Refused(Fill(Tr("{0} needs a value"), OptionName(option)), Deepest(app));
  } catch (const CLI::ParseError& error) {
    return Refused(QuoteForLine(error.what(), kMaxQuotedPathBytes), Deepest(app));
  }
  for (const CLI::App* command = &app; command != nullptr; command = ChosenCommand(*command)) {
    if (const std::vector<std::string> left = command->remaining(); !left.empty())
      return Refused(unknown(*command, left.front()), command);
  }
  return Reading{Reading::Kind::kRun, {}, Deepest(app)};
}

}  // namespace kolo::cli
