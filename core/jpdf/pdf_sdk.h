// Process-wide set-up of the PDF library, called by the whiteboard views when
// they start and end. Engines work whether or not it ran.
#ifndef CORE_JPDF_PDF_SDK_H_
#define CORE_JPDF_PDF_SDK_H_

namespace jpdf {

// Routes the PDF library's messages into the program's log; answers true.
bool InitializeSDK();
// Sends the library's messages back to its own default output.
void ShutdownSDK();

}  // namespace jpdf

#endif  // CORE_JPDF_PDF_SDK_H_
