#include "meeting/conference/common/data_module/data_module_aio_handlers.h"

#include "meeting/conference/common/data_module/data_server_commands.h"

namespace conf {

namespace {

constexpr base::TimeDelta kOneSecond = base::TimeDelta::FromSeconds(1);
constexpr base::TimeDelta kScreenShareTick =
    base::TimeDelta::FromMilliseconds(50);

template <typename Channel>
std::unique_ptr<DataChannel> NewChannel() {
  return std::make_unique<Channel>(
      std::make_unique<common::AioSessionWrapper>());
}

}  // namespace

KindDataModuleAioHandler::KindDataModuleAioHandler(
    Observer* observer,
    int32_t kind,
    int32_t channel_count,
    base::TimeDelta tick_interval)
    : DataModuleAioHandler(observer, kind, channel_count, tick_interval) {}

uint16_t KindDataModuleAioHandler::GetLoginCommand() const {
  return DataLoginCommandOf(kind());
}

uint16_t KindDataModuleAioHandler::GetLoginAnswerCommand() const {
  return static_cast<uint16_t>(DataLoginCommandOf(kind()) + 1);
}

uint16_t KindDataModuleAioHandler::GetKeepAliveCommand() const {
  return static_cast<uint16_t>(DataLoginCommandOf(kind()) + 2);
}

VoiceDataModuleAioHandler::VoiceDataModuleAioHandler(Observer* observer)
    : KindDataModuleAioHandler(observer, kDataServerVoice, 1, kOneSecond) {}

VideoDataModuleAioHandler::VideoDataModuleAioHandler(Observer* observer)
    : KindDataModuleAioHandler(observer, kDataServerVideo, 4, kOneSecond) {}

WhiteboardDataModuleAioHandler::WhiteboardDataModuleAioHandler(
    Observer* observer)
    : KindDataModuleAioHandler(observer, kDataServerWhiteboard, 1, kOneSecond) {
}

ScreenShareDataModuleAioHandler::ScreenShareDataModuleAioHandler(
    Observer* observer)
    : KindDataModuleAioHandler(observer,
                               kDataServerScreenDesktop,
                               1,
                               kScreenShareTick) {}

FileShareDataModuleAioHandler::FileShareDataModuleAioHandler(Observer* observer)
    : KindDataModuleAioHandler(observer, kDataServerFileStore, 1, kOneSecond) {}

std::unique_ptr<DataChannel> DefaultVoiceDataModuleAioHandler::CreateChannel() {
  return NewChannel<VoiceChannel>();
}

std::unique_ptr<DataChannel> DefaultVideoDataModuleAioHandler::CreateChannel() {
  return NewChannel<VideoChannel>();
}

std::unique_ptr<DataChannel>
DefaultWhiteboardDataModuleAioHandler::CreateChannel() {
  return NewChannel<WhiteboardChannel>();
}

std::unique_ptr<DataChannel>
DefaultScreenShareDataModuleAioHandler::CreateChannel() {
  return NewChannel<ScreenShareChannel>();
}

std::unique_ptr<DataChannel>
DefaultFileShareDataModuleAioHandler::CreateChannel() {
  return NewChannel<FileShareChannel>();
}

}  // namespace conf
