#pragma once
// The numbers of the Jet 4 (Access 2000) file format, kept in one place for
// the reader (data/) and the writer (jet4/writer/). edition/FORMAT.md describes
// what they mean page by page.

#include <cstddef>
#include <cstdint>

namespace orvessa::jet4 {

inline constexpr std::size_t PageSize = 4096;

// First byte of every page.
enum class PageType : std::uint8_t {
    DatabaseHeader = 0x00,
    Data = 0x01,
    TableDefinition = 0x02,
    IndexNode = 0x03,
    IndexLeaf = 0x04,
    UsageBitmap = 0x05,
};

enum class ColumnType : std::uint8_t {
    Boolean = 0x01,
    Byte = 0x02,
    Integer = 0x03,  // 16-bit
    Long = 0x04,     // 32-bit
    DateTime = 0x08, // days since 1899-12-30 as a double
    Binary = 0x09,
    Text = 0x0A,
    Ole = 0x0B,
    Memo = 0x0C,
    ProjectData = 0x11,
};

// Column descriptor flags (byte 15 of a descriptor).
inline constexpr std::uint8_t ColumnFixedLength = 0x01;
inline constexpr std::uint8_t ColumnUpdatable = 0x02;
inline constexpr std::uint8_t ColumnAutoNumber = 0x04;
// Set by Access on the columns of its own system tables.
inline constexpr std::uint8_t ColumnSystemMarker = 0x10;
// Set by Access on the two columns that hold user and group ids (Owner, SID).
inline constexpr std::uint8_t ColumnAccountMarker = 0x20;
// Byte 16 of a descriptor: the column stores text in the compressed form.
inline constexpr std::uint8_t ColumnCompressedUnicode = 0x01;

// Index flags (byte 46 of a real-index entry).
inline constexpr std::uint8_t IndexUnique = 0x01;
inline constexpr std::uint8_t IndexIgnoreNulls = 0x02;
inline constexpr std::uint8_t IndexRequired = 0x08;
// Always set by Access 2000 and later.
inline constexpr std::uint8_t IndexModernMarker = 0x80;

// Constants that Access writes into every definition.
inline constexpr std::uint32_t TableMagic = 1625;
inline constexpr std::uint32_t IndexMagic = 1923;
inline constexpr std::uint8_t TableTypeSystem = 0x53;
inline constexpr std::uint8_t TableTypeUser = 0x4E;

// Chinese (PRC): locale of the sort order, and the code page that goes with it.
inline constexpr std::uint16_t SortOrderChinesePrc = 2052;
inline constexpr std::uint16_t CodePageChinesePrc = 936;

// Header page (page 0): byte 0 is PageType::DatabaseHeader, then at 4 the
// magic text with its terminating NUL.
inline constexpr char HeaderMagic[16] = "Standard Jet DB";
inline constexpr std::size_t HeaderMagicOffset = 4;
inline constexpr std::size_t HeaderMaskOffset = 0x18;
inline constexpr std::size_t HeaderMaskLength = 128;
inline constexpr std::uint8_t HeaderMaskKey[4] = {0xC7, 0xDA, 0x39, 0x6B};
inline constexpr std::size_t HeaderVersionOffset = 0x14;
inline constexpr std::size_t HeaderCodePageOffset = 0x3C;
inline constexpr std::size_t HeaderPasswordOffset = 0x42;
inline constexpr std::size_t HeaderPasswordLength = 40;
inline constexpr std::size_t HeaderSortOrderOffset = 0x6E;
inline constexpr std::size_t HeaderCreationDateOffset = 0x72;
inline constexpr std::uint32_t VersionJet4 = 1;

// Data pages.
inline constexpr std::size_t DataPageHeaderSize = 14;
inline constexpr std::size_t DataPageTableOffset = 4; // u32: the table's definition page
inline constexpr std::size_t DataPageRowCountOffset = 0x0C;
inline constexpr std::size_t DataPageMaxRows = 255; // a record pointer's slot is one byte
// The row-offset table starts right after the header; each u16 offset
// carries two flags above the offset itself. A row that a writer lengthens
// in place moves: its slot keeps a record pointer to the row's new place
// (RowMoved; the slot's first four bytes, the row's slot then a 3-byte
// page), and the new place is flagged deleted, so that a walk over the
// pages meets the row once, at its own slot.
inline constexpr std::size_t DataPageRowOffsets = DataPageHeaderSize;
inline constexpr std::uint16_t RowOffsetMask = 0x1FFF;
inline constexpr std::uint16_t RowDeleted = 0x8000;
inline constexpr std::uint16_t RowMoved = 0x4000;
inline constexpr std::size_t RowMovedPointerSize = 4;
// Long-value pages are data pages with this tag where others name their table.
inline constexpr std::size_t LongValueTagOffset = 4;
inline constexpr char LongValueTag[4] = {'L', 'V', 'A', 'L'};

// Long values (memo, OLE).
inline constexpr std::size_t LongValueHeaderSize = 12;
inline constexpr std::uint32_t LongValueInline = 0x80000000;
inline constexpr std::uint32_t LongValueSingleRecord = 0x40000000;
inline constexpr std::uint32_t LongValueLengthMask = 0x3FFFFFFF;
inline constexpr std::size_t LongValueInlineMax = 64;
inline constexpr std::size_t LongValueChunkMax = 4076; // a whole page less header, slot and link

// The catalog, MSysObjects: its definition page, and in its rows the object
// type of a table and the flags that mark a system table.
inline constexpr std::uint32_t CatalogDefinitionPage = 2;
inline constexpr std::int64_t ObjectTypeTable = 1;
inline constexpr std::uint32_t ObjectFlagsSystem = 0x80000000;
inline constexpr std::uint32_t ObjectFlagsHiddenSystem = 0x00000002;

// Table definition pages.
inline constexpr std::size_t TableDefinitionHeaderSize = 0x3F;
inline constexpr std::size_t ColumnDescriptorSize = 25;
inline constexpr std::size_t RealIndexStatSize = 12;
inline constexpr std::size_t RealIndexDescriptorSize = 52;
inline constexpr std::size_t LogicalIndexDescriptorSize = 28;
inline constexpr std::size_t IndexMaxColumns = 10;

// Index pages.
inline constexpr std::size_t IndexPageEntryStart = 0x1E0;
inline constexpr std::size_t IndexPageBitmapOffset = 0x1B;
inline constexpr std::uint8_t IndexKeyAscending = 0x7F;

// Usage maps.
inline constexpr std::uint8_t UsageMapInline = 0x00;
inline constexpr std::uint8_t UsageMapReference = 0x01;
inline constexpr std::size_t UsageMapInlineBytes = 64; // what Access writes
inline constexpr std::size_t UsageBitmapPagesPerMap = (PageSize - 4) * 8;

// Text compression: FF FE opens the compressed form.
inline constexpr std::uint8_t CompressedTextMarker[2] = {0xFF, 0xFE};

} // namespace orvessa::jet4
