/*
 * Resolves the /proc/self/exe link without throwing and drops the file name; a failed read gives
 * "".
 */
#include "platform/host/executable_path.h"

#include <filesystem>
#include <system_error>

namespace qb {

std::string ExecutableDirectory() {
  std::error_code error;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error || !exe.has_parent_path()) return "";
  return exe.parent_path().string();
}

}  // namespace qb
