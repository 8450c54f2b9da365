// ProcessWideInstance<T>: the one live T of the process, found through
// T::Get(). The engine's faces reach their analysers this way.
#ifndef MEETING_WHITEBOARD_ANALYSER_PROCESS_WIDE_INSTANCE_H_
#define MEETING_WHITEBOARD_ANALYSER_PROCESS_WIDE_INSTANCE_H_

namespace wb {

// Set and cleared on the thread that creates and destroys the instance.
template <typename T>
class ProcessWideInstance {
 public:
  ProcessWideInstance(const ProcessWideInstance&) = delete;
  ProcessWideInstance& operator=(const ProcessWideInstance&) = delete;

  // The live instance, or null.
  static T* Get() { return instance_; }

 protected:
  explicit ProcessWideInstance(T* self) : self_(self) { instance_ = self; }
  ~ProcessWideInstance() {
    if (instance_ == self_) {
      instance_ = nullptr;
    }
  }

 private:
  T* const self_;
  static inline T* instance_ = nullptr;
};

}  // namespace wb

#endif  // MEETING_WHITEBOARD_ANALYSER_PROCESS_WIDE_INSTANCE_H_
