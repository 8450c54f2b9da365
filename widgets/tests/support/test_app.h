// The one application object of the folder's tests (offscreen platform).
// Linking it also keeps the folder's leak suppressions.
#ifndef WIDGETS_TESTS_SUPPORT_TEST_APP_H_
#define WIDGETS_TESTS_SUPPORT_TEST_APP_H_

class QApplication;

namespace widgets_testing {
QApplication* TestApp();
}  // namespace widgets_testing

#endif  // WIDGETS_TESTS_SUPPORT_TEST_APP_H_
