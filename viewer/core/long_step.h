// A step that may take long (loading a large file, searching a large document), seen by the user:
// once it has gone on for a while "Please Wait" blinks on the status row, and Esc or Ctrl+C, or an
// end request from outside, stops it. The step asks between pieces of its work.
#pragma once

#include <optional>

#include "viewer/console/messages.h"
#include "viewer/core/viewer.h"

namespace viewer {

class LongStep {
 public:
  // quietPieces: how many pieces go by before the notice shows; a short step never shows it.
  explicit LongStep(Viewer& viewer, int quietPieces);
  // One more piece is about to be done; true when the user wants the step stopped.
  bool stopRequested();
  // Whether the user has stopped the step.
  bool stopped() const { return stopped_; }

 private:
  Viewer& viewer_;
  int quietPieces_;
  int pieces_ = 0;
  bool stopped_ = false;
  std::optional<PleaseWait> notice_;
};

}  // namespace viewer
