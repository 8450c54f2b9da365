/*
 * Picks the encoder class by protocol number and passes all the arguments on to it. It opens
 * nothing: the caller must still call Open on the result.
 */
#include "core/vv/ptz/serial_encoder_factory.h"

#include <utility>

#include "core/vv/ptz/pelco_d_serial.h"
#include "core/vv/ptz/pelco_p_serial.h"
#include "core/vv/ptz/tac_serial.h"
#include "core/vv/ptz/visca_serial.h"

namespace vv {

std::unique_ptr<SerialWrapper> CreateSerialEncoder(
    PTZInterface* controller,
    scoped_refptr<PTZObserverList> observers,
    scoped_refptr<base::SingleThreadTaskRunner> creator_runner,
    const SerialPTZParams& params) {
  // The protocol is a plain int32, so it can hold a value outside PTZProtocol. Just one branch
  // runs, so moving the references in each is sound.
  switch (params.protocol) {
    case kPelcoD:
      return std::make_unique<PelcoDSerial>(controller, std::move(observers),
                                            std::move(creator_runner), params);
    case kPelcoP:
      return std::make_unique<PelcoPSerial>(controller, std::move(observers),
                                            std::move(creator_runner), params);
    case kTAC:
      return std::make_unique<TACSerial>(controller, std::move(observers),
                                         std::move(creator_runner), params);
    case kVisca:
      return std::make_unique<ViscaSerial>(controller, std::move(observers),
                                           std::move(creator_runner), params);
    // Callers must be ready for null here.
    default:
      return nullptr;
  }
}

}  // namespace vv
