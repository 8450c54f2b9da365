// OnvifTestCamera: a small camera of our own for the tests. It answers
// WS-Discovery probes on a given address and port, and the device, media and
// PTZ services over HTTP on loopback, checking logins (a WS-Security
// UsernameToken digest or HTTP Digest) with its own hashes (Qt's, not the
// plug-in's). It keeps a record of every request, and keeps the presets it
// is given. Its answers can also be had without sockets (AnswerHttp,
// AnswerProbe), for the fuzz targets.
//
// Threads: Start() makes one serving thread; every other call may come from
// any thread.
#ifndef PLUGINS_ONVIF_TESTS_SUPPORT_ONVIF_TEST_CAMERA_H_
#define PLUGINS_ONVIF_TESTS_SUPPORT_ONVIF_TEST_CAMERA_H_

#include <atomic>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace onvif::test {

struct TestProfile {
  std::string token;
  int width = 0;
  int height = 0;
  int frame_rate = 0;
  // As GetStreamUri gives it.
  std::string stream_uri;
  bool ptz = false;
};

struct TestPreset {
  std::string token;
  std::string name;
};

enum class CameraLogin {
  kNone,
  // The login goes in the SOAP header; a missing or wrong one is a fault.
  kUsernameToken,
  // The login goes in an HTTP Digest answer to a 401 challenge.
  kHttpDigest,
};

// How the camera spoils its successful SOAP replies.
enum class ReplyFault {
  kNone,
  // 2 MiB bodies: with a Content-Length, chunked, or until the close.
  kHugeSized,
  kHugeChunked,
  kHugeUnsized,
  // A DTD declaring an entity before the envelope.
  kDtd,
};

struct CameraDescription {
  std::string manufacturer = "Brivantel";
  std::string model = "TestCam";
  std::vector<TestProfile> profiles;
  // Offers the PTZ service.
  bool ptz = true;
  CameraLogin login = CameraLogin::kNone;
  std::string user;
  std::string password;
  // Where the device service is; another path than the usual one is only
  // found through a search.
  std::string device_path = "/onvif/device_service";
  // GetCapabilities names https services only.
  bool https_services = false;
  // Probe answers name only an https device service.
  bool https_probe = false;
  // ProbeMatch elements in the answer to a probe.
  int probe_matches = 1;
  ReplyFault fault = ReplyFault::kNone;
  std::vector<TestPreset> presets;
};

struct RecordedRequest {
  // "discovery" for probes, else the HTTP path.
  std::string service;
  // The local name of the Body's first element ("Probe", "GetProfiles").
  std::string operation;
  // Everything below that element by dotted local names, attributes after
  // an "@": "ProfileToken", "Velocity.PanTilt@x".
  std::map<std::string, std::string> values;
  bool username_token = false;
  bool http_digest = false;
  // The login checked out, or none was asked for.
  bool authorized = false;
  // The request as it came (HTTP head and body, or the datagram).
  std::string raw;
};

class OnvifTestCamera {
 public:
  explicit OnvifTestCamera(CameraDescription description);
  OnvifTestCamera(const OnvifTestCamera&) = delete;
  OnvifTestCamera& operator=(const OnvifTestCamera&) = delete;
  ~OnvifTestCamera();

  // Serves HTTP on 127.0.0.1 at a free port and probes on
  // `discovery_address`:`discovery_port` (0: a free port); a multicast
  // group is joined on the loopback interface. False (with the reason in
  // `error`) when a socket could not be made.
  bool Start(const std::string& discovery_address,
             int discovery_port,
             std::string* error);

  int http_port() const { return http_port_; }
  int discovery_port() const { return discovery_port_; }
  // "127.0.0.1:<discovery port>".
  std::string DiscoveryTarget() const;
  // Where the device service is, as the probe answer names it.
  std::string DeviceServiceAddress() const;

  // The whole HTTP answer to a whole request.
  std::string AnswerHttp(const std::string& request);
  // The answer datagram to a probe, or "" for none.
  std::string AnswerProbe(const std::string& datagram);

  std::vector<RecordedRequest> requests() const;
  // The recorded requests of one operation, in order.
  std::vector<RecordedRequest> RequestsOf(const std::string& operation) const;
  std::vector<TestPreset> presets() const;

 private:
  struct Parsed;

  static Parsed ParseSoap(const std::string& xml);
  void Serve();
  void ServeConnection(int fd);
  void ServeDatagram();
  void Record(RecordedRequest request);

  bool CheckUsernameToken(const Parsed& parsed) const;
  bool CheckHttpDigest(const std::string& authorization,
                       const std::string& path);
  std::string SoapAnswer(const Parsed& parsed, const std::string& path);
  std::string Reply(int status,
                    const std::string& body,
                    const std::string& extra_headers,
                    bool spoil);
  std::string Challenge();
  std::string BaseAddress(bool https) const;

  const CameraDescription description_;
  mutable std::mutex lock_;
  std::vector<RecordedRequest> requests_;
  std::vector<TestPreset> presets_;
  std::set<std::string> digest_nonces_;
  int next_preset_ = 1;

  int http_port_ = 0;
  int discovery_port_ = 0;
  int listen_fd_ = -1;
  int datagram_fd_ = -1;
  int stop_fd_ = -1;
  std::thread thread_;
};

}  // namespace onvif::test

#endif  // PLUGINS_ONVIF_TESTS_SUPPORT_ONVIF_TEST_CAMERA_H_
