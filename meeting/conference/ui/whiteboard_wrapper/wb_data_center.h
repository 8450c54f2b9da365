// The whiteboard window's data center: one per process, made on request
// and torn down by its launcher. Initialised once with the program folder,
// the engine's whiteboard, the user's settings, the language and the
// theme; it then holds the settings, the signal hub with the host and the
// wrapper of the whiteboard views, and serves the windows their style
// sheets and translations.
//
// UI thread only.
#ifndef MEETING_CONFERENCE_UI_WHITEBOARD_WRAPPER_WB_DATA_CENTER_H_
#define MEETING_CONFERENCE_UI_WHITEBOARD_WRAPPER_WB_DATA_CENTER_H_

#include <QString>

#include <string>

#include "meeting/conference/ui/whiteboard_wrapper/wb_launcher_observer.h"

namespace conf {
class Whiteboard;
}  // namespace conf

class QTranslator;
class WbControlCenter;
class WbSettingData;
class WhiteboardWrapper;

class WbDataCenter {
 public:
  // The data center; with `create`, made when missing. Null otherwise.
  static WbDataCenter* GetInstance(bool create);
  // Uninitialises, deletes and forgets the data center; nothing when there
  // is none.
  static void DestroyInstance();

  WbDataCenter(const WbDataCenter&) = delete;
  WbDataCenter& operator=(const WbDataCenter&) = delete;

  // True at once when already initialised; false, logged, when the views
  // could not be made (no whiteboard or no engine).
  bool Init(const QString& root,
            conf::Whiteboard* whiteboard,
            const wb_launcher::WhiteboardSetting& setting,
            const QString& language,
            const QString& theme,
            wb_launcher::Observer* host);
  bool IsInitialized() const { return initialized_; }
  // Drops what initialisation made and marks the data center
  // uninitialised; nothing when it is not initialised.
  void Uninitialize();

  // `file_name` of the theme's folder under the root's resources, else the
  // built-in copy ("general.qss" is the program's own, of the conference's
  // folders); empty, logged as an error and counted when neither exists.
  QString LoadStyleSheet(const QString& file_name) const;
  // How many loads in this process asked for a sheet that does not exist.
  static int MissingStyleSheetLoads();
  // The built-in resource of the theme at `relative`.
  QString ResourcePath(const QString& relative) const;
  bool IsDarkTheme() const { return theme_ == "dark"; }
  bool IsClassicTheme() const { return theme_ == "classic"; }

  const QString& root() const { return root_; }
  const std::string& language() const { return language_; }
  const std::string& theme() const { return theme_; }
  WbSettingData* setting() const { return setting_; }
  WbControlCenter* control_center() const { return control_center_; }
  WhiteboardWrapper* wrapper() const { return wrapper_; }
  // The item kind and line ends last chosen for drawing.
  int graphical_tool() const { return graphical_tool_; }
  void set_graphical_tool(int tool) { graphical_tool_ = tool; }
  int arrow_kind() const { return arrow_kind_; }
  void set_arrow_kind(int kind) { arrow_kind_ = kind; }

 private:
  WbDataCenter();
  virtual ~WbDataCenter();

  void LoadTranslations();

  QString root_;
  std::string language_ = "zh-CN";
  std::string theme_ = "light";
  WbSettingData* setting_ = nullptr;
  bool initialized_ = false;
  WhiteboardWrapper* wrapper_ = nullptr;
  WbControlCenter* control_center_ = nullptr;
  QTranslator* translator_ = nullptr;
  int graphical_tool_ = 1;
  int arrow_kind_ = 0;
};

#endif  // MEETING_CONFERENCE_UI_WHITEBOARD_WRAPPER_WB_DATA_CENTER_H_
