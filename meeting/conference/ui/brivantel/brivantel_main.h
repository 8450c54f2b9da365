// The conference client's program. RunBrivantel owns the process's life:
// the task kit with its UI loop driven by Qt, the crash handler, the Qt
// application, and the conference, whose end leaves Qt's event loop. It
// answers the exit code: 0 after a conference ran and ended, -1 in every
// other case. Call it once, from main, on the main thread.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_BRIVANTEL_MAIN_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_BRIVANTEL_MAIN_H_

int RunBrivantel(int argc, char* argv[]);

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_BRIVANTEL_MAIN_H_
