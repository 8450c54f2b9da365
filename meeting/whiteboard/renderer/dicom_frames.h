// Helpers shared by the DICOM renderer and analyser: the expansion of the
// plug-in's grey frames into 32-bit pixels and the name of the renderer's
// temporary copy of a DICOM file, whose extension comes from the document's
// attributes, which any peer may have written.
#ifndef MEETING_WHITEBOARD_RENDERER_DICOM_FRAMES_H_
#define MEETING_WHITEBOARD_RENDERER_DICOM_FRAMES_H_

#include <cstdint>
#include <string>
#include <vector>

#include "meeting/whiteboard/common/wb_doc_attributes.h"

namespace wb {

// Every grey byte g of a `width` x `height` frame becomes the pixel bytes
// g, g, g, 255 (blue, green, red, alpha). Empty for a size of 0 or one past
// the plug-in's limits; byte counts are computed in 64 bits.
std::vector<uint8_t> ExpandGreyFrame(const uint8_t* grey,
                                     int width,
                                     int height);

// The extension the renderer gives its copy: the attributes' extension text
// when it is "." and 1 to 15 ASCII letters or digits (or those without the
// dot, which is then put in front); nothing for an empty text; ".dcm" for
// anything else, so a peer's text can never leave the scratch folder.
std::string DicomCopyExtension(const WBDocAttributes& attributes);

// `extension` (with its dot) cut to at most `max_bytes` bytes at a UTF-8
// character boundary.
std::string CutUtf8(const std::string& extension, size_t max_bytes);

}  // namespace wb

#endif  // MEETING_WHITEBOARD_RENDERER_DICOM_FRAMES_H_
