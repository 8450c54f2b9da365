// ConfDeviceTree: the "My device" tree of the conference window. Two top
// rows, "Local device" (loudspeakers, microphones, cameras) and "External
// device" (web cameras, network streams, virtual cameras), with the user's
// devices and remembered entries below them. The current loudspeaker and
// microphone and the main camera carry the checked icon; devices that are
// not usable are greyed. Each row carries its add or more button in
// column 1 (conf_device_tree_add_item.h, conf_device_tree_more_item.h).
//
// The tree holds no device state of its own: rows are built from the
// engine, the data center and the settings, and kept in step by the audio,
// video, web camera and network streaming wrappers' notifications and the
// control center's device signals. Audio rows are rebuilt as a whole on
// every audio device change; video rows are added, updated, greyed or
// removed one by one.
//
// Joins the four wrappers' observer lists for its lifetime. UI thread
// only.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_DEVICE_CONF_DEVICE_TREE_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_DEVICE_CONF_DEVICE_TREE_H_

#include <cstdint>
#include <optional>
#include <string>

#include <QIcon>
#include <QTreeWidget>

#include "base/sequence_checker.h"
#include "core/vv/video/device_identity.h"
#include "meeting/conference/common/engine/engine_interface_types.h"
#include "meeting/conference/ui/brivantel_wrapper/wrapper/conf_audio_wrapper.h"
#include "meeting/conference/ui/brivantel_wrapper/wrapper/conf_network_streaming_wrapper.h"
#include "meeting/conference/ui/brivantel_wrapper/wrapper/conf_video_wrapper.h"
#include "meeting/conference/ui/brivantel_wrapper/wrapper/conf_web_camera_wrapper.h"

namespace conf {

struct ExternalDeviceEntry;
struct VirtualFileCameraEntry;

class ConfDeviceTree : public QTreeWidget,
                       public ConfAudioWrapper::Observer,
                       public ConfVideoWrapper::Observer {
 public:
  static constexpr int kButtonColumnWidth = 30;
  static constexpr int kPromptMs = 5000;

  explicit ConfDeviceTree(QWidget* parent);
  ConfDeviceTree(const ConfDeviceTree&) = delete;
  ConfDeviceTree& operator=(const ConfDeviceTree&) = delete;
  ~ConfDeviceTree() override;

  // Building and rebuilding.
  void FillTree();
  void RefreshAudioOutputDevices();
  void RefreshAudioInputDevices();
  void RefreshExternalDevices();
  void RefreshVirtualFileCameras();
  void RefreshVideoDevices();

  // Look-ups; null when there is no such row.
  QTreeWidgetItem* FindTopLevelItem(int type) const;
  static QTreeWidgetItem* FindChildItem(QTreeWidgetItem* parent, int type);
  QTreeWidgetItem* FindCategoryItem(int top_type, int child_type) const;
  static QTreeWidgetItem* FindRowByDeviceId(QTreeWidgetItem* parent,
                                            const QString& id);
  static QTreeWidgetItem* FindRowByIdentity(QTreeWidgetItem* parent,
                                            uint32_t identity);
  static QTreeWidgetItem* FindRowByEntryId(QTreeWidgetItem* parent,
                                           int entry_id);
  QTreeWidgetItem* FindVideoDeviceRow(uint32_t identity) const;

  // ConfAudioWrapper::Observer.
  void OnAudioDeviceChanged() override;
  // ConfVideoWrapper::Observer.
  void OnVideoDeviceChanged(vv::DeviceIdentity device,
                            bool added,
                            int count,
                            vv::DeviceIdentity previous_main,
                            vv::DeviceIdentity main) override;

  // The web camera and network streaming notifications, which share their
  // slot names and so reach the tree through two forwarders.
  void OnWebCameraConnected(int32_t device_id, int32_t error);
  void OnWebCameraOpened(int32_t device_id, int32_t error);
  void OnNetworkStreamingConnected(int32_t device_id, int32_t error);
  void OnNetworkStreamingOpened(int32_t device_id, int32_t error);
  void OnNetworkStreamingStopped(int32_t device_id);

  // The control center's signals and the tree's clicks.
  void OnChangeAudioOutputDevice(const std::string& guid);
  void OnChangeAudioInputDevice(const std::string& guid);
  void OnSwitchMainVideo(vv::DeviceIdentity old_device,
                         vv::DeviceIdentity new_device);
  void OnDisableVideoDevice(vv::DeviceIdentity device, bool disable);
  void OnChangeVideoDeviceName(vv::DeviceIdentity device,
                               const std::string& name);
  void OnRemoveVirtualFileCameraDevice(int entry_id);
  void OnRemoveWebCameraDevice(int entry_id);
  void OnRemoveNetworkStreamingDevice(int entry_id);
  void OnItemClicked(QTreeWidgetItem* item, int column);

 private:
  class WebCameraForwarder : public ConfWebCameraWrapper::Observer {
   public:
    explicit WebCameraForwarder(ConfDeviceTree* tree) : tree_(tree) {}
    void OnConnected(int32_t device_id, int32_t error) override {
      tree_->OnWebCameraConnected(device_id, error);
    }
    void OnOpened(int32_t device_id, int32_t error) override {
      tree_->OnWebCameraOpened(device_id, error);
    }

   private:
    ConfDeviceTree* const tree_;
  };
  class StreamForwarder : public ConfNetworkStreamingWrapper::Observer {
   public:
    explicit StreamForwarder(ConfDeviceTree* tree) : tree_(tree) {}
    void OnConnected(int32_t device_id, int32_t error) override {
      tree_->OnNetworkStreamingConnected(device_id, error);
    }
    void OnOpened(int32_t device_id, int32_t error) override {
      tree_->OnNetworkStreamingOpened(device_id, error);
    }
    void OnStopped(int32_t device_id) override {
      tree_->OnNetworkStreamingStopped(device_id);
    }

   private:
    ConfDeviceTree* const tree_;
  };

  void InitUI();
  // A web camera's (type 1) or stream's (type 2) connection answer, and
  // the end of one that failed to open or stopped: the prompt `text` (with
  // the entry's name and, when given, the error) under `title`.
  void OnExternalConnected(int32_t type, int32_t device_id, int32_t error);
  void OnExternalEnded(int32_t type,
                       int32_t device_id,
                       const char* title,
                       const char* text,
                       std::optional<int32_t> error);
  void AddExternalDeviceRow(QTreeWidgetItem* category,
                            const ExternalDeviceEntry& entry);
  void AddVirtualFileCameraRow(QTreeWidgetItem* category,
                               const VirtualFileCameraEntry& entry);
  void AddOrUpdateVideoDeviceRow(const LocalVideoDevice& record, bool expand);
  void RemoveVideoDeviceRow(vv::DeviceIdentity device, bool still_present);
  void UpdateMainVideoMark(uint32_t old_main, uint32_t new_main);
  void MarkCurrentAudioDevice(QTreeWidgetItem* category,
                              const std::string& device_id);
  void SetExpandedRecursive(QTreeWidgetItem* row, bool expanded);
  // Adds `row` under `category` with its more button.
  void AddDeviceRow(QTreeWidgetItem* category, QTreeWidgetItem* row);
  void RemoveRowWithEntry(int category_type, int entry_id);
  QIcon CheckedIcon() const;

  WebCameraForwarder web_camera_forwarder_{this};
  StreamForwarder stream_forwarder_{this};
  SEQUENCE_CHECKER(sequence_checker_);
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_DEVICE_CONF_DEVICE_TREE_H_
