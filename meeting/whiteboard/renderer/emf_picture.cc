#include "meeting/whiteboard/renderer/emf_picture.h"

#include <emf2svg.h>
#include <uemf_safe.h>

#include <QByteArray>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "base/logging.h"

namespace jgdi {

namespace {

// The header record's fields used here (all little-endian).
constexpr size_t kHeaderMinSize = 88;
constexpr size_t kFrameOffset = 24;
constexpr size_t kSignatureOffset = 40;
constexpr size_t kBytesOffset = 48;
constexpr size_t kDeviceOffset = 72;
constexpr size_t kMillimetresOffset = 80;
constexpr uint32_t kEmrHeader = 1;
constexpr uint32_t kEmfSignature = 0x464D4520;  // " EMF"
// A frame beyond this many pixels a side is not a page picture.
constexpr double kMaxSide = 1 << 16;
// The converter writes SVG text for each record and Qt SVG builds a node
// for each element of it: a metafile of more records, or of more SVG text,
// is refused. A million 16-byte line records would hold gigabytes.
constexpr size_t kMaxRecords = 100000;
constexpr size_t kMaxSvgBytes = size_t{32} << 20;
// One poly record draws as many points as its count says, each of them SVG
// text (the converter's whole text is made before its size can be looked
// at) and a path element of Qt SVG: the points and figures of all records
// together are bounded as well, at about a tenth of the SVG bound's text.
constexpr size_t kMaxPoints = 1000000;

uint32_t ReadU32(const uint8_t* p) {
  return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 |
         uint32_t{p[3]} << 24;
}

int32_t ReadI32(const uint8_t* p) {
  return static_cast<int32_t>(ReadU32(p));
}

constexpr uint32_t kEmrEof = 14;

// The points and figures a poly record draws, from its counts (which
// libUEMF's checks have held to the record's size); 0 for other records.
size_t PointsOf(const uint8_t* record, uint32_t type) {
  switch (type) {
    case 2:   // POLYBEZIER
    case 3:   // POLYGON
    case 4:   // POLYLINE
    case 5:   // POLYBEZIERTO
    case 6:   // POLYLINETO
    case 56:  // POLYDRAW
    case 85:  // POLYBEZIER16
    case 86:  // POLYGON16
    case 87:  // POLYLINE16
    case 88:  // POLYBEZIERTO16
    case 89:  // POLYLINETO16
    case 92:  // POLYDRAW16
      return ReadU32(record + 24);
    case 7:   // POLYPOLYLINE
    case 8:   // POLYPOLYGON
    case 90:  // POLYPOLYLINE16
    case 91:  // POLYPOLYGON16
      return size_t{ReadU32(record + 24)} + ReadU32(record + 28);
    default:
      return 0;
  }
}
// The last record type the format defines.
constexpr uint32_t kEmrLast = 122;

// Whether the first `bytes` bytes are whole records, as the converter
// takes them without looking: the header first and only there, each
// record's size a whole number of words within the bytes, each record's
// own fields and offsets inside the record (libUEMF's checks, type by
// type), and an end-of-file record closing them exactly at the end. A
// metafile from a peer or a file that fails any of this is refused
// before the converter sees it.
// Their number goes to `records`, the points and figures they draw to
// `points`.
bool RecordsAreWhole(const uint8_t* data,
                     size_t bytes,
                     size_t* records,
                     size_t* points) {
  size_t offset = 0;
  *records = 0;
  *points = 0;
  while (offset < bytes) {
    if (bytes - offset < 8)
      return false;
    const uint8_t* record = data + offset;
    const uint32_t type = ReadU32(record);
    const uint32_t size = ReadU32(record + 4);
    if (type < 1 || type > kEmrLast || size < 8 || size % 4 != 0 ||
        size > bytes - offset) {
      return false;
    }
    if ((offset == 0) != (type == kEmrHeader))
      return false;
    // Reads no further than the record's own size, checked above.
    if (!U_emf_record_safe(reinterpret_cast<const char*>(record)))
      return false;
    *points += PointsOf(record, type);
    offset += size;
    ++*records;
    if (type == kEmrEof)
      return offset == bytes;
  }
  return false;
}

}  // namespace

// static
bool EmfPicture::LooksLikeEmf(const uint8_t* data, size_t size) {
  return data && size >= kHeaderMinSize && ReadU32(data) == kEmrHeader &&
         ReadU32(data + kSignatureOffset) == kEmfSignature;
}

// static
std::unique_ptr<EmfPicture> EmfPicture::Open(const uint8_t* data, size_t size) {
  size_t records = 0;
  size_t points = 0;
  if (!LooksLikeEmf(data, size) || ReadU32(data + kBytesOffset) > size ||
      ReadU32(data + kBytesOffset) < kHeaderMinSize ||
      !RecordsAreWhole(data, ReadU32(data + kBytesOffset), &records, &points)) {
    return nullptr;
  }
  if (records > kMaxRecords) {
    LOG(WARNING) << "enhanced metafile of " << records
                 << " records refused: more than " << kMaxRecords;
    return nullptr;
  }
  if (points > kMaxPoints) {
    LOG(WARNING) << "enhanced metafile of " << points
                 << " points refused: more than " << kMaxPoints;
    return nullptr;
  }
  const int64_t deviceX = ReadI32(data + kDeviceOffset);
  const int64_t deviceY = ReadI32(data + kDeviceOffset + 4);
  const int64_t mmX = ReadI32(data + kMillimetresOffset);
  const int64_t mmY = ReadI32(data + kMillimetresOffset + 4);
  if (deviceX <= 0 || deviceY <= 0 || mmX <= 0 || mmY <= 0)
    return nullptr;
  std::unique_ptr<EmfPicture> picture(new EmfPicture());
  const double dpiX = deviceX * 25.4 / mmX;
  const double dpiY = deviceY * 25.4 / mmY;
  // A device of a few pixels over a millimetre claims billions of dots an
  // inch, which no int holds.
  constexpr double kMaxDpi = std::numeric_limits<int>::max();
  if (!(dpiX < kMaxDpi) || !(dpiY < kMaxDpi))
    return nullptr;
  picture->dpiX_ = static_cast<int>(dpiX);
  picture->dpiY_ = static_cast<int>(dpiY);
  // The frame is in hundredths of a millimetre.
  const int64_t frameWidth =
      int64_t{ReadI32(data + kFrameOffset + 8)} - ReadI32(data + kFrameOffset);
  const int64_t frameHeight = int64_t{ReadI32(data + kFrameOffset + 12)} -
                              ReadI32(data + kFrameOffset + 4);
  const double width = std::round(frameWidth * dpiX / 2540.0);
  const double height = std::round(frameHeight * dpiY / 2540.0);
  if (picture->dpiX_ <= 0 || picture->dpiY_ <= 0 || width < 1 || height < 1 ||
      width > kMaxSide || height > kMaxSide) {
    return nullptr;
  }
  picture->width_ = static_cast<int>(width);
  picture->height_ = static_cast<int>(height);

  generatorOptions options = {};
  // Without a prefix: plain SVG elements, and the converter keeps no copy
  // of a prefix it would not free.
  char nameSpace[] = "";
  options.nameSpace = nameSpace;
  options.svgDelimiter = true;
  options.emfplus = true;
  options.imgWidth = width;
  options.imgHeight = height;
  // The converter takes its input as writable text; it gets a copy.
  QByteArray input(reinterpret_cast<const char*>(data),
                   static_cast<int>(ReadU32(data + kBytesOffset)));
  char* svg = nullptr;
  size_t svgLength = 0;
  const int converted = emf2svg(input.data(), static_cast<size_t>(input.size()),
                                &svg, &svgLength, &options);
  QByteArray svgText;
  const bool within = svgLength <= kMaxSvgBytes;
  if (svg) {
    if (within)
      svgText = QByteArray(svg, static_cast<int>(svgLength));
    free(svg);
  }
  if (!within) {
    LOG(WARNING) << "enhanced metafile refused: its SVG of " << svgLength
                 << " bytes is over " << kMaxSvgBytes;
    return nullptr;
  }
  if (!converted || !picture->SetSvg(svgText))
    return nullptr;
  return picture;
}

EmfPicture::EmfPicture() = default;
EmfPicture::~EmfPicture() = default;

}  // namespace jgdi
