// COM1 and COM2: a serial device talked to one byte at a time, in raw mode at the speed and
// framing it was found at, and given back with its settings as they were.
#pragma once

#include <termios.h>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "platform/system/unique_fd.h"

namespace platform {

// The device of COM1 (port 0) or COM2 (port 1): $VIEWER_COM1 or $VIEWER_COM2 when set and not
// empty, else /dev/ttyS0 or /dev/ttyS1. Empty for any other port number.
std::string serialDevice(int port);

// True when device opens as a terminal. Opening it does not make it our controlling terminal and
// does not wait for a carrier.
bool serialDeviceAvailable(const std::string& device);

// The byte stream of a serial line as the modem dialogue uses it: behind an interface so that a
// test can play the modem's replies without a device.
class SerialLine {
 public:
  virtual ~SerialLine() = default;
  // Sends byte, waiting at most timeout hundredths of a second for room to send it.
  virtual bool send(std::uint8_t byte, int timeout) = 0;
  // The next received byte, waiting at most timeout hundredths for it.
  virtual std::optional<std::uint8_t> receive(int timeout) = 0;
  // Drops the bytes received and not yet read.
  virtual void discardInput() = 0;
  // True once the line has hung up or failed: nothing more can be sent or received.
  virtual bool lost() const = 0;
};

class SerialPort final : public SerialLine {
 public:
  // The device opened and put in raw mode: no echo, no line editing, no signals, no translation
  // of bytes, no software flow control, modem status lines ignored. Nullopt when it does not open
  // as a terminal or refuses the mode.
  static std::optional<SerialPort> open(const std::string& device);

  SerialPort(SerialPort&& other) noexcept = default;
  SerialPort& operator=(SerialPort&&) = delete;
  // Drops whatever is still queued either way, puts the settings back and closes the device.
  ~SerialPort() override;

  bool send(std::uint8_t byte, int timeout) override;
  // True as soon as a received byte waits; false when none came within timeout hundredths.
  bool byteWaiting(int timeout);
  std::optional<std::uint8_t> receive(int timeout) override;
  void discardInput() override;
  bool lost() const override { return lost_; }

 private:
  SerialPort(UniqueFd fd, const termios& saved) : fd_(std::move(fd)), saved_(saved) {}
  bool await(short events, int timeout);

  UniqueFd fd_;
  termios saved_;
  bool lost_ = false;
};

}  // namespace platform
