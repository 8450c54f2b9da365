// The fixture of the room tests of the conference whiteboard window: the
// whiteboard views' room fixture, with the window the library makes over
// the room's started whiteboard in a plain top-level window instead of the
// bare view set. UI thread only.
#ifndef TESTS_INTEGRATION_TESTS_XCB_WHITEBOARD_WINDOW_ROOM_H_
#define TESTS_INTEGRATION_TESTS_XCB_WHITEBOARD_WINDOW_ROOM_H_

#include <QTest>
#include <QWidget>

#include <memory>

#include <gtest/gtest.h>

#include "meeting/conference/ui/whiteboard_wrapper/init_whiteboard_wrapper.h"
#include "meeting/conference/ui/whiteboard_wrapper/whiteboard_window.h"
#include "tests/integration/tests/xcb/whiteboard_views_room.h"

namespace conf {

class WhiteboardWindowRoomFixture : public WhiteboardViewsRoomTest {
 protected:
  void TearDown() override {
    // The window before the data center that owns the view set, which the
    // library destroys itself.
    top_.reset();
    for (auto& [account, client] : clients_)
      client->Kill();
    clients_.clear();
    ControlCenterRoomTest::TearDown();
  }

  // Chair enters and shows the whiteboard window.
  void EnterChairWithWindow() {
    ASSERT_NO_FATAL_FAILURE(EnterChair());
    top_ = std::make_unique<QWidget>();
    top_->move(20, 20);
    top_->resize(1280, 820);
    window_ =
        static_cast<WhiteboardWindow*>(CreateWhiteboardWindow(top_.get()));
    ASSERT_NE(window_, nullptr) << "the room's whiteboard did not start";
    top_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(top_.get()));
  }

  std::unique_ptr<QWidget> top_;
  WhiteboardWindow* window_ = nullptr;
};

}  // namespace conf

#endif  // TESTS_INTEGRATION_TESTS_XCB_WHITEBOARD_WINDOW_ROOM_H_
