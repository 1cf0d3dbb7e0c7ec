#pragma once
// The connection string as the program sets it:
// "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=<path>;Persist Security Info=False".

#include <string>
#include <string_view>

namespace orvessa::data {

// The path named by Data Source, exactly as written (blanks and all; a value
// in double or single quotes may hold ';', a doubled quote stands for one).
// Keys are case-insensitive. Throws Error (BadConnectionString) for a
// malformed string, a missing or unknown provider, no data source, or a key
// the Jet provider would not take.
std::string DataSourceOf(std::string_view connectionString);

} // namespace orvessa::data
