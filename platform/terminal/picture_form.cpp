#include "platform/terminal/picture_form.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "platform/system/write_all.h"

namespace platform {
namespace {

constexpr char Escape = '\x1b';

std::vector<int> numbers(std::string_view text) {
  std::vector<int> values{0};
  for (const char c : text) {
    if (c == ';') {
      values.push_back(0);
    } else if (c >= '0' && c <= '9' && values.back() < 100000) {
      values.back() = values.back() * 10 + (c - '0');
    }
  }
  return values;
}

// One reply: an APC (ESC _ ... ESC \) or a CSI (ESC [ parameters final). Returns the length taken,
// 0 when the reply is not complete yet.
std::size_t replyLength(std::string_view text) {
  if (text.size() < 2) return 0;
  if (text[1] == '_') {
    const auto end = text.find("\x1b\\", 2);
    return end == std::string_view::npos ? 0 : end + 2;
  }
  if (text[1] == '[') {
    for (std::size_t i = 2; i < text.size(); ++i) {
      if (text[i] >= 0x40 && text[i] <= 0x7E) return i + 1;
    }
    return 0;
  }
  return 1;  // a lone Esc or another sequence: step over the Esc only
}

}  // namespace

std::optional<PictureForm> pictureFormFromName(std::string_view name) {
  if (name == "auto") return PictureForm::Auto;
  if (name == "kitty") return PictureForm::Kitty;
  if (name == "sixel") return PictureForm::Sixel;
  if (name == "cells") return PictureForm::Cells;
  return std::nullopt;
}

ProbeAnswer readProbeAnswer(std::string_view replies) {
  ProbeAnswer answer;
  bool kitty = false;
  std::size_t at = 0;
  while (at < replies.size()) {
    if (replies[at] != Escape) {
      ++at;
      continue;
    }
    const std::string_view rest = replies.substr(at);
    const std::size_t length = replyLength(rest);
    if (length == 0) break;
    const std::string_view reply = rest.substr(0, length);
    if (reply[1] == '_' && reply.size() > 2 && reply[2] == 'G') {
      kitty = true;
    } else if (reply.size() > 3 && reply[1] == '[' && reply[2] == '?' && reply.back() == 'c') {
      answer.complete = true;
      const auto attributes = numbers(reply.substr(3, reply.size() - 4));
      bool sixel = false;
      for (std::size_t i = 1; i < attributes.size(); ++i) sixel = sixel || attributes[i] == 4;
      answer.form = kitty ? PictureForm::Kitty : sixel ? PictureForm::Sixel : PictureForm::Cells;
      return answer;
    } else if (reply[1] == '[' && reply.back() == 't') {
      const auto values = numbers(reply.substr(2, reply.size() - 3));
      if (values.size() == 3 && values[0] == 4) {
        answer.pixelHeight = values[1];
        answer.pixelWidth = values[2];
      }
    }
    at += length;
  }
  return answer;
}

ProbeAnswer probeTerminal(int inputFd, int outputFd, int timeoutMs) {
  if (!writeAll(outputFd, PictureProbeQuery)) return {};
  std::string replies;
  // A terminal that ignores a query sends nothing for it; one that chatters is cut off.
  constexpr std::size_t Longest = 4096;
  while (replies.size() < Longest) {
    pollfd ready{inputFd, POLLIN, 0};
    const int polled = poll(&ready, 1, timeoutMs);
    if (polled < 0 && errno == EINTR) continue;
    if (polled <= 0 || (ready.revents & POLLIN) == 0) break;
    char byte = 0;
    const ssize_t got = read(inputFd, &byte, 1);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    replies.push_back(byte);
    // Only a reply that ends in 'c' can finish the answer: parse then, not at every byte.
    if (byte == 'c') {
      const ProbeAnswer answer = readProbeAnswer(replies);
      if (answer.complete) return answer;
    }
  }
  ProbeAnswer answer = readProbeAnswer(replies);
  answer.form = PictureForm::Cells;
  return answer;
}

}  // namespace platform
