// The video kind of data module: the stream value commands that the video
// module sends on the channel of the stream (0 to 3). Any thread; false
// when the channel is not logged in, as SendData says.
#ifndef MEETING_CONFERENCE_COMMON_DATA_MODULE_VIDEO_DATA_MODULE_VIDEO_H_
#define MEETING_CONFERENCE_COMMON_DATA_MODULE_VIDEO_DATA_MODULE_VIDEO_H_

#include <cstdint>

#include "meeting/conference/common/conf_records.h"
#include "meeting/conference/common/data_module/data_module.h"

namespace conf {

class DataModuleVideo : public DataModule {
 public:
  explicit DataModuleVideo(ConfSharedDataInterface* shared_data);
  ~DataModuleVideo() override;

  // 973: a value of a local stream changed; 974: the value asked of a
  // remote stream changed. Body: conference id, channel index, the shower
  // record, the value and 0.
  bool SendVideoCommand973(const QConfVideoShower& shower,
                           int32_t value,
                           int32_t channel_index);
  bool SendVideoCommand974(const QConfVideoShower& shower,
                           int32_t value,
                           int32_t channel_index);

 private:
  bool SendStreamValue(uint16_t id,
                       const QConfVideoShower& shower,
                       int32_t value,
                       int32_t channel_index);
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_COMMON_DATA_MODULE_VIDEO_DATA_MODULE_VIDEO_H_
