// An application object that owns a single-instance guard under a name.
// The guard goes before the application object itself.
#ifndef WIDGETS_SINGLE_APPLICATION_H_
#define WIDGETS_SINGLE_APPLICATION_H_

#include <QApplication>
#include <QString>

#include <memory>

#include "widgets/single_instance.h"

class SingleApplication : public QApplication {
 public:
  SingleApplication(int& argc, char** argv, const QString& name);
  ~SingleApplication() override;

  SingleInstance* instance_guard() const { return guard_.get(); }

 private:
  std::unique_ptr<SingleInstance> guard_;
};

#endif  // WIDGETS_SINGLE_APPLICATION_H_
