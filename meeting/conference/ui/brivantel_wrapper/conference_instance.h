// ConferenceInstance: the object that exists exactly as long as a
// conference runs in the process. It owns the single-instance name, so a
// second start of the program finds it and brings the main window forward,
// and its queued destroy signal is the one road by which a conference ends:
// the primary main window's teardown calls Quit, and on the next turn of the
// event loop the data center, the windows and the engine are taken down
// beneath no running event handler.
//
// StartConference turns a process with Qt and the task kit ready into a
// running conference. UI thread only.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_CONFERENCE_INSTANCE_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_CONFERENCE_INSTANCE_H_

#include <memory>

#include "meeting/conference/ui/brivantel_wrapper/brivantel_observer.h"
#include "meeting/conference/ui/include/startup_parameters.h"
#include "widgets/single_instance.h"

namespace common {
class ClientNetGateway;
}

namespace conf {

// The results of StartConference.
enum StartConferenceResult : int {
  kConferenceStarted = 0,
  // The user left the login dialog or the waiting room.
  kConferenceCancelled = 1,
  kConferenceBadParameters = 2,
  kConferenceInitFailed = 3,
  // A conference runs in this process, or another process owns the name.
  kConferenceAlreadyRunning = 4,
  kConferenceQuitting = 5,
};

// The single-instance name of the program.
inline constexpr char kConferenceInstanceName[] = "brivantel";

class ConferenceInstance : public SingleInstance {
  Q_OBJECT

 public:
  // `callback` may be null; it is not owned.
  explicit ConferenceInstance(brivantel::Observer* callback);
  ~ConferenceInstance() override;

  bool IsQuitting() const { return quitting_; }
  // The main window is up: tells the owner, keeps the display awake.
  void Start();
  // Ends the conference on the next turn of the event loop.
  void Quit();

 signals:
  void sig_Destroy();

 public slots:
  void slot_Destroy();

 private:
  brivantel::Observer* const callback_;
  bool quitting_ = false;
};

// `gateway` may be null (the data center then makes its own); `parameters`
// may be null (read from the command line). Answers a
// StartConferenceResult; on every result but 0, 4 and 5 nothing is left.
int StartConference(common::ClientNetGateway* gateway,
                    brivantel::Observer* callback,
                    std::unique_ptr<StartupParameters> parameters);

// The running instance, made with `callback` when there is none.
ConferenceInstance* GetConferenceInstance(brivantel::Observer* callback);
// Null when no conference exists.
ConferenceInstance* FindConferenceInstance();
void ReleaseConferenceInstance();
// The docked windows, then the data center; nothing without one.
void DestroyConference();

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_CONFERENCE_INSTANCE_H_
