// conf::PlaybackModule: the conference's entry into the play engine, behind
// the engine facade's Playback interface. One record at a time is open for
// playing, or one is being repaired; the module drives an engine handle it
// holds while either lasts and turns the engine's reports into the ten
// playback callbacks the UI-side wrapper installs.
//
// A record is played into the live room through the conference modules'
// own track managers (conf::TrackManagerFactory), always at the recorded
// pace. A record whose tables are missing is refused with -2404: it is
// repaired first (StartRepair ... StopRepair) and opened again.
//
// Thread: the UI thread only, for every call and every callback (the
// engine's reports are posted here); no lock. The module leaves the
// engine's observer lists before it goes, so nothing reaches it afterwards.
#ifndef MEETING_CONFERENCE_CLIENT_PLAYBACK_CONF_PLAYBACK_MODULE_H_
#define MEETING_CONFERENCE_CLIENT_PLAYBACK_CONF_PLAYBACK_MODULE_H_

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/sequence_checker.h"
#include "meeting/conference/common/engine/engine_interfaces.h"
#include "meeting/conference/common/engine/playback_callbacks.h"
#include "meeting/conference/play/conf_play_engine.h"
#include "meeting/conference/play/play_engine_interfaces.h"

namespace conf {

class SharedData;

class PlaybackModule : public play::IPlayCenter::Observer,
                       public play::IRepairCenter::Observer,
                       public Playback {
 public:
  // Makes the track managers' factory of each open; by default the
  // conference modules' (conf::TrackManagerFactory over `hub`).
  using FactoryMaker =
      std::function<std::unique_ptr<play::ITrackManagerFactory>()>;

  // `hub` holds the conference modules whose track managers play.
  explicit PlaybackModule(SharedData* hub,
                          FactoryMaker make_factory = FactoryMaker());
  PlaybackModule(const PlaybackModule&) = delete;
  PlaybackModule& operator=(const PlaybackModule&) = delete;
  ~PlaybackModule() override;

  // Playback:
  int32_t Release() override { return 0; }
  int32_t SetCallbacks(const PlaybackCallbacks& callbacks) override;
  // -2035 while open or repairing; else the play centre's open (0, -1,
  // -2402, -2404, -2406 or a download centre's code).
  int32_t Open(const std::string& path) override;
  int32_t Play(const std::vector<std::string>& names) override;
  int32_t Pause() override;
  int32_t Continue() override;
  int32_t Seek(int64_t position) override;
  int32_t Close() override;
  int32_t GetPosition(int64_t* position) override;
  int32_t GetDuration(int64_t* duration) override;
  bool IsOpened() override;
  int32_t StartRepair(const std::string& path) override;
  int32_t StopRepair() override;
  bool IsRepairing() override;
  void GetTrackList(std::vector<PlaybackTrack>* list, int32_t kind) override;

  // For tests: the handle while open or repairing.
  play::PlayEngineHandle* handle() const { return engine_.get(); }

 private:
  // play::IPlayCenter::Observer:
  void OnOpen(int result) override;
  void OnPlay(int result) override;
  void OnPause(int result) override;
  void OnContinue(int result) override;
  void OnSkip(int result) override;
  void OnPlayProgress(int64_t duration, int64_t position) override;
  void OnPlayComplete() override;
  // play::IRepairCenter::Observer:
  void OnStartRepair(int result) override;
  void OnRepairComplete(int result) override;
  void OnRepairProgress(int64_t repaired, int64_t total) override;

  // Leaves the observer lists and destroys the handle.
  void DropEngine();

  SharedData* const hub_;
  const FactoryMaker make_factory_;
  bool opened_ = false;
  bool repairing_ = false;
  PlaybackCallbacks callbacks_;
  std::unique_ptr<play::PlayEngineHandle> engine_;
  SEQUENCE_CHECKER(sequence_checker_);
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_CLIENT_PLAYBACK_CONF_PLAYBACK_MODULE_H_
