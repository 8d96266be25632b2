// Names read from a diskette or a database are joined to paths only when they are plain: one
// name, no separator, no wildcard, not "." or "..". Anything else could make the joined path
// reach another file than the one the catalogue shows.
#pragma once

#include <string_view>

namespace qb {

// A single file name: not empty, not "." or "..", and without '/', '\', ':', '*', '?' or NUL.
bool IsPlainName(std::string_view name);

// A catalogue directory path: "\" or "\NAME\...\NAME\" with plain names only.
bool IsPlainDirectoryPath(std::string_view path);

}  // namespace qb
