// The media engine's thread pools and the stream cipher's vector for the
// span of one benchmark run.
#ifndef BENCH_SUPPORT_MEDIA_SCOPE_H_
#define BENCH_SUPPORT_MEDIA_SCOPE_H_

namespace bench {

class MediaScope {
 public:
  MediaScope();
  MediaScope(const MediaScope&) = delete;
  MediaScope& operator=(const MediaScope&) = delete;
  ~MediaScope();

  bool ok() const { return pools_ && iv_; }

 private:
  bool pools_ = false;
  bool iv_ = false;
};

}  // namespace bench

#endif  // BENCH_SUPPORT_MEDIA_SCOPE_H_
