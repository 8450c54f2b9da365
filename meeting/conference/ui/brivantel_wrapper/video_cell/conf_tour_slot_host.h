// conf::TourSlotHost: what a round-tour slot needs of the conference to
// follow the tour. The cells live below the control center and its queue,
// so whoever makes a cell a slot hands it a host; the host connects the
// control center's step signal to the cell and answers for the queue and
// for showing a video in the cell.
//
// UI thread only.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_VIDEO_CELL_CONF_TOUR_SLOT_HOST_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_VIDEO_CELL_CONF_TOUR_SLOT_HOST_H_

#include <cstdint>
#include <string>

namespace conf {

class ConfVideoWindowContainer;

class TourSlotHost {
 public:
  // Routes every tour step (ConfControlCenter::sig_RoundTourNext) to the
  // cell's OnRoundTourNext for as long as the cell lives.
  virtual void ConnectTourSlot(ConfVideoWindowContainer* cell) = 0;
  // The queue entry of the video counts one view less, never below 0.
  virtual void ReleaseTourEntry(const std::string& account,
                                uint32_t device) = 0;
  // Shows the video in the cell in place of what it showed.
  virtual void ShowTourVideo(const std::string& account,
                             uint32_t device,
                             ConfVideoWindowContainer* cell) = 0;

 protected:
  virtual ~TourSlotHost() = default;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_VIDEO_CELL_CONF_TOUR_SLOT_HOST_H_
