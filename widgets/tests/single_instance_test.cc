#include "widgets/single_instance.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QByteArray>
#include <QDeadlineTimer>
#include <QLocalSocket>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <memory>
#include <vector>

#include "gtest/gtest.h"
#include "widgets/tests/support/test_app.h"
#include "widgets/tests/support/wait.h"

namespace {

constexpr int kProcessWaitMs = 60000;

// One process of widgets_test_instance, run under the test's own runtime
// folder.
class Instance {
 public:
  enum Mode { kProbe, kStay, kApplication };

  Instance(const QString& runtime_dir, const QString& name, Mode mode) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_RUNTIME_DIR", runtime_dir);
    // Hundreds of these start; the leak check at each exit (and the
    // symbolizer it runs) would cost more than the test itself. The guard's
    // memory is checked in the test process.
    env.insert("ASAN_OPTIONS", "detect_leaks=0:abort_on_error=1");
    process_.setProcessEnvironment(env);
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QStringList args{name};
    if (mode == kStay)
      args << "stay";
    if (mode == kApplication)
      args << "app";
    process_.start(WIDGETS_TEST_INSTANCE, args);
  }
  ~Instance() {
    if (process_.state() != QProcess::NotRunning) {
      process_.kill();
      process_.waitForFinished(kProcessWaitMs);
    }
  }

  // The next line of its output; empty when none comes in time.
  QByteArray ReadLine() {
    QDeadlineTimer deadline(kProcessWaitMs);
    while (!process_.canReadLine()) {
      if (deadline.hasExpired() ||
          !process_.waitForReadyRead(deadline.remainingTime()))
        return QByteArray();
    }
    return process_.readLine().trimmed();
  }

  // Closes its input, so a staying instance ends; the rest of its output.
  QList<QByteArray> Finish() {
    process_.closeWriteChannel();
    process_.waitForFinished(kProcessWaitMs);
    QList<QByteArray> lines = process_.readAll().split('\n');
    lines.removeAll(QByteArray());
    return lines;
  }

  bool Exited() {
    return process_.waitForFinished(kProcessWaitMs) &&
           process_.exitStatus() == QProcess::NormalExit &&
           process_.exitCode() == 0;
  }

  qint64 pid() const { return process_.processId(); }
  QProcess& process() { return process_; }

 private:
  QProcess process_;
};

class SingleInstanceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    widgets_testing::TestApp();
    ASSERT_TRUE(runtime_.isValid());
    saved_runtime_ = qgetenv("XDG_RUNTIME_DIR");
    had_runtime_ = qEnvironmentVariableIsSet("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", runtime_.path().toLocal8Bit());
  }
  void TearDown() override {
    if (had_runtime_)
      qputenv("XDG_RUNTIME_DIR", saved_runtime_);
    else
      qunsetenv("XDG_RUNTIME_DIR");
  }

  QString dir() const { return runtime_.path(); }
  std::unique_ptr<Instance> Start(const QString& name, bool stay) {
    return std::make_unique<Instance>(
        dir(), name, stay ? Instance::kStay : Instance::kProbe);
  }

  QTemporaryDir runtime_;  // 0700, as a runtime folder is

 private:
  QByteArray saved_runtime_;
  bool had_runtime_ = false;
};

mode_t ModeOf(const QString& path) {
  struct stat st;
  if (::lstat(path.toLocal8Bit().constData(), &st) != 0)
    return 0;
  return st.st_mode;
}

TEST_F(SingleInstanceTest, LaterStartsReportRunningAndActivateTheOwnerOnce) {
  auto owner = Start("brivantel", true);
  ASSERT_EQ(owner->ReadLine(), "owner listening");

  // The endpoint and its lock are the user's alone.
  const QString endpoint = dir() + "/brivantel";
  EXPECT_EQ(SingleInstance::EndpointPath("brivantel"), endpoint);
  EXPECT_TRUE(S_ISSOCK(ModeOf(endpoint)));
  EXPECT_EQ(ModeOf(endpoint) & 077, 0u);
  EXPECT_TRUE(S_ISREG(ModeOf(endpoint + ".lock")));
  EXPECT_EQ(ModeOf(endpoint + ".lock") & 077, 0u);

  // The application object's guard behaves as a guard of its own.
  for (Instance::Mode mode :
       {Instance::kProbe, Instance::kApplication, Instance::kProbe}) {
    SCOPED_TRACE(mode);
    auto later = std::make_unique<Instance>(dir(), "brivantel", mode);
    EXPECT_EQ(later->ReadLine(), "running");
    EXPECT_TRUE(later->Exited());
    EXPECT_EQ(owner->ReadLine(), "activated");
  }
  // No activation beyond one per start.
  EXPECT_TRUE(owner->Finish().isEmpty());
}

TEST_F(SingleInstanceTest, AnotherNameDoesNotSeeTheOwner) {
  auto owner = Start("brivantel", true);
  ASSERT_EQ(owner->ReadLine(), "owner listening");
  auto other = Start("brivantel-other", false);
  EXPECT_EQ(other->ReadLine(), "owner listening");
  EXPECT_TRUE(other->Exited());
  EXPECT_TRUE(owner->Finish().isEmpty());
}

TEST_F(SingleInstanceTest, TwentyAtOnceGiveExactlyOneOwner) {
  constexpr int kRounds = 20;
  constexpr int kProcesses = 20;
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE(round);
    std::vector<std::unique_ptr<Instance>> all;
    for (int i = 0; i < kProcesses; ++i)
      all.push_back(Start("brivantel", true));
    int owners = 0;
    int running = 0;
    for (auto& instance : all) {
      const QByteArray line = instance->ReadLine();
      owners += line == "owner listening";
      running += line == "running";
      EXPECT_TRUE(line == "owner listening" || line == "running")
          << "line '" << line.constData() << "' state "
          << instance->process().state() << " error "
          << instance->process().error() << " exit "
          << instance->process().exitCode();
    }
    EXPECT_EQ(owners, 1);
    EXPECT_EQ(running, kProcesses - 1);
    for (auto& instance : all)
      instance->Finish();
    if (owners != 1)
      break;
  }
}

TEST_F(SingleInstanceTest, StoppedOwnerStillMakesANewcomerTheSecondInstance) {
  auto owner = Start("brivantel", true);
  ASSERT_EQ(owner->ReadLine(), "owner listening");
  ASSERT_EQ(::kill(static_cast<pid_t>(owner->pid()), SIGSTOP), 0);
  // The owner stays stopped for the newcomer's whole start.
  auto later = Start("brivantel", false);
  EXPECT_EQ(later->ReadLine(), "running");
  EXPECT_TRUE(later->Exited());
  ASSERT_EQ(::kill(static_cast<pid_t>(owner->pid()), SIGCONT), 0);
  // Once it runs again the owner takes the waiting activation.
  EXPECT_EQ(owner->ReadLine(), "activated");
}

TEST_F(SingleInstanceTest, KilledOwnersStaleEndpointIsReplacedByTheNextOwner) {
  const QString endpoint = dir() + "/brivantel";
  {
    auto owner = Start("brivantel", true);
    ASSERT_EQ(owner->ReadLine(), "owner listening");
    owner->process().kill();
    ASSERT_TRUE(owner->process().waitForFinished(kProcessWaitMs));
  }
  // The dead owner left its endpoint behind.
  ASSERT_TRUE(S_ISSOCK(ModeOf(endpoint)));
  auto next = Start("brivantel", true);
  ASSERT_EQ(next->ReadLine(), "owner listening");
  auto later = Start("brivantel", false);
  EXPECT_EQ(later->ReadLine(), "running");
  EXPECT_EQ(next->ReadLine(), "activated");
}

TEST_F(SingleInstanceTest, GuardInThisProcessEmitsOnceForAConnectionWithData) {
  SingleInstance guard("in-process");
  ASSERT_FALSE(guard.IsRunning());
  ASSERT_TRUE(guard.IsListening());
  int activations = 0;
  QObject::connect(&guard, &SingleInstance::sig_ActivateWindow,
                   [&] { ++activations; });

  // Data on the connection changes nothing.
  QLocalSocket socket;
  socket.connectToServer(SingleInstance::EndpointPath("in-process"));
  ASSERT_TRUE(socket.waitForConnected(kProcessWaitMs));
  socket.write("hello");
  socket.flush();
  socket.disconnectFromServer();
  EXPECT_TRUE(widgets_testing::RunUntil([&] { return activations == 1; },
                                        kProcessWaitMs));

  // A process started now is the second instance and activates once more.
  auto later = Start("in-process", false);
  EXPECT_EQ(later->ReadLine(), "running");
  EXPECT_TRUE(widgets_testing::RunUntil([&] { return activations == 2; },
                                        kProcessWaitMs));
  EXPECT_EQ(activations, 2);
}

TEST_F(SingleInstanceTest, NoPrivateFolderOrBadNameMeansNoEndpoint) {
  struct Case {
    const char* what;
    QString name;
  } kCases[] = {
      {"empty", ""}, {"slash", "a/b"}, {"dot dot", ".."}, {"dot", "."}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    EXPECT_TRUE(SingleInstance::EndpointPath(c.name).isEmpty());
    SingleInstance guard(c.name);
    EXPECT_FALSE(guard.IsRunning());
    EXPECT_FALSE(guard.IsListening());
  }

  // A runtime folder others may enter is not used.
  QTemporaryDir open_dir;
  ASSERT_TRUE(open_dir.isValid());
  ASSERT_EQ(::chmod(open_dir.path().toLocal8Bit().constData(), 0755), 0);
  qputenv("XDG_RUNTIME_DIR", open_dir.path().toLocal8Bit());
  EXPECT_TRUE(SingleInstance::EndpointPath("brivantel").isEmpty());
  SingleInstance guard("brivantel");
  EXPECT_FALSE(guard.IsListening());
  EXPECT_FALSE(S_ISSOCK(ModeOf(open_dir.path() + "/brivantel")));

  // Without a runtime folder a private folder of the user under /tmp is.
  qunsetenv("XDG_RUNTIME_DIR");
  const QString fallback = SingleInstance::EndpointPath("brivantel");
  EXPECT_EQ(fallback, QString("/tmp/brivantel-%1/brivantel").arg(::getuid()));
  const mode_t folder = ModeOf(QString("/tmp/brivantel-%1").arg(::getuid()));
  EXPECT_TRUE(S_ISDIR(folder));
  EXPECT_EQ(folder & 077, 0u);
}

}  // namespace
