#include "meeting/conference/common/data_module/data_channel.h"

#include <utility>

namespace conf {

DataChannel::DataChannel(std::unique_ptr<common::AioSessionWrapper> wrapper)
    : wrapper_(std::move(wrapper)), next_login_time_(Never()) {}

DataChannel::~DataChannel() {
  DataChannel::Close();
}

void DataChannel::Close() {
  if (wrapper_)
    wrapper_->Close();
}

}  // namespace conf
