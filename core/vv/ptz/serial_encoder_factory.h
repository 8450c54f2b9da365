// The protocol encoder (and so the port channel) for a serial controller's
// params: Pelco-D, Pelco-P, TAC or VISCA; none for any other protocol.
#ifndef VV_PTZ_SERIAL_ENCODER_FACTORY_H_
#define VV_PTZ_SERIAL_ENCODER_FACTORY_H_

#include <memory>

#include "core/vv/ptz/serial_wrapper.h"

namespace vv {

std::unique_ptr<SerialWrapper> CreateSerialEncoder(
    PTZInterface* controller,
    scoped_refptr<PTZObserverList> observers,
    scoped_refptr<base::SingleThreadTaskRunner> creator_runner,
    const SerialPTZParams& params);

}  // namespace vv

#endif  // VV_PTZ_SERIAL_ENCODER_FACTORY_H_
