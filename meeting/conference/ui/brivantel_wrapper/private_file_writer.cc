#include "meeting/conference/ui/brivantel_wrapper/private_file_writer.h"

#include <errno.h>
#include <sys/stat.h>

#include <QSaveFile>
#include <QString>

namespace conf {

bool WritePrivateFileAtomically(const base::FilePath& path,
                                std::string_view data) {
  // QSaveFile follows a link and renames its temporary file over whatever
  // the link ends at: a link to /dev/zero, in a process that may write to
  // /dev, would put a regular file holding these bytes in the place of the
  // device for every program of the machine.
  struct stat info = {};
  if (stat(path.value().c_str(), &info) == 0) {
    if (!S_ISREG(info.st_mode))
      return false;
  } else if (errno != ENOENT) {
    return false;
  }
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
