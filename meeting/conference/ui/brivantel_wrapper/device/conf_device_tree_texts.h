// The fixed texts of the device tree's rows (translated in the context
// "QObject"), the stereo mixer's kind, and how a device name becomes a
// tool tip that shows it as typed.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_DEVICE_CONF_DEVICE_TREE_TEXTS_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_DEVICE_CONF_DEVICE_TREE_TEXTS_H_

#include <QString>
#include <QtGlobal>

namespace conf {

inline constexpr const char* kLocalDeviceText =
    QT_TRANSLATE_NOOP("QObject", "Local device");
inline constexpr const char* kExternalDeviceText =
    QT_TRANSLATE_NOOP("QObject", "External device");
inline constexpr const char* kAudioOutputText =
    QT_TRANSLATE_NOOP("QObject", "Audio output device");
inline constexpr const char* kAudioInputText =
    QT_TRANSLATE_NOOP("QObject", "Audio input device");
inline constexpr const char* kVideoDeviceText =
    QT_TRANSLATE_NOOP("QObject", "Video device");
inline constexpr const char* kWebCameraText =
    QT_TRANSLATE_NOOP("QObject", "Web camera");
inline constexpr const char* kNetworkStreamText =
    QT_TRANSLATE_NOOP("QObject", "Network streaming media");
inline constexpr const char* kVirtualCameraText =
    QT_TRANSLATE_NOOP("QObject", "Virtual camera");

// The audio input kind of the stereo mixer (the sound server's monitor of
// the playback).
inline constexpr int kLoopbackInputKind = 7;

// Names come from the sound server, the cameras and other participants:
// one that Qt would take for rich text is escaped, so that it shows as it
// stands.
QString DeviceToolTip(const QString& name);

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_DEVICE_CONF_DEVICE_TREE_TEXTS_H_
