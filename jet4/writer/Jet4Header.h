#pragma once
// Page 0: the database header, most of it masked with RC4 under a fixed key.

#include "orvessa/jet4/Jet4PageFile.h"

#include <cstdint>

namespace orvessa::jet4 {

// creationDate in Jet's form: days since 1899-12-30.
Page EncodeHeaderPage(std::uint16_t codePage, std::uint16_t sortOrder, double creationDate);

} // namespace orvessa::jet4
