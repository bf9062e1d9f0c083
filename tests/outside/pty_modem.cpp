#include "tests/outside/pty_modem.h"

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

#include <stdexcept>

namespace testing_support {

namespace {

constexpr int PollMilliseconds = 5;

bool pending(int fd) {
  pollfd watched{fd, POLLIN, 0};
  return ::poll(&watched, 1, 0) > 0 && (watched.revents & POLLIN);
}

}  // namespace

PtyModem::PtyModem(ModemScript script, platform::Clock& clock) : script_(std::move(script)), clock_(clock) {
  master_.reset(::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK));
  if (!master_.valid() || ::grantpt(master_.get()) != 0 || ::unlockpt(master_.get()) != 0) {
    throw std::runtime_error("no pseudo-terminal");
  }
  device_ = ::ptsname(master_.get());
  // Held for the whole test, so that the line lives between the calls that open it.
  slave_.reset(::open(device_.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC));
  if (!slave_.valid()) throw std::runtime_error("no slave side");
  // A line, not a login session: what the modem sends is not echoed back to it while nobody has
  // the port open.
  termios line{};
  ::tcgetattr(slave_.get(), &line);
  ::cfmakeraw(&line);
  ::tcsetattr(slave_.get(), TCSANOW, &line);
  thread_ = std::thread([this] { run(); });
}

PtyModem::~PtyModem() {
  stop_ = true;
  thread_.join();
}

void PtyModem::run() {
  while (!stop_) {
    if (!master_.valid()) {
      ::usleep(PollMilliseconds * 1000);
      continue;
    }
    if (script_.flood) send("\x7f~garbage~\x95");
    pollfd watched{master_.get(), POLLIN, 0};
    if (::poll(&watched, 1, PollMilliseconds) <= 0 || !(watched.revents & POLLIN)) continue;
    char byte = 0;
    if (::read(master_.get(), &byte, 1) == 1) take(byte);
  }
}

void PtyModem::take(char byte) {
  std::unique_lock lock(mutex_);
  if (atLineStart_ && command_ == script_.vanishAtCommand) {
    master_.reset();
    return;
  }
  if (received_.empty()) ::tcgetattr(slave_.get(), &modeAtFirstByte_);
  received_.push_back({byte, clock_.hundredths(), std::chrono::steady_clock::now()});
  atLineStart_ = byte == '\r';
  const int command = command_;
  if (atLineStart_) ++command_;
  lock.unlock();

  std::string reply;
  if (script_.echoes(command)) {
    std::this_thread::sleep_for(script_.echoDelay);
    if (script_.echoDelay.count() > 0 && pending(master_.get())) {
      std::lock_guard counted(mutex_);
      ++sentBeforeEcho_;
    }
    reply = script_.replyInsteadOfEcho.empty() ? std::string(1, byte) : script_.replyInsteadOfEcho;
  }
  // The answer goes out with the echo of the carriage return: on the tests' clock the second of
  // silence before the next command takes no time, so an answer sent apart could arrive after
  // the dialogue had dropped what came before that command, and be taken for an echo.
  if (atLineStart_) reply += script_.answer(command);
  if (!reply.empty()) send(reply);
}

void PtyModem::send(const std::string& bytes) {
  // The line may be full (a flood nobody reads): what does not fit is dropped, as on a wire.
  if (::write(master_.get(), bytes.data(), bytes.size()) < 0) return;
}

std::vector<PtyModem::ReceivedByte> PtyModem::received() const {
  std::lock_guard lock(mutex_);
  return received_;
}

std::string PtyModem::bytes() const {
  std::string text;
  for (const ReceivedByte& received : received()) text += received.byte;
  return text;
}

int PtyModem::sentBeforeEcho() const {
  std::lock_guard lock(mutex_);
  return sentBeforeEcho_;
}

termios PtyModem::modeAtFirstByte() const {
  std::lock_guard lock(mutex_);
  return modeAtFirstByte_;
}

}  // namespace testing_support
