// WBOfficePageConverter: the shared course of the Office analyser's three
// converters, which turn a spreadsheet, a text document or a presentation
// into an image document (kind 2) of one PNG picture per sheet, page or
// slide. The office program exports the document to PDF and each PDF page,
// rendered on white, stands for the picture the program would have copied.
// Each converter says which program it starts and how big its pictures and
// pages are. Runs one task on the analyser thread and reports it through its
// owner's notifications.
#ifndef MEETING_WHITEBOARD_ANALYSER_WB_OFFICE_PAGE_CONVERTER_H_
#define MEETING_WHITEBOARD_ANALYSER_WB_OFFICE_PAGE_CONVERTER_H_

#include <vector>

#include "base/file_path.h"
#include "gfx/size.h"

namespace wb {

class WBAnalyser;
class Zt_OleDispatchDriver;

class WBOfficePageConverter {
 public:
  // |use_wps| chooses the WPS program of the family (1) or Microsoft's (0).
  WBOfficePageConverter(WBAnalyser* owner, int use_wps);
  WBOfficePageConverter(const WBOfficePageConverter&) = delete;
  WBOfficePageConverter& operator=(const WBOfficePageConverter&) = delete;
  virtual ~WBOfficePageConverter();

  // The whole task: task begin 0 (kind 2), the page count, one page per
  // sheet, page or slide, task end 0. A program that cannot start or a
  // document it cannot read ends the task with -1; a cancelled task sends
  // nothing more; a page that cannot be drawn gets a blank white picture.
  void Convert(int task_id, const base::FilePath& file);

  // How one page of |points| is recorded: the picture's recorded size, the
  // size it is drawn at and the page's size.
  struct PageSizes {
    gfx::Size picture;
    gfx::Size drawn;
    gfx::Size page;
  };

 protected:
  virtual const char* ProgId(bool wps) const = 0;
  // The program's PDF export of |file|; throws OleError*.
  virtual base::FilePath Export(Zt_OleDispatchDriver* application,
                                const base::FilePath& file);
  virtual PageSizes SizesOf(const gfx::Size& points) const = 0;
  // The sizes of a page that cannot be drawn.
  virtual PageSizes BlankSizes(const PageSizes& planned) const;
  // Whether an empty document still reports its page count of 0.
  virtual bool CountsNoPages() const;

  WBAnalyser* owner() const { return owner_; }

 private:
  bool IsCurrent() const;

  WBAnalyser* const owner_;
  const bool use_wps_;
  int task_id_ = -1;
};

// A picture size at 96 dots per inch from a size in points.
gfx::Size PointsAt96Dpi(const gfx::Size& points);

}  // namespace wb

#endif  // MEETING_WHITEBOARD_ANALYSER_WB_OFFICE_PAGE_CONVERTER_H_
