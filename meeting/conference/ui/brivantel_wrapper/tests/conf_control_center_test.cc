// The control center's signals as the windows see them, and its common
// texts. A program of its own: the data center makes the Qt application.
#include "meeting/conference/ui/brivantel_wrapper/conf_control_center.h"

#include <QMetaMethod>
#include <QMetaType>

#include <list>
#include <string>
#include <utility>
#include <vector>

#include "gtest/gtest.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_available_windows.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_control_center_common.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
#include "meeting/conference/ui/brivantel_wrapper/wrapper/tests/support/ui_thread.h"

namespace conf {
namespace {

// One expected signal. The types are compared after Qt's normalisation, so spacing does not
// matter, while the parameter names must match exactly. Both lists need the same length, because
// the test walks them with one index.
struct SignalRow {
  const char* name;
  std::vector<const char*> types;
  std::vector<const char*> names;
};

// Every signal in its index order.
const SignalRow kSignals[] = {
    {"sig_EnterConference", {"bool"}, {"is_first_enter"}},
    {"sig_ExitConference", {}, {}},
    {"sig_EndConferenceCountDown", {"int"}, {"remaining_time"}},
    {"sig_SaveConfig", {}, {}},
    {"sig_Minimization", {"int"}, {"frame_index"}},
    {"sig_Maximization", {"int"}, {"frame_index"}},
    {"sig_Restore", {"int"}, {"frame_index"}},
    {"sig_FullScreen", {}, {}},
    {"sig_FullScreen", {"int", "bool"}, {"frame_index", "full"}},
    {"sig_FullScreenState", {"int", "bool"}, {"frame_index", "full"}},
    {"sig_VisibleFrame", {"int", "bool"}, {"frame_index", "visible"}},
    {"sig_PinningBar", {"int", "bool"}, {"frame_index", "pinned"}},
    {"sig_ShowBar", {}, {}},
    {"sig_HideBar", {}, {}},
    {"sig_Exit", {}, {}},
    {"sig_ChangeLayout",
     {"int", "PvConferenceLayout"},
     {"frame_index", "layout"}},
    {"sig_CurrentModule",
     {"int", "PvConferenceDataModule"},
     {"frame_index", "module"}},
    {"sig_SwitchFunctionPanelModule",
     {"int", "FunctionPanelModule"},
     {"frame_index", "module"}},
    {"sig_FoldLeftPanel", {"int", "bool"}, {"frame_index", "fold"}},
    {"sig_FoldRightPanel", {"int", "bool"}, {"frame_index", "fold"}},
    {"sig_PopupVideoContainer", {"int", "bool"}, {"frame_index", "popup"}},
    {"sig_ShowPopupVideoContainer", {"int", "bool"}, {"frame_index", "show"}},
    {"sig_TransferVideoContainer",
     {"int", "QWidget*", "bool"},
     {"frame_index", "widget", "transfer"}},
    {"sig_PopupWhiteboard", {"bool"}, {"popup"}},
    {"sig_PopupParticipants", {"int", "bool"}, {"frame_index", "popup"}},
    {"sig_PopupTextMessage", {"int", "bool"}, {"frame_index", "popup"}},
    {"sig_LoadOnlineAccountList",
     {"std::list<std::string>&", "bool"},
     {"account_list", "include_owner"}},
    {"sig_UpdateNickname",
     {"std::string", "std::string"},
     {"old_name", "new_name"}},
    {"sig_DataOpChanged", {"bool"}, {"enable"}},
    {"sig_KickoutAccount", {"std::string"}, {"account"}},
    {"sig_UpdateVoiceSignalLevel",
     {"std::string", "uint32_t"},
     {"account", "level"}},
    {"sig_EnableLoopbackInputAudioDevice", {"bool"}, {"enable"}},
    {"sig_ChangeAudioOutputDevice", {"std::string"}, {"guid"}},
    {"sig_ChangeAudioInputDevice", {"std::string"}, {"guid"}},
    {"sig_AudioOutputMute", {"bool"}, {"mute"}},
    {"sig_AudioInputMute", {"bool", "bool"}, {"mute", "is_manual"}},
    {"sig_ChangeAudioOutputVolume", {"double"}, {"volume"}},
    {"sig_ChangeAudioInputVolume", {"double"}, {"volume"}},
    {"sig_UseNewAudioOutputDevice", {"bool"}, {"use"}},
    {"sig_UseNewAudioInputDevice", {"bool"}, {"use"}},
    {"sig_SetToneAdjustment", {"int"}, {"value"}},
    {"sig_SetAudioCodecType",
     {"PvVoiceCodecModes", "PvVoiceDelayModes"},
     {"codec_mode", "delay_mode"}},
    {"sig_EnableEchoControlMode", {"bool"}, {"enable"}},
    {"sig_EnableNoiseSuppressionl", {"bool"}, {"enable"}},
    {"sig_EnableAutomaticGainControl", {"bool"}, {"enable"}},
    {"sig_EnableVoiceActivationDetection", {"bool"}, {"enable"}},
    {"sig_EnableHighPassFilter", {"bool"}, {"enable"}},
    {"sig_EnableComfortableNoise", {"bool"}, {"enable"}},
    {"sig_SetAudioIoMode", {"PvVoiceIOModes"}, {"io_mode"}},
    {"sig_RefreshAccountVideo", {}, {}},
    {"sig_ShareVideo", {"bool"}, {"share"}},
    {"sig_SwitchMainVideo",
     {"vv::DeviceIdentity", "vv::DeviceIdentity"},
     {"old_dev_id", "new_dev_id"}},
    {"sig_DisableVideoDevice",
     {"vv::DeviceIdentity", "bool"},
     {"dev_id", "disable"}},
    {"sig_DisableRemotePreviewVideo",
     {"vv::DeviceIdentity", "bool"},
     {"dev_id", "disable"}},
    {"sig_ChangeVideoDeviceName",
     {"vv::DeviceIdentity", "std::string"},
     {"dev_id", "name"}},
    {"sig_ChangeVideoShowName",
     {"vv::DeviceIdentity", "std::string"},
     {"dev_id", "name"}},
    {"sig_ChangeVideoFormat",
     {"vv::DeviceIdentity", "vv::VideoFormat"},
     {"dev_id", "format"}},
    {"sig_ChangeVideoEncodeResolution",
     {"vv::DeviceIdentity", "int", "int"},
     {"dev_id", "width", "height"}},
    {"sig_ChangeVideoEncodeFps",
     {"vv::DeviceIdentity", "int"},
     {"dev_id", "fps"}},
    {"sig_ChangeVideoEncodeQuality",
     {"vv::DeviceIdentity", "int"},
     {"dev_id", "quality"}},
    {"sig_SetVideoTextType", {"PvShowTextInVideoType"}, {"type"}},
    {"sig_DisplayVideoVolumeBar", {"bool"}, {"show"}},
    {"sig_VideoFillWindowMode", {"int"}, {"mode"}},
    {"sig_EnableVideoJitter", {"bool"}, {"enable"}},
    {"sig_EnablePreviewActivityDetection", {"bool"}, {"enable"}},
    {"sig_EnableSVCSend", {"bool"}, {"enable"}},
    {"sig_SetSVCRecvType", {"SVCBitStreamReceiveType"}, {"type"}},
    {"sig_SetDegradationPreference", {"vv::DegradationPreference"}, {"type"}},
    {"sig_SetEncodeRCMode", {"vv::VideoRateControlMode"}, {"mode"}},
    {"sig_SetQualityScale", {"double"}, {"value"}},
    {"sig_EnableHardwareAccelerated", {"bool"}, {"enable"}},
    {"sig_ShowVideoDebugInfo", {"bool"}, {"enable"}},
    {"sig_OpenVideoDevice",
     {"std::string", "vv::DeviceIdentity", "int"},
     {"account", "dev_id", "frame_index"}},
    {"sig_CloseVideoDevice",
     {"std::string", "vv::DeviceIdentity", "int"},
     {"account", "dev_id", "frame_index"}},
    {"sig_PopupVideoDevice",
     {"std::string", "vv::DeviceIdentity", "int", "bool"},
     {"account", "dev_id", "frame_index", "is_fullscreen"}},
    {"sig_CloseAccountPopupVideoDevice",
     {"std::string", "vv::DeviceIdentity"},
     {"account", "dev_id"}},
    {"sig_CloseAllFrameVideo", {"int"}, {"frame_index"}},
    {"sig_RotateVideo",
     {"int", "std::string", "vv::DeviceIdentity", "vv::VideoRotation"},
     {"frame_index", "account", "dev_id", "rotation"}},
    {"sig_MirrorVideo",
     {"int", "std::string", "vv::DeviceIdentity", "vv::MirrorState"},
     {"frame_index", "account", "dev_id", "mirror"}},
    {"sig_VideoSnapshotToFile",
     {"int", "std::string", "vv::DeviceIdentity"},
     {"frame_index", "account", "dev_id"}},
    {"sig_VideoSnapshotToWhiteboard",
     {"int", "std::string", "vv::DeviceIdentity"},
     {"frame_index", "account", "dev_id"}},
    {"sig_VideoRoundTour", {"int", "bool"}, {"frame_index", "start"}},
    {"sig_RoundTourNext",
     {"int", "std::string", "vv::DeviceIdentity", "int&"},
     {"id", "account", "dev_id", "open_count"}},
    {"sig_EnableVirtualDesktopCamera", {"bool"}, {"enable"}},
    {"sig_RemoveVirtualFileCameraDevice", {"int"}, {"device_index"}},
    {"sig_RemoveWebCameraDevice", {"int"}, {"device_index"}},
    {"sig_RemoveNetworkStreamingDevice", {"int"}, {"device_index"}},
    {"sig_ScreenShare", {}, {}},
    {"sig_ScreenShare", {"bool"}, {"start"}},
    {"sig_ScreenShareView", {"std::string", "bool"}, {"sharer", "is_view"}},
    {"sig_ScreenShareViewFullScreen", {"bool"}, {"fullscreen"}},
    {"sig_ScreenShareViewFullScreenState", {"bool"}, {"fullscreen"}},
    {"sig_ScreenShareHideView", {"std::string", "bool"}, {"sharer", "is_hide"}},
    {"sig_ScreenShareNotepads", {"bool"}, {"show"}},
    {"sig_ScreenShareSnapshotToFile", {}, {}},
    {"sig_ScreenShareSnapshotToWhiteboard", {}, {}},
    {"sig_ChangeScreenShareDisplayMode",
     {"PvShareDesktopDisplayModes"},
     {"mode"}},
    {"sig_ShareOwnerUIWhenScreenShare", {"bool"}, {"share"}},
    {"sig_OpenMediaFiles", {}, {}},
    {"sig_OpenMediaFolder", {}, {}},
    {"sig_OpenMediaUrl", {}, {}},
    {"sig_MediaPrevious", {}, {}},
    {"sig_MediaPlay", {}, {}},
    {"sig_MediaPause", {}, {}},
    {"sig_MediaStop", {}, {}},
    {"sig_MediaNext", {}, {}},
    {"sig_ChangeMediaPlayState", {"MediaPlayState"}, {"state"}},
    {"sig_PopupMediaPlaylist", {"bool"}, {"popup"}},
    {"sig_ShowMediaPlayFullscreenControlWidget", {"bool"}, {"show"}},
    {"sig_AddMediaPlaylistInfo", {"tag_MediaPlaylistInfo"}, {"info"}},
    {"sig_CleanUpMediaPlaylist", {"bool"}, {"clean_all"}},
    {"sig_GetIdlePlaylistIndex", {"int&"}, {"index"}},
    {"sig_GetNextPlaylistIndex",
     {"int&", "bool", "bool"},
     {"index", "is_back", "need_find"}},
    {"sig_SetCurrentPlaybackMedia", {"int"}, {"index"}},
    {"sig_ChangeMediaPlayRemoteResolution",
     {"MediaPlaybackResolution"},
     {"resolution"}},
    {"sig_ChangeMediaPlayRemoteQuality", {"MediaPlaybackQuality"}, {"quality"}},
    {"sig_ChangeMediaPlaybackMode", {"int"}, {"mode"}},
    {"sig_ApplyMediaPlay", {"int"}, {"index"}},
    {"sig_MediaStartPlay", {}, {}},
    {"sig_AddUploadFileTask",
     {"base::FilePath", "std::vector<std::string>"},
     {"share_file", "receiver_list"}},
    {"sig_RemoveFileShare", {"conf::QFileStore"}, {"file_store"}},
    {"sig_StartFileShareTask",
     {"conf::FileShare::TaskId", "bool"},
     {"task_id", "is_upload"}},
    {"sig_PauseFileShareTask",
     {"conf::FileShare::TaskId", "bool"},
     {"task_id", "is_upload"}},
    {"sig_RemoveFileShareTask",
     {"conf::FileShare::TaskId", "bool"},
     {"task_id", "is_upload"}},
    {"sig_OpenFileShareTask",
     {"conf::FileShare::TaskId", "bool"},
     {"task_id", "is_upload"}},
    {"sig_UpdateUnreadMessageCount", {"int"}, {"count"}},
    {"sig_ConfRecord", {"bool"}, {"start"}},
    {"sig_ConfLive", {"bool"}, {"start"}},
    {"sig_LiveState", {"bool"}, {"live"}},
    {"sig_StartPlayback", {}, {}},
    {"sig_StopPlayback", {}, {}},
    {"sig_GetSpeakSeatsAccountList",
     {"std::list<std::pair<std::string,std::string> >&"},
     {"account_list"}},
    {"sig_SetSpeakSeatsAccountList",
     {"std::list<std::pair<std::string,std::string> >"},
     {"account_list"}},
    {"sig_EmptySpeakSeatsAccountList", {}, {}},
    {"sig_SpeakSeatsAccountCount", {"int"}, {"count"}},
    {"sig_SortSpeakSeats", {"bool"}, {"ascending"}},
    {"sig_AddApplySpeakerToSeat", {"bool"}, {"add"}},
    {"sig_GetAccountGroupID",
     {"std::string", "uint32_t&"},
     {"account", "group_id"}},
    {"sig_MoveAccountToGroup",
     {"std::string", "uint32_t"},
     {"account", "group_id"}},
    {"sig_CheckNeedJoinGroupDiscussion",
     {"uint32_t", "uint32_t", "bool", "bool"},
     {"current_group_id", "join_group_id", "is_first_enter", "is_from_admin"}},
    {"sig_PrepareJoinGroupDiscussion", {"uint32_t"}, {"group_id"}},
    {"sig_EnterGroupDiscussion", {}, {}},
    {"sig_OpenHotKey", {"bool"}, {"open"}},
    {"sig_SetHotKey",
     {"HotkeyType", "HotkeyState", "QKeySequence"},
     {"type", "state", "key"}},
    {"sig_CancelCheckUpgrade", {}, {}},
};

// Pins down the class's meta object: its signals with their numbers, types and parameter names,
// and the absence of anything else. Inserting or moving a signal shifts the numbers behind it, so
// the table has to be changed along with the class.
TEST(ConfControlCenterSignalsTest, TheMetaObjectListsExactlyTheSignals) {
  const QMetaObject& meta = ConfControlCenter::staticMetaObject;
  EXPECT_STREQ(meta.className(), "conf::ConfControlCenter");
  // Direct descent from QObject matters for the offsets below: what comes before methodOffset() is
  // then QObject's own.
  EXPECT_EQ(meta.superClass(), &QObject::staticMetaObject);
  // The row count and the method count are checked against the same number, so a signal added
  // without a row, or a row without a signal, stops the test before rows and methods are paired
  // wrongly.
  ASSERT_EQ(std::size(kSignals), 145u);
  // methodCount() includes the inherited methods; subtracting the offset leaves those the class
  // declares itself. Slots and invokable methods would be counted here too, so the class cannot
  // gain one unnoticed.
  ASSERT_EQ(meta.methodCount() - meta.methodOffset(), 145);
  // No properties, enumerations, class infos or invokable constructors are declared. These calls
  // count inherited entries as well, hence the offsets; constructorCount() needs none.
  EXPECT_EQ(meta.propertyCount() - meta.propertyOffset(), 0);
  EXPECT_EQ(meta.enumeratorCount() - meta.enumeratorOffset(), 0);
  EXPECT_EQ(meta.classInfoCount() - meta.classInfoOffset(), 0);
  EXPECT_EQ(meta.constructorCount(), 0);
  for (int i = 0; i < 144; ++i) {
    const SignalRow& row = kSignals[i];
    // Method numbers are absolute within the inheritance chain, so the row number is added to the
    // class's offset.
    const QMetaMethod method = meta.method(meta.methodOffset() + i);
    SCOPED_TRACE(testing::Message() << i << " " << row.name);
    EXPECT_EQ(method.name(), QByteArray(row.name));
    EXPECT_EQ(method.methodType(), QMetaMethod::Signal);
    // Qt 5 declares signals as public members, which is what lets the windows and these tests
    // connect to them and emit them from outside.
    EXPECT_EQ(method.access(), QMetaMethod::Public);
    EXPECT_EQ(method.methodSignature().isEmpty(), false);
    EXPECT_EQ(QByteArray(method.typeName()), QByteArray("void"));
    // Must hold before the loop below, which would otherwise read past the end of the parameter
    // lists.
    ASSERT_EQ(method.parameterCount(), static_cast<int>(row.types.size()));
    const QList<QByteArray> types = method.parameterTypes();
    const QList<QByteArray> names = method.parameterNames();
    for (size_t p = 0; p < row.types.size(); ++p) {
      // Both sides are in Qt's normalised form. A reference to non-const such as int& keeps its
      // ampersand there, so an out-parameter that turned into a plain value would be caught.
      EXPECT_EQ(types[static_cast<int>(p)],
                QMetaObject::normalizedType(row.types[p]));
      // Parameter names play no part in connecting, but the meta object carries them, and a
      // renamed argument shows up here.
      EXPECT_EQ(names[static_cast<int>(p)], QByteArray(row.names[p]));
    }
  }
  // The overloads are signals of their own, at their numbers.
  const struct {
    // Signatures are written in normalised form, without spaces after the commas, because
    // indexOfSignal() compares the text as it stands.
    const char* signature;
    int index;
  } kOverloads[] = {{"sig_FullScreen()", 7},
                    {"sig_FullScreen(int,bool)", 8},
                    {"sig_ScreenShare()", 87},
                    {"sig_ScreenShare(bool)", 88}};
  for (const auto& overload : kOverloads) {
    // indexOfSignal() gives -1 for an unknown signature. After the offset is subtracted that is
    // negative and cannot equal an expected number.
    EXPECT_EQ(meta.indexOfSignal(overload.signature) - meta.methodOffset(),
              overload.index)
        << overload.signature;
  }
}

// Of all the signals' argument types only QWidget* is a meta type the class
// registers; the others are Qt's own or none, so that no other signal can
// be queued.
TEST(ConfControlCenterSignalsTest, OnlyTheWidgetPointerIsAMetaType) {
  const QMetaObject& meta = ConfControlCenter::staticMetaObject;
  // Number 22 is sig_TransferVideoContainer, counted from 0 in the table. Its argument 1 is the
  // QWidget*, after the frame index. Signals inserted before it would move this number.
  const QMetaMethod transfer = meta.method(meta.methodOffset() + 22);
  // Qt can register an argument type when the method is asked for it, so this query comes before
  // the lookup by name in the next line.
  EXPECT_NE(transfer.parameterType(1), QMetaType::UnknownType);
  EXPECT_NE(QMetaType::type("QWidget*"), QMetaType::UnknownType);
  for (const SignalRow& row : kSignals) {
    for (const char* type : row.types) {
      // The registry is searched by normalised name and yields UnknownType for a name it does not
      // hold. It belongs to the whole process, so registering one of these types elsewhere in this
      // program would change the outcome.
      const int id = QMetaType::type(QMetaObject::normalizedType(type));
      if (QByteArray(type) == "QWidget*")
        continue;
      // Ids below QMetaType::User are Qt's built-in types, such as int, bool and double. An id
      // from User upwards means that somebody registered the type at run time.
      EXPECT_TRUE(id == QMetaType::UnknownType || id < QMetaType::User)
          << row.name << " " << type << " is registered as " << id;
    }
  }
}

// The out-parameter forwarders give back their initial value without a
// listener and the listener's answer with one.
TEST(ConfControlCenterSignalsTest, OutParametersCarryTheListenersAnswer) {
  // Comes first, since the objects and signals below need the thread and the Qt application it
  // provides.
  EnsureUiThread();
  // A control center of the test's own, not the data center's, so no other listener can answer in
  // place of those connected below.
  ConfControlCenter control;
  // With nobody connected the forwarder returns the value it started with, here -1. A caller can
  // tell from it that no playlist answered.
  EXPECT_EQ(control.GetIdlePlaylistIndex(), -1);
  EXPECT_EQ(control.GetNextPlaylistIndex(true, false), -1);
  // Without an answer the group is 0, not -1, as the id is unsigned.
  EXPECT_EQ(control.GetAccountGroupID("bob"), 0u);
  // Starts with an entry to show that the forwarder hands the caller's own list to the listeners
  // and neither clears nor replaces it.
  std::list<std::string> accounts = {"kept"};
  control.LoadOnlineAccountList(accounts, true);
  EXPECT_EQ(accounts, std::list<std::string>{"kept"});
  std::list<std::pair<std::string, std::string>> seats = {{"a", "A"}};
  control.GetSpeakSeatsAccountList(seats);
  EXPECT_EQ(seats.size(), 1u);
  // This signal is emitted without a forwarder, so the caller sets the counter to zero itself
  // before it asks.
  int open_count = 0;
  emit control.sig_RoundTourNext(1, "bob", vv::DeviceIdentity{1}, open_count);
  EXPECT_EQ(open_count, 0) << "no window opened the entry";

  // Serves as the context of the connections. It is declared after the control center and so
  // destroyed before it, which takes the connections down while the sender still exists.
  QObject listener;
  bool back_seen = false;
  // The answer comes back through a reference, which works because sender and listener share a
  // thread: the connection is direct, and the lambda has finished before the emit returns.
  QObject::connect(&control, &ConfControlCenter::sig_GetIdlePlaylistIndex,
                   &listener, [](int& index) { index = 4; });
  QObject::connect(&control, &ConfControlCenter::sig_GetNextPlaylistIndex,
                   &listener, [&](int& index, bool is_back, bool need_find) {
                     // True only for the arguments (true, false) in that order, so two exchanged
                     // flags would leave it false.
                     back_seen = is_back && !need_find;
                     index = 7;
                   });
  QObject::connect(&control, &ConfControlCenter::sig_GetAccountGroupID,
                   &listener, [](std::string account, uint32_t& group) {
                     // Answers 12 for bob and 1 for any other name, so the result below also
                     // proves that the account was passed through.
                     group = account == "bob" ? 12u : 1u;
                   });
  QObject::connect(&control, &ConfControlCenter::sig_LoadOnlineAccountList,
                   &listener,
                   [](std::list<std::string>& list, bool include_owner) {
                     // Appends instead of assigning, and lets the include_owner flag be read off
                     // the text that is added.
                     list.push_back(include_owner ? "owner" : "other");
                   });
  QObject::connect(&control, &ConfControlCenter::sig_GetSpeakSeatsAccountList,
                   &listener,
                   [](std::list<std::pair<std::string, std::string>>& list) {
                     // The opposite case to the list above: a listener may also remove what the
                     // caller put in.
                     list.clear();
                   });
  QObject::connect(
      &control, &ConfControlCenter::sig_RoundTourNext, &listener,
      [](int, std::string, vv::DeviceIdentity, int& count) { ++count; });
  EXPECT_EQ(control.GetIdlePlaylistIndex(), 4);
  EXPECT_EQ(control.GetNextPlaylistIndex(true, false), 7);
  EXPECT_TRUE(back_seen);
  EXPECT_EQ(control.GetAccountGroupID("bob"), 12u);
  control.LoadOnlineAccountList(accounts, true);
  // The earlier entry is still first and the listener's follows it, which shows that both sides
  // worked on the same list.
  EXPECT_EQ(accounts, (std::list<std::string>{"kept", "owner"}));
  control.GetSpeakSeatsAccountList(seats);
  EXPECT_TRUE(seats.empty());
  // The counter is still 0 from the first emit, so the one connected listener brings it to 1.
  emit control.sig_RoundTourNext(1, "bob", vv::DeviceIdentity{1}, open_count);
  EXPECT_EQ(open_count, 1);
  // The data center is shared by the whole process. Ending it here keeps its state out of the test
  // that follows.
  ConfDataCenter::DestroyInstance();
}

// A window connected to one overload hears nothing of the other.
TEST(ConfControlCenterSignalsTest, OverloadsAreSignalsOfTheirOwn) {
  // Needed again because the test before this one ended the data center; no test may count on
  // another having run.
  EnsureUiThread();
  ConfControlCenter control;
  QObject listener;
  // One list for the four listeners, so the comparison at the end shows who was called and in what
  // order.
  std::vector<std::string> heard;
  // The name alone is ambiguous between two member functions. qOverload picks one by its parameter
  // types, and the empty list stands for the signal without arguments.
  QObject::connect(&control, qOverload<>(&ConfControlCenter::sig_FullScreen),
                   &listener, [&] { heard.push_back("full screen"); });
  QObject::connect(&control,
                   qOverload<int, bool>(&ConfControlCenter::sig_FullScreen),
                   &listener, [&](int frame, bool full) {
                     // Writes both arguments into the text, so frame 2 with true becomes "full
                     // screen 2 on".
                     heard.push_back("full screen " + std::to_string(frame) +
                                     (full ? " on" : " off"));
                   });
  QObject::connect(&control, qOverload<>(&ConfControlCenter::sig_ScreenShare),
                   &listener, [&] { heard.push_back("share"); });
  QObject::connect(&control,
                   qOverload<bool>(&ConfControlCenter::sig_ScreenShare),
                   &listener, [&](bool start) {
                     heard.push_back(start ? "share start" : "share stop");
                   });
  // The forwarder without arguments must reach the signal without arguments. The variants with
  // arguments are emitted directly.
  control.FullScreen();
  emit control.sig_FullScreen(2, true);
  control.ScreenShare();
  emit control.sig_ScreenShare(false);
  // Four emits and exactly four entries: if an emit also reached the listener of the other
  // overload, the list would be longer.
  EXPECT_EQ(heard, (std::vector<std::string>{"full screen", "full screen 2 on",
                                             "share", "share stop"}));
  ConfDataCenter::DestroyInstance();
}

// Checks the unit steps and the padding. Up to 1024 bytes the text is a bare "1 KB", also for 0
// and for a negative size. Above that two decimals are shown, and the unit changes at 1048576 and
// at 1073741824 bytes.
TEST(ConfControlCenterCommonTest, FileSizesArePaddedToEightCharacters) {
  const struct {
    // Has to be 64 bits wide: the rows with 4294967296 and 5497558138880 do not fit into 32.
    int64_t bytes;
    // Eight characters are a minimum width, not a limit. 1048575 bytes are still counted in KB,
    // 1023.999 rounds to 1024.00, and the text grows to ten characters. GB is the largest unit, so
    // 5497558138880 bytes read as 5120.00 GB.
    const char* text;
  } kCases[] = {
      {0, "    1 KB"},          {1024, "    1 KB"},
      {-5, "    1 KB"},         {1025, " 1.00 KB"},
      {1048575, "1024.00 KB"},  {1048576, " 1.00 MB"},
      {1572864, " 1.50 MB"},    {1073741824, " 1.00 GB"},
      {4294967296, " 4.00 GB"}, {5497558138880, "5120.00 GB"},
  };
  for (const auto& c : kCases)
    EXPECT_EQ(FormatFileSize(c.bytes), QString(c.text)) << c.bytes;
}

// One row per window in the enumeration's order, so that a window added
// without its row is seen here.
TEST(ConfAvailableWindowsTest, EveryWindowHasItsRow) {
  // The enumeration's last member plus one gives the number of windows. A window added behind
  // kVirtualFileCameraDialog needs this line changed too, or the count stays as it was.
  constexpr size_t kWindows =
      static_cast<size_t>(ConfWindow::kVirtualFileCameraDialog) + 1;
  // An assertion, because the loop below indexes the table up to this number.
  ASSERT_EQ(std::size(kConfWindowAvailability), kWindows);
  for (size_t i = 0; i < kWindows; ++i) {
    // Row i must describe window i. A row in the wrong place would give its availability to
    // another window if the table is read by index.
    EXPECT_EQ(kConfWindowAvailability[i].window, static_cast<ConfWindow>(i))
        << i;
    // Compares the function with the table instead of with fixed answers, so changing a window's
    // availability takes only its row and no edit here.
    EXPECT_EQ(IsWindowAvailable(static_cast<ConfWindow>(i)),
              kConfWindowAvailability[i].available)
        << i;
  }
  // The exact wording is fixed, as this is text that the user reads.
  EXPECT_EQ(UnavailableWindowToolTip(),
            QString("Not available in this version"));
}

}  // namespace
}  // namespace conf
