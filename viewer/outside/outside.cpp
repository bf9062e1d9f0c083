#include "viewer/outside/outside.h"

#include <string>

namespace viewer {

std::shared_ptr<outside::Modem> installOutside(Hooks& hooks) {
  auto modem = std::make_shared<outside::Modem>();
  hooks.initModem = [modem](Viewer& viewer) { outside::initModem(viewer, *modem); };
  hooks.linkActions["TEL:"] = [modem](Viewer& viewer, const std::string& number) {
    outside::dialNumber(viewer, *modem, number);
  };
  return modem;
}

}  // namespace viewer
