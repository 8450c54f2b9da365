// The interfaces by which the whiteboard client engine holds the analyser
// engine and the analyser of one kind (a face). Every face shares the
// engine's one reference count. Everything here is called on the thread
// that created the engine.
#ifndef MEETING_WHITEBOARD_ANALYSER_WB_ANALYSER_INTERFACES_H_
#define MEETING_WHITEBOARD_ANALYSER_WB_ANALYSER_INTERFACES_H_

#include <cstddef>
#include <cstdint>
#include <string>

#include "base/file_path.h"

namespace wb {

class AnalyseObserver;

// The engine's own face: the handle passed back to the selections.
class IWBAnalyserEngine {
 public:
  virtual ~IWBAnalyserEngine() = default;
};

class IWBAnalyser {
 public:
  // Gives back one reference on the engine; answers the new count.
  virtual int Release() = 0;
  // 0 empty document, 1 Office, 2 virtual printer, 3 image, 4 presentation,
  // 5 PDF, 6 DICOM, 7 whiteboard file.
  virtual int GetKind() = 0;
  // The task id, or -1 when the analyser has a task (or does not exist).
  // The empty-document analyser reads a, b, c as page width, height, count.
  virtual int Analyse(AnalyseObserver* observer,
                      const base::FilePath& file,
                      const std::string& text,
                      int a,
                      int b,
                      int c) = 0;
  // 0 when |task_id| was the current task, else -1.
  virtual int CancelTask(int task_id) = 0;
  virtual ~IWBAnalyser() = default;
};

class IWBNullAnalyser : public IWBAnalyser {
 public:
  int GetKind() override { return 0; }
};

class IWBCOMAnalyser : public IWBAnalyser {
 public:
  int GetKind() override { return 1; }
};

class IWBVPrintAnalyser : public IWBAnalyser {
 public:
  int GetKind() override { return 2; }
};

class IWBImageAnalyser : public IWBAnalyser {
 public:
  int GetKind() override { return 3; }
};

class IWBImageAnalyserWithData : public IWBAnalyser {
 public:
  int GetKind() override { return 3; }
  // Image kinds 4, 7, 9 and -1 give -1; otherwise the analyser keeps a copy
  // of the bytes for its next task.
  virtual int SetImageData(const void* data,
                           size_t size,
                           int image_kind,
                           int width,
                           int height) = 0;
};

class IWBPptAnalyser : public IWBAnalyser {
 public:
  int GetKind() override { return 4; }
};

class IWBPdfAnalyser : public IWBAnalyser {
 public:
  int GetKind() override { return 5; }
};

class IWBDicomAnalyser : public IWBAnalyser {
 public:
  int GetKind() override { return 6; }
};

class IEWBWBAnalyser : public IWBAnalyser {
 public:
  int GetKind() override { return 7; }
};

// How the client engine holds the engine.
class IWBAnalyserBase {
 public:
  virtual int Release() = 0;
  // Creates the analysers; false when already started.
  virtual bool StartTask(const base::FilePath& scratch_folder) = 0;
  // Drops every task, ends the analyser thread, deletes the analysers;
  // -1 when not started, else 0.
  virtual int CancelAllTasks() = 0;
  // The face for |file| with one new reference, or null with *error -8,
  // -11 (not started) or -19. An empty path gives the empty-document face.
  virtual IWBAnalyser* SelectAnalyser(IWBAnalyserEngine* engine,
                                      const base::FilePath& file,
                                      int* error,
                                      uintptr_t unused,
                                      bool presentation_allowed) = 0;
  // The in-memory image face holding the data, with one new reference;
  // null with *error -11 when not started, or null for image kinds 4, 7, 9
  // and -1 (the error then not written).
  virtual IWBAnalyser* SelectAnalyserWithData(IWBAnalyserEngine* engine,
                                              const void* data,
                                              size_t size,
                                              int image_kind,
                                              int width,
                                              int height,
                                              int* error) = 0;
  virtual ~IWBAnalyserBase() = default;
};

}  // namespace wb

#endif  // MEETING_WHITEBOARD_ANALYSER_WB_ANALYSER_INTERFACES_H_
