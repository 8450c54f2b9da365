#include "meeting/conference/client/voice/tests/support/voice_module_probe.h"

#include <utility>

#include "base/bind.h"
#include "base/run_loop.h"
#include "core/jbase/byte_stream.h"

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
  VoiceModuleImpl::OnReceiveMessage(index, id, body, length);
  {
    base::AutoLock lock(lock_);
    received_.push_back(id);
  }
  Signal();
}

bool VoiceModuleProbe::SendMediaUnit(uint32_t stream_id,
                                     scoped_refptr<base::RefCountedMemory> unit,
                                     bool datagram) {
  {
    base::AutoLock lock(lock_);
    units_.emplace_back(reinterpret_cast<const char*>(unit->front()),
                        unit->size());
  }
  Signal();
  return send_units_ &&
         VoiceModuleImpl::SendMediaUnit(stream_id, std::move(unit), datagram);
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
