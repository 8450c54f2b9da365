// The control center's audio and video settings on the program's engine in
// a room: for each operation the engine's value read back, whether the
// settings file was rewritten (content and modification time), and the
// signals, whose listener reads the engine and the settings (which must
// already hold the new values). Every call is then repeated with the same
// value, which must leave the file and the signals alone.
#include <QFont>
#include <QString>

#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "gtest/gtest.h"
#include "meeting/conference/ui/brivantel_wrapper/tests/support/av_room.h"
#include "meeting/conference/ui/brivantel_wrapper/tests/support/shown_notices.h"
#include "meeting/conference/ui/brivantel_wrapper/wrapper/tests/support/ui_thread.h"

namespace conf {
namespace {

std::string Fraction(double value) {
  return QString::number(value, 'f', 2).toStdString();
}

std::string Hex(uint32_t value) {
  return QString::number(value, 16).toStdString();
}

class ConfControlCenterAvTest : public AvRoomEnteredTest {
 public:
  void SetUp() override {
    AvRoomEnteredTest::SetUp();
    if (IsSkipped() || HasFatalFailure())
      return;
    Listen();
  }

  // Each signal of the settings as one line, with what a listener reads of
  // the engine and the settings at that moment.
  void Listen() {
    ConfControlCenter* c = control();
    connect(c, &ConfControlCenter::sig_ChangeAudioInputDevice,
            [this](std::string guid) {
              Log("ChangeAudioInputDevice " + guid + " engine " +
                  voice()->GetCurrentInputDevice().guid + " stored " +
                  settings()->audio.input_guid);
            });
    connect(c, &ConfControlCenter::sig_ChangeAudioOutputDevice,
            [this](std::string guid) {
              Log("ChangeAudioOutputDevice " + guid + " engine " +
                  voice()->GetCurrentOutputDevice().guid + " stored " +
                  settings()->audio.output_guid);
            });
    connect(c, &ConfControlCenter::sig_ChangeAudioInputVolume,
            [this](double volume) {
              Log("ChangeAudioInputVolume " + Fraction(volume) + " engine " +
                  Fraction(voice()->GetAudioInputVolume()) + " stored " +
                  Fraction(settings()->audio.input_volume_2));
            });
    connect(c, &ConfControlCenter::sig_ChangeAudioOutputVolume,
            [this](double volume) {
              Log("ChangeAudioOutputVolume " + Fraction(volume) + " engine " +
                  Fraction(voice()->GetAudioOutputVolume()) + " stored " +
                  Fraction(settings()->audio.output_volume_2));
            });
    connect(c, &ConfControlCenter::sig_AudioInputMute,
            [this](bool mute, bool manual) {
              Log(std::string("AudioInputMute ") + (mute ? "1" : "0") +
                  (manual ? " manual" : " auto") + " engine " +
                  (voice()->IsMicrophoneMuted() ? "1" : "0"));
            });
    connect(c, &ConfControlCenter::sig_AudioOutputMute, [this](bool mute) {
      Log(std::string("AudioOutputMute ") + (mute ? "1" : "0") + " engine " +
          (voice()->IsSpeakerMuted() ? "1" : "0"));
    });
    connect(c, &ConfControlCenter::sig_EnableEchoControlMode,
            [this](bool enable) {
              Log(std::string("EnableEchoControlMode ") + (enable ? "1" : "0") +
                  " engine " + (voice()->IsEchoControlEnabled() ? "1" : "0") +
                  " stored " +
                  (settings()->audio.advanced.echo_control ? "1" : "0"));
            });
    connect(c, &ConfControlCenter::sig_EnableVideoJitter, [this](bool enable) {
      Log(std::string("EnableVideoJitter ") + (enable ? "1" : "0") +
          " engine " + (video()->IsVideoJitterEnabled() ? "1" : "0") +
          " stored " + (settings()->video.advanced.jitter ? "1" : "0"));
    });
    connect(c, &ConfControlCenter::sig_SetToneAdjustment, [this](int value) {
      Log("SetToneAdjustment " + std::to_string(value) + " stored " +
          std::to_string(settings()->audio.tones.value));
    });
    connect(c, &ConfControlCenter::sig_SetQualityScale, [this](double value) {
      Log("SetQualityScale " + Fraction(value) + " engine " +
          Fraction(video()->GetQualityScale()));
    });
    connect(c, &ConfControlCenter::sig_DisableVideoDevice,
            [this](vv::DeviceIdentity device, bool disable) {
              Log("DisableVideoDevice " + Hex(device.value) +
                  (disable ? " 1" : " 0"));
            });
    connect(c, &ConfControlCenter::sig_ChangeVideoDeviceName,
            [this](vv::DeviceIdentity device, std::string name) {
              Log("ChangeVideoDeviceName " + Hex(device.value) + " " + name +
                  " own " + Own().FindVideoDevice(device.value)->name());
            });
    connect(c, &ConfControlCenter::sig_SwitchMainVideo,
            [this](vv::DeviceIdentity from, vv::DeviceIdentity to) {
              Log("SwitchMainVideo " + Hex(from.value) + " " + Hex(to.value) +
                  " own " + Hex(Own().Get().main_video_device()) + " stored " +
                  settings()->video.main_guid);
            });
    connect(c, &ConfControlCenter::sig_ShareVideo, [this](bool share) {
      Log(std::string("ShareVideo ") + (share ? "1" : "0") + " own closed " +
          (Own().Get().video_closed() ? "1" : "0"));
    });
    connect(c, &ConfControlCenter::sig_DisplayVideoVolumeBar,
            [this](bool show) {
              Log(std::string("DisplayVideoVolumeBar ") + (show ? "1" : "0"));
            });
  }
  template <typename Signal, typename Slot>
  void connect(ConfControlCenter* sender, Signal signal, Slot slot) {
    QObject::connect(sender, signal, slot);
  }
  void Log(const std::string& line) { signals_.push_back(line); }

  std::vector<std::string> signals_;
  // A value a case picks while it runs.
  std::string chosen_;
};

struct Case {
  const char* name;
  // Brings engine and settings to the case's start; not observed.
  std::function<void(ConfControlCenterAvTest*)> prepare;
  std::function<int(ConfControlCenterAvTest*)> act;
  int result;
  bool rewritten;
  // The signals, one line each.
  std::function<std::vector<std::string>(ConfControlCenterAvTest*)> lines;
  // The engine's and the settings' values afterwards.
  std::function<void(ConfControlCenterAvTest*)> check;
  // Whether the same call again asks for the same value.
  bool repeatable = true;
};

using T = ConfControlCenterAvTest;
using Lines = std::vector<std::string>;

std::string OtherSink(T* t) {
  for (const AudioDeviceInfo& sink : t->voice()->GetAudioOutputDevices()) {
    if (sink.guid != t->voice()->GetCurrentOutputDevice().guid)
      return sink.guid;
  }
  return std::string();
}

const Case kCases[] = {
    {"the current microphone again repairs a differing stored GUID",
     [](T* t) { t->settings()->audio.input_guid = "stale"; },
     [](T* t) {
       return t->control()->ChangeAudioInputDevice(
           t->voice()->GetCurrentInputDevice().guid);
     },
     0, true, [](T*) { return Lines{}; },
     [](T* t) {
       EXPECT_EQ(t->settings()->audio.input_guid,
                 t->voice()->GetCurrentInputDevice().guid);
     }},
    {"an unknown GUID stores and emits nothing", nullptr,
     [](T* t) { return t->control()->ChangeAudioOutputDevice("no-such-sink"); },
     -2000, false, [](T*) { return Lines{}; },
     [](T* t) { EXPECT_NE(t->settings()->audio.output_guid, "no-such-sink"); }},
    {"another sink is selected, stored and announced",
     [](T* t) {
       t->chosen_ = OtherSink(t);
       EXPECT_FALSE(t->chosen_.empty());
     },
     [](T* t) { return t->control()->ChangeAudioOutputDevice(t->chosen_); }, 0,
     true,
     [](T* t) {
       return Lines{"ChangeAudioOutputDevice " + t->chosen_ + " engine " +
                    t->chosen_ + " stored " + t->chosen_};
     },
     [](T* t) {
       EXPECT_EQ(t->voice()->GetCurrentOutputDevice().guid, t->chosen_);
     }},
    {"input volume 0 mutes by hand",
     [](T* t) {
       t->control()->ChangeAudioInputVolume(0.5);
       t->control()->AudioInputMute(false, true);
     },
     [](T* t) { return t->control()->ChangeAudioInputVolume(0); }, 0, true,
     [](T*) {
       return Lines{"ChangeAudioInputVolume 0.00 engine 0.00 stored 0.00",
                    "AudioInputMute 1 manual engine 1"};
     },
     [](T* t) {
       EXPECT_TRUE(t->voice()->IsMicrophoneMuted());
       EXPECT_TRUE(t->center()->manual_microphone_mute());
     }},
    {"raising the input volume unmutes",
     [](T* t) { t->control()->ChangeAudioInputVolume(0); },
     [](T* t) { return t->control()->ChangeAudioInputVolume(0.6); }, 0, true,
     [](T*) {
       return Lines{"ChangeAudioInputVolume 0.60 engine 0.60 stored 0.60",
                    "AudioInputMute 0 manual engine 0"};
     },
     [](T* t) {
       EXPECT_FALSE(t->voice()->IsMicrophoneMuted());
       EXPECT_FALSE(t->center()->manual_microphone_mute());
     }},
    {"after a manual mute an automatic unmute changes nothing",
     [](T* t) { t->control()->AudioInputMute(true, true); },
     [](T* t) { return t->control()->AudioInputMute(false, false); }, 0, false,
     [](T*) { return Lines{}; },
     [](T* t) { EXPECT_TRUE(t->voice()->IsMicrophoneMuted()); }},
    {"a manual unmute after a manual mute unmutes",
     [](T* t) { t->control()->AudioInputMute(true, true); },
     [](T* t) { return t->control()->AudioInputMute(false, true); }, 0, false,
     [](T*) { return Lines{"AudioInputMute 0 manual engine 0"}; },
     [](T* t) {
       EXPECT_FALSE(t->voice()->IsMicrophoneMuted());
       EXPECT_FALSE(t->center()->manual_microphone_mute());
     }},
    {"muting the loudspeaker gives the engine's result", nullptr,
     [](T* t) { return t->control()->AudioOutputMute(true); }, 0, false,
     [](T*) { return Lines{"AudioOutputMute 1 engine 1"}; },
     [](T* t) { EXPECT_TRUE(t->voice()->IsSpeakerMuted()); }},
    {"echo control at the engine's value repairs the setting",
     [](T* t) {
       t->settings()->audio.advanced.echo_control =
           !t->voice()->IsEchoControlEnabled();
     },
     [](T* t) {
       return t->control()->EnableEchoControlMode(
           t->voice()->IsEchoControlEnabled());
     },
     0, true, [](T*) { return Lines{}; },
     [](T* t) {
       EXPECT_EQ(t->settings()->audio.advanced.echo_control,
                 t->voice()->IsEchoControlEnabled());
     }},
    {"echo control switched on",
     [](T* t) { t->control()->EnableEchoControlMode(false); },
     [](T* t) { return t->control()->EnableEchoControlMode(true); }, 0, true,
     [](T*) { return Lines{"EnableEchoControlMode 1 engine 1 stored 1"}; },
     nullptr},
    {"jitter at the engine's value changes nothing at all",
     [](T* t) {
       t->settings()->video.advanced.jitter =
           !t->video()->IsVideoJitterEnabled();
     },
     [](T* t) {
       t->control()->EnableVideoJitter(t->video()->IsVideoJitterEnabled());
       return 0;
     },
     0, false, [](T*) { return Lines{}; },
     [](T* t) {
       EXPECT_NE(t->settings()->video.advanced.jitter,
                 t->video()->IsVideoJitterEnabled());
     }},
    {"jitter switched on", [](T* t) { t->control()->EnableVideoJitter(false); },
     [](T* t) {
       t->control()->EnableVideoJitter(true);
       return 0;
     },
     0, true, [](T*) { return Lines{"EnableVideoJitter 1 engine 1 stored 1"}; },
     nullptr},
    {"the quality scale", [](T* t) { t->control()->SetQualityScale(0.5); },
     [](T* t) {
       t->control()->SetQualityScale(0.75);
       return 0;
     },
     0, true, [](T*) { return Lines{"SetQualityScale 0.75 engine 0.75"}; },
     nullptr},
    {"tone 0 after 3 turns the tones off",
     [](T* t) { EXPECT_EQ(0, t->control()->SetToneAdjustment(3)); },
     [](T* t) { return t->control()->SetToneAdjustment(0); }, 0, true,
     [](T*) { return Lines{"SetToneAdjustment 0 stored 0"}; }, nullptr},
    {"enabling a listed camera does nothing", nullptr,
     [](T* t) { return t->control()->DisableVideoDevice(t->Camera(1), false); },
     0, false, [](T*) { return Lines{}; }, nullptr},
    {"disabling a camera lists its GUID", nullptr,
     [](T* t) { return t->control()->DisableVideoDevice(t->Camera(1), true); },
     0, true,
     [](T* t) {
       return Lines{"DisableVideoDevice " + Hex(t->Camera(1).value) + " 1"};
     },
     [](T* t) {
       EXPECT_EQ(t->settings()->video.disable_video_list.count(
                     t->cameras_[1].id_string),
                 1u);
     }},
    {"an empty device name restores the module's name",
     [](T* t) {
       EXPECT_EQ(0, t->control()->ChangeVideoDeviceName(t->Camera(0), "Front"));
     },
     [](T* t) { return t->control()->ChangeVideoDeviceName(t->Camera(0), ""); },
     0, true,
     [](T* t) {
       return Lines{"ChangeVideoDeviceName " + Hex(t->Camera(0).value) +
                    " Fake Camera own Fake Camera"};
     },
     [](T* t) {
       EXPECT_EQ(
           t->settings()->video.device_name_list.at(t->cameras_[0].id_string),
           "Fake Camera");
     }},
    {"the next main video after the last is the first",
     [](T* t) { EXPECT_EQ(0, t->control()->SwitchMainVideo(t->Camera(2))); },
     [](T* t) { return t->control()->SwitchToNextMainVideo(); }, 0, true,
     [](T* t) {
       return Lines{"SwitchMainVideo " + Hex(t->Camera(2).value) + " " +
                    Hex(t->Camera(0).value) + " own " +
                    Hex(t->Camera(0).value) + " stored " +
                    t->cameras_[0].id_string};
     },
     nullptr, false},
    {"stopping the shared video", nullptr,
     [](T* t) { return t->control()->ShareVideo(false); }, 0, false,
     [](T*) { return Lines{"ShareVideo 0 own closed 1"}; }, nullptr},
    {"the volume bar is a setting only",
     [](T* t) { t->control()->DisplayVideoVolumeBar(false); },
     [](T* t) {
       t->control()->DisplayVideoVolumeBar(true);
       return 0;
     },
     0, true, [](T*) { return Lines{"DisplayVideoVolumeBar 1"}; }, nullptr},
};

TEST_F(ConfControlCenterAvTest, EachOperationReachesEngineSettingsAndSignals) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    if (c.prepare)
      c.prepare(this);
    SaveAndAge();
    const std::string before = SavedText();
    signals_.clear();
    EXPECT_EQ(c.act(this), c.result);
    EXPECT_EQ(signals_, c.lines(this));
    EXPECT_EQ(SavedFileRewritten(), c.rewritten);
    EXPECT_EQ(SavedText() != before, c.rewritten);
    if (c.check)
      c.check(this);

    // The same call again: nothing saved, nothing announced.
    if (!c.repeatable)
      continue;
    SaveAndAge();
    signals_.clear();
    c.act(this);
    EXPECT_FALSE(SavedFileRewritten()) << "repeated";
    EXPECT_EQ(signals_, Lines{}) << "repeated";
  }
}

// The capture configuration of one camera: read back from the video module
// and from the settings after each step.
TEST_F(ConfControlCenterAvTest, CaptureConfigurationsStepAndAreKept) {
  const vv::DeviceIdentity camera = Camera(0);
  const std::string guid = cameras_[0].id_string;
  const auto engine_config = [&] {
    VideoCaptureSettings config;
    EXPECT_EQ(0, video()->GetCaptureConfig(camera.value, &config));
    return config;
  };
  ASSERT_NE(engine_config().capture_type, 0);
  ASSERT_EQ(engine_config().capture_rotation, 0);

  // A quarter turn each time, and back to none after three: a full turn is
  // never handed on.
  for (int expected : {90, 180, 270, 0}) {
    SCOPED_TRACE(expected);
    signals_.clear();
    EXPECT_EQ(0, control()->RotateVideoDevice(camera));
    EXPECT_EQ(engine_config().capture_rotation, expected);
    EXPECT_EQ(settings()->video.config.at(guid).capture_rotation, expected);
    EXPECT_EQ(signals_, Lines{});
  }
  // A full turn that reached the module from elsewhere counts as none.
  VideoCaptureSettings full_turn = engine_config();
  full_turn.capture_rotation = 360;
  ASSERT_EQ(0, video()->SetCaptureConfig(camera.value, full_turn));
  EXPECT_EQ(0, control()->RotateVideoDevice(camera));
  EXPECT_EQ(engine_config().capture_rotation, 90);

  struct MirrorCase {
    bool x_axis;
    int32_t x, y;
  } kMirrors[] = {{true, 1, 0}, {false, 1, 1}, {true, 0, 1}};
  for (const MirrorCase& c : kMirrors) {
    EXPECT_EQ(0, control()->ToggleVideoMirror(camera, c.x_axis));
    EXPECT_EQ(engine_config().capture_mirror_xaxis, c.x);
    EXPECT_EQ(engine_config().capture_mirror_yaxis, c.y);
    EXPECT_EQ(settings()->video.config.at(guid).capture_mirror_xaxis, c.x);
  }

  struct EncodeCase {
    const char* name;
    std::function<int()> act;
    Lines lines;
    std::function<bool(const VideoCaptureSettings&)> holds;
  } kEncodes[] = {
      {"resolution",
       [&] { return control()->ChangeVideoEncodeResolution(camera, 320, 240); },
       {"ChangeVideoEncodeResolution 320x240"},
       [](const VideoCaptureSettings& c) {
         return c.encode_width == 320 && c.encode_height == 240;
       }},
      {"frame rate",
       [&] { return control()->ChangeVideoEncodeFps(camera, 12); },
       {"ChangeVideoEncodeFps 12"},
       [](const VideoCaptureSettings& c) { return c.encode_fps == 12; }},
      {"quality",
       [&] { return control()->ChangeVideoEncodeQuality(camera, 55); },
       {"ChangeVideoEncodeQuality 55"},
       [](const VideoCaptureSettings& c) { return c.encode_quality == 55; }},
  };
  QObject::connect(control(),
                   &ConfControlCenter::sig_ChangeVideoEncodeResolution,
                   [this](vv::DeviceIdentity, int w, int h) {
                     Log("ChangeVideoEncodeResolution " + std::to_string(w) +
                         "x" + std::to_string(h));
                   });
  QObject::connect(control(), &ConfControlCenter::sig_ChangeVideoEncodeFps,
                   [this](vv::DeviceIdentity, int fps) {
                     Log("ChangeVideoEncodeFps " + std::to_string(fps));
                   });
  QObject::connect(control(), &ConfControlCenter::sig_ChangeVideoEncodeQuality,
                   [this](vv::DeviceIdentity, int quality) {
                     Log("ChangeVideoEncodeQuality " + std::to_string(quality));
                   });
  for (const EncodeCase& c : kEncodes) {
    SCOPED_TRACE(c.name);
    SaveAndAge();
    signals_.clear();
    EXPECT_EQ(0, c.act());
    EXPECT_EQ(signals_, c.lines);
    EXPECT_TRUE(c.holds(engine_config()));
    EXPECT_TRUE(c.holds(settings()->video.config.at(guid)));
    EXPECT_TRUE(SavedFileRewritten());
    SaveAndAge();
    signals_.clear();
    EXPECT_EQ(0, c.act());
    EXPECT_EQ(signals_, Lines{}) << "repeated";
    EXPECT_FALSE(SavedFileRewritten()) << "repeated";
  }

  // A new capture format reaches the module but is not kept.
  const VideoCaptureConfig stored = settings()->video.config.at(guid);
  bool format_signal = false;
  QObject::connect(control(), &ConfControlCenter::sig_ChangeVideoFormat,
                   [&](vv::DeviceIdentity, vv::VideoFormat format) {
                     format_signal = format.width == 1280;
                   });
  EXPECT_EQ(0, control()->ChangeVideoFormat(camera, {1280, 720, 15.0f, 3}));
  EXPECT_TRUE(format_signal);
  EXPECT_EQ(engine_config().capture_width, 1280);
  EXPECT_EQ(engine_config().capture_fps, 15.0f);
  EXPECT_EQ(settings()->video.config.at(guid), stored);

  // A camera the module does not have changes nothing.
  vv::DeviceIdentity absent;
  absent.value = 0x00050007;
  EXPECT_EQ(-2000, control()->RotateVideoDevice(absent));
  EXPECT_EQ(settings()->video.config.count(""), 0u);
}

std::string Text(bool value) {
  return value ? "1" : "0";
}
std::string Text(int value) {
  return std::to_string(value);
}
std::string Text(const std::string& value) {
  return value;
}
std::string Text(vv::DeviceIdentity device) {
  return Hex(device.value);
}
template <typename Enum>
requires std::is_enum_v<Enum> std::string Text(Enum value) {
  return std::to_string(static_cast<int>(value));
}

// The switches and tuning values: each signal's line carries its values
// and what the case's probe reads of the engine and the settings while the
// signal is delivered.
class ConfControlCenterSwitchesTest : public AvRoomEnteredTest {
 public:
  void SetUp() override {
    AvRoomEnteredTest::SetUp();
    if (IsSkipped() || HasFatalFailure())
      return;
    Watch<bool>(&ConfControlCenter::sig_EnableNoiseSuppressionl,
                "NoiseSuppression");
    Watch<bool>(&ConfControlCenter::sig_EnableAutomaticGainControl,
                "AutomaticGainControl");
    Watch<bool>(&ConfControlCenter::sig_EnableVoiceActivationDetection,
                "VoiceActivationDetection");
    Watch<bool>(&ConfControlCenter::sig_EnableHighPassFilter, "HighPassFilter");
    Watch<bool>(&ConfControlCenter::sig_EnableComfortableNoise,
                "ComfortableNoise");
    Watch<PvVoiceIOModes>(&ConfControlCenter::sig_SetAudioIoMode, "IoMode");
    Watch<PvVoiceCodecModes, PvVoiceDelayModes>(
        &ConfControlCenter::sig_SetAudioCodecType, "Codec");
    Watch<bool>(&ConfControlCenter::sig_UseNewAudioInputDevice, "UseNewInput");
    Watch<bool>(&ConfControlCenter::sig_EnableLoopbackInputAudioDevice,
                "Loopback");
    Watch<bool>(&ConfControlCenter::sig_UseNewAudioOutputDevice,
                "UseNewOutput");
    Watch<bool>(&ConfControlCenter::sig_EnablePreviewActivityDetection,
                "PreviewActivity");
    Watch<bool>(&ConfControlCenter::sig_EnableSVCSend, "SVCSend");
    Watch<SVCBitStreamReceiveType>(&ConfControlCenter::sig_SetSVCRecvType,
                                   "SVCRecvType");
    Watch<vv::DegradationPreference>(
        &ConfControlCenter::sig_SetDegradationPreference, "Degradation");
    Watch<vv::VideoRateControlMode>(&ConfControlCenter::sig_SetEncodeRCMode,
                                    "RCMode");
    Watch<bool>(&ConfControlCenter::sig_ShowVideoDebugInfo, "DebugInfo");
    Watch<PvShowTextInVideoType>(&ConfControlCenter::sig_SetVideoTextType,
                                 "TextType");
    Watch<int>(&ConfControlCenter::sig_VideoFillWindowMode, "FillMode");
    Watch<vv::DeviceIdentity, bool>(
        &ConfControlCenter::sig_DisableRemotePreviewVideo, "RemotePreview");
    Watch<vv::DeviceIdentity, std::string>(
        &ConfControlCenter::sig_ChangeVideoShowName, "ShowName");
  }

  template <typename... Args, typename Signal>
  void Watch(Signal signal, const char* name) {
    QObject::connect(control(), signal, [this, name](Args... args) {
      std::string line = name;
      ((line += " " + Text(args)), ...);
      if (probe_)
        line += " | " + probe_(this);
      lines_.push_back(line);
    });
  }

  std::function<std::string(ConfControlCenterSwitchesTest*)> probe_;
  std::vector<std::string> lines_;
};

struct SwitchCase {
  const char* name;
  std::function<void(ConfControlCenterSwitchesTest*)> prepare;
  std::function<int(ConfControlCenterSwitchesTest*)> act;
  // Reads the engine and the settings.
  std::function<std::string(ConfControlCenterSwitchesTest*)> probe;
  // The probe after the call; the signal's line, its name and values ("%N"
  // for camera N, "%codec" for the codec in use), is followed by the same
  // probe.
  std::string state;
  std::string line;
  bool rewritten;
  // The same call again announces the value again (the engine is asked
  // each time); the settings file stays as it is all the same.
  bool announces_again = false;
};

using S = ConfControlCenterSwitchesTest;

std::string Pair(bool engine, bool stored) {
  return Text(engine) + "/" + Text(stored);
}
std::string Pair(int engine, int stored) {
  return Text(engine) + "/" + Text(stored);
}

const SwitchCase kSwitchCases[] = {
    {"noise suppression on",
     [](S* t) { t->control()->EnableNoiseSuppression(false); },
     [](S* t) { return t->control()->EnableNoiseSuppression(true); },
     [](S* t) {
       return Pair(t->voice()->IsNoiseSuppressionEnabled(),
                   t->settings()->audio.advanced.noise_suppression);
     },
     "1/1", "NoiseSuppression 1", true},
    {"automatic gain control on",
     [](S* t) { t->control()->EnableAutomaticGainControl(false); },
     [](S* t) { return t->control()->EnableAutomaticGainControl(true); },
     [](S* t) {
       return Pair(t->voice()->IsAutomaticGainControlEnabled(),
                   t->settings()->audio.advanced.automatic_gain_control);
     },
     "1/1", "AutomaticGainControl 1", true},
    {"voice activation detection on",
     [](S* t) { t->control()->EnableVoiceActivationDetection(false); },
     [](S* t) { return t->control()->EnableVoiceActivationDetection(true); },
     [](S* t) {
       return Pair(t->voice()->IsVoiceActivityDetectionEnabled(),
                   t->settings()->audio.advanced.voice_activation_detection);
     },
     "1/1", "VoiceActivationDetection 1", true},
    {"high-pass filter off",
     [](S* t) { t->control()->EnableHighPassFilter(true); },
     [](S* t) { return t->control()->EnableHighPassFilter(false); },
     [](S* t) {
       return Pair(t->voice()->IsHighPassFilterEnabled(),
                   t->settings()->audio.advanced.high_pass_filter);
     },
     "0/0", "HighPassFilter 0", true},
    {"comfortable noise on",
     [](S* t) { t->control()->EnableComfortableNoise(false); },
     [](S* t) { return t->control()->EnableComfortableNoise(true); },
     [](S* t) {
       return Pair(t->voice()->IsComfortNoiseEnabled(),
                   t->settings()->audio.advanced.comfortable_noise);
     },
     "1/1", "ComfortableNoise 1", true},
    {"the audio I/O mode", [](S* t) { t->control()->SetAudioIoMode(0); },
     [](S* t) { return t->control()->SetAudioIoMode(1); },
     [](S* t) {
       return Pair(static_cast<int>(t->voice()->GetAudioIoMode()),
                   static_cast<int>(t->settings()->audio.advanced.io_mode));
     },
     "1/1", "IoMode 1", true},
    {"another delay mode of the codec",
     [](S* t) {
       AudioCodecType type;
       t->voice()->GetAudioCodecType(&type);
       t->control()->SetAudioCodecType(
           static_cast<PvVoiceCodecModes>(type.codec_mode),
           static_cast<PvVoiceDelayModes>(0));
     },
     [](S* t) {
       AudioCodecType type;
       t->voice()->GetAudioCodecType(&type);
       t->control()->SetAudioCodecType(
           static_cast<PvVoiceCodecModes>(type.codec_mode),
           static_cast<PvVoiceDelayModes>(1));
       return 0;
     },
     [](S* t) {
       AudioCodecType type;
       t->voice()->GetAudioCodecType(&type);
       return Pair(static_cast<int>(type.delay_mode),
                   static_cast<int>(t->settings()->audio.advanced.delay_mode));
     },
     "1/1", "Codec %codec 1", true},
    {"new microphones taken at once",
     [](S* t) { t->control()->UseNewAudioInputDevice(false); },
     [](S* t) {
       t->control()->UseNewAudioInputDevice(true);
       return 0;
     },
     [](S* t) {
       return Pair(t->engine()->GetAutoUseNewMicrophone(),
                   t->settings()->audio.auto_use_new_input_audio_device);
     },
     "1/1", "UseNewInput 1", true},
    {"new loudspeakers not taken",
     [](S* t) { t->control()->UseNewAudioOutputDevice(true); },
     [](S* t) {
       t->control()->UseNewAudioOutputDevice(false);
       return 0;
     },
     [](S* t) {
       return Pair(t->engine()->GetAutoUseNewSpeaker(),
                   t->settings()->audio.auto_use_new_output_audio_device);
     },
     "0/0", "UseNewOutput 0", true},
    {"the system sound captured",
     [](S* t) { t->control()->EnableLoopbackInputAudioDevice(false); },
     [](S* t) {
       t->control()->EnableLoopbackInputAudioDevice(true);
       return 0;
     },
     [](S* t) {
       return Pair(t->engine()->IsLoopbackAudioEnabled(),
                   t->settings()->audio.loopback);
     },
     "1/1", "Loopback 1", true},
    {"the video text's look and place is stored without a signal", nullptr,
     [](S* t) {
       VideoTextConfig config;
       config.text_red = 0x12;
       config.text_green = 0x34;
       config.text_blue = 0x56;
       config.frame_blue = 0xff;
       config.reserved = 14;
       config.bold = true;
       config.italic = true;
       config.font_family = "DejaVu Sans";
       return t->control()->SetVideoTextConfig(config, {4, 7, 9});
     },
     [](S* t) {
       const auto& text = t->settings()->video.text;
       const QFont& font = t->settings()->fonts[6];
       return Hex(text.color) + " " + Hex(text.frame_color) + " " +
              Text(text.position) + " " + Text(text.x_offset) + " " +
              Text(text.y_offset) + " " + Text(font.pointSize()) + " " +
              Text(font.weight()) + " " + Text(font.italic()) + " " +
              Text(font.underline()) + " " + font.family().toStdString();
     },
     "123456 ff 4 7 9 14 75 1 0 DejaVu Sans", "", true},
    {"preview activity detection on",
     [](S* t) { t->control()->EnablePreviewActivityDetection(false); },
     [](S* t) {
       t->control()->EnablePreviewActivityDetection(true);
       return 0;
     },
     [](S* t) {
       return Pair(t->video()->IsPreviewActivityDetectionEnabled(),
                   t->settings()->video.advanced.preview_activity_detection);
     },
     "1/1", "PreviewActivity 1", true},
    {"SVC sending on",
     [](S* t) {
       t->control()->EnableSVCSend(false);
       t->settings()->video.advanced.svc_send = false;
     },
     [](S* t) {
       t->control()->EnableSVCSend(true);
       return 0;
     },
     [](S* t) {
       return Pair(t->video()->IsSVCSendEnabled(),
                   t->settings()->video.advanced.svc_send);
     },
     "1/1", "SVCSend 1", true},
    {"the SVC receive type", [](S* t) { t->control()->SetSVCRecvType(0); },
     [](S* t) {
       t->control()->SetSVCRecvType(2);
       return 0;
     },
     [](S* t) {
       return Pair(
           static_cast<int>(t->video()->GetSVCRecvType()),
           static_cast<int>(t->settings()->video.advanced.svc_recv_type));
     },
     "2/2", "SVCRecvType 2", true},
    {"the degradation preference",
     [](S* t) { t->control()->SetDegradationPreference(0); },
     [](S* t) {
       t->control()->SetDegradationPreference(2);
       return 0;
     },
     [](S* t) {
       return Pair(static_cast<int>(t->video()->GetDegradationPreference()),
                   static_cast<int>(
                       t->settings()->video.advanced.degradation_preference));
     },
     "2/2", "Degradation 2", true},
    {"the rate-control mode", [](S* t) { t->control()->SetEncodeRCMode(0); },
     [](S* t) {
       t->control()->SetEncodeRCMode(1);
       return 0;
     },
     [](S* t) {
       return Pair(
           static_cast<int>(t->video()->GetEncodeRCMode()),
           static_cast<int>(t->settings()->video.advanced.encode_rc_mode));
     },
     "1/1", "RCMode 1", true},
    {"the debug information shown",
     [](S* t) { t->control()->ShowVideoDebugInfo(false); },
     [](S* t) {
       t->control()->ShowVideoDebugInfo(true);
       return 0;
     },
     [](S* t) {
       return Pair(t->video()->IsVideoDebugInfoShown(),
                   t->settings()->video.advanced.debug);
     },
     "1/1", "DebugInfo 1", true},
    {"the video text type", [](S* t) { t->control()->SetVideoTextType(0); },
     [](S* t) { return t->control()->SetVideoTextType(2); },
     [](S* t) {
       return Pair(static_cast<int>(t->video()->GetVideoTextType()),
                   static_cast<int>(t->settings()->video.text.type));
     },
     "2/2", "TextType 2", true, true},
    {"the fill mode", [](S* t) { t->control()->SetVideoFillWindowMode(0); },
     [](S* t) {
       t->control()->SetVideoFillWindowMode(1);
       return 0;
     },
     [](S* t) { return Text(t->settings()->video.fill_mode); }, "1",
     "FillMode 1", true},
    {"the capture card switch is a setting without a signal",
     [](S* t) { t->control()->SetCompatibleAcquisitionCard(false); },
     [](S* t) {
       t->control()->SetCompatibleAcquisitionCard(true);
       return 0;
     },
     [](S* t) {
       return Text(t->settings()->video.advanced.compatible_acquisition_card);
     },
     "1", "", true},
    {"a camera's remote preview prohibited",
     [](S* t) {
       EXPECT_EQ(0,
                 t->control()->DisableRemotePreviewVideo(t->Camera(2), false));
     },
     [](S* t) {
       return t->control()->DisableRemotePreviewVideo(t->Camera(2), true);
     },
     [](S* t) {
       return Pair(t->Own().IsVideoDevicePreviewProhibited(t->Camera(2).value),
                   t->settings()->video.disable_remote_preview_video_list.count(
                       t->cameras_[2].id_string) == 1);
     },
     "1/1", "RemotePreview %2 1", true},
    {"a camera's show name", nullptr,
     [](S* t) {
       return t->control()->ChangeVideoShowName(t->Camera(1), "Desk");
     },
     [](S* t) {
       const auto& names = t->settings()->video.device_show_name_list;
       auto it = names.find(t->cameras_[1].id_string);
       return t->Own().FindVideoDevice(t->Camera(1).value)->showtext() + "/" +
              (it == names.end() ? std::string() : it->second);
     },
     "Desk/Desk", "ShowName %1 Desk", true},
};

TEST_F(ConfControlCenterSwitchesTest, EachReachesEngineSettingsAndSignals) {
  for (const SwitchCase& c : kSwitchCases) {
    SCOPED_TRACE(c.name);
    if (c.prepare)
      c.prepare(this);
    SaveAndAge();
    probe_ = c.probe;
    lines_.clear();
    EXPECT_EQ(c.act(this), 0);
    EXPECT_EQ(c.probe(this), c.state);
    EXPECT_EQ(SavedFileRewritten(), c.rewritten);
    ASSERT_EQ(lines_.size(), c.line.empty() ? 0u : 1u);
    if (!c.line.empty()) {
      std::string expected = c.line;
      AudioCodecType codec;
      voice()->GetAudioCodecType(&codec);
      const size_t codec_at = expected.find("%codec");
      if (codec_at != std::string::npos)
        expected.replace(codec_at, 6, std::to_string(codec.codec_mode));
      for (size_t i = 0; i < cameras_.size(); ++i) {
        const std::string token = "%" + std::to_string(i);
        const size_t at = expected.find(token);
        if (at != std::string::npos)
          expected.replace(at, token.size(), Hex(cameras_[i].id));
      }
      EXPECT_EQ(lines_[0], expected + " | " + c.state);
    }

    SaveAndAge();
    lines_.clear();
    c.act(this);
    EXPECT_FALSE(SavedFileRewritten()) << "repeated";
    EXPECT_EQ(lines_.size(), c.announces_again ? 1u : 0u) << "repeated";
    probe_ = nullptr;
  }
}

// The texts of the prompts on the screen.
std::vector<std::string> PromptTexts() {
  std::vector<std::string> texts;
  for (const ShownPrompt& prompt : ShownPrompts())
    texts.push_back(prompt.text.toStdString());
  return texts;
}

// An ordinary participant ("bob", role 0) may not share video while the
// room's preview mode is 3; stopping is always allowed.
class ConfOrdinaryParticipantTest : public AvRoomTest {};

TEST_F(ConfOrdinaryParticipantTest, SharingVideoIsRefusedInPreviewMode3) {
  EnterAsBobAfterChair();
  if (!Own().Get().video_closed()) {
    ASSERT_EQ(0, control()->ShareVideo(false));
  }
  ASSERT_TRUE(PumpUntil([&] { return Own().Get().video_closed(); }));
  ASSERT_TRUE(ChairSetsRoomAttribute(7, 3, [](const ConfRunState& state) {
    return state.preview_video_permission() == 3;
  }));
  CloseNotices();
  EXPECT_FALSE(control()->ToggleShareVideo());
  EXPECT_TRUE(Own().Get().video_closed()) << "nothing was sent";
  EXPECT_EQ(
      PromptTexts(),
      std::vector<std::string>{
          "Video sharing is not allowed in the current conference room."});
  CloseNotices();

  // In preview mode 0 the same request goes out.
  ASSERT_TRUE(ChairSetsRoomAttribute(7, 0, [](const ConfRunState& state) {
    return state.preview_video_permission() == 0;
  }));
  EXPECT_TRUE(control()->ToggleShareVideo());
  EXPECT_FALSE(Own().Get().video_closed());
  EXPECT_EQ(PromptTexts(), std::vector<std::string>{});
}

// A restricted participant's microphone stays muted in an all-muted room;
// muting is always allowed.
TEST_F(ConfOrdinaryParticipantTest,
       TheMicrophoneTogglesOnlyWhereTheRoomAllows) {
  EnterAsBobAfterChair();
  ASSERT_TRUE(ChairSetsRoomAttribute(6, 1, [](const ConfRunState& state) {
    return (state.mode_flags() & (1u << 6)) != 0;
  }));
  if (voice()->IsMicrophoneMuted()) {
    ASSERT_EQ(0, control()->AudioInputMute(false, true));
  }
  CloseNotices();
  control()->ToggleMicrophone();
  EXPECT_TRUE(voice()->IsMicrophoneMuted());
  EXPECT_TRUE(center()->manual_microphone_mute());
  control()->ToggleMicrophone();
  EXPECT_TRUE(voice()->IsMicrophoneMuted()) << "refused";
  EXPECT_EQ(PromptTexts(),
            std::vector<std::string>{
                "The current conference room has all the mute!"});
  CloseNotices();
  ASSERT_TRUE(ChairSetsRoomAttribute(6, 0, [](const ConfRunState& state) {
    return (state.mode_flags() & (1u << 6)) == 0;
  }));
  control()->ToggleMicrophone();
  EXPECT_FALSE(voice()->IsMicrophoneMuted());
  EXPECT_EQ(PromptTexts(), std::vector<std::string>{});
}

}  // namespace
}  // namespace conf
