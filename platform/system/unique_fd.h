// A file descriptor that has one owner and is closed when the owner goes. Every class of the
// platform layer that holds a descriptor of its own holds it through this.
#pragma once

namespace platform {

class UniqueFd {
 public:
  UniqueFd() = default;
  // Takes fd over; -1 holds nothing.
  explicit UniqueFd(int fd) noexcept : fd_(fd) {}
  UniqueFd(UniqueFd&& other) noexcept : fd_(other.release()) {}
  UniqueFd& operator=(UniqueFd&& other) noexcept;
  UniqueFd(const UniqueFd&) = delete;
  UniqueFd& operator=(const UniqueFd&) = delete;
  ~UniqueFd() { reset(); }

  // The descriptor, -1 when none is held.
  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }
  // Gives the descriptor up without closing it; the caller owns it now.
  int release() noexcept;
  // Closes the descriptor held, if any, and takes fd over. errno is kept, so that a descriptor
  // dropped on the way out of a failure does not change what the failure reports.
  void reset(int fd = -1) noexcept;
  // Closes the descriptor held; false (errno telling why) when the close reported an error, as
  // a lost server or a full disk make it do. True when nothing was held.
  bool close() noexcept;

 private:
  int fd_ = -1;
};

}  // namespace platform
