#include "meeting/conference/ui/brivantel_wrapper/conf_translations.h"

#include <QCoreApplication>
#include <QLocale>

#include "meeting/conference/ui/brivantel_wrapper/conf_resources.h"

namespace conf {

namespace {

QPointer<QTranslator> Install(const QString& file) {
  auto* translator = new QTranslator(QCoreApplication::instance());
  // A missing file leaves the translator empty; it is installed all the
  // same, so that removing it later is the same for every language.
  translator->load(file);
  QCoreApplication::installTranslator(translator);
  return translator;
}

}  // namespace

QString ConfLanguageFor(const std::string& parameter) {
  if (parameter == "zh-TW" || parameter == "en")
    return QString::fromStdString(parameter);
  return QStringLiteral("zh-CN");
}

void ConfTranslators::Load(const base::FilePath& resources_dir,
                           const std::string& language) {
  InitConfResources();
  Remove();
  const QString l = ConfLanguageFor(language);
  // Qt writes numbers, sizes and dates (its file dialog's among them) in
  // the default locale, the system's unless the program says otherwise.
  QLocale::setDefault(QLocale(l));
  qt_ = Install(":/lang/res/lang/qt_" + l + ".qm");
  qt_base_ = Install(":/lang/res/lang/qtbase_" + l + ".qm");
  application_ = Install(QString::fromStdString(
      resources_dir.AppendASCII("brivantel")
          .AppendASCII("lang")
          .AppendASCII("brivantel_" + l.toStdString() + ".lang")
          .value()));
  errors_ = Install(QString::fromStdString(
      resources_dir.AppendASCII("error_" + l.toStdString() + ".lang").value()));
}

void ConfTranslators::Remove() {
  for (QPointer<QTranslator>* translator :
       {&errors_, &application_, &qt_, &qt_base_}) {
    if (*translator)
      QCoreApplication::removeTranslator(*translator);
    *translator = nullptr;
  }
}

}  // namespace conf
