// A voice module for tests: the real module with its 904 units seen as
// they leave (and still sent unless a test holds them back), every channel
// event and received message signalled, so that a test waits on events
// instead of sleeping, and the send task reachable without a media thread.
#ifndef MEETING_CONFERENCE_CLIENT_VOICE_TESTS_SUPPORT_VOICE_MODULE_PROBE_H_
#define MEETING_CONFERENCE_CLIENT_VOICE_TESTS_SUPPORT_VOICE_MODULE_PROBE_H_

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/condition_variable.h"
#include "base/lock.h"
#include "base/time.h"
#include "meeting/conference/client/voice/client_voice_module_impl.h"

namespace conf {

class VoiceModuleProbe : public VoiceModuleImpl {
 public:
  VoiceModuleProbe(ConfSharedDataInterface* shared_data,
                   std::unique_ptr<vv::VoiceEngineInterface> engine);
  ~VoiceModuleProbe() override;

  // Off: units are kept in units() but not sent.
  void set_send_units(bool send) { send_units_ = send; }
  // The send task, on the calling thread.
  void SendFrameNow(int32_t sub_stream_id, vv::MediaPacket frame) {
    SendFrame(sub_stream_id, std::move(frame));
  }
  // The flush timer's task, on the calling thread.
  void FlushLateAggregateNow() { FlushLateAggregate(); }

  std::vector<std::string> units();
  // Off: units() stays empty (a long run would keep every unit).
  void set_keep_units(bool keep) { keep_units_ = keep; }

  // When the voice passed each point of the module, for a benchmark's
  // breakdown of its delay; recorded only once switched on.
  struct Moment {
    base::TimeTicks at;
    // An encoded frame's size in bytes, or a data unit's sequence number.
    uint32_t value = 0;
  };
  struct Moments {
    // Encoded frames as the library handed them over.
    std::vector<Moment> frames;
    // Data units (not parity units) as they left, and as they came.
    std::vector<Moment> sent;
    std::vector<Moment> received;
  };
  void set_record_moments(bool record);
  Moments moments();
  // The voice activity the module asked for, in order.
  std::vector<bool> voice_active_requests();
  std::vector<uint16_t> received_ids();

  // Waits until `done` holds, running the calling thread's pending tasks
  // meanwhile and checking again whenever the module signals; false after
  // `timeout`.
  bool WaitFor(const std::function<bool()>& done,
               base::TimeDelta timeout = base::TimeDelta::FromSeconds(30));

  // DataModuleAioHandler::Observer, recorded after the module's handling.
  void OnChannelAuthCompleted(int32_t index, bool reliable_udp) override;
  void OnReceiveMessage(int32_t index,
                        uint16_t id,
                        const uint8_t* body,
                        uint32_t length) override;
  int32_t SendPacket(int32_t stream_id,
                     int32_t sub_stream_id,
                     vv::MediaPacket packet) override;

 protected:
  bool SendMediaUnit(uint32_t stream_id,
                     scoped_refptr<base::RefCountedMemory> unit,
                     bool datagram) override;

 private:
  void Signal();

  bool send_units_ = true;
  bool keep_units_ = true;
  base::Lock lock_;
  bool record_moments_ = false;
  Moments moments_;
  base::ConditionVariable changed_{&lock_};
  std::vector<std::string> units_;
  std::vector<bool> requests_;
  std::vector<uint16_t> received_;
};

// A 904 body: conference id and stream id (big-endian), then the unit.
std::string VoiceMediaBody(uint32_t conference_id,
                           uint32_t stream_id,
                           const std::string& unit);

}  // namespace conf

#endif  // MEETING_CONFERENCE_CLIENT_VOICE_TESTS_SUPPORT_VOICE_MODULE_PROBE_H_
