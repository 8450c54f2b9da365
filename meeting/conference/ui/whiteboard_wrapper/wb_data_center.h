// The whiteboard window's data center: one per process, made on request
// and torn down by its launcher. This build has no whiteboard UI, so there
// is nothing for it to hold yet; InitWhiteboardWrapper does not make it.
//
// UI thread only.
#ifndef MEETING_CONFERENCE_UI_WHITEBOARD_WRAPPER_WB_DATA_CENTER_H_
#define MEETING_CONFERENCE_UI_WHITEBOARD_WRAPPER_WB_DATA_CENTER_H_

class WbDataCenter {
 public:
  // The data center; with `create`, made when missing. Null otherwise.
  static WbDataCenter* GetInstance(bool create);
  // Uninitialises, deletes and forgets the data center; nothing when there
  // is none.
  static void DestroyInstance();

  WbDataCenter(const WbDataCenter&) = delete;
  WbDataCenter& operator=(const WbDataCenter&) = delete;

  bool IsInitialized() const { return initialized_; }
  // Drops what initialisation made and marks the data center
  // uninitialised; nothing when it is not initialised.
  void Uninitialize();

 private:
  WbDataCenter() = default;
  ~WbDataCenter() = default;

  bool initialized_ = false;
};

#endif  // MEETING_CONFERENCE_UI_WHITEBOARD_WRAPPER_WB_DATA_CENTER_H_
