// The user interface's theme: "dark", "classic", or the light theme for any
// other start-up parameter. Style sheets are read from the program's
// resources folder first and from the embedded resources second; images
// are named by their embedded paths.
//
// Lives on the UI thread with the data center.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_CONF_THEME_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_CONF_THEME_H_

#include <QString>

#include <string>

#include "base/file_path.h"

namespace conf {

class ConfTheme {
 public:
  ConfTheme(base::FilePath resources_dir, std::string theme);

  bool IsDarkTheme() const { return theme_ == "dark"; }
  bool IsClassicTheme() const { return theme_ == "classic"; }

  // The sheet "<resources>/brivantel/qss/<theme>/<name>" when that file
  // exists (even empty), else the embedded one; Latin-1 up to the first
  // NUL; empty when it cannot be read. A sheet that is neither on disk nor
  // embedded is logged as an error and counted.
  QString LoadStyleSheet(const QString& file_name) const;
  // How many loads in this process asked for a sheet that does not exist.
  static int MissingStyleSheetLoads();
  // ":/<theme>/res/<theme>/<name>".
  QString GetThemeImagePath(const QString& name) const;

  base::FilePath GetSkinDir() const;
  // The skin folder's "dark" or "classic", the skin folder itself for the
  // light theme.
  base::FilePath GetThemeSkinDir() const;
  base::FilePath GetSoundDir() const;

 private:
  // "dark", "classic" or "light".
  QString ThemeFolder() const;

  const base::FilePath resources_dir_;
  const std::string theme_;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_CONF_THEME_H_
