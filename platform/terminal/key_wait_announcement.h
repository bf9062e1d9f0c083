// For tests in a real terminal: a program tells that it has started to wait for a key, so that a
// test knows when a key it sends is read as a fresh one and not as one typed ahead.
#pragma once

namespace platform {

// When PAGEWALK_KEY_WAIT_FD names a descriptor of a pipe, writes the program's name and a newline
// to it; otherwise, as in normal use, does nothing.
void announceKeyWait();

}  // namespace platform
