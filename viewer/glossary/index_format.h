// The layout of GLOSSARY.IDX, shared by the reader and the index builder. All numbers are
// little-endian:
//   0                 header block (16 bytes)
//   16, 18, 20        record count, page size, page count (unsigned 16-bit each)
//   22                page directory: one record per page, carrying the key of its first record
//   22 + 26 * pages   second header block
//   38 + 26 * pages   the records, sorted by their keys as unsigned bytes
// A record is a key of 1 to 21 characters ended by a NUL in a 22-byte field, then the 32-bit
// offset of its entry in GLOSSARY.TXT.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace viewer::glossary {

inline constexpr std::string_view IndexName = "GLOSSARY.IDX";
inline constexpr std::string_view TextName = "GLOSSARY.TXT";

inline constexpr std::size_t HeaderBytes = 16;
// The first 15 bytes of both header blocks; byte 15 is not looked at.
inline constexpr std::string_view HeaderText = "\x1a~G~L~O~S~G~E~N";
inline constexpr std::size_t CountsOffset = HeaderBytes;
inline constexpr std::size_t DirectoryOffset = HeaderBytes + 6;

inline constexpr std::size_t RecordBytes = 26;
inline constexpr std::size_t KeyField = 22;
inline constexpr std::size_t MaxKeyLength = KeyField - 1;

inline constexpr std::uint32_t MaxRecords = 0xFFFF;
// The reader holds the directory and the page buffer in one allocation each of at most 65,520
// bytes, so neither the page count nor the page size may pass this.
inline constexpr std::uint32_t MaxTableRecords = 2520;
// Offsets from here on cannot be sought.
inline constexpr std::uint32_t UnreachableOffset = 0x80000000u;

// Where the records start for a given page count.
constexpr std::size_t recordsStart(std::size_t pageCount) {
  return DirectoryOffset + RecordBytes * pageCount + HeaderBytes;
}

inline std::uint16_t readU16(const char* p) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(p[0]) |
                                    static_cast<unsigned char>(p[1]) << 8);
}
inline std::uint32_t readU32(const char* p) {
  return static_cast<std::uint32_t>(static_cast<unsigned char>(p[0])) |
         static_cast<std::uint32_t>(static_cast<unsigned char>(p[1])) << 8 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(p[2])) << 16 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(p[3])) << 24;
}
inline void writeU16(std::string& out, std::uint16_t value) {
  out += static_cast<char>(value & 0xFF);
  out += static_cast<char>(value >> 8);
}
inline void writeU32(std::string& out, std::uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) out += static_cast<char>((value >> shift) & 0xFF);
}

// The key of a 26-byte record: the bytes before the first NUL of its key field. A damaged record
// without a NUL gives the whole field, never more.
inline std::string_view recordKey(const char* record) {
  std::size_t n = 0;
  while (n < KeyField && record[n] != '\0') ++n;
  return {record, n};
}
inline std::uint32_t recordOffset(const char* record) { return readU32(record + KeyField); }

}  // namespace viewer::glossary
