#include "meeting/conference/ui/whiteboard_wrapper/wb_data_center.h"

#include <QCoreApplication>
#include <QFile>
#include <QLocale>
#include <QTranslator>

#include <atomic>

#include "meeting/conference/ui/whiteboard_wrapper/wb_control_center.h"
#include "meeting/conference/ui/whiteboard_wrapper/wb_log.h"
#include "meeting/conference/ui/whiteboard_wrapper/wb_setting_data.h"
#include "meeting/conference/ui/whiteboard_wrapper/whiteboard_wrapper.h"

// The built-in sheets and pictures live in this static library: registered
// by hand, as nothing else refers to them.
static void InitBuiltInResources() {
  Q_INIT_RESOURCE(whiteboard_wrapper_resources);
}

namespace {

// Loads of a sheet that no theme ships, in this process.
std::atomic<int> g_missing_sheet_loads{0};

WbDataCenter* g_instance = nullptr;

QString ReadText(QFile* file) {
  if (!file->open(QIODevice::ReadOnly))
    return QString();
  const QByteArray bytes = file->readAll();
  // A sheet ends at its first zero byte.
  const int end = bytes.indexOf('\0');
  return QString::fromUtf8(end < 0 ? bytes : bytes.left(end));
}

}  // namespace

WbDataCenter* WbDataCenter::GetInstance(bool create) {
  if (!g_instance && create)
    g_instance = new WbDataCenter();
  return g_instance;
}

void WbDataCenter::DestroyInstance() {
  if (!g_instance)
    return;
  g_instance->Uninitialize();
  delete g_instance;
  g_instance = nullptr;
}

WbDataCenter::WbDataCenter() {
  InitBuiltInResources();
}

WbDataCenter::~WbDataCenter() {
  delete control_center_;
  delete wrapper_;
  delete setting_;
  // A start that failed after loading the texts leaves them installed.
  if (translator_) {
    QCoreApplication::removeTranslator(translator_);
    delete translator_;
  }
}

bool WbDataCenter::Init(const QString& root,
                        conf::Whiteboard* whiteboard,
                        const wb_launcher::WhiteboardSetting& setting,
                        const QString& language,
                        const QString& theme,
                        wb_launcher::Observer* host) {
  if (initialized_)
    return true;
  root_ = root;
  if (!language.isEmpty())
    language_ = language.toStdString();
  if (!theme.isEmpty())
    theme_ = theme.toStdString();

  delete setting_;
  setting_ = new WbSettingData();
  setting_->CopyFrom(setting);
  LoadTranslations();

  delete control_center_;
  // Both read the data center's current setting and wrapper, whichever
  // start made them.
  control_center_ = new WbControlCenter(
      host, {[this] { return setting_; }, [this] { return wrapper_; }});

  delete wrapper_;
  wrapper_ = new WhiteboardWrapper(whiteboard, [this] { return setting_; });
  if (!wrapper_->views()) {
    // Without the engine's whiteboard there is nothing to show; a later
    // start runs again.
    WB_LOG(LOG_ERROR) << "new wb mgr wrapper failure!";
    delete wrapper_;
    wrapper_ = nullptr;
    return false;
  }
  initialized_ = true;
  return true;
}

void WbDataCenter::Uninitialize() {
  if (!initialized_)
    return;
  WbSettingData* setting = setting_;
  setting_ = nullptr;
  delete setting;
  WbControlCenter* control_center = control_center_;
  control_center_ = nullptr;
  delete control_center;
  WhiteboardWrapper* wrapper = wrapper_;
  wrapper_ = nullptr;
  delete wrapper;
  if (translator_) {
    QCoreApplication::removeTranslator(translator_);
    delete translator_;
    translator_ = nullptr;
  }
  initialized_ = false;
}

QString WbDataCenter::ResourcePath(const QString& relative) const {
  // The conference's own built-in sheets share the theme folders, so the
  // whiteboard's copies lie in a folder of their own.
  const char* pattern = IsDarkTheme()      ? ":/dark/res/dark/wb/%1"
                        : IsClassicTheme() ? ":/classic/res/classic/wb/%1"
                                           : ":/light/res/light/wb/%1";
  return QString::fromLatin1(pattern).arg(relative);
}

QString WbDataCenter::LoadStyleSheet(const QString& file_name) const {
  const char* theme = IsDarkTheme()      ? "dark"
                      : IsClassicTheme() ? "classic"
                                         : "light";
  const QString folder = QString::fromLatin1(theme);
  // The general sheet is the whole program's, so that the whiteboard's
  // dialogs, boxes and menus read as the conference's do in each theme.
  const bool general = file_name == QLatin1String("general.qss");
  QFile disk(general ? root_ + "/resources/brivantel/qss/" + folder + "/" +
                           file_name
                     : root_ + "/resources/wb/qss/" + folder + "/" + file_name);
  if (disk.exists())
    return ReadText(&disk);
  QFile built_in(general
                     ? ":/" + folder + "/res/" + folder + "/qss/" + file_name
                     : ResourcePath("qss/" + file_name));
  if (built_in.exists())
    return ReadText(&built_in);
  // A sheet the code asks for and no theme ships leaves its window bare: a
  // fault of the program, which the tests count.
  ++g_missing_sheet_loads;
  WB_LOG(LOG_ERROR) << "the " << theme
                    << " theme has no whiteboard style sheet "
                    << file_name.toStdString();
  return QString();
}

int WbDataCenter::MissingStyleSheetLoads() {
  return g_missing_sheet_loads.load();
}

void WbDataCenter::LoadTranslations() {
  // Any other language is simplified Chinese.
  const QString language = language_ == "zh-TW" || language_ == "en"
                               ? QString::fromStdString(language_)
                               : QStringLiteral("zh-CN");
  const QString file_name = "whiteboard_wrapper_" + language + ".lang";
  if (translator_) {
    QCoreApplication::removeTranslator(translator_);
    delete translator_;
  }
  // Qt writes sizes and dates (its file dialog's) in the default locale,
  // the system's unless the program says otherwise.
  QLocale::setDefault(QLocale(language));
  translator_ = new QTranslator(QCoreApplication::instance());
  // A file that does not load leaves the English texts.
  if (!translator_->load(root_ + "/resources/wb/lang/" + file_name))
    WB_LOG(LOG_INFO) << "no translation " << file_name.toStdString();
  QCoreApplication::installTranslator(translator_);
}
