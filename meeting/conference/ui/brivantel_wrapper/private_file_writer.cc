#include "meeting/conference/ui/brivantel_wrapper/private_file_writer.h"

#include <QSaveFile>
#include <QString>

namespace conf {

bool WritePrivateFileAtomically(const base::FilePath& path,
                                std::string_view data) {
  QSaveFile file(QString::fromStdString(path.value()));
  // Owner-only before the first byte is written.
  if (!file.open(QIODevice::WriteOnly))
    return false;
  if (!file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner) ||
      file.write(data.data(), static_cast<qint64>(data.size())) !=
          static_cast<qint64>(data.size())) {
    file.cancelWriting();
    return false;
  }
  return file.commit();
}

}  // namespace conf
