// WBDicomRenderer: the renderer of DICOM documents (kind 5), one page per
// frame. Page 0's data is the whole DICOM file: it is written to a copy in
// the renderer scratch folder, which the "dcmtk" plug-in opens; frames are
// expanded from grey to 32-bit pixels and drawn through the default render
// engine. Everything runs on the UI thread: there is no background cache,
// and SynchronousRender from another thread waits while the UI thread draws.
// The copy is deleted with the renderer.
#ifndef MEETING_WHITEBOARD_RENDERER_WB_DICOM_RENDERER_H_
#define MEETING_WHITEBOARD_RENDERER_WB_DICOM_RENDERER_H_

#include <string>

#include "base/file_path.h"
#include "meeting/whiteboard/renderer/dicom_plugin_holder.h"
#include "meeting/whiteboard/renderer/wb_basic_renderer.h"

namespace wb {

class WBDicomRenderer : public WBBasicRenderer {
 public:
  WBDicomRenderer();
  ~WBDicomRenderer() override;

  bool SetPageData(int page,
                   const scoped_refptr<base::WrappedMemory>& data) override;
  void SynchronousRender(int page,
                         const gfx::Rect* rect,
                         base::ImageBuffer* target) override;

  // The copy handed to the plug-in; empty until one was written.
  const base::FilePath& temporary_file() const { return temporaryFile_; }

  // The path of a new copy in `folder` with the extension that
  // DicomCopyExtension gives for `attributes`; empty when no unique name
  // could be made there.
  static base::FilePath MakeCopyPath(const base::FilePath& folder,
                                     const WBDocAttributes& attributes);

 private:
  bool WriteCopy(const scoped_refptr<base::WrappedMemory>& data);

  base::FilePath temporaryFile_;
  DicomPluginHolder plugin_;
};

}  // namespace wb

#endif  // MEETING_WHITEBOARD_RENDERER_WB_DICOM_RENDERER_H_
