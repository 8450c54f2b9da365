#include "meeting/conference/ui/brivantel_wrapper/tests/support/data_center_room_test.h"

#include <stdlib.h>

#include <mutex>
#include <vector>

#include <QApplication>
#include <QCryptographicHash>
#include <QLabel>
#include <QWidget>

#include "base/file_util.h"
#include "base/logging.h"
#include "meeting/conference/ui/brivantel_wrapper/wrapper/tests/support/ui_thread.h"
#include "widgets/message_box_widget.h"

namespace conf {

std::string Md5Hex(const std::string& text) {
  return QCryptographicHash::hash(QByteArray::fromStdString(text),
                                  QCryptographicHash::Md5)
      .toHex()
      .toStdString();
}

void DataCenterRoomTest::SetUp() {
  EnsureUiThread();
  ASSERT_TRUE(dir_.CreateUniqueTempDir());
  root_ = dir_.GetPath().AppendASCII("program");
  ASSERT_TRUE(base::CreateDirectory(root_.AppendASCII("conf")));
  setenv("XDG_CONFIG_HOME", dir_.GetPath().AppendASCII("xdg").value().c_str(),
         1);
  setenv("XDG_DATA_HOME", dir_.GetPath().AppendASCII("data").value().c_str(),
         1);
  WriteConferenceConfig("", "", "");
  ConfDataCenter::SetProgramRootForTesting(root_);
  room_.password = "secret";
  room_.roles["chair"] = 2;
}

void DataCenterRoomTest::TearDown() {
  MessageBoxWidget::CloseAll();
  // Windows closed by the test's own code go before the engine they use.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  if (ConfDataCenter* center = ConfDataCenter::GetInstance(false))
    center->Uninit();
  ConfDataCenter::DestroyInstance();
  ConfDataCenter::SetProgramRootForTesting(std::nullopt);
  server_.reset();
  // A case of a table may start again with SetUp.
  if (dir_.IsValid()) {
    EXPECT_TRUE(dir_.Delete());
  }
}

void DataCenterRoomTest::WriteConferenceConfig(
    const std::string& product_id,
    const std::string& version,
    const std::string& build_version) {
  const std::string text =
      R"({"version":"7.1","user_path":{"config_type":0,"data_type":0},)"
      R"("product":{"id":")" +
      product_id + R"(","version":")" + version + R"(","build_version":")" +
      build_version + R"("}})";
  ASSERT_TRUE(base::WriteFile(
      root_.AppendASCII("conf").AppendASCII("conference_config.json"), text));
}

void SetRoomEntryParameters(StartupParameters* parameters,
                            const testserver::TestServer& server,
                            const testserver::RoomDescription& room,
                            const std::string& account,
                            const std::string& name) {
  parameters->conf_json = server.access_address_list();
  parameters->room_token = room.token;
  parameters->room_password = Md5Hex(room.password);
  parameters->room_password_md5 = true;
  parameters->account = account;
  parameters->account_name = name;
}

void DataCenterRoomTest::StartServer() {
  server_ = std::make_unique<testserver::TestServer>(room_);
  std::string error;
  ASSERT_TRUE(server_->Start(testserver::ServerOptions(), &error)) << error;
}

ConfDataCenter* DataCenterRoomTest::InitCenter(const std::string& account) {
  ConfDataCenter* center = ConfDataCenter::GetInstance(true);
  StartupParameters* parameters = center->parameters();
  parameters->conf_json = server_ ? server_->access_address_list() : "";
  parameters->room_id = room_.conference_id;
  parameters->room_token = room_.token;
  parameters->room_password = Md5Hex(room_.password);
  parameters->room_password_md5 = true;
  parameters->account = account;
  parameters->account_name = account;
  parameters->language = "en";
  EXPECT_TRUE(center->Init(nullptr));
  return center;
}

UiScript::UiScript(base::TimeDelta deadline)
    : deadline_(base::TimeTicks::Now() + deadline) {
  timer_.setInterval(5);
  QObject::connect(&timer_, &QTimer::timeout, this, [this] { Step(); });
  timer_.start();
}

UiScript::~UiScript() = default;

UiScript& UiScript::Then(std::function<bool()> ready,
                         std::function<void()> act) {
  steps_.emplace_back(std::move(ready), std::move(act));
  return *this;
}

UiScript& UiScript::AnswerBox(QString* text, int button) {
  return Then([] { return VisibleBox() != nullptr; },
              [text, button] {
                *text = BoxText(VisibleBox());
                ClickBox(button);
              });
}

void UiScript::Step() {
  if (steps_.empty())
    return;
  if (base::TimeTicks::Now() > deadline_) {
    ADD_FAILURE() << "a scripted step never became ready; " << steps_.size()
                  << " left";
    timed_out_ = true;
    steps_.clear();
    while (QWidget* modal = QApplication::activeModalWidget()) {
      auto* dialog = qobject_cast<QDialog*>(modal);
      if (!dialog)
        break;
      dialog->reject();
    }
    return;
  }
  if (!steps_.front().first())
    return;
  std::function<void()> act = std::move(steps_.front().second);
  steps_.pop_front();
  // The action may open a modal box whose loop must run further steps: Qt
  // fires no timer again while its own timeout is being handled, so the
  // action runs from an event of its own.
  if (act)
    QTimer::singleShot(0, this, std::move(act));
}

cp_handler::ClientToUC_GetUpgradeInfoRespond UpgradeOffer(
    const std::string& min_build,
    const std::string& download_info) {
  cp_handler::ClientToUC_GetUpgradeInfoRespond answer;
  answer.set_result(0);
  answer.set_build_version("7.1.0");
  answer.mutable_info()->set_display_version("7.2 (spring)");
  answer.mutable_info()->set_build_version("7.2.0");
  answer.mutable_info()->set_min_build_version(min_build);
  answer.mutable_info()->set_description("Faster <i>entry</i>");
  answer.mutable_info()->set_download_info(download_info);
  return answer;
}

bool ServerHasAnswered(testserver::TestServer* server,
                       uint16_t command,
                       int32_t result) {
  return server->events().Count([&](const testserver::ServerEvent& e) {
    return e.type == testserver::ServerEvent::kAnswered &&
           e.command == command && e.result == result;
  }) > 0;
}

namespace {

std::mutex& LogLock() {
  static std::mutex* lock = new std::mutex;
  return *lock;
}

std::vector<std::string>& Lines() {
  static std::vector<std::string>* lines = new std::vector<std::string>;
  return *lines;
}

bool KeepLine(logging::LogSeverity,
              const char*,
              int,
              size_t start,
              const std::string& text) {
  std::lock_guard<std::mutex> hold(LogLock());
  Lines().push_back(text.substr(start));
  return false;
}

}  // namespace

LogLines::LogLines() {
  std::lock_guard<std::mutex> hold(LogLock());
  Lines().clear();
  logging::SetLogMessageHandler(&KeepLine);
}

LogLines::~LogLines() {
  logging::SetLogMessageHandler(nullptr);
}

bool LogLines::Contains(const std::string& part) const {
  std::lock_guard<std::mutex> hold(LogLock());
  for (const std::string& line : Lines()) {
    if (line.find(part) != std::string::npos)
      return true;
  }
  return false;
}

MessageBoxWidget* VisibleBox() {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    auto* box = qobject_cast<MessageBoxWidget*>(widget);
    if (box && box->isVisible())
      return box;
  }
  return nullptr;
}

QString BoxText(MessageBoxWidget* box) {
  auto* label = box ? box->findChild<QLabel*>("text_label") : nullptr;
  return label ? label->text() : QString();
}

bool BoxShows(const QString& part) {
  return BoxText(VisibleBox()).contains(part);
}

void ClickBox(int id) {
  if (MessageBoxWidget* box = VisibleBox())
    box->slot_ButtonGroup(id);
}

}  // namespace conf
