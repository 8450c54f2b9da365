/*
 * Keeps an address and a mode and opens a new pipe channel from them on each request.
 */
#include "core/jipc/ipc_channel_factory.h"

namespace jipc {

PipeChannelFactory::PipeChannelFactory(const ChannelAddress& address, int mode)
    : address_(address), mode_(mode) {}

PipeChannelFactory::~PipeChannelFactory() = default;

std::string PipeChannelFactory::Name() const {
  // Empty when the address was built from a descriptor.
  return address_.name;
}

std::unique_ptr<Channel> PipeChannelFactory::NewChannel(
    ChannelListener* listener) {
  return CreatePipeChannel(address_, mode_, listener);
}

}  // namespace jipc
