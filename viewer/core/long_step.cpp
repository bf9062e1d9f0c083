#include "viewer/core/long_step.h"

namespace viewer {

LongStep::LongStep(Viewer& viewer, int quietPieces) : viewer_(viewer), quietPieces_(quietPieces) {}

bool LongStep::stopRequested() {
  if (stopped_) return true;
  if (++pieces_ <= quietPieces_) return false;
  if (!notice_) notice_.emplace(viewer_.screen());
  Keyboard& keyboard = viewer_.keyboard();
  // Any other key means nothing while the step goes on and is dropped, as during printing.
  while (!stopped_ && keyboard.keyReady()) {
    const int code = keyboard.readKey();
    stopped_ = code == key::Escape || code == key::CtrlC;
  }
  stopped_ = stopped_ || keyboard.endRequested();
  return stopped_;
}

}  // namespace viewer
