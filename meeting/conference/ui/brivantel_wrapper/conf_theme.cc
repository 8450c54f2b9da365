#include "meeting/conference/ui/brivantel_wrapper/conf_theme.h"

#include <QFile>

#include <atomic>
#include <utility>

#include "base/file_util.h"
#include "base/logging.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_resources.h"

namespace conf {

namespace {

std::atomic<int> g_missing_sheet_loads{0};

// A style sheet is text up to its first NUL byte.
QString ReadSheet(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    return QString();
  const QByteArray bytes = file.readAll();
  const int nul = bytes.indexOf('\0');
  return QString::fromLatin1(nul < 0 ? bytes : bytes.left(nul));
}

}  // namespace

ConfTheme::ConfTheme(base::FilePath resources_dir, std::string theme)
    : resources_dir_(std::move(resources_dir)), theme_(std::move(theme)) {}

QString ConfTheme::ThemeFolder() const {
  if (IsDarkTheme())
    return QStringLiteral("dark");
  if (IsClassicTheme())
    return QStringLiteral("classic");
  return QStringLiteral("light");
}

QString ConfTheme::LoadStyleSheet(const QString& file_name) const {
  const base::FilePath on_disk = resources_dir_.AppendASCII("brivantel")
                                     .AppendASCII("qss")
                                     .AppendASCII(ThemeFolder().toStdString())
                                     .Append(file_name.toStdString());
  if (base::PathExists(on_disk))
    return ReadSheet(QString::fromStdString(on_disk.value()));
  InitConfResources();
  const QString embedded = GetThemeImagePath("qss/" + file_name);
  if (!QFile::exists(embedded)) {
    // A sheet the code asks for and no theme ships leaves its window bare:
    // a fault of the program, which the tests count.
    ++g_missing_sheet_loads;
    LOG(ERROR) << "the " << ThemeFolder().toStdString()
               << " theme has no style sheet " << file_name.toStdString();
    return QString();
  }
  return ReadSheet(embedded);
}

int ConfTheme::MissingStyleSheetLoads() {
  return g_missing_sheet_loads.load();
}

QString ConfTheme::GetThemeImagePath(const QString& name) const {
  const QString folder = ThemeFolder();
  return ":/" + folder + "/res/" + folder + "/" + name;
}

base::FilePath ConfTheme::GetSkinDir() const {
  return resources_dir_.AppendASCII("brivantel").AppendASCII("skin");
}

base::FilePath ConfTheme::GetThemeSkinDir() const {
  if (IsDarkTheme())
    return GetSkinDir().AppendASCII("dark");
  if (IsClassicTheme())
    return GetSkinDir().AppendASCII("classic");
  return GetSkinDir();
}

base::FilePath ConfTheme::GetSoundDir() const {
  return resources_dir_.AppendASCII("brivantel").AppendASCII("sound");
}

}  // namespace conf
