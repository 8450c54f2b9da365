#include "tests/integration/e2e/ui_client_launch.h"

#include <sys/stat.h>

#include <cinttypes>
#include <cstdio>
#include <vector>

#include <nlohmann/json.hpp>

#include "base/file_util.h"
#include "base/md5.h"
#include "base/time.h"

namespace integration {

namespace {

using nlohmann::json;

bool WriteOwnerOnly(const base::FilePath& path, const std::string& text) {
  if (!base::WriteFile(path, text))
    return false;
  return chmod(path.value().c_str(), 0600) == 0;
}

}  // namespace

bool StartUiClient(const UiClientLaunch& launch,
                   const testserver::TestServer& server,
                   const testserver::RoomDescription& room,
                   const base::FilePath& dir,
                   LaunchedProgram* program,
                   std::string* error) {
  const base::FilePath user = dir.AppendASCII("user");
  const bool devices =
      !launch.input_device.empty() || !launch.output_device.empty();
  if (devices || !launch.settings.empty()) {
    const base::FilePath settings_dir = user.AppendASCII("config")
                                            .AppendASCII("brivantel")
                                            .AppendASCII(launch.account);
    json settings = {{"version", "7.1"}};
    if (devices) {
      settings["audio"] = {{"input_guid", launch.input_device},
                           {"output_guid", launch.output_device},
                           {"auto_use_new_input_audio_device", false},
                           {"auto_use_new_output_audio_device", false}};
    }
    settings.merge_patch(launch.settings);
    if (!base::CreateDirectory(settings_dir) ||
        !base::WriteFile(settings_dir.AppendASCII("user_config.json"),
                         settings.dump())) {
      *error = "the user's settings could not be written";
      return false;
    }
  }
  const json parameters = {
      {"base",
       {{"conf_json", server.access_address_list()},
        {"room_id", room.conference_id},
        {"room_token", room.token},
        {"room_password", base::MD5String(room.password)},
        {"room_password_md5", true},
        {"account_org_id", "1"},
        {"account", launch.account}}},
      {"language", "en"},
      {"user_config_path", user.AppendASCII("config").value()},
      {"user_data_path", user.AppendASCII("data").value()}};
  const base::FilePath parameter_file = dir.AppendASCII("parameters.json");
  if (!WriteOwnerOnly(parameter_file, parameters.dump())) {
    *error = "the parameter file could not be written";
    return false;
  }
  // The program's single-instance endpoint lives in the runtime folder: a
  // private one per start keeps programs of tests that run side by side
  // from taking each other for a running instance.
  const base::FilePath runtime = dir.AppendASCII("runtime");
  if (!base::CreateDirectory(runtime) ||
      chmod(runtime.value().c_str(), 0700) != 0) {
    *error = "the runtime folder could not be made";
    return false;
  }
  std::vector<std::string> environment = {
      "QT_QPA_PLATFORM=xcb", "XDG_RUNTIME_DIR=" + runtime.value(),
      // The windows draw without OpenGL, so Qt's GLX integration (and the
      // driver it would load) stays out of the process.
      "QT_XCB_GL_INTEGRATION=none",
      "XDG_CONFIG_HOME=" + dir.AppendASCII("xdg").value(),
      "XDG_DATA_HOME=" + dir.AppendASCII("xdg-data").value()};
  if (!launch.lsan_suppressions.empty())
    environment.push_back("LSAN_OPTIONS=suppressions=" +
                          launch.lsan_suppressions);
  return program->Start(launch.launcher,
                        {"--fake-camera=" + std::to_string(launch.tint_u) +
                             "," + std::to_string(launch.tint_v),
                         "-path=" + parameter_file.value()},
                        environment, error);
}

std::optional<ScreenRect> VideoAreaReports::InWindow(xcb_window_t window) {
  while (std::optional<std::string> line = program_->WaitForLine(
             [](const std::string& text) {
               return text.find("video_area window=") != std::string::npos;
             },
             &lines_read_, base::TimeDelta())) {
    uintmax_t id = 0;
    ScreenRect area;
    if (std::sscanf(line->c_str() + line->find("video_area window="),
                    "video_area window=%" SCNuMAX
                    " x=%d y=%d width=%d height=%d",
                    &id, &area.x, &area.y, &area.width, &area.height) == 5 &&
        id == window) {
      last_ = area;
    }
  }
  return last_;
}

std::optional<ScreenRect> VideoAreaReports::OnScreen(XDisplayDriver* x,
                                                     xcb_window_t window) {
  std::optional<ScreenRect> area = InWindow(window);
  std::optional<ScreenRect> place = x->Geometry(window);
  if (!area || !place || area->width <= 0 || area->height <= 0)
    return std::nullopt;
  return ScreenRect{place->x + area->x, place->y + area->y, area->width,
                    area->height};
}

void WidgetAreaReports::ReadNew() {
  while (std::optional<std::string> line = program_->WaitForLine(
             [](const std::string& text) {
               return text.find("widget_area name=") != std::string::npos;
             },
             &lines_read_, base::TimeDelta())) {
    char name[128] = {};
    uintmax_t id = 0;
    ScreenRect area;
    int checked = 0;
    if (std::sscanf(line->c_str() + line->find("widget_area name="),
                    "widget_area name=%127s window=%" SCNuMAX
                    " x=%d y=%d width=%d height=%d checked=%d",
                    name, &id, &area.x, &area.y, &area.width, &area.height,
                    &checked) != 7) {
      continue;
    }
    const auto window = static_cast<xcb_window_t>(id);
    auto known = shown_.find(name);
    if (area.width > 0 && area.height > 0)
      shown_[name] = {window, area, checked != 0};
    else if (known != shown_.end() && known->second.window == window)
      shown_.erase(known);
  }
}

std::optional<ScreenRect> WidgetAreaReports::OnScreen(XDisplayDriver* x,
                                                      const std::string& name) {
  ReadNew();
  auto known = shown_.find(name);
  if (known == shown_.end())
    return std::nullopt;
  std::optional<ScreenRect> place = x->Geometry(known->second.window);
  if (!place)
    return std::nullopt;
  const ScreenRect& area = known->second.area;
  return ScreenRect{place->x + area.x, place->y + area.y, area.width,
                    area.height};
}

bool WidgetAreaReports::Checked(const std::string& name) {
  ReadNew();
  auto known = shown_.find(name);
  return known != shown_.end() && known->second.checked;
}

}  // namespace integration
