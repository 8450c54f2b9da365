// The byte stream with a file as its medium: every typed read and write lands
// on a kit file opened by path and open flags. Positions and sizes are kept
// and reported as their low 32 bits.
#ifndef CORE_JBASE_FILE_STREAM_H_
#define CORE_JBASE_FILE_STREAM_H_

#include <cstddef>
#include <memory>

#include "base/file.h"
#include "base/file_path.h"
#include "core/jbase/byte_stream.h"

namespace base {

class FileStream : public ByteStream {
 public:
  FileStream();
  FileStream(const FileStream&) = delete;
  FileStream& operator=(const FileStream&) = delete;
  ~FileStream() override;

  // Open (2) while a file is held, else closed (0).
  StreamState GetState() const override;
  // End of stream without a file or at the end of the file; the error
  // result with errno in |error| when the file cannot be read.
  StreamResult Read(void* dst, size_t n, size_t* read, int* error) override;
  // Without |data|, a writable stream skips the bytes up to the end of the
  // file and appends the rest as zero bytes; a read-only one only seeks.
  StreamResult Write(const void* data,
                     size_t n,
                     size_t* written,
                     int* error) override;
  void Close() override;
  bool SetPosition(size_t pos) override;
  bool GetPosition(size_t* pos) const override;
  bool GetSize(size_t* n) const override;
  // 0 when the position lies past the end of the file.
  bool GetAvailable(size_t* n) const override;
  bool Flush() override;
  bool ReserveSize(size_t n) override;

  // Closes any open file, then opens |path| with the kit's File flags. The
  // stream is read-only unless the flags hold write, append or exclusive
  // write (also when the open fails).
  virtual bool Open(const FilePath& path, int flags);
  // Closes the kit file but keeps the object.
  virtual void CloseFile();

 private:
  std::unique_ptr<File> file_;
};

}  // namespace base

#endif  // CORE_JBASE_FILE_STREAM_H_
