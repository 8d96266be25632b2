#include "platform/host/text_file.h"

#include "platform/host/binary_file.h"

namespace qb {

std::string ReadTextFile(const std::string& path) {
  // BinaryFile opens without blocking and refuses anything but a regular file.
  const BinaryFile file = BinaryFile::Open(path, BinaryFile::Mode::kReadOnly);
  std::string text(static_cast<size_t>(file.Length()), '\0');
  file.ReadAt(1, text.data(), text.size());
  return text;
}

}  // namespace qb
