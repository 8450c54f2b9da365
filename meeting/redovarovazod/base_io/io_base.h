// The root of every cloud-platform client object: a table of twelve
// operations with trivial answers, which clients may override.
#ifndef MEETING_REDOVAROVAZOD_BASE_IO_IO_BASE_H_
#define MEETING_REDOVAROVAZOD_BASE_IO_IO_BASE_H_

#include <cstdint>
#include <string>

namespace base_io {

class IoBase {
 public:
  IoBase() = default;
  IoBase(const IoBase&) = delete;
  IoBase& operator=(const IoBase&) = delete;
  virtual ~IoBase() = default;

  virtual std::string GetName();         // ""
  virtual std::string GetVersion();      // ""
  virtual std::string GetDescription();  // ""
  virtual std::string GetVendor();       // ""
  virtual int32_t GetType();             // 0
  virtual std::string GetConfig();       // ""
  virtual std::string GetStatusText();   // ""
  virtual int32_t GetFlags();            // 0
  virtual uint8_t GetServiceId();        // 255
  virtual bool Accepts(int32_t value);   // false
  virtual void Notify(int32_t value);    // nothing
  virtual bool IsReady();                // true
};

}  // namespace base_io

#endif  // MEETING_REDOVAROVAZOD_BASE_IO_IO_BASE_H_
