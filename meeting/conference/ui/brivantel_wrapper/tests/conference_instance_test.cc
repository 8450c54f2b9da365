/*
 * Drives StartConference through failed, refused and successful starts, and checks the code
 * returned, the calls made to the owner and the process-wide instance and data center left behind.
 * The fixture gives each case a temporary program folder and environment, and its teardown removes
 * whatever a case left running. A start has its result when the call returns, while a quit is
 * finished by the event loop, so the cases that quit pump events until the owner is told.
 */
#include "meeting/conference/ui/brivantel_wrapper/conference_instance.h"

#include <stdlib.h>

#include <QApplication>
#include <QIcon>
#include <QImage>

#include <memory>
#include <optional>
#include <string>

#include "base/command_line.h"
#include "base/file_util.h"
#include "base/scoped_temp_dir.h"
#include "gtest/gtest.h"
#include "meeting/common/client_net_gateway.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
#include "meeting/conference/ui/brivantel_wrapper/wrapper/tests/support/ui_thread.h"
#include "widgets/single_instance.h"

namespace conf {
namespace {

class RecordingOwner : public brivantel::Observer {
 public:
  void OnConferenceStarted() override { ++started; }
  void OnConferenceDestroyed() override {
    ++destroyed;
    // The owner hears of the end once the data center is gone.
    data_center_left = ConfDataCenter::GetInstance(false) != nullptr;
  }

  int started = 0;
  int destroyed = 0;
  // Starts as true, so a check for false passes only if OnConferenceDestroyed ran and found no
  // data center.
  bool data_center_left = true;
};

// Builds a new object for each start, because StartConference takes ownership of the parameters it
// is given.
std::unique_ptr<StartupParameters> GoodParameters() {
  auto parameters = std::make_unique<StartupParameters>();
  parameters->language = "en";
  parameters->account = "alice";
  return parameters;
}

// A program folder with its configuration and a skin logo, and a private
// folder for the single-instance endpoint, so that the test never meets a
// real client of the user.
class ConferenceInstanceTest : public testing::Test {
 protected:
  void SetUp() override {
    EnsureUiThread();
    // The command line belongs to the process and outlives a case, so only the first case to run
    // sets it up.
    if (!base::CommandLine::InitializedForCurrentProcess()) {
      static const char* const kArgv[] = {"conference_instance_test"};
      base::CommandLine::Init(1, kArgv);
    }
    ASSERT_TRUE(dir_.CreateUniqueTempDir());
    const base::FilePath runtime = dir_.GetPath().AppendASCII("runtime");
    ASSERT_TRUE(base::CreateDirectory(runtime));
    // Has to be set before a SingleInstance or a conference is made. The last argument, 1,
    // overwrites a value inherited from the user's session.
    setenv("XDG_RUNTIME_DIR", runtime.value().c_str(), 1);
    setenv("XDG_CONFIG_HOME", dir_.GetPath().AppendASCII("xdg").value().c_str(),
           1);
    setenv("XDG_DATA_HOME", dir_.GetPath().AppendASCII("data").value().c_str(),
           1);
    root_ = dir_.GetPath().AppendASCII("program");
    const base::FilePath conf = root_.AppendASCII("conf");
    ASSERT_TRUE(base::CreateDirectory(conf));
    ASSERT_TRUE(base::WriteFile(
        conf.AppendASCII("conference_config.json"),
        R"({"version":"7.1","user_path":{"config_type":0,"data_type":0}})"));
    const base::FilePath skin = root_.AppendASCII("resources")
                                    .AppendASCII("brivantel")
                                    .AppendASCII("skin");
    ASSERT_TRUE(base::CreateDirectory(skin));
    QImage logo(16, 16, QImage::Format_RGB32);
    logo.fill(Qt::red);
    ASSERT_TRUE(logo.save(
        QString::fromStdString(skin.AppendASCII("logo.png").value())));
    ConfDataCenter::SetProgramRootForTesting(root_);
    // The application icon outlives a case. Clearing it lets the isNull checks tell whether this
    // case's start set one.
    QApplication::setWindowIcon(QIcon());
  }
  void TearDown() override {
    // Also runs after a failed ASSERT, so a case that stopped halfway does not leave its
    // conference to the next one. The program root is reset last, once nothing uses it.
    ReleaseConferenceInstance();
    DestroyConference();
    ConfDataCenter::SetProgramRootForTesting(std::nullopt);
  }

  static bool NothingLeft() {
    return FindConferenceInstance() == nullptr &&
           ConfDataCenter::GetInstance(false) == nullptr;
  }

  base::ScopedTempDir dir_;
  base::FilePath root_;
  // A member rather than a local of the case, so the observer still exists while TearDown ends a
  // conference.
  RecordingOwner owner_;
};

TEST_F(ConferenceInstanceTest, FailuresTearEverythingDown) {
  struct Case {
    const char* name;
    bool with_parameters;
    bool program_found;
    int expected;
  };
  const Case kCases[] = {
      // The test's own command line names no room.
      {"no parameters on the command line", false, true,
       kConferenceBadParameters},
      {"no program folder", true, false, kConferenceInitFailed},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // An empty path replaces the root that SetUp chose. The end of the loop puts the good root
    // back, so rows do not depend on their order.
    if (!c.program_found)
      ConfDataCenter::SetProgramRootForTesting(base::FilePath());
    EXPECT_EQ(StartConference(nullptr, &owner_,
                              c.with_parameters ? GoodParameters() : nullptr),
              c.expected);
    EXPECT_TRUE(NothingLeft());
    // A start that fails reports to the owner neither a start nor an end; the return code is the
    // only answer.
    EXPECT_EQ(owner_.started, 0);
    EXPECT_EQ(owner_.destroyed, 0);
    ConfDataCenter::SetProgramRootForTesting(root_);
  }
}

TEST_F(ConferenceInstanceTest, AnotherOwnerOfTheNameKeepsIt) {
  // Holds the name before the conference asks for it. The refused start must also leave this
  // endpoint listening.
  SingleInstance owner(kConferenceInstanceName);
  ASSERT_TRUE(owner.IsListening());
  EXPECT_EQ(StartConference(nullptr, &owner_, GoodParameters()),
            kConferenceAlreadyRunning);
  EXPECT_TRUE(NothingLeft());
  EXPECT_TRUE(owner.IsListening());
}

TEST_F(ConferenceInstanceTest, RunsUntilQuitAndEndsOnTheNextTurn) {
  ASSERT_EQ(StartConference(nullptr, &owner_, GoodParameters()),
            kConferenceStarted);
  ConferenceInstance* instance = FindConferenceInstance();
  ASSERT_NE(instance, nullptr);
  EXPECT_TRUE(instance->IsListening());
  ConfDataCenter* center = ConfDataCenter::GetInstance(false);
  ASSERT_NE(center, nullptr);
  EXPECT_TRUE(center->initialised());
  EXPECT_EQ(center->parameters()->account, "alice");
  EXPECT_NE(center->control_center(), nullptr);
  EXPECT_EQ(owner_.started, 1);
  // Without a gateway of the launcher the program's icon is the skin's.
  EXPECT_FALSE(QApplication::windowIcon().isNull());

  EXPECT_EQ(StartConference(nullptr, &owner_, GoodParameters()),
            kConferenceAlreadyRunning);
  // Quit only marks the instance. From here a new start is answered with kConferenceQuitting
  // instead of kConferenceAlreadyRunning, until the teardown has run.
  instance->Quit();
  EXPECT_TRUE(instance->IsQuitting());
  // The teardown waits for the event loop, so nothing is gone yet.
  EXPECT_EQ(StartConference(nullptr, &owner_, GoodParameters()),
            kConferenceQuitting);
  EXPECT_EQ(ConfDataCenter::GetInstance(false), center);
  ASSERT_TRUE(PumpUntil([&] { return owner_.destroyed == 1; }));
  EXPECT_FALSE(owner_.data_center_left);
  EXPECT_TRUE(NothingLeft());

  // The name is free again for the next conference.
  SingleInstance next(kConferenceInstanceName);
  EXPECT_FALSE(next.IsRunning());
}

TEST_F(ConferenceInstanceTest, ALaunchersGatewayLeavesTheIconAlone) {
  // A local is destroyed before TearDown runs, so the conference using this gateway has to end
  // within the case.
  common::ClientNetGateway gateway;
  ASSERT_TRUE(gateway.Start());
  ASSERT_EQ(StartConference(&gateway, &owner_, GoodParameters()),
            kConferenceStarted);
  EXPECT_TRUE(QApplication::windowIcon().isNull());
  EXPECT_FALSE(ConfDataCenter::GetInstance(false)->owns_gateway());
  FindConferenceInstance()->Quit();
  ASSERT_TRUE(PumpUntil([&] { return owner_.destroyed == 1; }));
  // The conference only borrowed the gateway, so its engine is still there after the end, and
  // stopping it is left to the caller.
  EXPECT_NE(gateway.GetAioEngineHandle(), nullptr);
  gateway.Stop();
}

}  // namespace
}  // namespace conf
