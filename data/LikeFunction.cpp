#include "LikeFunction.h"

#include "LikePattern.h"
#include "TextFold.h"
#include "TextStore.h"

#include <sqlite3.h>

#include <memory>
#include <new>
#include <stdexcept>
#include <string>

namespace orvessa::data {
namespace {

// The bytes of a value as text. A TEXT value is read with sqlite3_value_blob,
// which hands over its bytes where they are (sqlite3_value_text may copy them
// to add a terminator), so that TextStore::foldedAt may recognise a stored
// text and spare folding it again.
std::string_view TextOf(sqlite3_value *value)
{
    const void *bytes =
        sqlite3_value_type(value) == SQLITE_TEXT ? sqlite3_value_blob(value) : sqlite3_value_text(value);
    const auto size = static_cast<std::size_t>(sqlite3_value_bytes(value));
    return {bytes ? static_cast<const char *>(bytes) : "", size};
}

// The pattern compiled once per statement: SQLite keeps it with the pattern
// argument for as long as that stays the same (a bound parameter does).
struct CachedPattern {
    std::string escape;
    LikePattern pattern;
};

void Like(sqlite3_context *context, int argc, sqlite3_value **argv)
{
    for (int i = 0; i < argc; ++i) {
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL)
            return; // NULL result
    }
    if (sqlite3_value_type(argv[1]) == SQLITE_BLOB) {
        sqlite3_result_int(context, 0);
        return;
    }
    std::string_view escape;
    if (argc == 3) {
        escape = TextOf(argv[2]);
        if (escape.empty() || Utf8CharLength(escape) != escape.size()) {
            sqlite3_result_error(context, "ESCAPE expression must be a single character", -1);
            return;
        }
    }
    try {
        auto *cached = static_cast<CachedPattern *>(sqlite3_get_auxdata(context, 0));
        std::unique_ptr<CachedPattern> made;
        if (!cached || cached->escape != escape) {
            made = std::make_unique<CachedPattern>(
                CachedPattern{std::string(escape), LikePattern(TextOf(argv[0]), escape)});
            cached = made.get();
        }
        auto &texts = *static_cast<TextStore *>(sqlite3_user_data(context));
        const std::string_view value = TextOf(argv[1]);
        const auto stored = texts.foldedAt(value);
        sqlite3_result_int(context, stored ? cached->pattern.matchesFolded(*stored) : cached->pattern.matches(value));
        if (made)
            sqlite3_set_auxdata(context, 0, made.release(), [](void *p) { delete static_cast<CachedPattern *>(p); });
    } catch (const std::bad_alloc &) {
        sqlite3_result_error_nomem(context);
    } catch (const std::length_error &) {
        sqlite3_result_error_toobig(context);
    }
}

} // namespace

void RegisterLike(sqlite3 *db, TextStore &texts)
{
    constexpr int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;
    for (const int argc : {2, 3}) {
        if (sqlite3_create_function_v2(db, "like", argc, flags, &texts, Like, nullptr, nullptr, nullptr) != SQLITE_OK)
            throw std::bad_alloc();
    }
}

} // namespace orvessa::data
