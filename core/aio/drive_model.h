// The process-wide drive model, set before an engine is created: 0 I/O
// completion ports (here: the epoll drive), 1 select. Starts at 0.
#ifndef CORE_AIO_DRIVE_MODEL_H_
#define CORE_AIO_DRIVE_MODEL_H_

namespace aio {

void SetAioDriveModel(int model);
int GetAioDriveModel();

}  // namespace aio

#endif  // CORE_AIO_DRIVE_MODEL_H_
