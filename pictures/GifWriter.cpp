#include "GifWriter.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace orvessa::pictures {

namespace {

constexpr int MaxCodeBits = 12;
constexpr int MaxCodes = 1 << MaxCodeBits;

void putLe16(QByteArray &out, int value)
{
    out.append(char(value & 0xFF));
    out.append(char((value >> 8) & 0xFF));
}

// Codes are packed least significant bit first and cut into data sub-blocks of
// at most 255 bytes, each led by its length.
class CodeWriter {
public:
    explicit CodeWriter(QByteArray &out)
        : out_(out)
    {}

    void put(int code, int bits)
    {
        buffer_ |= std::uint32_t(code) << pending_;
        pending_ += bits;
        while (pending_ >= 8) {
            pushByte(std::uint8_t(buffer_ & 0xFF));
            buffer_ >>= 8;
            pending_ -= 8;
        }
    }

    void finish()
    {
        if (pending_ > 0)
            pushByte(std::uint8_t(buffer_ & 0xFF));
        flushBlock();
        out_.append(char(0)); // block terminator
    }

private:
    void pushByte(std::uint8_t byte)
    {
        block_.push_back(byte);
        if (block_.size() == 255)
            flushBlock();
    }

    void flushBlock()
    {
        if (block_.empty())
            return;
        out_.append(char(block_.size()));
        out_.append(reinterpret_cast<const char *>(block_.data()), qsizetype(block_.size()));
        block_.clear();
    }

    QByteArray &out_;
    std::vector<std::uint8_t> block_;
    std::uint32_t buffer_ = 0;
    int pending_ = 0;
};

// Variable-width LZW as GIF defines it. The decoder adds each table entry one
// code later than the encoder, so the width grows once the next free code no
// longer fits; a full table is answered with a clear code.
void writeLzw(QByteArray &out, const QImage &image, int minCodeSize)
{
    const int clearCode = 1 << minCodeSize;
    const int endCode = clearCode + 1;
    // (prefix code, next index) -> code; 0 means no entry, as no added code is 0.
    std::vector<std::uint16_t> table(std::size_t(MaxCodes) * 256, 0);
    int nextCode = clearCode + 2;
    int codeBits = minCodeSize + 1;

    CodeWriter writer(out);
    writer.put(clearCode, codeBits);

    int prefix = -1;
    for (int y = 0; y < image.height(); ++y) {
        const uchar *line = image.constScanLine(y);
        for (int x = 0; x < image.width(); ++x) {
            const int index = line[x];
            if (prefix < 0) {
                prefix = index;
                continue;
            }
            std::uint16_t &entry = table[std::size_t(prefix) * 256 + std::size_t(index)];
            if (entry != 0) {
                prefix = entry;
                continue;
            }
            writer.put(prefix, codeBits);
            if (nextCode < MaxCodes) {
                entry = std::uint16_t(nextCode++);
                if (nextCode > (1 << codeBits) && codeBits < MaxCodeBits)
                    ++codeBits;
            } else {
                writer.put(clearCode, codeBits);
                std::fill(table.begin(), table.end(), std::uint16_t(0));
                nextCode = clearCode + 2;
                codeBits = minCodeSize + 1;
            }
            prefix = index;
        }
    }
    if (prefix >= 0)
        writer.put(prefix, codeBits);
    writer.put(endCode, codeBits);
    writer.finish();
}

} // namespace

QByteArray EncodeGif(const QImage &indexed)
{
    const QList<QRgb> colours = indexed.colorTable();
    if (indexed.format() != QImage::Format_Indexed8 || indexed.isNull() || colours.isEmpty() || colours.size() > 256
        || indexed.width() > 0xFFFF || indexed.height() > 0xFFFF)
        return {};
    for (int y = 0; y < indexed.height(); ++y) {
        const uchar *line = indexed.constScanLine(y);
        if (std::any_of(line, line + indexed.width(), [&](uchar i) { return i >= colours.size(); }))
            return {};
    }

    // The global colour table holds 2^(n+1) entries; the LZW alphabet needs at
    // least two bits even for a table of two colours.
    int tableBits = 1;
    while ((1 << tableBits) < colours.size())
        ++tableBits;
    const int minCodeSize = std::max(2, tableBits);

    QByteArray out("GIF89a");
    putLe16(out, indexed.width());
    putLe16(out, indexed.height());
    out.append(char(0x80 | ((tableBits - 1) << 4) | (tableBits - 1))); // global table, its size
    out.append(char(0));                                               // background index
    out.append(char(0));                                               // square pixels
    for (int i = 0; i < (1 << tableBits); ++i) {
        const QRgb c = i < colours.size() ? colours[i] : qRgb(0, 0, 0);
        out.append(char(qRed(c)));
        out.append(char(qGreen(c)));
        out.append(char(qBlue(c)));
    }

    out.append(char(0x2C)); // image descriptor
    putLe16(out, 0);
    putLe16(out, 0);
    putLe16(out, indexed.width());
    putLe16(out, indexed.height());
    out.append(char(0)); // no local table, not interlaced

    out.append(char(minCodeSize));
    writeLzw(out, indexed, minCodeSize);

    out.append(char(0x3B)); // trailer
    return out;
}

} // namespace orvessa::pictures
