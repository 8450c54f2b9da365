// Every user setting of the conference client in one plain record, each with
// its built-in default, and the three settings files it is layered from.
//
// Members are named by their key path in the settings file
// (general.frame_layout.value is "general" → "default" → "frame_layout" →
// "value"). Components read and write members directly and then call
// Save(), which rewrites the whole user file; there is no change notice and
// no validation. Load() runs once after construction:
// - the default file (the maker's defaults) gives scalar settings and the
//   hot keys a reset returns to;
// - the user file, only when its "version" equals the configuration version,
//   gives scalar settings, device lists, identities, paths and the current
//   hot keys;
// - the fixed file gives scalar settings and current hot keys that win at
//   every start.
// A file that is missing, unreadable or not a JSON object adds nothing; a
// value of the wrong JSON type is skipped. A user file that is there but
// refused (over kMaxSettingsFileSize, not a regular file, not JSON, not an
// object) is never written over: the first save moves it aside to
// "user_config.json.unreadable".
//
// Save() writes the user file only, atomically (a temporary file in the same
// folder, then a rename) and readable by its owner only, with the members of
// every object in ascending key order. Device passwords are sealed for the
// current user, under a key in the user's private data folder
// ($XDG_DATA_HOME/brivantel), never beside the settings. What the reader
// would refuse is never written: a file over kMaxSettingsFileSize fails the
// save with a log line and the old file stays.
//
// Lives on the UI thread; the data center owns it.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_CONF_SETTING_DATA_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_CONF_SETTING_DATA_H_

#include <QFont>
#include <QString>
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "base/file_path.h"
#include "base/sequence_checker.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_hot_keys.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_setting_records.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_ui_types.h"
#include "meeting/conference/ui/whiteboard_wrapper/wb_launcher_observer.h"

namespace base {
class Value;
}

namespace crypto {
class UserDataProtection;
}

namespace conf {

class ConfSettingDataDelegate;

// One value per main frame, indexed by the frame's screen index.
inline constexpr int kSettingFrameCount = 8;
using FrameValues = std::array<int32_t, kSettingFrameCount>;

// Red in bits 16..23, green 8..15, blue 0..7; the top byte is unused.
using Rgb = uint32_t;

inline constexpr int kSettingFontCount = 18;

// A choice that, with use_last set, the component changing it during a run
// writes back into value, so that the next start restores it.
template <typename T>
struct UseLastChoice {
  bool use_last = false;
  T value{};
};

// Filled for the video module's text drawn into videos.
struct VideoTextConfig {
  uint8_t text_red = 0;
  uint8_t text_green = 0;
  uint8_t text_blue = 0;
  uint8_t frame_red = 0;
  uint8_t frame_green = 0;
  uint8_t frame_blue = 0;
  int32_t reserved = -1;
  bool bold = false;
  bool underline = false;
  bool italic = false;
  std::string font_family;
};

// The whiteboard's settings, copied out to the whiteboard and back.
// The ten whiteboard members, as the whiteboard's launcher takes them.
using WhiteboardSettings = wb_launcher::WhiteboardSetting;

struct AudioFormatSetting {
  int32_t sample_rate = 0;
  int32_t channels = 0;
};

struct EnableAndType {
  bool enable = false;
  int32_t type = 0;
};

// The largest settings file that is read; Save() writes nothing larger.
inline constexpr size_t kMaxSettingsFileSize = 16 * 1024 * 1024;
// Added to a refused user file's name when it is moved aside.
inline constexpr char kUnreadableSettingsSuffix[] = ".unreadable";

class ConfSettingData {
 public:
  // `delegate` (not owned) must outlive this object. Every member holds its
  // built-in default.
  ConfSettingData(const std::string& config_version,
                  ConfSettingDataDelegate* delegate);
  ConfSettingData(const ConfSettingData&) = delete;
  ConfSettingData& operator=(const ConfSettingData&) = delete;
  virtual ~ConfSettingData();

  // Every built-in default again, except the device maps and lists, the
  // identities, the paths, the text settings other than the network camera
  // search address, and the start-up restrictions.
  void SetDefaults();
  void SetDefaultHotKeys() { hot_keys.SetDefaultHotKeys(); }

  // Layers the three files and remembers the user file for Save(). True;
  // file problems only leave settings at what they were.
  bool Load(const base::FilePath& user_file,
            const base::FilePath& default_file,
            const base::FilePath& fixed_file);
  // Applies the scalar settings of one settings file's root (a dictionary;
  // anything else does nothing).
  void Read(const base::Value& root);
  // Writes the whole object to the user file; false before Load(), when a
  // device password cannot be sealed, when the text would be over
  // kMaxSettingsFileSize, when a refused user file cannot be moved aside or
  // when the file cannot be written (the old file then stays as it was).
  bool Save();

  VideoTextConfig GetVideoTextConfig() const;
  // Module-recording contents: 1 audio, 2 video, 4 whiteboard, 8 screen
  // share, 16 business data (chat or layout).
  int32_t GetRecordContentMask() const;
  WhiteboardSettings GetWhiteboardSettings() const;
  void SetWhiteboardSettings(const WhiteboardSettings& settings);

  // Each rebuilds one start-up choice list and its start-up values.
  void ResetLayouts();
  void ResetDataModules();
  void ResetFunctionPanelModules();
  void ResetCodecModes();

  const std::string& config_version() const { return config_version_; }
  const base::FilePath& user_file() const { return user_file_; }

  // "system" → "font": never read from a file, always the built-in fonts.
  std::array<QFont, kSettingFontCount> fonts;

  // "general" → "default".
  struct General {
    UseLastChoice<FrameValues> frame_layout;
    UseLastChoice<FrameValues> video_layout;
    UseLastChoice<FrameValues> data_module;
    UseLastChoice<int32_t> function_panel_module;
    UseLastChoice<bool> fold_video_container;
    UseLastChoice<bool> fold_right_panel;
    UseLastChoice<int32_t> frame_window_state;
    bool auto_apply_speak = false;
    bool auto_share_video = false;
    int32_t preview_owner_video_type = 0;
    int32_t preview_speaker_video_type = 0;
    int32_t close_speaker_video_type = 0;
    bool pinning_bar_when_fullscreen = false;
  } general;

  struct Audio {
    // The devices present at the last save.
    std::vector<std::string> input_device;
    std::string input_guid;
    std::vector<std::string> output_device;
    std::string output_guid;
    bool loopback = false;
    std::string loopback_name;
    double input_volume_2 = 0;
    double output_volume_2 = 0;
    struct {
      int32_t value = 0;
    } tones;
    bool auto_use_new_input_audio_device = false;
    bool auto_use_new_output_audio_device = false;
    struct {
      int32_t window_index = 0;
    } stimulation;
    struct {
      int32_t codec_mode = 0;
      bool echo_control = false;
      bool noise_suppression = false;
      bool automatic_gain_control = false;
      bool voice_activation_detection = false;
      bool high_pass_filter = false;
      bool comfortable_noise = false;
      int32_t delay_mode = 0;
      int32_t io_mode = 0;
    } advanced;
  } audio;

  struct Video {
    std::string main_guid;
    std::map<std::string, VideoCaptureConfig> config;
    std::set<std::string> disable_video_list;
    std::set<std::string> disable_remote_preview_video_list;
    std::map<std::string, std::string> device_name_list;
    std::map<std::string, std::string> device_show_name_list;
    struct {
      std::map<std::string, PtzSerialSetting> serial_setting;
      std::map<std::string, PtzPresetSetting> preset_setting;
    } ptz;
    struct {
      int32_t type = 0;
      int32_t position = 0;
      int32_t x_offset = 0;
      int32_t y_offset = 0;
      Rgb color = 0;
      Rgb frame_color = 0;
    } text;
    bool volume_bar = false;
    int32_t fill_mode = 0;
    QString virtual_device_path;
    QString snapshots_path;
    struct {
      bool jitter = false;
      bool preview_activity_detection = false;
      bool svc_send = false;
      int32_t svc_recv_type = 0;
      int32_t degradation_preference = 0;
      int32_t encode_rc_mode = 0;
      double quality_scale = 0;
      bool hardware_accelerated = false;
      bool compatible_acquisition_card = false;
      bool debug = false;
    } advanced;
  } video;

  struct VirtualCamera {
    bool destktop = false;
    QString file_path;
    std::vector<std::unique_ptr<VirtualFileCameraEntry>> file_list;
  } virtual_camera;

  struct ExternalDevice {
    struct {
      struct {
        std::string ip;
        uint16_t port = 0;
      } scan;
    } webcamera;
    // The data center creates the entries; the list owns them, so that
    // whatever is listed at shut-down is freed with the settings.
    std::vector<std::unique_ptr<ExternalDeviceEntry>> device_list;
  } external_device;

  struct ScreenShare {
    int32_t share_codec = 0;
    int32_t display_mode = 0;
    int32_t capture_fps = 0;
    int32_t encode_quality = 0;
    bool share_audio = false;
    bool share_owner_ui = false;
    bool auto_view_others_share = false;
    bool auto_accept = false;
    QString snapshots_path;
  } screen_share;

  struct Whiteboard {
    struct {
      QString last_open_path;
      bool show_new_dialog = false;
      bool show_close_tip = false;
      bool screenshot_mini_window = false;
      bool refuse_sync_scale = false;
    } general;
    struct {
      int32_t size = 0;
      int32_t page_number = 0;
    } document;
    struct {
      int32_t mode = 0;
      uint16_t page_quality = 0;
      uint16_t page_y_resolution = 0;
    } analyse;
  } whiteboard;

  struct MediaPlayer {
    QString last_open_path;
    int32_t remote_resolution = 0;
    int32_t remote_quality = 0;
    struct {
      int32_t mode = 0;
      int32_t volume = 0;
      int32_t step_second = 0;
      int32_t page_second = 0;
    } play;
  } media_player;
  // Never saved: the media player's playlist in playing order.
  std::vector<tag_MediaPlaylistInfo> media_playlist;

  struct FileShare {
    QString last_open_path;
    QString download_path;
    bool auto_upload = false;
    bool auto_download = false;
  } file_share;

  // How many messages the chat's view keeps by default.
  static constexpr int32_t kDefaultMaxChatMessages = 10000;
  struct TextMessage {
    bool enter_send = false;
    // The chat's view keeps this many of the latest messages; older ones
    // go, so that a peer flooding the room cannot make it grow without
    // bound.
    int32_t max_messages = kDefaultMaxChatMessages;
  } textmessage;

  // The sources of local recordings and live streams.
  struct VideoSource {
    struct {
      // Width in the upper 16 bits, height in the lower.
      int32_t resolution = 0;
      int32_t fps = 0;
      int32_t quality = 0;
      int32_t video_layout = 0;
      int32_t video_fill_mode = 0;
      AudioFormatSetting audio_format;
      int32_t user_mode = 0;
    } mix;
    struct {
      int32_t zoom = 0;
      int32_t quality = 0;
      AudioFormatSetting audio_format;
      bool share_audio = false;
    } screen;
    struct {
      AudioFormatSetting audio_format;
    } single_point;
  } video_source;

  struct Record {
    // 1 module, 2 screen, 4 mixed, 8 single-point recording.
    int32_t record_type = 0;
    bool show_setting = false;
    struct {
      bool open = false;
      int32_t format = 0;
    } mix, screen;
    struct {
      bool open = false;
      int32_t format = 0;
      int32_t user_mode = 0;
    } single_point;
    struct {
      bool open = false;
      bool audio = false;
      bool video = false;
      bool whiteboard = false;
      bool screenshare = false;
      bool text_msg = false;
      bool layout = false;
      int32_t user_mode = 0;
    } module;
    struct {
      bool enable = false;
      int32_t type = 0;
      // Minutes, megabytes.
      int32_t time = 0;
      int32_t size = 0;
      QString path;
    } split_file;
  } record;

  struct Live {
    // 2 screen live, 4 mixed live.
    int32_t live_type = 0;
    bool show_setting = false;
    struct {
      bool open = false;
      std::string address;
      std::string code;
    } mix, screen;
  } live;

  struct Playback {
    QString last_open_path;
  } playback;

  struct RoundTour {
    uint16_t window_count = 0;
    // Seconds between tour steps.
    uint16_t time_interval = 0;
    struct {
      EnableAndType speaker;
      EnableAndType non_speaker;
      EnableAndType owner;
    } mode;
    bool close_open_vidwo = false;
  } round_tour;

  struct SavePath {
    QString save_path;
  } roll_call, sign_in, vote;

  struct AvTest {
    bool show = false;
  } av_test;

  struct SpeakSeats {
    bool auto_add_apply_speakers = false;
    int32_t position_after_speech = 0;
    bool auto_remove_offline = false;
  } speak_seats;

  // "hotkey": the switch and the two sets.
  ConfHotKeys hot_keys;

  // Never saved: the start-up choice lists.
  std::vector<int32_t> layout_list;
  std::vector<int32_t> data_module_list;
  std::vector<int32_t> function_panel_module_list;
  std::vector<int32_t> codec_mode_list;

  // Never saved: the seven start-up restriction flags the room's start-up
  // options call for (flag n is bit n - 1; see StartupRestrictionsFor). They
  // are only ever set while the process runs.
  uint32_t startup_restrictions = 0;

  // Never saved: the subtitle style. Colours are ARGB; their alpha carries
  // the chosen transparency.
  struct Subtitle {
    int32_t font_size_step = 0;
    uint32_t text_color = 0;
    uint32_t background_color = 0;
    // 0 centre, 1 left, 2 right, 3 entering from the right.
    int32_t style = 0;
    int32_t roll_speed = 0;
  } subtitle;

 private:
  void SetDefaultFonts();
  void ReadUserOnly(const base::Value& root);
  void ReadVideoLists(const base::Value& root);
  void ReadDeviceEntries(const base::Value& root);
  // A device password as the file holds it: Base64 of the sealed bytes, or,
  // failing to open, of the plain password (with a warning).
  std::string OpenPassword(const std::string& stored,
                           const ExternalDeviceEntry& entry);
  // A live push code as the file holds it: Base64 of the sealed bytes, or,
  // from an older file, the code in the clear (sealed by the next save).
  std::string OpenLiveCode(const std::string& stored) const;
  // The whole user file; null when a password or code cannot be sealed.
  std::unique_ptr<base::Value> BuildUserFile();
  // Keeps a user file that Load() refused under another name; false when it
  // is still in the way.
  bool MoveRefusedUserFileAside();

  const std::string config_version_;
  ConfSettingDataDelegate* const delegate_;
  base::FilePath user_file_;
  // The user file was there at Load() but refused; the next save moves it
  // aside first.
  bool user_file_refused_ = false;
  // Seals the device passwords for the current user.
  std::unique_ptr<crypto::UserDataProtection> password_protection_;

  SEQUENCE_CHECKER(sequence_checker_);
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_CONF_SETTING_DATA_H_
