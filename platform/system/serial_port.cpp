#include "platform/system/serial_port.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>

#include "platform/system/write_all.h"

namespace platform {

namespace {

UniqueFd openDevice(const std::string& device) {
  if (device.empty()) return UniqueFd();
  // O_NONBLOCK: a port whose modem shows no carrier would otherwise hold the open.
  UniqueFd fd(::open(device.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK));
  if (fd.valid() && !::isatty(fd.get())) fd.reset();
  return fd;
}

// Raw as cfmakeraw makes it, except that the character size and parity stay as they were found:
// the line's framing belongs to whoever set the port up, as its speed does.
termios rawMode(termios mode) {
  mode.c_iflag &= ~(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF | IXANY);
  mode.c_oflag &= ~OPOST;
  mode.c_lflag &= ~(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  // A modem in command mode shows no carrier; without CLOCAL its absence could stop the line.
  mode.c_cflag |= CREAD | CLOCAL;
  mode.c_cc[VMIN] = 0;
  mode.c_cc[VTIME] = 0;
  return mode;
}

}  // namespace

std::string serialDevice(int port) {
  if (port != 0 && port != 1) return {};
  const char* named = std::getenv(port == 0 ? "VIEWER_COM1" : "VIEWER_COM2");
  if (named && *named) return named;
  return port == 0 ? "/dev/ttyS0" : "/dev/ttyS1";
}

bool serialDeviceAvailable(const std::string& device) { return openDevice(device).valid(); }

std::optional<SerialPort> SerialPort::open(const std::string& device) {
  UniqueFd fd = openDevice(device);
  termios saved{};
  if (!fd.valid() || ::tcgetattr(fd.get(), &saved) != 0) return std::nullopt;
  const termios raw = rawMode(saved);
  if (::tcsetattr(fd.get(), TCSANOW, &raw) != 0) return std::nullopt;
  return SerialPort(std::move(fd), saved);
}

SerialPort::~SerialPort() {
  if (!fd_.valid()) return;
  // Bytes that never left (a modem holding the line with its flow control) would make the close
  // wait for them: nothing sent after the call matters any more.
  ::tcflush(fd_.get(), TCIOFLUSH);
  ::tcsetattr(fd_.get(), TCSANOW, &saved_);
}

bool SerialPort::await(short events, int timeout) {
  using std::chrono::steady_clock;
  const auto end = steady_clock::now() + std::chrono::milliseconds(10 * std::max(timeout, 0));
  while (!lost_) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - steady_clock::now());
    pollfd watched{fd_.get(), events, 0};
    const int ready = ::poll(&watched, 1, static_cast<int>(std::max<std::int64_t>(left.count(), 0)));
    if (ready < 0 && errno == EINTR) continue;
    if (ready == 0) return false;
    if (ready > 0 && (watched.revents & events)) return true;
    lost_ = true;
  }
  return false;
}

bool SerialPort::send(std::uint8_t byte, int timeout) {
  if (lost_) return false;
  const std::string_view bytes(reinterpret_cast<const char*>(&byte), 1);
  if (writeAll(fd_.get(), bytes)) return true;
  if (errno == EAGAIN && await(POLLOUT, timeout) && writeAll(fd_.get(), bytes)) return true;
  if (errno != EAGAIN) lost_ = true;
  return false;
}

bool SerialPort::byteWaiting(int timeout) { return await(POLLIN, timeout); }

std::optional<std::uint8_t> SerialPort::receive(int timeout) {
  if (!byteWaiting(timeout)) return std::nullopt;
  std::uint8_t byte = 0;
  ssize_t n = 0;
  do {
    n = ::read(fd_.get(), &byte, 1);
  } while (n < 0 && errno == EINTR);
  if (n == 1) return byte;
  // Ready but empty: the end of a device that has gone away.
  if (n == 0 || errno != EAGAIN) lost_ = true;
  return std::nullopt;
}

void SerialPort::discardInput() {
  if (!lost_) ::tcflush(fd_.get(), TCIFLUSH);
}

}  // namespace platform
