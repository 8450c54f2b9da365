// The user interface's language: Qt's own texts, the application's texts
// and the error texts, as four translators installed in the application in
// this order, so that a later one wins for the same text. A translator
// whose file is missing is installed empty and its texts stay in the source
// language.
//
// Lives on the UI thread; the translators belong to the application.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_CONF_TRANSLATIONS_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_CONF_TRANSLATIONS_H_

#include <QPointer>
#include <QString>
#include <QTranslator>

#include <string>

#include "base/file_path.h"

namespace conf {

// "zh-TW" and "en" exactly; every other value, also an empty one, is zh-CN.
QString ConfLanguageFor(const std::string& parameter);

class ConfTranslators {
 public:
  ConfTranslators() = default;
  ConfTranslators(const ConfTranslators&) = delete;
  ConfTranslators& operator=(const ConfTranslators&) = delete;

  // Creates, loads and installs the four translators for |language| (the
  // start-up parameter), with the texts under |resources_dir|, and makes
  // the language's locale (en_US, zh_CN, zh_TW) the default QLocale.
  void Load(const base::FilePath& resources_dir, const std::string& language);
  // Removes them from the application (error texts, application texts, Qt,
  // Qt base) and forgets them; the application still owns them.
  void Remove();

  const QTranslator* qt() const { return qt_; }
  const QTranslator* qt_base() const { return qt_base_; }
  const QTranslator* application() const { return application_; }
  const QTranslator* errors() const { return errors_; }

 private:
  QPointer<QTranslator> qt_;
  QPointer<QTranslator> qt_base_;
  QPointer<QTranslator> application_;
  QPointer<QTranslator> errors_;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_CONF_TRANSLATIONS_H_
