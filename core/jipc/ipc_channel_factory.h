// ChannelFactory: makes the channel a proxy runs. PipeChannelFactory makes
// a pipe channel from an address and a mode.
#ifndef CORE_JIPC_IPC_CHANNEL_FACTORY_H_
#define CORE_JIPC_IPC_CHANNEL_FACTORY_H_

#include <memory>
#include <string>

#include "core/jipc/ipc_channel.h"

namespace jipc {

class ChannelListener;

class ChannelFactory {
 public:
  virtual ~ChannelFactory() = default;
  virtual std::string Name() const = 0;
  virtual std::unique_ptr<Channel> NewChannel(ChannelListener* listener) = 0;
};

class PipeChannelFactory : public ChannelFactory {
 public:
  PipeChannelFactory(const ChannelAddress& address, int mode);
  ~PipeChannelFactory() override;

  std::string Name() const override;
  std::unique_ptr<Channel> NewChannel(ChannelListener* listener) override;

 private:
  const ChannelAddress address_;
  const int mode_;
};

}  // namespace jipc

#endif  // CORE_JIPC_IPC_CHANNEL_FACTORY_H_
