// A Hayes modem played on the master side of a pseudo-terminal, by a thread of its own: the code
// under test opens the slave side as its serial device. The modem echoes what it receives,
// answers each command line with the numeric OK ("0\r"), and records every byte with the moment
// it came; a script makes it misbehave.
#pragma once

#include <termios.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/system/clock.h"
#include "platform/system/unique_fd.h"

namespace testing_support {

struct ModemScript {
  // Whether the characters of command n (0 for the first line received) are echoed.
  std::function<bool(int command)> echoes = [](int) { return true; };
  // What the modem sends after the carriage return of command n, its echo included.
  std::function<std::string(int command)> answer = [](int) { return "0\r"; };
  // Sent for each received character in place of its echo, when not empty.
  std::string replyInsteadOfEcho;
  // How long the modem takes to echo a character.
  std::chrono::milliseconds echoDelay{0};
  // Bytes poured into the line without end, from the start.
  bool flood = false;
  // The modem goes away (its side of the line closes) when the first byte of command n arrives.
  int vanishAtCommand = -1;
};

class PtyModem {
 public:
  struct ReceivedByte {
    char byte;
    std::int64_t hundredths;  // on the clock given
    std::chrono::steady_clock::time_point at;
  };

  PtyModem(ModemScript script, platform::Clock& clock);
  ~PtyModem();
  PtyModem(const PtyModem&) = delete;
  PtyModem& operator=(const PtyModem&) = delete;

  // The slave side's path, to open as the serial device.
  const std::string& device() const { return device_; }
  // The test's own hold on the slave side: its settings can be set and read through it.
  int slave() const { return slave_.get(); }

  std::vector<ReceivedByte> received() const;
  std::string bytes() const;
  // Characters that had already arrived while the modem was still echoing the one before.
  int sentBeforeEcho() const;
  // The line's settings when the first byte arrived.
  termios modeAtFirstByte() const;

 private:
  void run();
  void take(char byte);
  void send(const std::string& bytes);

  ModemScript script_;
  platform::Clock& clock_;
  platform::UniqueFd master_;
  platform::UniqueFd slave_;
  std::string device_;

  mutable std::mutex mutex_;
  std::vector<ReceivedByte> received_;
  int sentBeforeEcho_ = 0;
  termios modeAtFirstByte_{};
  int command_ = 0;
  bool atLineStart_ = true;

  std::atomic<bool> stop_{false};
  std::thread thread_;
};

}  // namespace testing_support
