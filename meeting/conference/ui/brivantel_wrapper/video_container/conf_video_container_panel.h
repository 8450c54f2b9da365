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
// UI thread only.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_VIDEO_CONTAINER_CONF_VIDEO_CONTAINER_PANEL_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_VIDEO_CONTAINER_CONF_VIDEO_CONTAINER_PANEL_H_

#include <cstdint>
#include <list>
#include <memory>
#include <string>

#include <QWidget>

#include "core/jviews/widget/widget_observer.h"
#include "core/vv/video/device_identity.h"
#include "core/vv/video/video_rotation.h"
#include "core/vv/video/video_setting_codes.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_video_area.h"
#include "meeting/conference/ui/brivantel_wrapper/video_cell/conf_video_window_container.h"
#include "meeting/conference/ui/brivantel_wrapper/wrapper/conf_business_wrapper.h"

namespace conf {

class BaseNativeWindow;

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
  ConfVideoWindowContainer* CreateVideoWindowContainer(bool empty);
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

 private:
  void InitUI();
  void ConnectControlCenter();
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
  int layout_code_ = 0;
  std::list<VideoRecord> waiting_;
  std::list<VideoRecord> saved_;
  BaseNativeWindow* root_window_ = nullptr;
  std::unique_ptr<ConfVideoRootContainer> root_;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_VIDEO_CONTAINER_CONF_VIDEO_CONTAINER_PANEL_H_
