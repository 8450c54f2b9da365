// The real program as an end-to-end test or a benchmark starts it: through
// the test launcher with a pattern camera of a tint, entering a room of the
// loopback servers as an account, its parameters in a file only this user
// may read and the user's settings (the sound devices, when given) in a
// folder of the caller's, on the X display of DISPLAY; and where the
// launcher reports the program's video areas and whiteboard controls.
#ifndef TESTS_INTEGRATION_E2E_UI_CLIENT_LAUNCH_H_
#define TESTS_INTEGRATION_E2E_UI_CLIENT_LAUNCH_H_

#include <xcb/xcb.h>

#include <cstddef>
#include <map>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "base/file_path.h"
#include "tests/integration/e2e/launched_program.h"
#include "tests/integration/e2e/x_display_driver.h"
#include "tests/server/room_description.h"
#include "tests/server/test_server.h"

namespace integration {

struct UiClientLaunch {
  // The test launcher's path.
  std::string launcher;
  std::string account;
  // The chroma of the launcher's pattern camera.
  int tint_u = 128;
  int tint_v = 128;
  // The microphone and loudspeaker the user's settings choose; the
  // program's own choice when empty.
  std::string input_device;
  std::string output_device;
  // More of the user's settings, merged over the sound devices' (an
  // object in the settings file's own form).
  nlohmann::json settings = nlohmann::json::object();
  // LeakSanitizer's suppressions for the program.
  std::string lsan_suppressions;
};

// Starts the program as `launch` says in `room` of `server`, its files
// under `dir`; false with the reason in `error`.
bool StartUiClient(const UiClientLaunch& launch,
                   const testserver::TestServer& server,
                   const testserver::RoomDescription& room,
                   const base::FilePath& dir,
                   LaunchedProgram* program,
                   std::string* error);

// Reads the launcher's "video_area window=... x= y= width= height=" lines
// of one program as they come.
class VideoAreaReports {
 public:
  explicit VideoAreaReports(LaunchedProgram* program) : program_(program) {}

  // Where the video area of `window` is in the window, as the launcher
  // last reported it; nullopt before any report.
  std::optional<ScreenRect> InWindow(xcb_window_t window);
  // The video area of `window` on the screen: its place in the window
  // moved by the window's place; nullopt while either is not known or the
  // area is empty.
  std::optional<ScreenRect> OnScreen(XDisplayDriver* x, xcb_window_t window);

 private:
  LaunchedProgram* const program_;
  size_t lines_read_ = 0;
  std::optional<ScreenRect> last_;
};

// Reads the launcher's "widget_area name=... window=... x= y= width=
// height= checked=" lines of one program (the whiteboard's controls) as they
// come.
class WidgetAreaReports {
 public:
  explicit WidgetAreaReports(LaunchedProgram* program) : program_(program) {}

  // The control `name` on the screen: its place in the last window that
  // reported it shown, moved by that window's place; nullopt while it is
  // not shown or the window's place is not known.
  std::optional<ScreenRect> OnScreen(XDisplayDriver* x,
                                     const std::string& name);
  // Whether the control `name` is shown and checked, as last reported.
  bool Checked(const std::string& name);

 private:
  struct Shown {
    xcb_window_t window = XCB_NONE;
    ScreenRect area;
    bool checked = false;
  };
  void ReadNew();

  LaunchedProgram* const program_;
  size_t lines_read_ = 0;
  // Per name, the window that last reported the control shown and where.
  std::map<std::string, Shown> shown_;
};

}  // namespace integration

#endif  // TESTS_INTEGRATION_E2E_UI_CLIENT_LAUNCH_H_
