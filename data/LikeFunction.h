#pragma once
// LIKE as the program's own SQL function, in place of SQLite's: `%` and `_`
// over characters, case-, width- and tone-mark-insensitive (LikePattern.h).
// A NULL on either side gives NULL, so it never matches; BLOBs never match.

struct sqlite3;

namespace orvessa::data {

class TextStore;

// Values whose bytes are texts of `texts` in place are compared by their
// folded forms, made once; any other value is folded on the spot, with the
// same outcome. `texts` must outlive db.
void RegisterLike(sqlite3 *db, TextStore &texts);

} // namespace orvessa::data
