/*
 * Gives the data center one object that builds main frames on request, each with its frame index,
 * the data center's conference session and no parent.
 */
#include "meeting/conference/ui/brivantel_wrapper/mainframe/conf_mainframe_factory.h"

#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
#include "meeting/conference/ui/brivantel_wrapper/mainframe/conf_mainframe.h"

namespace conf {
namespace {

class MainframeFactory final : public ConfMainframeFactory {
 public:
  ConfMainframeHost* MakeMainframe(int frame_index) override {
    return new ConfMainframe(
        frame_index, ConfDataCenter::GetInstance(true)->conference_session(),
        nullptr);
  }
};

}  // namespace

void InstallMainframeFactory(bool install) {
  // Static, so that the address handed to the data center stays valid after the return.
  static MainframeFactory factory;
  ConfDataCenter::GetInstance(true)->SetMainframeFactory(install ? &factory
                                                                 : nullptr);
}

}  // namespace conf
