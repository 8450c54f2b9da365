#include "meeting/conference/record/tests/support/test_recorders.h"

#include "core/kit/base/bind.h"
#include "core/kit/base/waitable_event.h"
#include "gtest/gtest.h"

namespace rec {
namespace test {

TestRecorders::TestRecorders() {
  EXPECT_TRUE(thread_.Start());
  clock_.SetNowTicks(base::TimeTicks::FromInternalValue(10000000));
}

TestRecorders::~TestRecorders() {
  Flush();
}

conf::ConfRecorderFactory TestRecorders::Factory() {
  return base::BindRepeating(
      [](TestRecorders* recorders) {
        ++recorders->made_;
        return recorders->Make();
      },
      base::Unretained(this));
}

scoped_refptr<IRecorder> TestRecorders::Make() {
  ConfRecorderOptions options;
  options.clock = &clock_;
  options.task_runner = thread_.task_runner();
  return CreateConfRecorder(options);
}

void TestRecorders::Flush() {
  base::WaitableEvent done;
  thread_.task_runner()->PostTask(
      FROM_HERE,
      base::BindOnce(&base::WaitableEvent::Signal, base::Unretained(&done)));
  done.Wait();
}

conf::RecordParameters BobRecordParameters() {
  conf::RecordParameters parameters;
  parameters.mode = 2;
  parameters.accounts = {"bob"};
  parameters.frame_rate = 15;
  parameters.sample_rate = 48000;
  parameters.channels = 2;
  return parameters;
}

}  // namespace test
}  // namespace rec
