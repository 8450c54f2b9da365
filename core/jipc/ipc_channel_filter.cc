/*
 * Defaults that let a filter see every message and consume none.
 */
#include "core/jipc/ipc_channel_filter.h"

namespace jipc {

bool ChannelFilter::OnMessageReceived(const Message& /*message*/) {
  return false;
}

bool ChannelFilter::SupportedMessageClasses(
    std::vector<uint32_t>* /*supported_message_classes*/) const {
  return false;
}

}  // namespace jipc
