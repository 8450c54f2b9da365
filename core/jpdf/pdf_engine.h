// A PDF document opened from a caller's bytes, whose pages it measures and
// renders into 32-bit pixel memory. Each user owns one engine; an engine is
// never used by two threads at once (its users guard it with their own lock),
// but different engines run on different threads side by side.
//
// Calling order: Load, then any number of page queries and renders, then
// Delete. Queries and renders before a successful Load (or after a failed
// one) answer 0 and draw nothing.
#ifndef CORE_JPDF_PDF_ENGINE_H_
#define CORE_JPDF_PDF_ENGINE_H_

#include <string>

#include "gfx/rect.h"

namespace jpdf {

class PDFEngine {
 public:
  // Gives the engine the document's bytes. The loader keeps them alive and
  // unchanged until the engine is deleted or loads another document.
  class Loader {
   public:
    // Copies |count| bytes starting at |position| to |destination| and
    // answers 1; answers 0 when position + count passes the document's size.
    virtual int ReadBlock(unsigned position,
                          void* destination,
                          unsigned count) = 0;
    // The document's size in bytes.
    virtual unsigned GetSize() = 0;
    // The whole document when it is contiguous in memory (the engine then
    // reads it in place, without a copy), else null: the engine reads it
    // once through ReadBlock into a buffer of its own.
    virtual const void* GetData();

   protected:
    virtual ~Loader();
  };

  // Results of Load.
  static constexpr int kLoadOk = 0;
  // Not a document the library can open (empty, damaged, too large).
  static constexpr int kLoadFailed = -1;
  // Locked, and no password was given.
  static constexpr int kLoadPasswordRequired = -2;
  // Locked, and the given password does not open it.
  static constexpr int kLoadWrongPassword = -3;

  static PDFEngine* Create();
  static void Delete(PDFEngine* engine);

  // Opens the loader's document with |password| (empty for none), tried as
  // both owner and user password; any earlier document is dropped first,
  // also when this one fails.
  virtual int Load(Loader* loader, const std::string& password) = 0;
  // Pages of the loaded document; 0 without one.
  virtual int GetPageCount() = 0;
  // The page's crop box in points (1/72 inch), rounded, as the page is shown
  // (width and height swapped for pages turned by 90 or 270 degrees); 0 for
  // an index outside the document.
  virtual int GetPageWidth(int page) = 0;
  virtual int GetPageHeight(int page) = 0;
  // Draws page |page| scaled to |page_rect| of the 32-bit target at
  // |pixels| (rows |stride| bytes apart, pixels in B, G, R, A byte order,
  // opaque white paper), touching only the pixels inside |clip|, the page
  // rectangle and the target's rows. |flags| is reserved: pass 0. A page
  // outside the document, or an engine without one, draws nothing.
  virtual void RenderPage(int page,
                          const gfx::Rect& page_rect,
                          const gfx::Rect& clip,
                          int stride,
                          int flags,
                          void* pixels) = 0;

 protected:
  virtual ~PDFEngine();
};

}  // namespace jpdf

#endif  // CORE_JPDF_PDF_ENGINE_H_
