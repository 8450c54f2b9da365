// Speed requests of a service's handler: each runs as a test of the
// engine's speed-test manager and answers through callback 2 on the service
// thread. Cancelling destroys the test's task, so its report never comes.
#include <algorithm>
#include <utility>

#include "base/bind.h"
#include "core/aio/service_impl.h"
#include "core/aio/speed/test_speed_manager.h"

namespace aio {

int32_t ServiceImpl::StartTestRequest(const std::vector<TestAddress>& addresses,
                                      int32_t rounds,
                                      int32_t size,
                                      int32_t protocol,
                                      uint64_t user_data) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  TestSpeedManager* manager = shared_data_->GetTestSpeedManager();
  if (!manager)
    return -1;
  std::unique_ptr<TestTask> task = manager->CreateTestTask(
      base::BindRepeating(&ServiceImpl::OnTestRequestReply,
                          weak_factory_.GetWeakPtr(), user_data),
      addresses, rounds, size, protocol, user_data);
  if (!task)
    return -1;
  const int32_t id = task->GetTaskId();
  test_requests_.push_back(std::move(task));
  return id;
}

void ServiceImpl::CancelTestRequest(int32_t task_id) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  auto it = std::find_if(test_requests_.begin(), test_requests_.end(),
                         [task_id](const std::unique_ptr<TestTask>& task) {
                           return task->GetTaskId() == task_id;
                         });
  if (it != test_requests_.end())
    test_requests_.erase(it);
}

void ServiceImpl::OnTestRequestReply(uint64_t user_data,
                                     TestTask* task,
                                     const std::vector<TestResult>& results,
                                     int32_t best_index,
                                     int32_t code) {
  const int32_t task_id = task->GetTaskId();
  auto it = std::find_if(test_requests_.begin(), test_requests_.end(),
                         [task_id](const std::unique_ptr<TestTask>& held) {
                           return held->GetTaskId() == task_id;
                         });
  if (it == test_requests_.end())
    return;
  // The results belong to the report, not to the task, so they outlive it.
  test_requests_.erase(it);
  if (callbacks_.on_test_result)
    callbacks_.on_test_result.Run(task_id, results, best_index, user_data,
                                  code);
}

}  // namespace aio
