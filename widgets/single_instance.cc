#include "widgets/single_instance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QByteArray>
#include <QLocalServer>
#include <QLocalSocket>

#include <cerrno>
#include <cstring>

#include "base/eintr_wrapper.h"
#include "base/logging.h"

namespace {

// How long a second instance waits for the owner to accept its connection.
constexpr int kProbeTimeoutMs = 500;
// How long the owner reads a new connection before it activates.
constexpr int kActivationReadMs = 1000;

// A folder that only this user can enter: it exists (or was just made), is a
// real directory owned by the user, and grants nothing to group or others.
bool IsPrivateFolder(const QByteArray& path) {
  struct stat st;
  if (::lstat(path.constData(), &st) != 0)
    return false;
  return S_ISDIR(st.st_mode) && st.st_uid == ::getuid() &&
         (st.st_mode & 077) == 0;
}

QString EndpointFolder() {
  const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
  if (!runtime.isEmpty() && runtime.startsWith('/')) {
    if (IsPrivateFolder(runtime))
      return QString::fromLocal8Bit(runtime);
    LOG(ERROR) << "brivantel_ XDG_RUNTIME_DIR is not a private folder: "
               << runtime.constData();
    return QString();
  }
  const QByteArray fallback =
      "/tmp/brivantel-" + QByteArray::number(::getuid());
  if (::mkdir(fallback.constData(), 0700) != 0 && errno != EEXIST) {
    LOG(ERROR) << "brivantel_ cannot create " << fallback.constData() << ": "
               << std::strerror(errno);
    return QString();
  }
  if (!IsPrivateFolder(fallback)) {
    LOG(ERROR) << "brivantel_ " << fallback.constData()
               << " is not a private folder of this user";
    return QString();
  }
  return QString::fromLocal8Bit(fallback);
}

}  // namespace

QString SingleInstance::EndpointPath(const QString& name) {
  if (name.isEmpty() || name.contains('/') || name == "." || name == "..")
    return QString();
  const QString folder = EndpointFolder();
  if (folder.isEmpty())
    return QString();
  return folder + '/' + name;
}

SingleInstance::SingleInstance(const QString& name) : name_(name) {
  Claim();
}

SingleInstance::~SingleInstance() {
  // The server goes first so that no newcomer connects to an endpoint whose
  // owner has already given up the lock.
  delete server_;
  server_ = nullptr;
  if (lock_fd_ >= 0)
    ::close(lock_fd_);
}

bool SingleInstance::IsListening() const {
  return server_ && server_->isListening();
}

void SingleInstance::Claim() {
  const QString endpoint = EndpointPath(name_);
  if (endpoint.isEmpty()) {
    LOG(ERROR) << "brivantel_ no endpoint for the single-instance name "
               << name_.toStdString();
    return;
  }
  const QByteArray lock_path = (endpoint + ".lock").toLocal8Bit();
  lock_fd_ = base::HandleEintr([&] {
    return ::open(lock_path.constData(),
                  O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  });
  if (lock_fd_ < 0) {
    LOG(ERROR) << "brivantel_ cannot open " << lock_path.constData() << ": "
               << std::strerror(errno);
    return;
  }
  if (base::HandleEintr([&] { return ::flock(lock_fd_, LOCK_EX | LOCK_NB); }) !=
      0) {
    // Someone holds the lock: a live owner. Connecting is the activation
    // request; an owner too slow to accept it is still the owner.
    ::close(lock_fd_);
    lock_fd_ = -1;
    running_ = true;
    QLocalSocket socket;
    socket.connectToServer(endpoint, QIODevice::ReadWrite);
    if (!socket.waitForConnected(kProbeTimeoutMs)) {
      LOG(WARNING) << "brivantel_ the running instance did not answer: "
                   << socket.errorString().toStdString();
    }
    return;
  }

  // This process holds the lock, so whatever endpoint lies there belongs to
  // a dead owner.
  QLocalServer::removeServer(endpoint);
  server_ = new QLocalServer(this);
  server_->setSocketOptions(QLocalServer::UserAccessOption);
  connect(server_, &QLocalServer::newConnection, this,
          &SingleInstance::slot_NewLocalConnection);
  if (!server_->listen(endpoint)) {
    LOG(ERROR) << "brivantel_ cannot listen on " << endpoint.toStdString()
               << ": " << server_->errorString().toStdString();
  }
}

void SingleInstance::slot_NewLocalConnection() {
  QLocalSocket* connection =
      server_ ? server_->nextPendingConnection() : nullptr;
  if (!connection)
    return;
  // A newcomer sends nothing; this returns once it hangs up.
  connection->waitForReadyRead(kActivationReadMs);
  delete connection;
  emit sig_ActivateWindow();
}
