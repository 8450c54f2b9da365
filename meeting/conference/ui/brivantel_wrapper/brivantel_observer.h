// brivantel::Observer: what the owner of a conference hears of its life.
// The program's entry point leaves Qt's event loop when the conference is
// gone; a launcher that embeds the client may do something else.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_BRIVANTEL_OBSERVER_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_BRIVANTEL_OBSERVER_H_

namespace brivantel {

class Observer {
 public:
  // The main window is up and the room entry under way.
  virtual void OnConferenceStarted() {}
  // The windows, the data center and the engine are gone.
  virtual void OnConferenceDestroyed() {}

 protected:
  virtual ~Observer() = default;
};

}  // namespace brivantel

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_BRIVANTEL_OBSERVER_H_
