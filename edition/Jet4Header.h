#pragma once
// Page 0: the database header, most of it masked with RC4 under a fixed key.

#include "orvessa/edition/Jet4PageFile.h"

#include <cstdint>

namespace orvessa::jet4 {

// creationDate in Jet's form: days since 1899-12-30.
Page EncodeHeaderPage(std::uint16_t codePage, std::uint16_t sortOrder, double creationDate);

// Jet's date form of a time given in seconds since 1970-01-01 UTC.
double JetDateFromUnixSeconds(std::int64_t seconds);

} // namespace orvessa::jet4
