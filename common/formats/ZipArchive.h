#pragma once
// Zip archives live in the lowest layer; the formats layer names them here too.
#include "common/helpers/ZipArchive.h"

namespace qx::formats {
using qx::ZipArchive;
using qx::ZipEntry;
using qx::ZipSource;
}  // namespace qx::formats
