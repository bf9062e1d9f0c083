#include "platform/system/mapped_file.h"

#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>

namespace platform {
namespace {

// The mappings the SIGBUS guard knows, as [start, end) address pairs; 0 marks a free slot. The
// handler only reads them, with atomic loads, so it needs no lock.
constexpr int Slots = 64;
std::array<std::atomic<std::uintptr_t>, Slots> mappingStarts{};
std::array<std::atomic<std::uintptr_t>, Slots> mappingEnds{};
std::uintptr_t pageSize = 4096;
struct sigaction previousBusAction {};
std::once_flag guardInstalled;
std::mutex slotLock;

void onBusError(int signal, siginfo_t* info, void* context) {
  const auto address = reinterpret_cast<std::uintptr_t>(info->si_addr);
  for (int slot = 0; slot < Slots; ++slot) {
    const std::uintptr_t start = mappingStarts[slot].load(std::memory_order_acquire);
    const std::uintptr_t end = mappingEnds[slot].load(std::memory_order_acquire);
    if (start == 0 || address < start || address >= end) continue;
    // The file was cut short: zero pages stand in for the rest of it, and the read is retried.
    const std::uintptr_t page = address & ~(pageSize - 1);
    if (::mmap(reinterpret_cast<void*>(page), end - page, PROT_READ, MAP_FIXED | MAP_PRIVATE | MAP_ANONYMOUS,
               -1, 0) != MAP_FAILED) {
      return;
    }
    break;
  }
  // Not one of ours: whoever handled SIGBUS before, or the default action.
  if ((previousBusAction.sa_flags & SA_SIGINFO) != 0 && previousBusAction.sa_sigaction != nullptr) {
    previousBusAction.sa_sigaction(signal, info, context);
    return;
  }
  if (previousBusAction.sa_handler != SIG_DFL && previousBusAction.sa_handler != SIG_IGN) {
    previousBusAction.sa_handler(signal);
    return;
  }
  ::signal(SIGBUS, SIG_DFL);
  ::raise(SIGBUS);
}

void installGuard() {
  pageSize = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
  struct sigaction action {};
  action.sa_sigaction = onBusError;
  action.sa_flags = SA_SIGINFO | SA_RESTART;
  sigemptyset(&action.sa_mask);
  ::sigaction(SIGBUS, &action, &previousBusAction);
}

int takeSlot(std::uintptr_t start, std::uintptr_t end) {
  const std::lock_guard lock(slotLock);
  for (int slot = 0; slot < Slots; ++slot) {
    if (mappingStarts[slot].load() != 0) continue;
    mappingEnds[slot].store(end, std::memory_order_release);
    mappingStarts[slot].store(start, std::memory_order_release);
    return slot;
  }
  return -1;
}

void freeSlot(int slot) {
  const std::lock_guard lock(slotLock);
  mappingStarts[slot].store(0, std::memory_order_release);
  mappingEnds[slot].store(0, std::memory_order_release);
}

}  // namespace

std::unique_ptr<MappedFile> MappedFile::map(const InputFile& file) {
  if (file.size() <= 0) return nullptr;
  const auto size = static_cast<std::size_t>(file.size());
  std::call_once(guardInstalled, installGuard);
  void* base = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, file.descriptor(), 0);
  if (base == MAP_FAILED) return nullptr;
  const auto start = reinterpret_cast<std::uintptr_t>(base);
  const std::uintptr_t end = (start + size + pageSize - 1) & ~(pageSize - 1);
  const int slot = takeSlot(start, end);
  if (slot < 0) {
    ::munmap(base, size);
    return nullptr;
  }
  return std::unique_ptr<MappedFile>(new MappedFile(base, size, slot));
}

MappedFile::~MappedFile() {
  freeSlot(slot_);
  ::munmap(base_, size_);
}

}  // namespace platform
