// How a picture reaches the terminal: the kitty graphics protocol, sixel, or coloured character
// cells. The automatic choice asks the terminal once: a kitty graphics query, the text area size
// in pixels (CSI 14 t) and the primary device attributes (CSI c), which every terminal answers
// last; the answers, read back as bytes, decide the form.
#pragma once

#include <optional>
#include <string_view>

namespace platform {

enum class PictureForm { Auto, Kitty, Sixel, Cells };

std::optional<PictureForm> pictureFormFromName(std::string_view name);

// The bytes that ask the terminal what it can show.
inline constexpr std::string_view PictureProbeQuery =
    "\x1b_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\"
    "\x1b[14t"
    "\x1b[c";

struct ProbeAnswer {
  bool complete = false;  // the device attributes have arrived: nothing more will come
  PictureForm form = PictureForm::Cells;
  int pixelWidth = 0;  // of the text area, from CSI 14 t; 0 when the terminal did not say
  int pixelHeight = 0;
};

// Reads the terminal's answers to PictureProbeQuery: a kitty graphics reply before the device
// attributes means kitty; otherwise attribute 4 means sixel; else cells. Bytes of other replies
// and keys typed meanwhile are passed over.
ProbeAnswer readProbeAnswer(std::string_view replies);

// Asks the terminal on outputFd and reads its answers from inputFd (in raw mode) until the device
// attributes arrive or timeoutMs passes without a byte. Reads no byte beyond the device attributes,
// so keys typed afterwards stay for the keyboard; an incomplete answer gives cells.
ProbeAnswer probeTerminal(int inputFd, int outputFd, int timeoutMs);

}  // namespace platform
