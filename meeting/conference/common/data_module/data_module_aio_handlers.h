// The channel handlers of the five media: each fixes its kind, channel
// count, tick and login family; the Default class of each makes the
// channels of its medium.
#ifndef MEETING_CONFERENCE_COMMON_DATA_MODULE_DATA_MODULE_AIO_HANDLERS_H_
#define MEETING_CONFERENCE_COMMON_DATA_MODULE_DATA_MODULE_AIO_HANDLERS_H_

#include <cstdint>
#include <memory>

#include "meeting/conference/common/data_module/data_module_aio_handler.h"

namespace conf {

// The login family of a kind: request, answer and keep-alive ids.
class KindDataModuleAioHandler : public DataModuleAioHandler {
 public:
  KindDataModuleAioHandler(Observer* observer,
                           int32_t kind,
                           int32_t channel_count,
                           base::TimeDelta tick_interval);
  uint16_t GetLoginCommand() const override;
  uint16_t GetLoginAnswerCommand() const override;
  uint16_t GetKeepAliveCommand() const override;
};

class VoiceDataModuleAioHandler : public KindDataModuleAioHandler {
 public:
  explicit VoiceDataModuleAioHandler(Observer* observer);
  // Voice channels connect over reliable UDP while the handler prefers it.
  bool UsesTcpOnly() const override { return false; }
};

class VideoDataModuleAioHandler : public KindDataModuleAioHandler {
 public:
  explicit VideoDataModuleAioHandler(Observer* observer);
};

class WhiteboardDataModuleAioHandler : public KindDataModuleAioHandler {
 public:
  explicit WhiteboardDataModuleAioHandler(Observer* observer);
};

class ScreenShareDataModuleAioHandler : public KindDataModuleAioHandler {
 public:
  explicit ScreenShareDataModuleAioHandler(Observer* observer);
};

class FileShareDataModuleAioHandler : public KindDataModuleAioHandler {
 public:
  explicit FileShareDataModuleAioHandler(Observer* observer);
};

#define CONF_DEFAULT_DATA_HANDLER(Name, Base)              \
  class Name : public Base {                               \
   public:                                                 \
    using Base::Base;                                      \
    std::unique_ptr<DataChannel> CreateChannel() override; \
  }

CONF_DEFAULT_DATA_HANDLER(DefaultVoiceDataModuleAioHandler,
                          VoiceDataModuleAioHandler);
CONF_DEFAULT_DATA_HANDLER(DefaultVideoDataModuleAioHandler,
                          VideoDataModuleAioHandler);
CONF_DEFAULT_DATA_HANDLER(DefaultWhiteboardDataModuleAioHandler,
                          WhiteboardDataModuleAioHandler);
CONF_DEFAULT_DATA_HANDLER(DefaultScreenShareDataModuleAioHandler,
                          ScreenShareDataModuleAioHandler);
CONF_DEFAULT_DATA_HANDLER(DefaultFileShareDataModuleAioHandler,
                          FileShareDataModuleAioHandler);

#undef CONF_DEFAULT_DATA_HANDLER

}  // namespace conf

#endif  // MEETING_CONFERENCE_COMMON_DATA_MODULE_DATA_MODULE_AIO_HANDLERS_H_
