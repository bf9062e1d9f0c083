/*
 * Lists the writes of the reader that are made to fail, and judges what such a failure left
 * behind. A test sets up a case's files, presses its keys once without a failure to learn the new
 * bytes, then again with one, and hands both results to judgeOutcome. The bytes are judged first,
 * and the messages count only when the new bytes are not all there.
 */
#include "tests/pressure/reader_writes.h"

#include <algorithm>

#include "tests/support/dos_text.h"
#include "tests/userfiles/user_files_fixture.h"

namespace pressure {
namespace {

constexpr char EndMark = 0x1A;

// Takes off one mark at most. The old FLAG.TXT of 17 bytes is compared by its first 16, as the
// mark does not stay in front of an added record.
std::string withoutEndMark(std::string bytes) {
  if (!bytes.empty() && bytes.back() == EndMark) bytes.pop_back();
  return bytes;
}

// One matching message among others is enough here.
bool shown(const std::vector<std::string>& messages, const ReaderWrite& write) {
  return std::any_of(messages.begin(), messages.end(), [&](const std::string& message) {
    return message == write.writeError || message == write.openError;
  });
}

// Whether file is the old records followed by some whole records of the new bytes.
bool oldAndWholeRecords(const ReaderWrite& write, const std::string& newBytes, const std::string& file) {
  const std::string old = withoutEndMark(write.oldBytes);
  // The file must be longer than the old records, begin with them, and be a beginning of the new
  // bytes that stops at a line end. If "a" and "b" were to be added, old and "a\r\n" passes, old
  // and "a\r" does not. Being longer also means that back() has a byte to read.
  return file.size() > old.size() && file.compare(0, old.size(), old) == 0 &&
         newBytes.compare(0, file.size(), file) == 0 && file.back() == '\n';
}

}  // namespace

// 4094 letters and CR LF make 4096 bytes, and the next record still starts on its own line.
std::string pageOfRecords() { return std::string(4094, 'o') + "\r\n"; }

std::vector<ReaderWrite> readerWrites() {
  using testing_support::configWith;
  using testing_support::dosText;
  const std::string lines = dosText("line 0\nline 1\nline 2\n");
  // Fields left out keep their defaults, so the CLIP.TXT case without appends allows no partly
  // added records. The fields must follow the order of the struct.
  return {
      {.file = "FLAG.TXT", .oldBytes = "Chapter 1 read\r\n\x1a", .start = dosText("Done? <FLAG: Chapter 3 read>\n"),
       .keys = "Enter x", .appends = true, .writeError = "FLAG.TXT: write error, disk full ?",
       .openError = "FLAG.TXT: Can't open the file"},
      {.file = "BOOKMARK.TXT", .oldBytes = "<OLD.TXT> old\r\n", .start = lines, .keys = "M x", .appends = true,
       .writeError = "BOOKMARK.TXT: write error, disk full ?", .openError = "BOOKMARK.TXT: file not found"},
      {.file = "CLIP.TXT", .oldBytes = "old clip\r\n", .start = lines, .keys = "F5 + A x", .appends = true,
       .writeError = "CLIP.TXT: write error, disk full ?", .openError = "CLIP.TXT: file not found"},
      {.file = "CLIP.TXT", .oldBytes = "old clip\r\n", .start = lines, .keys = "F5 + O x",
       .writeError = "CLIP.TXT: write error, disk full ?", .openError = "CLIP.TXT: file not found"},
      {.file = "TRACK.TXT", .oldBytes = "<OLD.TXT> x\r\n", .config = configWith({{3, "A"}}),
       .start = dosText("<CH1.TXT>\n"), .keys = "Enter x Left x", .leave = true, .appends = true,
       .writeError = "TRACK.TXT: write error, disk full ?", .openError = "TRACK.TXT: file not found"},
      // A settings file that cannot be written at exit is left as it was without a word; a short
      // one is written whole at every exit.
      {.file = "CONFIG.ND", .oldBytes = configWith({{2, "old editor"}}).substr(0, 200), .start = lines, .keys = "", .leave = true, .writeError = "", .openError = ""},
  };
}

std::string judgeOutcome(const ReaderWrite& write, const std::string& newBytes, const std::string& file,
                         const std::vector<std::string>& messages) {
  // A step may fail after all the new bytes are in place; no message is asked for then.
  if (file == newBytes) return "";
  if (file != write.oldBytes && !(write.appends && oldAndWholeRecords(write, newBytes, file))) {
    return write.file + " holds neither its old bytes nor old and new records whole: " + file;
  }
  if (!write.writeError.empty() && !shown(messages, write)) return write.file + ": the failure was not shown";
  return "";
}

}  // namespace pressure
