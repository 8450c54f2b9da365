/*
 * Opens pipe channels in the four modes, all through CreatePipeChannel, and makes up channel ids.
 */
#include "core/jipc/ipc_channel.h"

#include <atomic>

#include "base/process_handle.h"
#include "base/rand_util.h"
#include "base/stringprintf.h"

namespace jipc {

namespace {

// Atomic, so threads that make ids at the same time draw different numbers; the first id gets 0.
std::atomic<unsigned> g_last_id{0};

}  // namespace

std::unique_ptr<Channel> CreateServerChannel(const ChannelAddress& address,
                                             ChannelListener* listener) {
  return CreatePipeChannel(address, kModeServer, listener);
}

std::unique_ptr<Channel> CreateClientChannel(const ChannelAddress& address,
                                             ChannelListener* listener) {
  return CreatePipeChannel(address, kModeClient, listener);
}

std::unique_ptr<Channel> CreateNamedServerChannel(const ChannelAddress& address,
                                                  ChannelListener* listener) {
  return CreatePipeChannel(address, kModeNamedServer, listener);
}

std::unique_ptr<Channel> CreateNamedClientChannel(const ChannelAddress& address,
                                                  ChannelListener* listener) {
  return CreatePipeChannel(address, kModeNamedClient, listener);
}

std::string MakeRandomChannelId() {
  const unsigned id = g_last_id.fetch_add(1);
  return base::StringPrintf("%d.%u.%d",
                            static_cast<int>(base::GetCurrentProcId()), id,
                            base::RandInt(0, 2147483647));
}

std::string MakeVerifiedChannelId(const std::string& prefix) {
  int secret;
  do {
    // 0 is drawn again because a server whose id yields secret 0 checks no secret.
    secret = base::RandInt(0, 2147483647);
  } while (secret == 0);
  std::string id = prefix;
  if (!id.empty())
    id.append(".");
  // With prefix "ui", process 1234, counter 5, random part 77 and secret 42 this gives
  // ui.1234.5.77\42; an empty prefix adds no leading dot.
  return id + MakeRandomChannelId() + base::StringPrintf("\\%d", secret);
}

}  // namespace jipc
