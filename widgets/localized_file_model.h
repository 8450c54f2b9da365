// The file list of Qt's file dialog with its sizes and dates written in the
// program's locale: Qt's file system model writes them in the system's
// (QLocale::system()), which the program's language does not change, so a
// Chinese run showed "858 bytes" and "31 Dec 2026". Everything else passes
// through unchanged. UI thread only.
#ifndef WIDGETS_LOCALIZED_FILE_MODEL_H_
#define WIDGETS_LOCALIZED_FILE_MODEL_H_

#include <QIdentityProxyModel>
#include <QLocale>
#include <QModelIndex>
#include <QVariant>

class QObject;

class LocalizedFileModel : public QIdentityProxyModel {
 public:
  // The columns of QFileSystemModel it writes anew.
  static constexpr int kSizeColumn = 1;
  static constexpr int kDateColumn = 3;

  LocalizedFileModel(const QLocale& locale, QObject* parent);

  // Over a QFileSystemModel: a file's size (a folder's stays empty) and
  // every entry's modification time, in the locale; the source's text for
  // anything else and over another model.
  QVariant data(const QModelIndex& index, int role) const override;

 private:
  const QLocale locale_;
};

#endif  // WIDGETS_LOCALIZED_FILE_MODEL_H_
