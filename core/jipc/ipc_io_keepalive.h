// Keeps the current thread's IO loop from sleeping longer than a short
// period. The kit's IO pump can miss a wake-up when a post races with its
// draining of the wake-up descriptor (the drain clears its "wake-up
// pending" flag before reading, so it can swallow the racing post's write
// and leave the flag set for good); a loop that also wakes on a timer then
// only delays such a task instead of never running it. Harmless once the
// pump is fixed.
#ifndef CORE_JIPC_IPC_IO_KEEPALIVE_H_
#define CORE_JIPC_IPC_IO_KEEPALIVE_H_

namespace jipc {

// On the IO thread: from now on the loop wakes at least every 50 ms.
void StartIoLoopKeepAlive();

}  // namespace jipc

#endif  // CORE_JIPC_IPC_IO_KEEPALIVE_H_
