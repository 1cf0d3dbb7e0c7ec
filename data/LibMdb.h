#pragma once
// libmdb, for this folder's Jet 4 reader only: the one place that includes
// mdbtools.h, and owners for what libmdb hands back to be freed.

#include <glib.h> // before mdbtools.h, which declares C templates otherwise
#include <mdbtools.h>

#include <memory>

namespace orvessa::data::libmdb {

struct GFreeDeleter {
    void operator()(char *p) const { g_free(p); }
};
using GString = std::unique_ptr<char, GFreeDeleter>;

struct TableDeleter {
    void operator()(MdbTableDef *table) const { mdb_free_tabledef(table); }
};
using Table = std::unique_ptr<MdbTableDef, TableDeleter>;

} // namespace orvessa::data::libmdb
