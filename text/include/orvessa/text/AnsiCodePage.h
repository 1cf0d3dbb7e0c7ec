#pragma once
// Conversions between UTF-8 and the code page of the editions' deciphered text,
// code page 936 (GBK), as editions made on Chinese Windows carry it: on every
// system, Windows of any ANSI code page too.

#include <optional>
#include <string>
#include <string_view>

namespace orvessa::text {

// nullopt when some character has no form in the code page.
std::optional<std::string> Utf8ToAnsi(std::string_view utf8);

// Bytes that are no character of the code page come out as U+FFFD.
std::string AnsiToUtf8(std::string_view ansi);

} // namespace orvessa::text
