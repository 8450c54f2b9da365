// Value types that the conference windows exchange through the control
// center's signals: the screen layout and data module of a main frame, the
// tab of its function panel, the media player's state and playlist entries,
// and the codes of the audio, video, screen-share and media-player settings
// (their numbers are those the settings files store).
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_CONF_UI_TYPES_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_CONF_UI_TYPES_H_

#include <cstdint>
#include <string>

namespace conf {

// Screen layout of a main frame's video area, 1 to 20.
enum PvConferenceLayout : int32_t {
  PV_CONFERENCE_LAYOUT_FIRST = 1,
  PV_CONFERENCE_LAYOUT_LAST = 20,
};

// Data module shown in a main frame.
enum PvConferenceDataModule : int32_t {
  PV_DATA_MODULE_NONE = 0,
  PV_DATA_MODULE_WHITEBOARD = 1,
  PV_DATA_MODULE_MEDIA_PLAY = 2,
  PV_DATA_MODULE_FILE_SHARE = 3,
};

// Tab of the right-hand function panel.
enum FunctionPanelModule : int32_t {
  FUNCTION_PANEL_PARTICIPANTS = 0,
  FUNCTION_PANEL_TEXT_MESSAGE = 1,
  FUNCTION_PANEL_MY_DEVICE = 2,
};

// The media player's state as its windows report it.
enum MediaPlayState : int32_t {
  // Every media command is off.
  MEDIA_PLAY_STATE_DISABLED = 0,
  // Nothing is open; only Play works.
  MEDIA_PLAY_STATE_STOPPED = 1,
  // Play, Previous and Next work.
  MEDIA_PLAY_STATE_READY = 2,
  MEDIA_PLAY_STATE_PLAYING = 3,
  MEDIA_PLAY_STATE_PAUSED = 4,
  // Another participant's media is shown; the media bars ignore it.
  MEDIA_PLAY_STATE_WATCHING = 5,
};

// One playlist entry; ids count from 0 in each conference.
struct tag_MediaPlaylistInfo {
  int32_t id = 0;
  uint8_t type = 0;  // 1 a local media file, 0 a network address
  std::string path;  // UTF-8
};

// Settings codes, the numbers of the settings files.
enum PvVoiceCodecModes : int32_t {};
enum PvVoiceDelayModes : int32_t {};
enum PvVoiceIOModes : int32_t {};
enum PvShowTextInVideoType : int32_t {};
enum PvShareDesktopDisplayModes : int32_t {};
enum SVCBitStreamReceiveType : int32_t {};
// The size at which the own played video is sent: half, three quarters
// or all of the largest size the player's device offers.
enum MediaPlaybackResolution : int32_t {
  MEDIA_PLAYBACK_RESOLUTION_ORDINARY = 0,
  MEDIA_PLAYBACK_RESOLUTION_CLEAR = 1,
  MEDIA_PLAYBACK_RESOLUTION_ORIGINAL = 2,
};
enum MediaPlaybackQuality : int32_t {
  MEDIA_PLAYBACK_QUALITY_NETWORK_SPEED = 0,
  MEDIA_PLAYBACK_QUALITY_IMAGE = 1,
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_CONF_UI_TYPES_H_
