#include "meeting/conference/client/voice/tests/support/voice_module_probe.h"

#include <utility>

#include "base/bind.h"
#include "base/run_loop.h"
#include "core/jbase/byte_stream.h"
#include "meeting/conference/common/media_data/voice_packet.h"

namespace conf {

VoiceModuleProbe::VoiceModuleProbe(
    ConfSharedDataInterface* shared_data,
    std::unique_ptr<vv::VoiceEngineInterface> engine)
    : VoiceModuleImpl(shared_data,
                      std::move(engine),
                      base::BindRepeating(
                          [](VoiceModuleProbe* probe, bool active) {
                            base::AutoLock lock(probe->lock_);
                            probe->requests_.push_back(active);
                          },
                          base::Unretained(this))) {}

VoiceModuleProbe::~VoiceModuleProbe() = default;

std::vector<std::string> VoiceModuleProbe::units() {
  base::AutoLock lock(lock_);
  return units_;
}

void VoiceModuleProbe::set_record_moments(bool record) {
  base::AutoLock lock(lock_);
  record_moments_ = record;
}

VoiceModuleProbe::Moments VoiceModuleProbe::moments() {
  base::AutoLock lock(lock_);
  return moments_;
}

std::vector<bool> VoiceModuleProbe::voice_active_requests() {
  base::AutoLock lock(lock_);
  return requests_;
}

std::vector<uint16_t> VoiceModuleProbe::received_ids() {
  base::AutoLock lock(lock_);
  return received_;
}

bool VoiceModuleProbe::WaitFor(const std::function<bool()>& done,
                               base::TimeDelta timeout) {
  const base::TimeTicks end = base::TimeTicks::Now() + timeout;
  while (!done()) {
    base::RunLoop().RunUntilIdle();
    const base::TimeTicks now = base::TimeTicks::Now();
    if (now >= end)
      return done();
    base::AutoLock lock(lock_);
    // Woken by the module's next event; the bound only lets the calling
    // thread's own tasks run in between.
    changed_.TimedWait(
        std::min(end - now, base::TimeDelta::FromMilliseconds(20)));
  }
  return true;
}

void VoiceModuleProbe::OnChannelAuthCompleted(int32_t index,
                                              bool reliable_udp) {
  VoiceModuleImpl::OnChannelAuthCompleted(index, reliable_udp);
  Signal();
}

void VoiceModuleProbe::OnReceiveMessage(int32_t index,
                                        uint16_t id,
                                        const uint8_t* body,
                                        uint32_t length) {
  const base::TimeTicks now = base::TimeTicks::Now();
  VoiceModuleImpl::OnReceiveMessage(index, id, body, length);
  {
    base::AutoLock lock(lock_);
    received_.push_back(id);
    // A 904: conference and stream id, then the unit's sequence and header.
    constexpr uint32_t kUnitAt = 8;
    if (record_moments_ && id == 904 && body &&
        length >= kUnitAt + kVoicePacketHeaderSize &&
        !(ReadVoiceWord(body + kUnitAt + 4) & kVoiceRedundancyBit)) {
      moments_.received.push_back({now, ReadVoiceWord(body + kUnitAt)});
    }
  }
  Signal();
}

bool VoiceModuleProbe::SendMediaUnit(uint32_t stream_id,
                                     scoped_refptr<base::RefCountedMemory> unit,
                                     bool datagram) {
  {
    base::AutoLock lock(lock_);
    if (keep_units_) {
      units_.emplace_back(reinterpret_cast<const char*>(unit->front()),
                          unit->size());
    }
    if (record_moments_ && unit->size() >= kVoicePacketHeaderSize &&
        !(ReadVoiceWord(unit->front() + 4) & kVoiceRedundancyBit)) {
      moments_.sent.push_back(
          {base::TimeTicks::Now(), ReadVoiceWord(unit->front())});
    }
  }
  Signal();
  return send_units_ &&
         VoiceModuleImpl::SendMediaUnit(stream_id, std::move(unit), datagram);
}

int32_t VoiceModuleProbe::SendPacket(int32_t stream_id,
                                     int32_t sub_stream_id,
                                     vv::MediaPacket packet) {
  {
    base::AutoLock lock(lock_);
    if (record_moments_ && packet.buffer) {
      moments_.frames.push_back(
          {base::TimeTicks::Now(),
           static_cast<uint32_t>(packet.buffer->Get().size())});
    }
  }
  return VoiceModuleImpl::SendPacket(stream_id, sub_stream_id,
                                     std::move(packet));
}

void VoiceModuleProbe::Signal() {
  base::AutoLock lock(lock_);
  changed_.Broadcast();
}

std::string VoiceMediaBody(uint32_t conference_id,
                           uint32_t stream_id,
                           const std::string& unit) {
  std::string body(8, '\0');
  base::ByteStream::WriteUInt32At(body.data(), 0, conference_id);
  base::ByteStream::WriteUInt32At(body.data(), 4, stream_id);
  return body + unit;
}

}  // namespace conf
