// The file-share module's receive path over arbitrary bodies of every
// file-share id (1152 to 1167), on a module without network that holds an
// upload and a download of its own: the first byte picks the id; when the
// second byte is odd the body names the module's own shared file (the
// record of its task after a 4-byte result for 1157 and 1164, before the
// rest for the others), so that the fuzzed rest reaches the tasks' download
// engines; the posted handlers run after each input.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/file_util.h"
#include "base/message_loop.h"
#include "base/run_loop.h"
#include "base/scoped_temp_dir.h"
#include "base/thread_task_runner_handle.h"
#include "core/jbase/memory_stream.h"
#include "meeting/conference/client/fileshare/file_share_messages.h"
#include "meeting/conference/client/fileshare/file_share_module_impl.h"
#include "meeting/conference/common/conf_shared_data.h"

namespace {

class LocalData : public conf::BasicConfSharedData {
 public:
  LocalData() : runner_(base::ThreadTaskRunnerHandle::Get()) {
    conf::QConfAttendee own;
    own.Mutable()->mutable_base()->set_account("ann");
    SetOwnAttendee(own);
  }
  scoped_refptr<base::SingleThreadTaskRunner> GetTaskRunner() override {
    return runner_;
  }
  bool IsInConference() const override { return true; }
  std::vector<std::string> ResolveHost(const std::string& host) override {
    return {host};
  }

 private:
  const scoped_refptr<base::SingleThreadTaskRunner> runner_;
};

struct Fixture {
  Fixture() {
    if (!folder.CreateUniqueTempDir())
      __builtin_trap();
    const base::FilePath source = folder.GetPath().AppendASCII("shared.bin");
    base::WriteFile(source, std::string(3000, 'x'));
    conf::FileShareModuleImpl::Options options;
    options.md5_step_pause = base::TimeDelta();
    module = std::make_unique<conf::FileShareModuleImpl>(&data, options);
    const int32_t upload = module->AddUploadTask(source.AsUTF8Unsafe());
    while (module->GetUploadTaskState(upload) == 0)
      base::RunLoop().RunUntilIdle();
    upload_record = *module->GetUploadTask(upload);
    module->StartUploadTask(upload);
    // The module's own file, downloaded again into a save file.
    module->AddDownloadTask(
        upload_record,
        folder.GetPath().AppendASCII("saved.bin").AsUTF8Unsafe());
    module->OnChannelAuthCompleted(0, false);
  }

  base::MessageLoop loop;
  base::ScopedTempDir folder;
  LocalData data;
  std::unique_ptr<conf::FileShareModuleImpl> module;
  conf::QFileStore upload_record;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Fixture* fixture = new Fixture();
  if (size < 2)
    return 0;
  const auto id = static_cast<uint16_t>(1152 + data[0] % 16);
  const uint8_t* rest = data + 2;
  size_t rest_size = size - 2;
  std::string body(reinterpret_cast<const char*>(rest), rest_size);
  if (data[1] & 1) {
    base::MemoryStream stream;
    const bool answer = id == conf::kRegUploadTaskRespond ||
                        id == conf::kRegDownloadTaskRespond;
    if (answer && rest_size >= 4) {
      stream.WriteBytes(rest, 4);
      rest += 4;
      rest_size -= 4;
    }
    const std::string record = fixture->upload_record->SerializeAsString();
    stream.WriteUInt32(static_cast<uint32_t>(record.size()));
    stream.WriteBytes(record.data(), record.size());
    stream.WriteBytes(rest, rest_size);
    body.assign(reinterpret_cast<const char*>(stream.buffer()), stream.size());
  }
  fixture->module->OnReceiveMessage(
      0, id, reinterpret_cast<const uint8_t*>(body.data()),
      static_cast<uint32_t>(body.size()));
  base::RunLoop().RunUntilIdle();
  return 0;
}
