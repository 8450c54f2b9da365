// The media library's factory and engine objects, as the media engine's
// start-up and root drive them. Objects a factory makes are handed back to
// the same factory; the factory itself is made and deleted through the
// installed MediaLibrary.
#ifndef CORE_VV_RTC_FACTORY_H_
#define CORE_VV_RTC_FACTORY_H_

namespace vv::rtc {

class VoiceInterface;

// A camera back end that the engine lends the library at start-up.
class VideoCaptureModuleInterface {
 public:
  virtual ~VideoCaptureModuleInterface() = default;
};

class VideoEngine {
 public:
  // The engine-wide option the engine root sets once (value 1).
  virtual int SetUp(int value) = 0;

 protected:
  virtual ~VideoEngine() = default;
};

class EngineInterface {
 public:
  // -1 on failure; any other value is success.
  virtual int Init() = 0;
  virtual void Terminate() = 0;
  // Owned by the engine object; asked for at every use.
  virtual VideoEngine* GetVideoEngine() = 0;
  // The voice side, owned by the engine object and asked for at every use;
  // null when the library has none.
  virtual VoiceInterface* GetVoiceInterface() { return nullptr; }

 protected:
  virtual ~EngineInterface() = default;
};

class FactoryInterface {
 public:
  // `camera_module` may be null; the engine passes zero for the other three.
  virtual int Init(VideoCaptureModuleInterface* camera_module,
                   int arg1,
                   int arg2,
                   int arg3) = 0;
  virtual void Uninit() = 0;
  // Null when no engine object could be made.
  virtual EngineInterface* CreateEngine() = 0;
  // Takes the engine object back and clears the caller's pointer.
  virtual void DeleteEngine(EngineInterface*& engine) = 0;

 protected:
  virtual ~FactoryInterface() = default;
};

}  // namespace vv::rtc

#endif  // CORE_VV_RTC_FACTORY_H_
