// Video-render boxes for the benchmarks: a net-render module over one
// attendee's video module forwards that attendee's camera to `n` boxes of
// the benchmark's own, each a listener on a network engine of its own
// that confirms the forwarding and takes the frames without keeping them.
#ifndef BENCH_SUPPORT_NET_RENDER_BOXES_H_
#define BENCH_SUPPORT_NET_RENDER_BOXES_H_

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

namespace conf {
class VideoModuleImpl;
}  // namespace conf

namespace bench {

class NetRenderBoxes {
 public:
  NetRenderBoxes();
  NetRenderBoxes(const NetRenderBoxes&) = delete;
  NetRenderBoxes& operator=(const NetRenderBoxes&) = delete;
  ~NetRenderBoxes();

  // Forwards `camera` of `video` to `boxes` boxes; false with `error` when
  // a part did not start. Zero boxes start nothing.
  bool Start(conf::VideoModuleImpl* video,
             uint32_t camera,
             int boxes,
             std::string* error);
  // Frames the boxes took so far, all together.
  int64_t frames() const;
  void Stop();

 private:
  class Parts;
  std::unique_ptr<Parts> parts_;
};

}  // namespace bench

#endif  // BENCH_SUPPORT_NET_RENDER_BOXES_H_
