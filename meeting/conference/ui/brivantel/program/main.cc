#include "meeting/conference/ui/brivantel/brivantel_main.h"

int main(int argc, char* argv[]) {
  return RunBrivantel(argc, argv);
}
