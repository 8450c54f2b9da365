// The network underneath the plug-in's client: TCP connections for the SOAP
// requests and a datagram socket for the discovery probe. Every wait ends at
// a deadline. The system's sockets are one implementation; tests and fuzz
// targets give others.
#ifndef PLUGINS_ONVIF_TRANSPORT_H_
#define PLUGINS_ONVIF_TRANSPORT_H_

#include <chrono>
#include <memory>
#include <string>
#include <string_view>

namespace onvif {

using Clock = std::chrono::steady_clock;
using Deadline = Clock::time_point;

class StreamConnection {
 public:
  virtual ~StreamConnection() = default;
  // Sends all of `data`; false when the connection failed or the deadline
  // passed first.
  virtual bool Send(std::string_view data, Deadline deadline) = 0;
  // Reads up to `size` bytes into `buffer`: their number, 0 once the peer
  // has closed, -1 on an error or at the deadline.
  virtual int Receive(char* buffer, int size, Deadline deadline) = 0;
};

class DatagramSocket {
 public:
  virtual ~DatagramSocket() = default;
  // `address` is a dotted IPv4 address (a group or a host).
  virtual bool SendTo(std::string_view data,
                      const std::string& address,
                      int port) = 0;
  // One datagram into `buffer` (cut to `size`): its length, or -1 on an
  // error or at the deadline.
  virtual int Receive(char* buffer, int size, Deadline deadline) = 0;
};

class Transport {
 public:
  virtual ~Transport() = default;
  // Null when `host` does not resolve or nothing accepted before the
  // deadline.
  virtual std::unique_ptr<StreamConnection> Connect(const std::string& host,
                                                    int port,
                                                    Deadline deadline) = 0;
  // Null when no socket can be made.
  virtual std::unique_ptr<DatagramSocket> OpenDatagramSocket() = 0;
};

// The system's sockets; one object for the process, usable from any thread.
Transport* SystemTransport();

}  // namespace onvif

#endif  // PLUGINS_ONVIF_TRANSPORT_H_
