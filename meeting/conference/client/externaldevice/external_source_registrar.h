// Where the net-render module puts the cameras of hosts' video sources: the
// conference's video module, which lists them beside the machine's cameras
// and captures from them like from those.
#ifndef MEETING_CONFERENCE_CLIENT_EXTERNALDEVICE_EXTERNAL_SOURCE_REGISTRAR_H_
#define MEETING_CONFERENCE_CLIENT_EXTERNALDEVICE_EXTERNAL_SOURCE_REGISTRAR_H_

namespace vv {
class ExternalVideoDeviceInterface;
}  // namespace vv

namespace conf {

class ExternalSourceRegistrar {
 public:
  // The camera stays the module's; it is removed before it goes.
  virtual void AddCamera(vv::ExternalVideoDeviceInterface* camera) = 0;
  virtual void RemoveCamera(vv::ExternalVideoDeviceInterface* camera) = 0;

 protected:
  virtual ~ExternalSourceRegistrar() = default;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_CLIENT_EXTERNALDEVICE_EXTERNAL_SOURCE_REGISTRAR_H_
