#include "meeting/conference/ui/brivantel_wrapper/mainframe/tests/support/mainframe_test_env.h"

#include <stdlib.h>

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>

#include "base/file_util.h"
#include "gtest/gtest.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_control_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
#include "meeting/conference/ui/brivantel_wrapper/mainframe/conf_mainframe_factory.h"
#include "meeting/conference/ui/brivantel_wrapper/wrapper/tests/support/ui_thread.h"

namespace conf {
namespace {

std::map<int, QPointer<TestVideoArea>>& VideoAreas() {
  static std::map<int, QPointer<TestVideoArea>> areas;
  return areas;
}

}  // namespace

TestVideoArea::TestVideoArea(int frame_index, QWidget* parent)
    : QWidget(parent), frame_index(frame_index) {}

TestVideoArea::~TestVideoArea() = default;

void TestVideoArea::SetScreenLayout(int32_t code, bool flag) {
  layouts.push_back(
      {code, flag, ConfDataCenter::GetInstance(true)->sync_deferral()});
}

void TestVideoArea::ApplySyncPositions(
    const google::protobuf::RepeatedPtrField<ConfSyncState_OpenVideoDevice>&
        open_videos,
    uint32_t /*cell_count*/) {
  ++applied_positions;
  for (ConfVideoCell& cell : cells)
    cell = ConfVideoCell();
  for (const ConfSyncState_OpenVideoDevice& video : open_videos) {
    if (video.cell_index() >= cells.size())
      continue;
    ConfVideoCell& cell = cells[video.cell_index()];
    cell.free = false;
    cell.account = video.account();
    cell.device = video.device_id();
  }
}

TestVideoArea* LastVideoArea(int frame_index) {
  auto it = VideoAreas().find(frame_index);
  return it == VideoAreas().end() ? nullptr : it->second.data();
}

TestDockableWindow::TestDockableWindow() : QWidget(nullptr) {}

void TestDockableWindow::SetPopup(bool popup) {
  if (popup)
    setParent(nullptr);
}

MainframeTestEnv::MainframeTestEnv(uint32_t room_id) {
  EnsureUiThread();
  EXPECT_TRUE(dir_.CreateUniqueTempDir());
  const base::FilePath root = dir_.GetPath().AppendASCII("program");
  EXPECT_TRUE(base::CreateDirectory(root.AppendASCII("conf")));
  setenv("XDG_CONFIG_HOME", dir_.GetPath().AppendASCII("xdg").value().c_str(),
         1);
  setenv("XDG_DATA_HOME", dir_.GetPath().AppendASCII("data").value().c_str(),
         1);
  EXPECT_TRUE(base::WriteFile(
      root.AppendASCII("conf").AppendASCII("conference_config.json"),
      R"({"version":"7.1","user_path":{"config_type":0,"data_type":0}})"));
  ConfDataCenter::SetProgramRootForTesting(root);
  center_ = ConfDataCenter::GetInstance(true);
  center_->parameters()->language = "en";
  center_->parameters()->room_id = room_id;
  EXPECT_TRUE(center_->Init(nullptr));
  InstallMainframeFactory();
  SetVideoAreaFactory([](int frame_index, QWidget* parent) -> ConfFrameVideoArea* {
    auto* area = new TestVideoArea(frame_index, parent);
    VideoAreas()[frame_index] = area;
    return area;
  });
}

MainframeTestEnv::~MainframeTestEnv() {
  SetVideoAreaFactory(nullptr);
  VideoAreas().clear();
  // A test that ended the conference has no data center left.
  if (ConfDataCenter* center = ConfDataCenter::GetInstance(false)) {
    // The test ends the conference: the primary frame asks nothing.
    center->SetLeavingConference(true);
    for (int key : center->GetMainframeKeys()) {
      if (ConfMainframeHost* frame = center->FindMainframe(key))
        frame->window()->close();
    }
    FlushDeferredDeletes();
    InstallMainframeFactory(false);
    if (ConfDataCenter* still = ConfDataCenter::GetInstance(false)) {
      still->Uninit();
      ConfDataCenter::DestroyInstance();
    }
  }
  ConfDataCenter::SetProgramRootForTesting(std::nullopt);
}

ConfControlCenter* MainframeTestEnv::control() const {
  return center_->control_center();
}

void FlushDeferredDeletes() {
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QCoreApplication::processEvents();
}

}  // namespace conf
