#pragma once
// The codec lives in the lowest layer; the formats layer names it here too.
#include "common/helpers/TextCodec.h"

namespace qx::formats {
using qx::decodeText;
using qx::encodeText;
using qx::isKnownCharset;
using qx::Unmappable;
}  // namespace qx::formats
