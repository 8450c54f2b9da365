// DicomPlugin: the interface of the instances that the "dcmtk" plug-in
// (component 2 of the plug-in registry) makes. It opens a DICOM file and
// hands out its frames as 8-bit grey pictures. The plug-in includes this
// header without linking the renderers; the eight operations keep this
// order, which both sides rely on. An instance is used by one thread at a
// time.
#ifndef MEETING_WHITEBOARD_RENDERER_DICOM_PLUGIN_H_
#define MEETING_WHITEBOARD_RENDERER_DICOM_PLUGIN_H_

#include <cstdint>

class DicomPlugin {
 public:
  // Opens the file at the UTF-8 `path`, closing any earlier one; true when
  // it holds frames that can be given.
  virtual bool Open(const char* path) = 0;
  // Forgets the opened file.
  virtual void Close() = 0;
  virtual bool IsOpen() = 0;
  // Frames of the open file; 0 when nothing usable is open.
  virtual int GetFrameCount() = 0;
  // The frame size in pixels; 0 when nothing is open.
  virtual int GetWidth() = 0;
  virtual int GetHeight() = 0;
  // A new copy of frame `index`: width x height grey bytes, rows one after
  // another; null for an index outside the file or a frame that cannot be
  // decoded. Every non-null frame goes back through ReleaseFrame.
  virtual const uint8_t* GetFrame(int index) = 0;
  virtual void ReleaseFrame(const uint8_t* pixels, int index) = 0;

 protected:
  // Instances go back through the registry, never by delete.
  ~DicomPlugin() = default;
};

// The plug-in's interface name and the limits it enforces before decoding
// any pixel.
constexpr char kDicomPluginInterface[] = "DicomPlugin";
constexpr int kDicomLargestSide = 8192;
constexpr int64_t kDicomLargestPixelCount = int64_t{1} << 28;

#endif  // MEETING_WHITEBOARD_RENDERER_DICOM_PLUGIN_H_
