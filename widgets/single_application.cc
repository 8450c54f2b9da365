#include "widgets/single_application.h"

SingleApplication::SingleApplication(int& argc,
                                     char** argv,
                                     const QString& name)
    : QApplication(argc, argv),
      guard_(std::make_unique<SingleInstance>(name)) {}

SingleApplication::~SingleApplication() {
  guard_.reset();
}
