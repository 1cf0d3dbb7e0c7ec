#include "data/JetFile.h"

#include "data/Connection.h"
#include "data/JetText.h"
#include "data/LibmdbOutput.h"

#include <glib.h>  // before mdbtools.h, which declares C templates otherwise
#include <mdbtools.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <deque>
#include <system_error>
#include <unordered_set>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orvessa::data {
namespace {

constexpr std::size_t kPageSize = 4096;
constexpr unsigned kRowOffsetMask = 0x1FFF;
constexpr unsigned kRowDeleted = 0x4000;
constexpr unsigned kRowOverflow = 0x8000;
constexpr std::size_t kMemoHeader = 12;

std::uint32_t u16At(const unsigned char *p) { return p[0] | p[1] << 8; }
std::uint32_t u32At(const unsigned char *p)
{
    return p[0] | p[1] << 8 | p[2] << 16 | std::uint32_t(p[3]) << 24;
}

struct GFreeDeleter {
    void operator()(char *p) const { g_free(p); }
};
using GString = std::unique_ptr<char, GFreeDeleter>;

struct TableDeleter {
    void operator()(MdbTableDef *table) const { mdb_free_tabledef(table); }
};

std::string declaredType(const MdbColumn &column)
{
    switch (column.col_type) {
    case MDB_BOOL: return "BOOLEAN";
    case MDB_BYTE: return "BYTE";
    case MDB_INT: return "SMALLINT";
    case MDB_LONGINT: return "INTEGER";
    case MDB_COMPLEX: return "INTEGER";
    case MDB_MONEY: return "CURRENCY";
    case MDB_FLOAT: return "REAL";
    case MDB_DOUBLE: return "DOUBLE";
    case MDB_DATETIME: return "DATETIME";
    case MDB_BINARY: return "BINARY(" + std::to_string(column.col_size) + ")";
    case MDB_TEXT: return "TEXT(" + std::to_string(column.col_size / 2) + ")";
    case MDB_OLE: return "OLE";
    case MDB_MEMO: return "MEMO";
    case MDB_REPID: return "GUID";
    case MDB_NUMERIC: return "DECIMAL";
    default: return {};
    }
}

ValueType valueType(int jetType)
{
    switch (jetType) {
    case MDB_BOOL: case MDB_BYTE: case MDB_INT: case MDB_LONGINT: case MDB_COMPLEX:
        return ValueType::Integer;
    case MDB_FLOAT: case MDB_DOUBLE:
        return ValueType::Real;
    case MDB_BINARY: case MDB_OLE:
        return ValueType::Blob;
    default:
        return ValueType::Text;
    }
}

// Bytes a fixed-length value of this type needs in the row.
std::size_t fixedWidth(int jetType)
{
    switch (jetType) {
    case MDB_BYTE: return 1;
    case MDB_INT: return 2;
    case MDB_LONGINT: case MDB_COMPLEX: case MDB_FLOAT: return 4;
    case MDB_DOUBLE: case MDB_MONEY: case MDB_DATETIME: return 8;
    case MDB_REPID: return 16;
    case MDB_NUMERIC: return 17;
    default: return 0;
    }
}

// libmdb reads these at every open (MDBICONV: the output character set),
// at its first use (MDBOPTS: debug output) and for relative names (MDBPATH).
void clearLibmdbEnvironment()
{
    for (const char *name : {"MDBICONV", "MDBOPTS", "MDBPATH", "MDB_JET3_CHARSET"})
        ::unsetenv(name);
}

} // namespace

struct JetFile::Impl {
    std::string path;
    MdbHandle *mdb = nullptr;
    std::size_t fileSize = 0;
    std::size_t pageCount = 0;
    int fd = -1;  // our own descriptor of the file, for long-value pages
    // Long-value pages, read in blocks: they mostly follow one another, and
    // libmdb spends five system calls on every page it reads.
    std::vector<unsigned char> block;
    std::size_t blockFirstPage = 0;
    std::size_t blockPages = 0;
    std::deque<MdbCatalogEntry> entries;  // outlive the tables read from them
    std::vector<char> textBuffer;          // each text value on its way to the table

    ~Impl()
    {
        if (mdb)
            mdb_close(mdb);
        if (fd >= 0)
            ::close(fd);
    }

    [[noreturn]] void damaged(const std::string &detail) const
    {
        throw Error(Error::Kind::Damaged, "数据库文件“" + path + "”已损坏：" + detail + "。");
    }

    MdbCatalogEntry &catalogEntry();
    // Without `longValues`, memo and OLE values are left NULL (the catalog's
    // property blobs, which nothing here needs and a damaged file may spoil).
    WorkingTable readTableAt(MdbCatalogEntry &entry, const std::string &quotedName, bool longValues);
    const unsigned char *longValuePage(std::size_t number);
    // One long-value record: its bytes, within the page they are on.
    std::pair<const unsigned char *, std::size_t> longValueRecord(std::uint32_t pointer);
    std::string longValue(const unsigned char *field, std::size_t size, const std::string &column);
    void storeField(WorkingTable &table, std::size_t row, std::size_t column,
                    const MdbColumn &jetColumn, const MdbField &field);
};

JetFile::JetFile(std::string path, int fd) : impl_(std::make_unique<Impl>())
{
    const LibmdbOutputMuted muted;
    Impl &d = *impl_;
    d.path = std::move(path);
    struct stat status {};
    unsigned char header[0x20] = {};
    if (::fstat(fd, &status) != 0 || ::pread(fd, header, sizeof header, 0) != static_cast<ssize_t>(sizeof header))
        throw Error(Error::Kind::NotJet4, "文件“" + d.path + "”不是 Jet 4（Access 2000）数据库。");
    static constexpr char kMagic[] = "Standard Jet DB";  // with its NUL: 16 bytes at 4
    if (header[0] != 0 || std::memcmp(header + 4, kMagic, sizeof kMagic) != 0 || header[0x14] != 0x01)
        throw Error(Error::Kind::NotJet4, "文件“" + d.path + "”不是 Jet 4（Access 2000）数据库。");
    d.fileSize = static_cast<std::size_t>(status.st_size);
    if (d.fileSize % kPageSize != 0)
        d.damaged("文件长度不是整页（" + std::to_string(d.fileSize) + " 字节），可能被截断");
    d.pageCount = d.fileSize / kPageSize;
    if (d.pageCount < 3)
        d.damaged("文件太短，没有目录页");

    clearLibmdbEnvironment();
    // Through our own descriptor: the very file we hold, whatever the path
    // names by now (the path itself only where /proc is missing).
    const std::string descriptorPath = "/proc/self/fd/" + std::to_string(fd);
    d.mdb = mdb_open(::access(descriptorPath.c_str(), R_OK) == 0 ? descriptorPath.c_str() : d.path.c_str(),
                     MDB_NOFLAGS);
    if (!d.mdb)
        throw Error(Error::Kind::NotJet4, "文件“" + d.path + "”不是 Jet 4（Access 2000）数据库。");
    d.fd = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (d.fd < 0)
        throw std::system_error(errno, std::generic_category(), "dup");
}

JetFile::~JetFile()
{
    const LibmdbOutputMuted muted;
    impl_.reset();
}

// The catalog is the table MSysObjects, whose definition is on page 2. It is
// read here like any table rather than with mdb_read_catalog, which loops
// without end on a damaged property record (one of length 0) and frees its
// entries whenever it is called again.
WorkingTable JetFile::readTable(std::string_view name)
{
    const LibmdbOutputMuted muted;
    Impl &d = *impl_;
    const WorkingTable catalog = d.readTableAt(d.catalogEntry(), "目录", false);
    const auto columnOf = [&](const char *wanted) {
        const auto &columns = catalog.columns();
        for (std::size_t i = 0; i < columns.size(); ++i) {
            if (g_ascii_strcasecmp(columns[i].name.c_str(), wanted) == 0
                && columns[i].type == (std::strcmp(wanted, "Name") == 0 ? ValueType::Text
                                                                         : ValueType::Integer))
                return i;
        }
        d.damaged(std::string("目录缺少列“") + wanted + "”");
    };
    const std::size_t idColumn = columnOf("Id");
    const std::size_t nameColumn = columnOf("Name");
    const std::size_t typeColumn = columnOf("Type");
    const std::size_t flagsColumn = columnOf("Flags");
    const std::string wanted(name);
    for (std::size_t row = 0; row < catalog.rowCount(); ++row) {
        const Cell &nameCell = catalog.cell(row, nameColumn);
        const Cell &type = catalog.cell(row, typeColumn);
        const Cell &flags = catalog.cell(row, flagsColumn);
        const Cell &id = catalog.cell(row, idColumn);
        if (nameCell.type != ValueType::Text || type.type != ValueType::Integer
            || id.type != ValueType::Integer || (type.integer & 0x7F) != MDB_TABLE
            || (flags.type == ValueType::Integer && (static_cast<std::uint32_t>(flags.integer) & 0x80000002u)))
            continue;  // not a user table
        const std::string_view tableName = catalog.texts().text(nameCell.text);
        if (tableName.size() > MDB_MAX_OBJ_NAME || tableName.find('\0') != std::string_view::npos
            || g_ascii_strcasecmp(std::string(tableName).c_str(), wanted.c_str()) != 0)
            continue;
        MdbCatalogEntry &entry = d.entries.emplace_back();
        entry.mdb = d.mdb;
        std::memcpy(entry.object_name, tableName.data(), tableName.size());
        entry.object_type = MDB_TABLE;
        entry.table_pg = static_cast<unsigned long>(id.integer & 0x00FFFFFF);
        return d.readTableAt(entry, "“" + std::string(tableName) + "”", true);
    }
    throw Error(Error::Kind::NoDataTable, "数据库“" + d.path + "”中没有表“" + wanted + "”。");
}

MdbCatalogEntry &JetFile::Impl::catalogEntry()
{
    MdbCatalogEntry &entry = entries.emplace_back();
    entry.mdb = mdb;
    std::strcpy(entry.object_name, "MSysObjects");
    entry.object_type = MDB_TABLE;
    entry.table_pg = 2;
    return entry;
}

WorkingTable JetFile::Impl::readTableAt(MdbCatalogEntry &entry, const std::string &quotedName,
                                       bool longValues)
{
    Impl &d = *this;
    if (entry.table_pg == 0 || entry.table_pg >= d.pageCount)
        d.damaged("表" + quotedName + "的定义页超出文件");

    const std::unique_ptr<MdbTableDef, TableDeleter> jetTable(mdb_read_table(&entry));
    if (!jetTable)
        d.damaged("读不出表" + quotedName + "的定义");
    if (jetTable->num_cols == 0 || jetTable->num_cols > MDB_MAX_COLS || !mdb_read_columns(jetTable.get())
        || jetTable->columns->len != jetTable->num_cols)
        d.damaged("读不出表" + quotedName + "的列");
    // libmdb dereferences the usage map without looking at it first.
    if (!jetTable->usage_map || jetTable->map_sz < 5 || jetTable->usage_map[0] > 1)
        d.damaged("表" + quotedName + "的页面分配图无效");

    std::vector<WorkingColumn> columns;
    std::unordered_set<std::string> seen;
    for (guint i = 0; i < jetTable->num_cols; ++i) {
        const auto *column = static_cast<MdbColumn *>(g_ptr_array_index(jetTable->columns, i));
        std::string columnName = column->name;
        std::string type = declaredType(*column);
        if (columnName.empty() || type.empty())
            d.damaged("表" + quotedName + "的第 " + std::to_string(i + 1) + " 列无效");
        const GString caseless(g_utf8_casefold(columnName.c_str(), -1));
        if (!seen.insert(caseless.get()).second)
            d.damaged("表" + quotedName + "有重名的列“" + columnName + "”");
        columns.push_back({std::move(columnName), std::move(type), valueType(column->col_type)});
    }

    WorkingTable table(entry.object_name, std::move(columns));
    std::vector<MdbField> fields(jetTable->num_cols);
    mdb_rewind_table(jetTable.get());
    std::size_t pagesRead = 0;
    while (mdb_read_next_dpg(jetTable.get())) {
        if (++pagesRead > d.pageCount)
            d.damaged("表" + quotedName + "的数据页循环");
        const unsigned char *page = d.mdb->pg_buf;
        const std::uint32_t rows = u16At(page + d.mdb->fmt->row_count_offset);
        if (14 + 2 * rows > kPageSize)
            d.damaged("数据页 " + std::to_string(jetTable->cur_phys_pg) + " 的行数无效");
        for (std::uint32_t r = 0; r < rows; ++r) {
            int start = 0;
            size_t size = 0;
            if (mdb_find_row(d.mdb, static_cast<int>(r), &start, &size) != 0 || size == 0)
                d.damaged("数据页 " + std::to_string(jetTable->cur_phys_pg) + " 的行位置无效");
            if (start & kRowDeleted)
                continue;
            if (start & kRowOverflow)
                d.damaged("表" + quotedName + "有不支持的溢出行");
            const int rowStart = start & static_cast<int>(kRowOffsetMask);
            if (mdb_crack_row(jetTable.get(), rowStart, size, fields.data()) < 0)
                d.damaged("数据页 " + std::to_string(jetTable->cur_phys_pg) + " 的行无法解析");
            const std::size_t row = table.addRow();
            for (guint c = 0; c < jetTable->num_cols; ++c) {
                const auto *column = static_cast<MdbColumn *>(g_ptr_array_index(jetTable->columns, c));
                const MdbField &field = fields[c];
                const bool isLongValue = column->col_type == MDB_MEMO || column->col_type == MDB_OLE;
                if (isLongValue && !longValues)
                    continue;
                const bool hasBytes = !field.is_null && column->col_type != MDB_BOOL;
                if (hasBytes && (field.siz < 0 || field.start < rowStart
                    || static_cast<std::size_t>(field.start) + field.siz > rowStart + size))
                    d.damaged("数据页 " + std::to_string(jetTable->cur_phys_pg) + " 的值越界");
                d.storeField(table, row, c, *column, field);
            }
        }
    }
    if (table.rowCount() != jetTable->num_rows)
        d.damaged("表" + quotedName + "应有 " + std::to_string(jetTable->num_rows) + " 行，读出 "
                  + std::to_string(table.rowCount()) + " 行");
    return table;
}

void JetFile::Impl::storeField(WorkingTable &table, std::size_t row, std::size_t column,
                               const MdbColumn &jetColumn, const MdbField &field)
{
    // Booleans live in the null mask itself: a set bit is true.
    if (jetColumn.col_type == MDB_BOOL) {
        table.setInteger(row, column, field.is_null ? 0 : 1);
        return;
    }
    if (field.is_null)
        return;
    const auto *bytes = mdb->pg_buf + field.start;
    const auto size = static_cast<std::size_t>(field.siz);
    const std::size_t width = fixedWidth(jetColumn.col_type);
    if (size < width)
        damaged("列“" + std::string(jetColumn.name) + "”的值太短");
    switch (jetColumn.col_type) {
    case MDB_BYTE:
        table.setInteger(row, column, bytes[0]);
        break;
    case MDB_INT:
        table.setInteger(row, column, static_cast<std::int16_t>(u16At(bytes)));
        break;
    case MDB_LONGINT:
    case MDB_COMPLEX:
        table.setInteger(row, column, static_cast<std::int32_t>(u32At(bytes)));
        break;
    case MDB_FLOAT:
        table.setReal(row, column, mdb_get_single(mdb->pg_buf, field.start));
        break;
    case MDB_DOUBLE:
        table.setReal(row, column, mdb_get_double(mdb->pg_buf, field.start));
        break;
    case MDB_MONEY:
        table.setText(row, column, GString(mdb_money_to_string(mdb, field.start)).get());
        break;
    case MDB_NUMERIC:
        table.setText(row, column,
                      GString(mdb_numeric_to_string(mdb, field.start, jetColumn.col_scale,
                                                    jetColumn.col_prec))
                          .get());
        break;
    case MDB_REPID:
        table.setText(row, column, GString(mdb_uuid_to_string(mdb->pg_buf, field.start)).get());
        break;
    case MDB_DATETIME: {
        struct tm t {};
        mdb_date_to_tm(mdb_get_double(mdb->pg_buf, field.start), &t);
        char text[32];
        std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &t);
        table.setText(row, column, text);
        break;
    }
    case MDB_BINARY:
        table.setBlob(row, column, {reinterpret_cast<const char *>(bytes), size});
        break;
    case MDB_TEXT:
        table.setText(row, column, jetTextToUtf8(bytes, size, textBuffer));
        break;
    case MDB_MEMO: {
        const std::string raw = longValue(bytes, size, jetColumn.name);
        table.setText(row, column, jetTextToUtf8(reinterpret_cast<const unsigned char *>(raw.data()),
                                                 raw.size(), textBuffer));
        break;
    }
    case MDB_OLE:
        table.setBlob(row, column, longValue(bytes, size, jetColumn.name));
        break;
    }
}

// A memo or OLE value: a 12-byte header, then the bytes inline, in one
// long-value record, or in a chain of them. Read here rather than through
// libmdb's binding, which cuts values at the bind size without a word.
std::string JetFile::Impl::longValue(const unsigned char *field, std::size_t size,
                                     const std::string &column)
{
    if (size == 0)
        return {};
    if (size < kMemoHeader)
        damaged("列“" + column + "”的长值头不完整");
    const std::uint32_t header = u32At(field);
    const std::size_t length = header & 0x3FFFFFFF;
    const std::uint32_t pointer = u32At(field + 4);
    if (length > fileSize)
        damaged("列“" + column + "”的长值长度超出文件");
    if (header & 0x80000000) {
        if (size - kMemoHeader != length)
            damaged("列“" + column + "”的长值长度不符");
        return {reinterpret_cast<const char *>(field + kMemoHeader), length};
    }
    if (header & 0x40000000) {
        const auto [bytes, recordSize] = longValueRecord(pointer);
        if (!bytes || recordSize < length)
            damaged("列“" + column + "”的长值记录无效");
        return {reinterpret_cast<const char *>(bytes), length};
    }
    std::string value;
    value.reserve(length);
    for (std::uint32_t next = pointer; next != 0;) {
        const auto [bytes, recordSize] = longValueRecord(next);
        // Every link carries at least one byte, so a chain that loops runs
        // past the stated length and stops here.
        if (!bytes || recordSize <= 4 || value.size() + (recordSize - 4) > length)
            damaged("列“" + column + "”的长值链无效");
        next = u32At(bytes);
        value.append(reinterpret_cast<const char *>(bytes + 4), recordSize - 4);
    }
    if (value.size() != length)
        damaged("列“" + column + "”的长值长度不符");
    return value;
}

const unsigned char *JetFile::Impl::longValuePage(std::size_t number)
{
    // An encoded database has every page enciphered: libmdb reads those.
    if (mdb->f->db_key != 0)
        return mdb_read_alt_pg(mdb, number) == static_cast<ssize_t>(kPageSize) ? mdb->alt_pg_buf : nullptr;
    if (number < blockFirstPage || number >= blockFirstPage + blockPages) {
        constexpr std::size_t kBlockPages = 16;
        blockFirstPage = number;
        blockPages = std::min(kBlockPages, pageCount - number);
        block.resize(kBlockPages * kPageSize);
        const ssize_t size = static_cast<ssize_t>(blockPages * kPageSize);
        if (::pread(fd, block.data(), blockPages * kPageSize, static_cast<off_t>(number * kPageSize)) != size) {
            blockPages = 0;
            return nullptr;
        }
    }
    return block.data() + (number - blockFirstPage) * kPageSize;
}

std::pair<const unsigned char *, std::size_t> JetFile::Impl::longValueRecord(std::uint32_t pointer)
{
    const std::uint32_t pageNumber = pointer >> 8;
    const std::uint32_t row = pointer & 0xFF;
    if (pageNumber == 0 || pageNumber >= pageCount)
        return {nullptr, 0};
    const unsigned char *page = longValuePage(pageNumber);
    if (!page)
        return {nullptr, 0};
    if (page[0] != 0x01 || std::memcmp(page + 4, "LVAL", 4) != 0)
        return {nullptr, 0};
    const std::uint32_t rows = u16At(page + 0x0C);
    if (row >= rows || 0x0E + 2 * rows > kPageSize)
        return {nullptr, 0};
    const std::uint32_t start = u16At(page + 0x0E + 2 * row);
    if (start & (kRowDeleted | kRowOverflow))
        return {nullptr, 0};
    const std::uint32_t end = row == 0 ? kPageSize : u16At(page + 0x0E + 2 * (row - 1)) & kRowOffsetMask;
    if (start < 0x0E + 2 * rows || start > end || end > kPageSize)
        return {nullptr, 0};
    return {page + start, end - start};
}

} // namespace orvessa::data
