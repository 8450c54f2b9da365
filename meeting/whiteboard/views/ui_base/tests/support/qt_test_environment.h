// The folder's tests draw and measure text through Qt, which needs one
// QGuiApplication (offscreen platform) for the whole process.
#ifndef MEETING_WHITEBOARD_VIEWS_UI_BASE_TESTS_SUPPORT_QT_TEST_ENVIRONMENT_H_
#define MEETING_WHITEBOARD_VIEWS_UI_BASE_TESTS_SUPPORT_QT_TEST_ENVIRONMENT_H_

namespace wb {
namespace uibase {
namespace testing {

// Makes the application on the first call; it lives to the end of the
// process (the offscreen platform's screens are not all freed with it).
void EnsureGuiApplication();

}  // namespace testing
}  // namespace uibase
}  // namespace wb

#endif  // MEETING_WHITEBOARD_VIEWS_UI_BASE_TESTS_SUPPORT_QT_TEST_ENVIRONMENT_H_
