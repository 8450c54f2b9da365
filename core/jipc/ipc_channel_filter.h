// ChannelFilter: sees a proxy's messages on the IO thread before they are
// posted to the listener. All its calls run on the IO thread.
#ifndef CORE_JIPC_IPC_CHANNEL_FILTER_H_
#define CORE_JIPC_IPC_CHANNEL_FILTER_H_

#include <stdint.h>

#include <vector>

#include "base/ref_counted.h"

namespace jipc {

class Channel;
class Message;

class ChannelFilter : public base::RefCountedThreadSafe<ChannelFilter> {
 public:
  ChannelFilter() = default;
  ChannelFilter(const ChannelFilter&) = delete;
  ChannelFilter& operator=(const ChannelFilter&) = delete;

  // The filter is active on `channel`.
  virtual void OnAttached(Channel* /*channel*/) {}
  // Removed, or the channel shut down.
  virtual void OnDetached() {}
  virtual void OnChannelConnected(int32_t /*peer_pid*/) {}
  virtual void OnChannelError() {}
  virtual void OnChannelClosing() {}
  // True: handled here, the message goes no further.
  virtual bool OnMessageReceived(const Message& message);
  // True: the filter sees only messages of the classes put in `classes`
  // (0 to 101; others are ignored). False: it sees every message.
  virtual bool SupportedMessageClasses(
      std::vector<uint32_t>* supported_message_classes) const;

 protected:
  friend class base::RefCountedThreadSafe<ChannelFilter>;
  virtual ~ChannelFilter() = default;
};

}  // namespace jipc

#endif  // CORE_JIPC_IPC_CHANNEL_FILTER_H_
