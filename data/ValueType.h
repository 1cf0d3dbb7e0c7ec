#pragma once
// What a value is, in the working table and in a query's result alike.

#include <cstdint>

namespace orvessa::data {

enum class ValueType : std::uint8_t { Null, Integer, Real, Text, Blob };

} // namespace orvessa::data
