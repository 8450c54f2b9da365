// ConfVideoContainerPanel: the video area of one main frame. It owns the
// container tree of the area's cells under its root window, lays the cells
// out by the frame's screen layout (codes 1 to 20), hands cells to the
// control center when a video is to be shown and takes them back when it
// is closed, and keeps the videos that lost their cell, or found none, in
// a waiting list from which they reopen as soon as cells are free.
//
// The control center keeps which account's device is shown in which cell;
// the panel keeps the cells. The panel registers itself with the data
// center as its frame's video area for its lifetime and follows the
// control center's signals of its frame.
//
// The user works the area with the mouse: a click on a video shows its tool
// strip (after a short wait that tells it from a double click), dragging a
// video onto another swaps the two, a double click pops the video out into
// a window of its own. The panel keeps its popped-out windows, runs the
// round tour's slots on its frame, takes snapshots of its videos, writes
// the host's synchronised arrangement of its cells and windows and follows
// a received one. While the whole area sits in the popped-out container
// window it may be suspended: its videos are then saved and closed, and
// reopened when it resumes.
//
// UI thread only.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_VIDEO_CONTAINER_CONF_VIDEO_CONTAINER_PANEL_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_VIDEO_CONTAINER_CONF_VIDEO_CONTAINER_PANEL_H_

#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include <QWidget>

#include "base/file_path.h"
#include "base/weak_ptr.h"

#include "core/jviews/widget/widget_observer.h"
#include "core/vv/video/device_identity.h"
#include "core/vv/video/video_rotation.h"
#include "core/vv/video/video_setting_codes.h"
#include "meeting/conference/common/pb/conf_sync_state.pb.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_video_area.h"
#include "meeting/conference/ui/brivantel_wrapper/video_cell/conf_tour_slot_host.h"
#include "meeting/conference/ui/brivantel_wrapper/video_cell/conf_video_window_container.h"
#include "meeting/conference/ui/brivantel_wrapper/wrapper/conf_business_wrapper.h"

class QContextMenuEvent;
class QTimer;

namespace conf {

class BaseNativeWindow;
class ConfPopupVideoWindow;

class ConfVideoContainerPanel : public QWidget,
                                public views::WidgetObserver,
                                public ConfBusinessWrapper::Observer,
                                public ConfVideoArea {
 public:
  // A video that should be shown here but has no cell.
  struct VideoRecord {
    std::string account;
    uint32_t device = 0xFFFFFFFFu;
    int kind = ConfVideoWindowContainer::kOrdinary;
    int tour_id = -1;
    int origin = ConfVideoWindowContainer::kOriginUser;
    bool operator==(const VideoRecord&) const = default;
  };

  // How a screen layout code arranges the root.
  struct LayoutSpec {
    int type = -1;
    int fixed = -1;
    bool follows = true;
  };
  static LayoutSpec LayoutOf(int code);
  // The most cells the root takes in `spec`'s layout: the fixed count, the
  // places of layout types 6 to 10, else 25.
  static int CellBound(const LayoutSpec& spec);
  // The most popped-out windows one synchronisation record opens.
  static constexpr int kMaxSyncPopupWindows = 16;
  // How long a click waits to be told from a double click, and how long
  // the tool strip stays.
  static constexpr int kClickDelayMilliseconds = 200;
  static constexpr int kToolStripMilliseconds = 3000;
  // Tests shorten the waits (a negative value restores them); the round
  // tour's interval otherwise comes from the settings, in seconds.
  static void SetClickDelayForTesting(int milliseconds);
  static void SetToolStripTimeForTesting(int milliseconds);
  static void SetRoundTourIntervalForTesting(int milliseconds);

  ConfVideoContainerPanel(int frame_index, QWidget* parent);
  ConfVideoContainerPanel(const ConfVideoContainerPanel&) = delete;
  ConfVideoContainerPanel& operator=(const ConfVideoContainerPanel&) = delete;
  ~ConfVideoContainerPanel() override;

  // ConfVideoArea.
  int frame_index() const override { return frame_index_; }
  ConfVideoWindowContainer* AcquireVideoWindow() override;
  void ReleaseVideoWindow(ConfVideoWindowContainer* cell) override;
  void RemoveVideoRecord(const std::string& account, uint32_t device) override;
  Container* root_container() override;
  // A new cell appended to the root.
  ConfVideoWindowContainer* CreateVideoWindowContainer(bool empty) override;
  int MaxCellCount() const override;

  void AddToWaitingList(ConfVideoWindowContainer* cell);
  // Tries to open at most `count` waiting videos, front first.
  void ShowWaitingVideos(int count);
  ConfVideoWindowContainer* FindVideoWindowById(int id);
  ConfVideoWindowContainer* FindVideoWindow(const std::string& account,
                                            uint32_t device);
  void CloseAllVideoWindows();
  void ClearSoundbandLevel(const std::string& account);
  void SetScreenLayout(int code);
  int screen_layout() const { return layout_code_; }
  // The cell to `index`, empty cells appended as far as needed; an index
  // the current layout cannot hold is ignored, as is a move onto the two
  // places of the picture-in-picture layout.
  void MoveVideoWindow(ConfVideoWindowContainer* cell, int index);
  void MoveVideoWindowToCell(ConfVideoWindowContainer* target,
                             ConfVideoWindowContainer* cell);

  const std::list<VideoRecord>& waiting_list() const { return waiting_; }
  ConfVideoRootContainer* root() const { return root_.get(); }
  // The visible cells in the root's order.
  std::vector<ConfVideoWindowContainer*> VisibleCells() const;

  // --- Mouse and the tool strip. ---
  // The visible cell whose window holds `pos` (panel coordinates), or null.
  ConfVideoWindowContainer* CellAt(const QPoint& pos);
  // The delayed click: the cell's tool strip, unless the click was the
  // first half of a double click.
  void ShowVideoToolWindow(int cell_id);
  void OnToolCloseVideo(int cell_id,
                        const std::string& account,
                        vv::DeviceIdentity device);
  // The strip's more button: the video's "More video setting" dialog,
  // reused when the key has one, run modally over the panel.
  void OnToolMore(int cell_id,
                  const std::string& account,
                  vv::DeviceIdentity device);

  // --- Popped-out videos. ---
  // Shows the video in its popped-out window (made when missing), full
  // screen when asked; an empty account does nothing.
  void PopupVideo(const std::string& account,
                  uint32_t device,
                  bool full_screen);
  // The same for a round-tour slot, whose window keeps touring.
  void PopupTourVideo(const std::string& account,
                      uint32_t device,
                      int tour_id,
                      bool full_screen);
  ConfPopupVideoWindow* FindPopupVideoWindow(const std::string& account,
                                             uint32_t device);
  ConfPopupVideoWindow* FindPopupTourWindow(int tour_id);
  void OnPopupVideoWindowClosed(ConfPopupVideoWindow* window);
  const std::list<ConfPopupVideoWindow*>& popup_windows() const {
    return popups_;
  }

  // --- The area in the popped-out container window. ---
  // Popped out, the area lays its cells out in the 4:3 grid; docked, it
  // resumes and returns to the frame's layout.
  void SetPoppedOut(bool popped_out);
  // Suspending saves the shown and waiting videos and leaves no cell;
  // resuming reopens them (but the sharer's main video, which the
  // container window shows itself).
  void SetVideosResumed(bool resumed);
  // A main-video change while frame 0's area is suspended updates what it
  // reopens later.
  void SwitchSavedMainVideo(const std::string& account,
                            uint32_t old_device,
                            uint32_t new_device);
  bool popped_out() const { return popped_out_; }
  bool resumed() const { return resumed_; }
  const std::list<VideoRecord>& saved_list() const { return saved_; }

  // --- Round tour. ---
  // A cell for slot `tour_id`, pinned; null when the layout takes none.
  ConfVideoWindowContainer* AcquireTourWindow(int tour_id);
  // Closes the tour's windows and releases its slots.
  void CloseTourVideos();
  // The videos the area showed when the tour started, closed while it runs
  // (the tour's settings ask so), so that no camera shows twice.
  const std::list<VideoRecord>& set_aside_list() const { return set_aside_; }
  void OnVideoRoundTour(int frame_index, bool start);
  // Null before the first tour.
  QTimer* round_tour_timer() const { return round_tour_timer_; }

  // --- Snapshots. ---
  // A picture of the cell's next frame in the snapshot folder, with the
  // tip to open the folder.
  void OnVideoSnapshotToFile(int frame_index,
                             const std::string& account,
                             vv::DeviceIdentity device);
  // The same picture, opened by the whiteboard as a new document.
  void OnVideoSnapshotToWhiteboard(int frame_index,
                                   const std::string& account,
                                   vv::DeviceIdentity device);
  void OnVideoSnapshotFinished(bool to_whiteboard,
                               int error,
                               const base::FilePath& path);

  // --- The host's synchronised arrangement. ---
  // (The frame lists the cells itself, from VisibleCells.)
  void FillSyncPopupVideos(
      google::protobuf::RepeatedPtrField<ConfSyncState_PopupVideoDevice>* list);
  // The host's cells: `list` and `cell_count` come from another client and
  // are bounded by what the current layout takes.
  void ApplySyncPositions(const google::protobuf::RepeatedPtrField<
                              ConfSyncState_OpenVideoDevice>& list,
                          uint32_t cell_count);
  // The host's popped-out windows, at most kMaxSyncPopupWindows, placed on
  // the local screens scaled from the host's `screens`.
  void ApplySyncPopupVideos(
      const google::protobuf::RepeatedPtrField<ConfSyncState_PopupVideoDevice>&
          list,
      const google::protobuf::RepeatedPtrField<ConfSyncState_ScreenSize>&
          screens);

  // views::WidgetObserver.
  void OnWidgetEmptyCellsChanged(views::Widget* widget,
                                 int previous_empty_cells) override;
  void OnChildWidgetRemoved(views::Widget* widget,
                            views::Widget* child) override;
  void OnWidgetBoundsChanged(views::Widget* widget) override;

  // ConfBusinessWrapper::Observer.
  void OnApplySpeakResult(int32_t result,
                          const std::string& account,
                          uint32_t old_flags,
                          uint32_t new_flags,
                          bool apply) override;
  void OnAuthorizeSpeakResult(int32_t result,
                              const std::string& account,
                              uint32_t old_flags,
                              uint32_t new_flags,
                              bool grant) override;
  void OnSpeakStateChanged(const std::string& account,
                           uint32_t old_flags,
                           uint32_t new_flags,
                           bool on) override;
  void OnMainVideoDeviceChanged(const std::string& account,
                                uint32_t old_device,
                                uint32_t new_device) override;

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  // A right click on a cell opens the settings menu of the cell's
  // participant there, as that participant's row in the list does.
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  // A snapshot of the cell showing `account`'s `device` on this frame, into
  // the snapshot folder or, for the whiteboard, the temporary folder.
  void TakeVideoSnapshot(int frame_index,
                         const std::string& account,
                         vv::DeviceIdentity device,
                         bool to_whiteboard);

  // The tour slots' link to the control center and the tour queue.
  class TourSlots : public TourSlotHost {
   public:
    void ConnectTourSlot(ConfVideoWindowContainer* cell) override;
    void ReleaseTourEntry(const std::string& account, uint32_t device) override;
    void ShowTourVideo(const std::string& account,
                       uint32_t device,
                       ConfVideoWindowContainer* cell) override;
  };
  static TourSlots* tour_slots();

  void InitUI();
  void ConnectControlCenter();
  void ConnectPopupSignals();
  // Reopens a round-tour record in a slot: the video of its popped-out
  // window, else the queue's next free entry (a queue with none free
  // reopens nothing), else the record's own; false when nothing was shown.
  bool ReopenTourRecord(const VideoRecord& record);
  ConfPopupVideoWindow* MakePopupWindow(int kind, int tour_id);
  void ShowPopupWindow(ConfPopupVideoWindow* window, bool full_screen);
  void OnCloseAccountPopupVideoDevice(const std::string& account,
                                      vv::DeviceIdentity device);
  void CloseAllPopupWindows();
  void OnRoundTourTimer();
  // Closes the area's open videos into the set-aside list, and reopens
  // them when the tour stops.
  void SetAsideOpenVideos();
  void ReopenSetAsideVideos();
  // Removes every cell; their videos wait.
  void RebuildThroughWaitingList(int count);
  // A new cell at `index` of the root (-1: appended).
  ConfVideoWindowContainer* MakeCell(bool empty, int index);
  static ConfVideoWindowContainer* AsCell(views::Widget* widget);
  void RemoveAllCells();
  void OnRotateVideo(int frame_index,
                     const std::string& account,
                     vv::DeviceIdentity device,
                     vv::VideoRotation rotation);
  void OnMirrorVideo(int frame_index,
                     const std::string& account,
                     vv::DeviceIdentity device,
                     vv::MirrorState mirror);

  const int frame_index_;
  bool popped_out_ = false;
  bool resumed_ = false;
  int next_cell_id_ = 0;
  bool pressed_ = false;
  bool double_clicked_ = false;
  // Set by a double click until its release, which then posts no click.
  bool releasing_double_click_ = false;
  int pressed_cell_id_ = -1;
  int layout_code_ = 0;
  QTimer* round_tour_timer_ = nullptr;
  std::list<VideoRecord> waiting_;
  std::list<VideoRecord> saved_;
  std::list<VideoRecord> set_aside_;
  std::list<ConfPopupVideoWindow*> popups_;
  BaseNativeWindow* root_window_ = nullptr;
  std::unique_ptr<ConfVideoRootContainer> root_;
  base::WeakPtrFactory<ConfVideoContainerPanel> weak_factory_{this};
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_VIDEO_CONTAINER_CONF_VIDEO_CONTAINER_PANEL_H_
