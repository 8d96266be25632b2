/*
 * Turns database records into stored bytes and back. Integers go field by field through the
 * little-endian helpers, while a disk record is copied whole because its struct already has the
 * file's layout. The fixed-size functions do not check the caller's buffer, which must hold the
 * full record; the Append functions grow a vector behind what it already holds.
 */
#include "database/records.h"

#include <algorithm>
#include <cstring>

#include "base/little_endian.h"

namespace qb {
namespace {

// Copies a fixed-width text field, blank-padded or cut.
void PutText(std::string_view text, int width, uint8_t* bytes) {
  // A 15-character text in a 12-byte field gives n = 12 and nothing to fill; 5 characters leave 7
  // blanks.
  const size_t n = std::min(text.size(), static_cast<size_t>(width));
  std::copy_n(text.data(), n, bytes);
  std::fill(bytes + n, bytes + width, static_cast<uint8_t>(' '));
}

}  // namespace

std::string_view DirectoryHeader::Path() const {
  // A negative length counts as 0, and one beyond the field stops at its end, so the view never
  // leaves the string.
  const size_t n = std::clamp<size_t>(path_length < 0 ? 0 : path_length, 0, path.size());
  return std::string_view(path).substr(0, n);
}

DatabaseHeader DecodeHeader(const uint8_t* bytes) {
  return {GetInt16(bytes), GetInt32(bytes + 2), GetInt32(bytes + 6)};
}

void EncodeHeader(const DatabaseHeader& header, uint8_t* bytes) {
  PutInt16(bytes, header.slot_count);
  PutInt32(bytes + 2, header.dead_file_records);
  PutInt32(bytes + 6, header.dead_bytes);
}

DiskRecord DecodeDiskRecord(const uint8_t* bytes) {
  DiskRecord record;
  DecodeDiskRecord(bytes, record);
  return record;
}

void EncodeDiskRecord(const DiskRecord& record, uint8_t* bytes) {
  std::memcpy(bytes, &record, kDiskRecordSize);
}

FileRecord DecodeFileRecord(const uint8_t* bytes) {
  FileRecord record;
  DecodeFileRecord(bytes, record);
  return record;
}

void EncodeFileRecord(const FileRecord& record, uint8_t* bytes) {
  PutText(record.file_name, kFileNameWidth, bytes);
  PutInt16(bytes + 12, record.file_date);
  PutInt16(bytes + 14, record.file_time);
  PutInt32(bytes + 16, record.comment_position);
}

DirectoryHeader MakeDirectoryHeader(int16_t entry_count, std::string_view path) {
  DirectoryHeader header;
  header.entry_count = entry_count;
  // Taking the minimum before narrowing keeps the length within int16: 200 characters give 144.
  header.path_length = static_cast<int16_t>(std::min<size_t>(path.size(), kPathFieldWidth));
  header.path.assign(path.substr(0, kPathFieldWidth));
  header.path.resize(kPathFieldWidth, ' ');
  return header;
}

void AppendDirectoryHeader(const DirectoryHeader& header, std::vector<uint8_t>& out) {
  const size_t at = out.size();
  out.resize(at + kDirectoryHeaderSize);
  PutInt16(&out[at], header.entry_count);
  PutInt16(&out[at + 2], header.path_length);
  const std::string_view path = header.Path();
  out.insert(out.end(), path.begin(), path.end());
  // A path field shorter than its length (built by hand) is padded as the full field would be.
  out.resize(at + kDirectoryHeaderSize + std::max<int>(header.path_length, 0), ' ');
}

void AppendFileRecord(const FileRecord& record, std::vector<uint8_t>& out) {
  const size_t at = out.size();
  // The record's address is taken only after this resize, which may move the buffer.
  out.resize(at + kFileRecordSize);
  EncodeFileRecord(record, &out[at]);
}

std::vector<uint8_t> EncodeCommentRecord(std::string_view text) {
  // Cut first, since the length must fit an int16: 40000 characters would be stored as -25536.
  text = text.substr(0, kMaxCommentLength);
  std::vector<uint8_t> bytes(kCommentLengthSize + text.size());
  PutInt16(bytes.data(), static_cast<int16_t>(text.size()));
  std::copy(text.begin(), text.end(), bytes.begin() + kCommentLengthSize);
  return bytes;
}

}  // namespace qb
