// The data center's record of one participant's video as this client shows
// it: which of the account's video devices some window refers to, the
// window that shows each device in each frame, and how many views of each
// remote device are open. The counts let several windows show one remote
// camera while the business module is asked once to open that video (at
// the first view) and once to close it (when the last view goes).
//
// Callers count only other participants' devices: the own account's local
// video never reaches OpenVideo or CloseVideo. To show a device in a frame
// they take FindDeviceWindow(device, frame, true), refuse when it already
// has a view, open the video in the cell, call OpenVideo once and store
// the cell and kind; to close it they clear the view and call CloseVideo
// once. A move opens the new view before it closes the old one.
//
// The answers of the business module are not looked at: a refused open
// still counts the view, so that the matching close sends the close
// request. Entries are never removed one by one; a closed video leaves its
// window entry with a null view. Destroying the record drops open counts
// without close requests. Lives on the UI thread with the data center.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_CONF_ACCOUNT_INFO_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_CONF_ACCOUNT_INFO_H_

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/sequence_checker.h"
#include "meeting/conference/common/attendee_wrapper.h"

namespace conf {

class Business;
class VideoContainer;

class ConfAccountInfo {
 public:
  // The engine's business interface at the moment of a request, or null
  // when there is no engine; asked at each open and close, so the record
  // never holds an interface beyond the engine's life.
  using BusinessSource = std::function<Business*()>;

  struct WindowEntry {
    // Stored by the opener of the window (the kind of window it opened);
    // never read here.
    int32_t kind = 0;
    // The video cell showing the device in this frame; not owned, null
    // when no window of the frame shows it.
    VideoContainer* view = nullptr;
  };

  struct DeviceEntry {
    uint32_t device_id = kNoVideoDevice;
    // By frame index (main frame or screen).
    std::map<int32_t, std::unique_ptr<WindowEntry>> windows;
  };

  ConfAccountInfo(std::string account, BusinessSource business);
  ConfAccountInfo(const ConfAccountInfo&) = delete;
  ConfAccountInfo& operator=(const ConfAccountInfo&) = delete;
  virtual ~ConfAccountInfo();

  const std::string& account() const { return account_; }

  // The entry of the device; with `create` a missing one is appended. The
  // no-device identity (all ones) is never an entry. Entries live as long
  // as this record.
  DeviceEntry* FindDevice(uint32_t device, bool create);
  // Every device entry, in the order they were first made.
  std::vector<DeviceEntry*> GetDevices() const;
  // The window entry of the device in the frame; with `create` the device
  // entry and the window entry are made when missing.
  WindowEntry* FindDeviceWindow(uint32_t device, int32_t frame, bool create);

  // One more open view of the remote device; the first asks the business
  // module to open its video.
  void OpenVideo(uint32_t device);
  // One open view less; the last asks the business module to close the
  // video. Nothing for a device without open views.
  void CloseVideo(uint32_t device);
  // The open views of the device, 0 when none.
  int32_t GetOpenCount(uint32_t device) const;

 private:
  const std::string account_;
  const BusinessSource business_;
  std::vector<std::unique_ptr<DeviceEntry>> devices_;
  // Only devices with at least one open view.
  std::map<uint32_t, int32_t> open_counts_;
  SEQUENCE_CHECKER(sequence_checker_);
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_CONF_ACCOUNT_INFO_H_
