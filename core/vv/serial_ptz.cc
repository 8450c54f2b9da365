#include "core/vv/serial_ptz.h"

#include <utility>

#include "base/bind.h"
#include "base/location.h"
#include "base/logging.h"
#include "base/thread_task_runner_handle.h"
#include "core/vv/ptz/serial_encoder_factory.h"
#include "device/serial/serial_device_enumerator.h"

namespace vv {

SerialPTZ::SerialPTZ(const SerialPTZParams& params, Observer* observer)
    : PTZControllerBase(observer) {
  if (!ptz_runner())
    return;
  ptz_runner()->PostTask(
      FROM_HERE,
      base::BindOnce(&SerialPTZ::CreateEncoder, base::Unretained(this),
                     base::ThreadTaskRunnerHandle::Get(),
                     std::make_unique<SerialPTZParams>(params)));
}

SerialPTZ::~SerialPTZ() {
  FinishOnPtzThread(
      FROM_HERE, base::BindOnce([](SerialPTZ* self) { self->encoder_.reset(); },
                                base::Unretained(this)));
}

// static
void SerialPTZ::CreateEncoder(
    SerialPTZ* self,
    scoped_refptr<base::SingleThreadTaskRunner> creator_runner,
    std::unique_ptr<SerialPTZParams> params) {
  self->encoder_ = CreateSerialEncoder(self, self->observers(),
                                       std::move(creator_runner), *params);
  if (self->encoder_)
    self->encoder_->Open();
}

void SerialPTZ::Post(base::OnceCallback<void(SerialWrapper*)> op) {
  if (!ptz_runner())
    return;
  // The task may use the controller unguarded: destruction waits for it.
  ptz_runner()->PostTask(
      FROM_HERE,
      base::BindOnce(
          [](SerialPTZ* self, base::OnceCallback<void(SerialWrapper*)> op) {
            if (self->encoder_)
              std::move(op).Run(self->encoder_.get());
          },
          base::Unretained(this), std::move(op)));
}

void SerialPTZ::StartMove(int32_t direction, const PTZSpeed& speed) {
  Post(base::BindOnce(
      [](int32_t direction, PTZSpeed speed, SerialWrapper* encoder) {
        encoder->StartMove(direction, speed);
      },
      direction, speed));
}

void SerialPTZ::StartZoomOut(int32_t speed) {
  Post(base::BindOnce(
      [](int32_t speed, SerialWrapper* encoder) {
        encoder->StartZoomOut(speed);
      },
      speed));
}

void SerialPTZ::StartZoomIn(int32_t speed) {
  Post(base::BindOnce(
      [](int32_t speed, SerialWrapper* encoder) {
        encoder->StartZoomIn(speed);
      },
      speed));
}

void SerialPTZ::Stop() {
  Post(base::BindOnce([](SerialWrapper* encoder) { encoder->Stop(); }));
}

void SerialPTZ::SetPreset(const std::string& token, const std::string& name) {
  // Copies: the caller's strings may go at once.
  Post(base::BindOnce(
      [](std::string token, std::string name, SerialWrapper* encoder) {
        encoder->SetPreset(token, name);
      },
      token, name));
}

void SerialPTZ::GotoPreset(const std::string& token, const std::string& name) {
  Post(base::BindOnce(
      [](std::string token, std::string name, SerialWrapper* encoder) {
        encoder->GotoPreset(token, name);
      },
      token, name));
}

void SerialPTZ::Power(bool on) {
  Post(base::BindOnce(
      [](bool on, SerialWrapper* encoder) { encoder->Power(on); }, on));
}

void SerialPTZ::BrightIncrease() {
  Post(base::BindOnce(
      [](SerialWrapper* encoder) { encoder->BrightIncrease(); }));
}

void SerialPTZ::BrightDecrease() {
  Post(base::BindOnce(
      [](SerialWrapper* encoder) { encoder->BrightDecrease(); }));
}

void SerialPTZ::AWB() {
  Post(base::BindOnce([](SerialWrapper* encoder) { encoder->AWB(); }));
}

void SerialPTZ::AutoScan() {
  Post(base::BindOnce([](SerialWrapper* encoder) { encoder->AutoScan(); }));
}

std::unique_ptr<PTZInterface> CreateSerialPTZ(
    const SerialPTZParams& params,
    PTZInterface::Observer* observer) {
  return std::make_unique<SerialPTZ>(params, observer);
}

PTZSpeed GetPTZSpeedRange(int32_t protocol) {
  switch (protocol) {
    case kTAC:
    case kPelcoP:
    case kPelcoD:
      return {63, 63};
    case kVisca:
      return {24, 23};
    default:
      return {-1, -1};
  }
}

int32_t GetPTZZoomSpeedMax(int32_t protocol) {
  return protocol == kVisca ? 7 : -1;
}

std::vector<std::string> GetSerialPortNames() {
  // Listed once, on first use, for the rest of the process.
  static const std::vector<std::string>* const names = [] {
    auto* list = new std::vector<std::string>;
    for (device::SerialDeviceInfo& port :
         device::SerialDeviceEnumerator::Create()->GetDevices()) {
      list->push_back(std::move(port.path));
    }
    return list;
  }();
  return *names;
}

}  // namespace vv
