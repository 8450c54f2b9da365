// The interface through which a view delegates placing its children and
// computing its own preferred size. A view owns its layout manager.
#ifndef CORE_JVIEWS_LAYOUT_MANAGER_H_
#define CORE_JVIEWS_LAYOUT_MANAGER_H_

#include "gfx/size.h"

namespace views {

class View;

class LayoutManager {
 public:
  virtual ~LayoutManager();

  // Called when the manager is installed on |host|.
  virtual void Installed(View* host);

  // Positions the children of |host|.
  virtual void Layout(View* host) = 0;

  // The preferred size of |host|.
  virtual gfx::Size GetPreferredSize(const View* host) const = 0;

  // The preferred height of |host| at |width|; by default the preferred
  // height whatever the width.
  virtual int GetPreferredHeightForWidth(const View* host, int width) const;

  // Called after |view| was inserted into (taken out of) the children of
  // |host|, before the host's observers hear of it.
  virtual void ViewAdded(View* host, View* view);
  virtual void ViewRemoved(View* host, View* view);
};

}  // namespace views

#endif  // CORE_JVIEWS_LAYOUT_MANAGER_H_
