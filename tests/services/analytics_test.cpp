/*
 * Follows analytics events from the manager through the cloud service to a back end, which is
 * either a recording fake or the local file writer. Init starts a dependency check that ends on
 * another thread; Poll takes its result on the calling thread and, if the dependencies are
 * available, sets the session up there. The fake lets a test hold the check back, manager tests
 * step a headless engine, and file tests read back events.jsonl. LocalAnalytics wants
 * PrepareFolder first and collection switched on after it; events logged earlier wait in memory.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <future>
#include <mutex>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/engine.hpp"
#include "engine/engine_test_support.hpp"
#include "engine/log.hpp"
#include "engine/scene.hpp"
#include "services/analytic_manager.hpp"
#include "services/cloud_analytic_service.hpp"
#include "services/local_analytics.hpp"
#include "store/temp_folder.hpp"

namespace kolo {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// A back end whose dependency check finishes when the test says, on a thread of its own,
// and which records each call with the thread it came from.
class FakeBackend final : public IAnalyticsBackend {
 public:
  struct Call {
    std::string what;
    std::thread::id thread;
  };

  ~FakeBackend() override {
    // A test that stopped early must not leave the check's thread waiting for ever.
    try {
      // Throws when the test has already released the check, which is the usual case and is
      // ignored.
      release.set_value(DependencyStatus::UnavailableOther);
    } catch (const std::future_error&) {
    }
    // The thread uses release and result, so it must end before those members are destroyed. It is
    // not joinable if the check was never asked for.
    if (worker.joinable()) worker.join();
  }
  std::future<DependencyStatus> CheckAndFixDependenciesAsync() override {
    // Recorded on the caller's thread. The worker never touches calls, so the list needs no lock
    // as long as the service makes its calls from one thread.
    Record("check");
    // One check per fake: the future of a promise can be taken only once, and assigning over a
    // running std::thread ends the program.
    worker = std::thread([this] {
      const DependencyStatus status = release.get_future().get();
      result.set_value(status);
    });
    return result.get_future();
  }
  void SetAnalyticsCollectionEnabled(bool enabled) override {
    Record(enabled ? "collection on" : "collection off");
  }
  void SetUserProperty(std::string_view name, std::string_view value) override {
    Record("property " + std::string(name) + "=" + std::string(value));
  }
  void SetUserId(std::string_view id) override { Record("user " + std::string(id)); }
  void SetMinimumSessionDuration(std::chrono::milliseconds d) override {
    Record("minimum session " + std::to_string(d.count()));
  }
  void SetSessionTimeoutDuration(std::chrono::milliseconds d) override {
    Record("session timeout " + std::to_string(d.count()));
  }
  void LogEvent(std::string_view name) override { Record("event " + std::string(name)); }

  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const Call& call : calls)
      names.push_back(call.what);
    return names;
  }

  // Set by the test to end the check; it can be set only once.
  std::promise<DependencyStatus> release;
  std::vector<Call> calls;

 private:
  void Record(std::string what) { calls.push_back({std::move(what), std::this_thread::get_id()}); }

  std::promise<DependencyStatus> result;
  std::thread worker;
};

// The calls expected after a successful check, in order. The durations are in milliseconds: 10000
// is ten seconds and 1800000 is thirty minutes.
const std::vector<std::string> kSessionSetUp = {
    "collection on",         "property sign_up_method=Google", "user Android",
    "minimum session 10000", "session timeout 1800000",        "event login",
};

TEST(CloudAnalyticService, SessionIsSetUpOnTheMainThreadOnlyWhenPollTakesTheResult) {
  FakeBackend backend;
  CloudAnalyticService service(backend);
  service.Init();
  EXPECT_TRUE(service.checkPending());
  // The main thread keeps logging while the check finishes on its own thread.
  std::thread finisher([&] { backend.release.set_value(DependencyStatus::Available); });
  // The names run from LOAD_LEVEL_1 to LOAD_LEVEL_11 and round again. The result may be taken at
  // any turn of this loop or only after it.
  for (int i = 0; i < 50; ++i) {
    service.LogEvent("LOAD_LEVEL_" + std::to_string(i % 11 + 1));
    service.Poll();
  }
  finisher.join();
  // The joined thread has only released the check; the fake's worker still has to pass the status
  // on, so polling goes on until it arrives.
  while (service.checkPending()) {
    service.Poll();
    std::this_thread::sleep_for(1ms);
  }
  EXPECT_EQ(service.dependencyStatus, DependencyStatus::Available);
  std::vector<std::string> names = backend.Names();
  ASSERT_GE(names.size(), 1u + kSessionSetUp.size());
  EXPECT_EQ(names.front(), "check");
  // Whenever the result arrived, the set-up is one unbroken run, in order.
  const auto setUp =
      std::search(names.begin(), names.end(), kSessionSetUp.begin(), kSessionSetUp.end());
  EXPECT_NE(setUp, names.end());
  // The check ended on another thread, yet each call to the back end, set-up included, must come
  // from the thread that polls.
  for (const FakeBackend::Call& call : backend.calls)
    EXPECT_EQ(call.thread, std::this_thread::get_id()) << call.what;
}

TEST(CloudAnalyticService, StatusStaysUnavailableUntilTheResultIsTaken) {
  FakeBackend backend;
  CloudAnalyticService service(backend);
  service.Init();
  // The check is still held, so this Poll must return without waiting for it; a blocking one would
  // hang the test.
  service.Poll();
  EXPECT_EQ(service.dependencyStatus, DependencyStatus::UnavailableOther);
  backend.release.set_value(DependencyStatus::Available);
  // No Poll follows the release, so the status cannot have changed, however fast the worker was.
  EXPECT_EQ(service.dependencyStatus, DependencyStatus::UnavailableOther);
  EXPECT_EQ(backend.Names(), (std::vector<std::string>{"check"}));
}

TEST(CloudAnalyticService, UnavailableDependenciesWriteTheErrorAndSetNothingUp) {
  const fs::path log = engine::Log::FilePath();
  // The log may already hold text from earlier tests, so its size is noted and only what comes
  // after it is read.
  const auto before = fs::exists(log) ? fs::file_size(log) : 0;
  FakeBackend backend;
  CloudAnalyticService service(backend);
  service.Init();
  backend.release.set_value(DependencyStatus::UnavailableMissing);
  while (service.checkPending()) {
    service.Poll();
    std::this_thread::sleep_for(1ms);
  }
  EXPECT_EQ(service.dependencyStatus, DependencyStatus::UnavailableMissing);
  // A failed check leaves out the session set-up only; the service still hands events on to the
  // back end.
  service.LogEvent("LOAD_LEVEL_2");
  EXPECT_EQ(backend.Names(), (std::vector<std::string>{"check", "event LOAD_LEVEL_2"}));
  const std::string text = test::ReadText(log).substr(before);
  EXPECT_NE(text.find("Could not resolve all analytics dependencies: UnavailableMissing"),
            std::string::npos)
      << text;
}

engine::EngineConfig Config() {
  engine::EngineConfig config =
      engine::test::HeadlessConfig(engine::test::MakeTempDir("analytics"), 132, 96);
  config.fixedFrameSeconds = 1.0f / 60.0f;
  return config;
}

class AnalyticManagerTest : public testing::Test {
 protected:
  // The options are, in order: whether analytics run at all, the folder for the event files, and a
  // back end to use. With a null back end the events go to files in the folder.
  AnalyticManager& Make(AnalyticsOptions options) {
    return engine_.scene()
        .CreateObject("AnalyticManager")
        .AddComponent<AnalyticManager>(std::move(options));
  }
  // Frames until the check's result has been taken (a few milliseconds of real time).
  void RunUntilStarted(AnalyticManager& manager) {
    // The manager starts in its first frame, so the service is looked up only after it.
    engine_.RunFrames(1);
    auto* service = dynamic_cast<CloudAnalyticService*>(manager.service());
    // A failed ASSERT leaves this helper only; the calling test goes on with its next line.
    ASSERT_NE(service, nullptr);
    // Bounded, so a check that never ends fails the test after some seconds and does not hang it.
    for (int i = 0; i < 5000 && service->checkPending(); ++i) {
      std::this_thread::sleep_for(1ms);
      engine_.RunFrames(1);
    }
    ASSERT_FALSE(service->checkPending());
  }
  // Parsing throws on a line that is not whole JSON, so a broken or empty line fails the test by
  // itself.
  std::vector<nlohmann::json> Lines(const fs::path& file) {
    std::vector<nlohmann::json> lines;
    std::istringstream in(test::ReadText(file));
    for (std::string line; std::getline(in, line);)
      lines.push_back(nlohmann::json::parse(line));
    return lines;
  }

  engine::Engine engine_{Config()};
  test::TempFolder folder_;
};

TEST_F(AnalyticManagerTest, EventsBeforeStartAreDroppedAndLaterOnesReachTheBackEnd) {
  FakeBackend backend;
  AnalyticManager& manager = Make({true, {}, &backend});
  manager.LogEvent("LOAD_LEVEL_1");
  EXPECT_FALSE(manager.inited());
  EXPECT_TRUE(backend.calls.empty());
  engine_.RunFrames(1);
  EXPECT_TRUE(manager.inited());
  manager.LogEvent("LOAD_LEVEL_2");
  // LOAD_LEVEL_1 is missing because events before the start are dropped, not queued. The check is
  // still held, so no set-up calls are mixed in.
  EXPECT_EQ(backend.Names(), (std::vector<std::string>{"check", "event LOAD_LEVEL_2"}));
  backend.release.set_value(DependencyStatus::Available);
}

TEST_F(AnalyticManagerTest, InstanceMakesOneManagerAndASecondDestroysItself) {
  AnalyticManager& first = AnalyticManager::Instance(engine_.scene());
  EXPECT_EQ(first.object().name(), "AnalyticManager");
  engine::SceneObject& other = engine_.scene().CreateObject("Other");
  other.AddComponent<AnalyticManager>(AnalyticsOptions{false, {}, nullptr});
  // Kept by value, because the object is gone after the next frame.
  const auto otherId = other.id();
  engine_.RunFrames(1);
  EXPECT_EQ(engine_.scene().FindById(otherId), nullptr);
  EXPECT_EQ(&AnalyticManager::Instance(engine_.scene()), &first);
}

TEST_F(AnalyticManagerTest, EachEventIsOneJsonLineWithTimeAndName) {
  AnalyticManager& manager = Make({true, folder_.path(), nullptr});
  engine_.RunFrames(1);
  manager.LogEvent("LOAD_LEVEL_1");  // before or after the check is done: either way kept
  RunUntilStarted(manager);
  manager.LogEvent("LOAD_LEVEL_2");
  const std::vector<nlohmann::json> lines = Lines(folder_.path() / "events.jsonl");
  ASSERT_EQ(lines.size(), 3u);
  // Compared as a set, since login is written when the check's result is taken, which may be
  // before or after the first event.
  const std::set<std::string> first{lines[0]["name"], lines[1]["name"]};
  EXPECT_EQ(first, (std::set<std::string>{"LOAD_LEVEL_1", "login"}));
  EXPECT_EQ(lines[2]["name"], "LOAD_LEVEL_2");
  // UTC time with exactly three digits of milliseconds and a closing Z.
  const std::regex utc(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z)");
  for (const nlohmann::json& line : lines) {
    ASSERT_EQ(line.size(), 2u) << line.dump();
    EXPECT_TRUE(std::regex_match(line["time"].get<std::string>(), utc)) << line.dump();
  }
  // The parsed object does not show the order of the keys, so the raw text is checked: its first
  // nine characters must open the time field.
  EXPECT_EQ(test::ReadText(folder_.path() / "events.jsonl").substr(0, 9), R"({"time":")");
}

TEST_F(AnalyticManagerTest, StartRotatesTheLastRunAsideAndKeepsOnlyTwoRuns) {
  test::WriteText(folder_.path() / "events.jsonl", "{\"run\":2}\n");
  test::WriteText(folder_.path() / "events.jsonl.1", "{\"run\":1}\n");
  AnalyticManager& manager = Make({true, folder_.path(), nullptr});
  RunUntilStarted(manager);
  // The last run has replaced the older one under the .1 name, so the text of run 1 is gone.
  EXPECT_EQ(test::ReadText(folder_.path() / "events.jsonl.1"), "{\"run\":2}\n");
  const std::vector<nlohmann::json> lines = Lines(folder_.path() / "events.jsonl");
  // Only this run's login is there: the new file starts empty and is not appended to the old one.
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0]["name"], "login");
  std::size_t files = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder_.path()))
    ++files;
  EXPECT_EQ(files, 2u);
}

TEST_F(AnalyticManagerTest, NoAnalyticsTouchesNoFileAndDropsEveryEvent) {
  AnalyticManager& manager = Make({false, folder_.path(), nullptr});
  engine_.RunFrames(2);
  // The manager counts as started even with analytics off, so inited() does not promise a service;
  // service() stays null.
  EXPECT_TRUE(manager.inited());
  EXPECT_EQ(manager.service(), nullptr);
  manager.LogEvent("LOAD_LEVEL_1");
  engine_.RunFrames(2);
  EXPECT_TRUE(fs::is_empty(folder_.path()));
}

TEST(LocalAnalytics, CheckFailsWhenTheFolderCannotBeMade) {
  test::TempFolder folder;
  test::WriteText(folder.path() / "file", "x");
  // "file" is a regular file, so no folder can be made below it.
  EXPECT_EQ(LocalAnalytics::PrepareFolder(folder.path() / "file" / "sub"),
            DependencyStatus::UnavailableMissing);
  EXPECT_EQ(LocalAnalytics::PrepareFolder({}), DependencyStatus::UnavailableMissing);
}

TEST(LocalAnalytics, SomethingOtherThanAFileInTheWayIsLeftAlone) {
  test::TempFolder folder;
  fs::create_directory(folder.path() / "events.jsonl");
  test::WriteText(folder.path() / "events.jsonl" / "keep", "x");
  // A folder stands where the event file belongs. The check reports it and neither renames it to
  // the .1 name nor removes what is in it.
  EXPECT_EQ(LocalAnalytics::PrepareFolder(folder.path()), DependencyStatus::UnavailableOther);
  EXPECT_TRUE(fs::exists(folder.path() / "events.jsonl" / "keep"));
  EXPECT_FALSE(fs::exists(folder.path() / "events.jsonl.1"));
}

TEST(LocalAnalytics, AnEventFileThatCannotBeOpenedIsOneEscapedLogLine) {
  test::TempFolder folder;
  const fs::path log = engine::Log::FilePath();
  const auto before = fs::exists(log) ? fs::file_size(log) : 0;
  // A folder the check never made: the open fails, and the path holds a line feed.
  LocalAnalytics backend(folder.path() / "no\nsuch");
  // Switched on without PrepareFolder, so nothing has made the folder when the file is to be
  // opened.
  backend.SetAnalyticsCollectionEnabled(true);
  backend.LogEvent("E");
  const std::string text = test::ReadText(log).substr(before);
  const std::string line =
      "Analytics: cannot open " + (folder.path() / "no\\nsuch").string() + "/events.jsonl\n";
  // Compared whole and not searched: switching on and logging an event together write one error
  // line, in which the line feed appears as a backslash and an n.
  EXPECT_EQ(text, line);
}

TEST(LocalAnalytics, MissingFolderIsMadeByTheCheck) {
  test::TempFolder folder;
  // Two levels are missing, so the check has to make the parent as well.
  const fs::path inner = folder.path() / "a" / "b";
  EXPECT_EQ(LocalAnalytics::PrepareFolder(inner), DependencyStatus::Available);
  // The check creates the event file too, before any event is logged.
  EXPECT_TRUE(fs::is_regular_file(inner / "events.jsonl"));
}

TEST(LocalAnalytics, EventsWaitingForTheCheckAreBoundedAndDroppedWhenItFails) {
  test::TempFolder folder;
  LocalAnalytics backend(folder.path());
  // Ten more than may wait; the surplus is dropped and the count stays at the limit.
  for (std::size_t i = 0; i < LocalAnalytics::kMaxPendingEvents + 10; ++i)
    backend.LogEvent("E");
  EXPECT_EQ(backend.pendingEvents(), LocalAnalytics::kMaxPendingEvents);
  // Switching collection off is the answer to a failed check: it empties the queue, and the event
  // below is not written either.
  backend.SetAnalyticsCollectionEnabled(false);
  EXPECT_EQ(backend.pendingEvents(), 0u);
  backend.LogEvent("E");
  EXPECT_FALSE(fs::exists(folder.path() / "events.jsonl"));
}

TEST(LocalAnalytics, EventsWaitingForTheCheckAreWrittenFirstOnceCollectionIsOn) {
  test::TempFolder folder;
  LocalAnalytics backend(folder.path());
  backend.LogEvent("EARLY_1");
  backend.LogEvent("EARLY_2");
  EXPECT_FALSE(fs::exists(folder.path() / "events.jsonl")) << "nothing written before the check";
  ASSERT_EQ(LocalAnalytics::PrepareFolder(folder.path()), DependencyStatus::Available);
  // Switching on writes the waiting events in the order they came, so they stand before LATE.
  backend.SetAnalyticsCollectionEnabled(true);
  backend.LogEvent("LATE");
  std::istringstream in(test::ReadText(folder.path() / "events.jsonl"));
  std::vector<std::string> names;
  for (std::string line; std::getline(in, line);)
    names.push_back(nlohmann::json::parse(line)["name"]);
  EXPECT_EQ(names, (std::vector<std::string>{"EARLY_1", "EARLY_2", "LATE"}));
}

TEST(LocalAnalytics, OneRunWritesNoMoreThanTheCap) {
  test::TempFolder folder;
  ASSERT_EQ(LocalAnalytics::PrepareFolder(folder.path()), DependencyStatus::Available);
  LocalAnalytics backend(folder.path());
  backend.SetAnalyticsCollectionEnabled(true);
  const std::string name(1000, 'n');
  // Counts only the names, while each line also holds the time and the JSON around it, so the loop
  // is sure to offer more than the cap.
  for (std::uintmax_t written = 0; written < LocalAnalytics::kMaxFileBytes + 10'000;
       written += name.size())
    backend.LogEvent(name);
  const auto size = fs::file_size(folder.path() / "events.jsonl");
  EXPECT_LE(size, LocalAnalytics::kMaxFileBytes);
  // A line is the 1000-byte name plus a short wrapper, so under 2000 bytes. Writing may stop at
  // the first line that does not fit, which leaves less than that unused.
  EXPECT_GT(size, LocalAnalytics::kMaxFileBytes - 2 * name.size());
}

}  // namespace
}  // namespace kolo
