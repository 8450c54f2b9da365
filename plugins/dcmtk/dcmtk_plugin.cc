// The "dcmtk" plug-in: DicomPlugin instances over DCMTK. A file is first
// walked header by header for how deep its sequences nest (DCMTK's reader
// recurses), then read with its pixel data left in the file; its size is
// checked from the data set before any pixel is decoded, and each frame is
// read and decompressed by itself when it is asked for. Monochrome images are
// output as displayed (MONOCHROME1 inverted) through the file's first VOI
// window, else the minimum-maximum window; colour images are turned into grey
// with DCMTK's default weights. Each frame handed out is a new 8-bit copy.
#include <dcmtk/config/osconfig.h>

#include <dcmtk/dcmdata/dcdeftag.h>
#include <dcmtk/dcmdata/dcfilefo.h>
#include <dcmtk/dcmdata/dcpixel.h>
#include <dcmtk/dcmdata/dcpixseq.h>
#include <dcmtk/dcmdata/dcpxitem.h>
#include <dcmtk/dcmdata/dcrledrg.h>
#include <dcmtk/dcmdata/dcxfer.h>
// DCMTK reads colour images only through the registration object this header
// makes; it is also the plug-in's one use of libdcmimage, without which a
// linker that drops unused libraries leaves the library out.
#include <dcmtk/dcmimage/diregist.h>
#include <dcmtk/dcmimgle/dcmimage.h>
#include <dcmtk/dcmjpeg/djdecode.h>
#include <dcmtk/dcmjpls/djdecode.h>
#include <dcmtk/oflog/oflog.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "meeting/whiteboard/renderer/dicom_plugin.h"

namespace {

// Rows, columns and frame count as the data set states them; false when
// one is missing or the image is beyond the plug-in's limits.
bool SizeIsAccepted(DcmDataset* dataset) {
  Uint16 rows = 0;
  Uint16 columns = 0;
  if (dataset->findAndGetUint16(DCM_Rows, rows).bad() ||
      dataset->findAndGetUint16(DCM_Columns, columns).bad() || rows == 0 ||
      columns == 0 || rows > kDicomLargestSide || columns > kDicomLargestSide) {
    return false;
  }
  Sint32 frames = 1;
  if (dataset->findAndGetSint32(DCM_NumberOfFrames, frames).bad())
    frames = 1;
  if (frames < 1)
    return false;
  const int64_t pixels = int64_t{rows} * columns * frames;
  if (pixels > kDicomLargestPixelCount)
    return false;
  // Uncompressed pixel data must hold every pixel it claims: DCMTK would
  // otherwise make room for the claim, whatever the file holds.
  if (!DcmXfer(dataset->getOriginalXfer()).isEncapsulated()) {
    Uint16 samples = 1;
    Uint16 bits = 8;
    dataset->findAndGetUint16(DCM_SamplesPerPixel, samples);
    dataset->findAndGetUint16(DCM_BitsAllocated, bits);
    DcmElement* data = nullptr;
    if (dataset->findAndGetElement(DCM_PixelData, data).bad() || !data)
      return false;
    const int64_t needed =
        (pixels * std::max<Uint16>(samples, 1) * std::max<Uint16>(bits, 1) +
         7) /
        8;
    if (int64_t{data->getLength()} < needed)
      return false;
  }
  return true;
}

// The deepest nesting of sequences a file may have. DCMTK reads each
// sequence and item by recursion, so a file of thousands of nested
// sequences would overflow the reading thread's stack; real files nest a
// handful deep.
constexpr int kLargestSequenceDepth = 32;

// Reads the element headers of a DICOM file, skipping every value, to find
// how deep its sequences nest before DCMTK reads it. The structure follows
// the file's transfer syntax (the meta group always explicit little
// endian); a value in implicit VR, or of VR UN, that starts with an item is
// a sequence too, as DCMTK reads it. Encapsulated pixel data's items are
// fragments, not nesting. A deflated data set cannot be walked without
// inflating it and is left to DCMTK.
class NestingScan {
 public:
  explicit NestingScan(FILE* file) : file_(file) {}

  // False when sequences nest deeper than kLargestSequenceDepth or an
  // element's header cannot be read as DICOM; a file that ends inside an
  // element or a container has been walked as far as DCMTK could read it.
  bool Acceptable() {
    uint8_t head[132];
    if (fread(head, 1, sizeof(head), file_) == sizeof(head) &&
        std::memcmp(head + 128, "DICM", 4) == 0) {
      position_ = 132;
      if (!ReadMeta())
        return false;
    } else {
      // No preamble: the data set starts the file, explicit or implicit as
      // its first element reads.
      position_ = 0;
      uint8_t first[6];
      if (!Seek(0) || fread(first, 1, sizeof(first), file_) != sizeof(first))
        return true;
      explicit_ = IsVr(first[4], first[5]);
      if (!Seek(0))
        return false;
    }
    if (deflated_)
      return true;
    return Walk();
  }

 private:
  struct Container {
    // Where a defined-length container ends; UINT64_MAX for undefined.
    uint64_t end;
    bool sequence;
  };

  static bool IsVr(uint8_t a, uint8_t b) {
    return a >= 'A' && a <= 'Z' && b >= 'A' && b <= 'Z';
  }
  static bool LongVr(const char* vr) {
    static const char* const kLong[] = {"OB", "OD", "OF", "OL", "OV",
                                        "OW", "SQ", "SV", "UC", "UN",
                                        "UR", "UT", "UV"};
    for (const char* name : kLong) {
      if (std::memcmp(vr, name, 2) == 0)
        return true;
    }
    return false;
  }

  bool Seek(uint64_t position) {
    if (position > uint64_t{INT64_MAX} ||
        fseeko(file_, static_cast<off_t>(position), SEEK_SET) != 0) {
      return false;
    }
    position_ = position;
    return true;
  }
  // Reads |count| bytes; false at the file's end.
  bool Read(void* destination, size_t count) {
    if (fread(destination, 1, count, file_) != count)
      return false;
    position_ += count;
    return true;
  }
  uint16_t U16(const uint8_t* bytes) const {
    return big_endian_ ? static_cast<uint16_t>(bytes[0] << 8 | bytes[1])
                       : static_cast<uint16_t>(bytes[1] << 8 | bytes[0]);
  }
  uint32_t U32(const uint8_t* bytes) const {
    return big_endian_ ? uint32_t{U16(bytes)} << 16 | U16(bytes + 2)
                       : uint32_t{U16(bytes + 2)} << 16 | U16(bytes);
  }

  // The meta group, explicit little endian: only the transfer syntax
  // matters.
  bool ReadMeta() {
    for (;;) {
      uint8_t header[8];
      const uint64_t start = position_;
      if (!Read(header, sizeof(header)))
        return true;
      if (U16(header) != 0x0002)
        return Seek(start);
      if (!IsVr(header[4], header[5]))
        return false;
      uint64_t length = U16(header + 6);
      if (LongVr(reinterpret_cast<const char*>(header + 4))) {
        uint8_t wide[4];
        if (!Read(wide, sizeof(wide)))
          return true;
        length = U32(wide);
      }
      if (length == 0xFFFFFFFFu)
        return false;
      if (U16(header + 2) == 0x0010 && length <= 64) {
        char uid[65] = {};
        if (!Read(uid, static_cast<size_t>(length)))
          return true;
        std::string syntax(uid, static_cast<size_t>(length));
        while (!syntax.empty() &&
               (syntax.back() == '\0' || syntax.back() == ' '))
          syntax.pop_back();
        explicit_ = syntax != "1.2.840.10008.1.2";
        big_endian_ = false;
        deflated_ = syntax == "1.2.840.10008.1.2.1.99";
        next_big_endian_ = syntax == "1.2.840.10008.1.2.2";
      } else if (!Seek(position_ + length)) {
        return false;
      }
    }
  }

  bool Walk() {
    big_endian_ = next_big_endian_;
    std::vector<Container> open;
    int sequences = 0;
    // Inside encapsulated pixel data: items are fragments until the
    // sequence delimiter.
    bool fragments = false;
    for (;;) {
      while (!open.empty() && open.back().end != UINT64_MAX &&
             position_ >= open.back().end) {
        sequences -= open.back().sequence ? 1 : 0;
        open.pop_back();
      }
      uint8_t header[8];
      if (!Read(header, sizeof(header)))
        return true;
      const uint16_t group = U16(header);
      const uint16_t element = U16(header + 2);
      if (group == 0xFFFE) {
        const uint32_t length = U32(header + 4);
        if (element == 0xE000) {
          if (fragments) {
            if (length == 0xFFFFFFFFu || !Seek(position_ + length))
              return false;
            continue;
          }
          open.push_back(
              {length == 0xFFFFFFFFu ? UINT64_MAX : position_ + length, false});
        } else if (element == 0xE00D || element == 0xE0DD) {
          if (fragments && element == 0xE0DD) {
            fragments = false;
            continue;
          }
          // A delimiter closes the undefined-length container it ends (and
          // any defined ones a broken file left open within it).
          const bool sequence = element == 0xE0DD;
          while (!open.empty() && open.back().end != UINT64_MAX) {
            sequences -= open.back().sequence ? 1 : 0;
            open.pop_back();
          }
          if (!open.empty() && open.back().sequence == sequence) {
            sequences -= sequence ? 1 : 0;
            open.pop_back();
          }
        }
        continue;
      }
      uint64_t length = 0;
      char vr[2] = {'U', 'N'};
      bool known_vr = false;
      if (explicit_) {
        if (!IsVr(header[4], header[5]))
          return false;
        vr[0] = static_cast<char>(header[4]);
        vr[1] = static_cast<char>(header[5]);
        known_vr = true;
        length = U16(header + 6);
        if (LongVr(vr)) {
          uint8_t wide[4];
          if (!Read(wide, sizeof(wide)))
            return true;
          length = U32(wide);
        }
      } else {
        length = U32(header + 4);
      }
      const bool sq = known_vr && std::memcmp(vr, "SQ", 2) == 0;
      const bool opaque = !known_vr || std::memcmp(vr, "UN", 2) == 0;
      if (length == 0xFFFFFFFFu) {
        if (group == 0x7FE0 && element == 0x0010 && !sq) {
          fragments = true;
          continue;
        }
        if (!sq && !opaque)
          return false;
        open.push_back({UINT64_MAX, true});
      } else if (sq || (opaque && length >= 8 && StartsWithItem())) {
        open.push_back({position_ + length, true});
      } else {
        if (!Seek(position_ + length))
          return false;
        continue;
      }
      if (++sequences > kLargestSequenceDepth)
        return false;
    }
  }

  // Whether the value at the current position starts with an item tag; the
  // position stays.
  bool StartsWithItem() {
    uint8_t tag[4];
    const uint64_t start = position_;
    const bool item =
        Read(tag, sizeof(tag)) && U16(tag) == 0xFFFE && U16(tag + 2) == 0xE000;
    return Seek(start) && item;
  }

  FILE* file_;
  uint64_t position_ = 0;
  bool explicit_ = true;
  bool big_endian_ = false;
  bool next_big_endian_ = false;
  bool deflated_ = false;
};

// Whether the file at |path| is within the nesting DCMTK can read safely.
bool NestingIsAccepted(const char* path) {
  FILE* file = fopen(path, "rb");
  if (!file)
    return false;
  NestingScan scan(file);
  const bool accepted = scan.Acceptable();
  fclose(file);
  return accepted;
}

// Whether every fragment of RLE pixel data starts with a header DCMTK can
// follow: 1 to 15 segments whose offsets rise from past the header and stay
// inside the fragment. DCMTK's frame decoder reads a segment wherever its
// offset points, so a fragment that claims more lies outside what was read.
// Only each header is read from the file, never a whole fragment.
bool RleFragmentsAreSound(DcmDataset* dataset) {
  DcmElement* element = nullptr;
  if (dataset->findAndGetElement(DCM_PixelData, element).bad() || !element)
    return false;
  DcmPixelSequence* sequence = nullptr;
  if (static_cast<DcmPixelData*>(element)
          ->getEncapsulatedRepresentation(EXS_RLELossless, nullptr, sequence)
          .bad() ||
      !sequence) {
    return false;
  }
  constexpr Uint32 kHeaderBytes = 64;
  constexpr uint32_t kMostSegments = 15;
  // Item 0 is the offset table; each later item holds one frame.
  for (unsigned long i = 1; i < sequence->card(); ++i) {
    DcmPixelItem* fragment = nullptr;
    if (sequence->getItem(fragment, i).bad() || !fragment)
      return false;
    const Uint32 length = fragment->getLength();
    uint8_t header[kHeaderBytes];
    if (length < kHeaderBytes ||
        fragment->getPartialValue(header, 0, kHeaderBytes).bad()) {
      return false;
    }
    auto word = [&](int n) {
      const uint8_t* at = header + 4 * n;
      return uint32_t{at[0]} | uint32_t{at[1]} << 8 | uint32_t{at[2]} << 16 |
             uint32_t{at[3]} << 24;
    };
    const uint32_t segments = word(0);
    if (segments < 1 || segments > kMostSegments)
      return false;
    uint32_t previous = kHeaderBytes - 1;
    for (uint32_t n = 1; n <= segments; ++n) {
      const uint32_t offset = word(static_cast<int>(n));
      if (offset <= previous || offset >= length)
        return false;
      previous = offset;
    }
  }
  return sequence->card() > 1;
}

class DcmtkDicomPlugin final : public DicomPlugin {
 public:
  DcmtkDicomPlugin() = default;
  ~DcmtkDicomPlugin() = default;

  bool Open(const char* path) override {
    Close();
    if (!path)
      return false;
    if (!NestingIsAccepted(path))
      return false;
    auto file = std::make_unique<DcmFileFormat>();
    if (file->loadFile(path).bad())
      return false;
    DcmDataset* dataset = file->getDataset();
    if (!dataset || !SizeIsAccepted(dataset))
      return false;
    syntax_ = dataset->getOriginalXfer();
    if (syntax_ == EXS_RLELossless && !RleFragmentsAreSound(dataset))
      return false;
    file_ = std::move(file);
    std::unique_ptr<DicomImage> first = FrameImage(0);
    if (!first) {
      Close();
      return false;
    }
    const unsigned long width = first->getWidth();
    const unsigned long height = first->getHeight();
    // As the data set states it (SizeIsAccepted held it to the limits);
    // a grey image made of a colour one counts only its own frame.
    Sint32 stated = 1;
    if (dataset->findAndGetSint32(DCM_NumberOfFrames, stated).bad())
      stated = 1;
    const unsigned long frames =
        stated > 0 ? static_cast<unsigned long>(stated) : 0;
    if (width == 0 || height == 0 || width > kDicomLargestSide ||
        height > kDicomLargestSide || frames == 0 ||
        frames > static_cast<unsigned long>(kDicomLargestPixelCount)) {
      Close();
      return false;
    }
    image_ = std::move(first);
    image_frame_ = 0;
    width_ = static_cast<int>(width);
    height_ = static_cast<int>(height);
    frames_ = static_cast<int>(frames);
    return true;
  }

  void Close() override {
    // The image reads from the file's data set: it goes first.
    image_.reset();
    file_.reset();
    image_frame_ = -1;
    width_ = 0;
    height_ = 0;
    frames_ = 0;
  }

  bool IsOpen() override { return image_ != nullptr; }
  int GetFrameCount() override { return frames_; }
  int GetWidth() override { return width_; }
  int GetHeight() override { return height_; }

  const uint8_t* GetFrame(int index) override {
    if (!file_ || index < 0 || index >= frames_)
      return nullptr;
    if (index != image_frame_) {
      image_.reset();
      image_frame_ = -1;
      std::unique_ptr<DicomImage> image = FrameImage(index);
      if (!image || image->getWidth() != static_cast<unsigned long>(width_) ||
          image->getHeight() != static_cast<unsigned long>(height_)) {
        return nullptr;
      }
      image_ = std::move(image);
      image_frame_ = index;
    }
    const size_t bytes =
        static_cast<size_t>(width_) * static_cast<size_t>(height_);
    const void* output = image_->getOutputData(8, 0, 0);
    if (!output || image_->getOutputDataSize(8) < bytes)
      return nullptr;
    uint8_t* copy = new uint8_t[bytes];
    std::memcpy(copy, output, bytes);
    // DCMTK keeps the output buffer until the next frame: give it back now.
    image_->deleteOutputData();
    return copy;
  }

  void ReleaseFrame(const uint8_t* pixels, int) override { delete[] pixels; }

 private:
  // Frame `index` alone, read and decompressed from the file's pixel data
  // by itself (DCMTK's partial access), ready to give as displayed grey;
  // null when it cannot be read. A multi-frame file is never decompressed
  // whole: eight 8192 x 4096 RLE frames held gigabytes so.
  std::unique_ptr<DicomImage> FrameImage(int index) {
    auto image = std::make_unique<DicomImage>(
        file_.get(), syntax_, CIF_UsePartialAccessToPixelData,
        static_cast<unsigned long>(index), 1);
    if (image->getStatus() != EIS_Normal || image->getFrameCount() == 0)
      return nullptr;
    if (!image->isMonochrome()) {
      std::unique_ptr<DicomImage> grey(image->createMonochromeImage());
      if (!grey || grey->getStatus() != EIS_Normal)
        return nullptr;
      return grey;
    }
    if (image->getWindowCount() > 0)
      image->setWindow(0);
    else
      image->setMinMaxWindow(0);
    return image;
  }

  std::unique_ptr<DcmFileFormat> file_;
  E_TransferSyntax syntax_ = EXS_Unknown;
  std::unique_ptr<DicomImage> image_;
  // The frame `image_` holds.
  int image_frame_ = -1;
  int width_ = 0;
  int height_ = 0;
  int frames_ = 0;
};

// Whether this plug-in's decoders are in DCMTK's process-wide codec list.
// Changed only by the registry's load and unload, one at a time.
bool g_decoders_registered = false;

void UnregisterDecoders() {
  if (!g_decoders_registered)
    return;
  g_decoders_registered = false;
  DcmRLEDecoderRegistration::cleanup();
  DJLSDecoderRegistration::cleanup();
  DJDecoderRegistration::cleanup();
}

// The registry keeps plug-ins loaded to the process's end without
// unloading them: the decoders are then taken out of DCMTK's list by this
// object's destructor, made at the first load and so run before DCMTK's own
// static objects go (or when the plug-in is unloaded).
struct UnregisterAtEnd {
  ~UnregisterAtEnd() { UnregisterDecoders(); }
};

}  // namespace

extern "C" {

// The decoders of the compressed transfer syntaxes the plug-in reads.
__attribute__((visibility("default"))) bool mtpInitialize() {
  // DCMTK's own messages would go to the standard error of the program.
  OFLog::configure(OFLogger::OFF_LOG_LEVEL);
  static UnregisterAtEnd unregister_at_end;
  if (!g_decoders_registered) {
    DJDecoderRegistration::registerCodecs();
    DJLSDecoderRegistration::registerCodecs();
    DcmRLEDecoderRegistration::registerCodecs();
    g_decoders_registered = true;
  }
  return true;
}

__attribute__((visibility("default"))) void mtpUninitialize() {
  UnregisterDecoders();
}

__attribute__((visibility("default"))) bool mtpGetInterfaceName(int index,
                                                                char* buffer,
                                                                int size) {
  const size_t length = sizeof(kDicomPluginInterface);
  if (index != 0 || !buffer || size < static_cast<int>(length))
    return false;
  std::memcpy(buffer, kDicomPluginInterface, length);
  return true;
}

__attribute__((visibility("default"))) void* mtpCreateInstance(
    const char* interface_name) {
  if (!interface_name || std::strcmp(interface_name, kDicomPluginInterface))
    return nullptr;
  return static_cast<DicomPlugin*>(new DcmtkDicomPlugin);
}

__attribute__((visibility("default"))) void mtpDestroyInstance(void* opaque) {
  delete static_cast<DcmtkDicomPlugin*>(static_cast<DicomPlugin*>(opaque));
}

}  // extern "C"
