#include "widgets/localized_file_model.h"

#include <QDateTime>
#include <QFileSystemModel>
#include <QString>

LocalizedFileModel::LocalizedFileModel(const QLocale& locale, QObject* parent)
    : QIdentityProxyModel(parent), locale_(locale) {}

QVariant LocalizedFileModel::data(const QModelIndex& index, int role) const {
  const QVariant source = QIdentityProxyModel::data(index, role);
  const int column = index.column();
  const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
  if (role != Qt::DisplayRole || files == nullptr ||
      (column != kSizeColumn && column != kDateColumn) ||
      source.toString().isEmpty())
    return source;
  // Only what the source writes itself: a folder has no size, an entry
  // without a time (a drive not read yet) none.
  const QModelIndex entry = mapToSource(index);
  if (column == kSizeColumn)
    return files->isDir(entry)
               ? source
               : QVariant(locale_.formattedDataSize(files->size(entry)));
  const QDateTime modified = files->lastModified(entry);
  if (!modified.isValid())
    return source;
  return locale_.toString(modified, QLocale::ShortFormat);
}
