// Whether the user interface runs right to left. Views mirror their x
// coordinates when it does. Set once by the client at start-up (and by
// tests); read from any thread.
#ifndef CORE_JVIEWS_RTL_H_
#define CORE_JVIEWS_RTL_H_

namespace views {

bool IsRTL();
void SetRTL(bool rtl);

}  // namespace views

#endif  // CORE_JVIEWS_RTL_H_
