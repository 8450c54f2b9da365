// Lets exactly one process of a user own a named local endpoint. The first
// guard under a name becomes the owner and listens; a later one finds the
// owner, reports IsRunning() and, by connecting alone, makes the owner emit
// sig_ActivateWindow() (no data is exchanged).
//
// The endpoint is a Unix-domain socket "<dir>/<name>", where <dir> is
// $XDG_RUNTIME_DIR or else a private 0700 folder of the user under /tmp; the
// socket is owner-only, so another user's endpoint is never found or
// removed. Claiming the name is atomic: the guard takes an exclusive flock on
// "<dir>/<name>.lock" before it probes or listens, and the owner holds it for
// its life. A held lock therefore means a live owner, however slow it is to
// answer; only the lock holder removes a stale endpoint left by a dead owner.
//
// The constructor does all the work. UI thread only.
#ifndef WIDGETS_SINGLE_INSTANCE_H_
#define WIDGETS_SINGLE_INSTANCE_H_

#include <QObject>
#include <QString>

class QLocalServer;

class SingleInstance : public QObject {
  Q_OBJECT

 public:
  explicit SingleInstance(const QString& name);
  ~SingleInstance() override;

  SingleInstance(const SingleInstance&) = delete;
  SingleInstance& operator=(const SingleInstance&) = delete;

  // True: another live process owns the name.
  bool IsRunning() const { return running_; }
  // True: this process owns the name and its endpoint accepts connections.
  // False in a second instance, and in an owner whose listening failed (the
  // failure is logged).
  bool IsListening() const;

  // The endpoint's full path for `name`; empty when no private folder can
  // be had or the name is not a plain file name.
  static QString EndpointPath(const QString& name);

 signals:
  void sig_ActivateWindow();

 public slots:
  void slot_NewLocalConnection();

 private:
  void Claim();

  bool running_ = false;
  QLocalServer* server_ = nullptr;
  QString name_;
  // The lock file, held open (and locked) for the life of an owner; -1
  // otherwise.
  int lock_fd_ = -1;
};

#endif  // WIDGETS_SINGLE_INSTANCE_H_
