#include "IndexedColours.h"

#include <algorithm>
#include <limits>
#include <unordered_map>
#include <utility>
#include <vector>

namespace orvessa::pictures {

namespace {

int squaredDistance(QRgb a, QRgb b)
{
    const int dr = qRed(a) - qRed(b);
    const int dg = qGreen(a) - qGreen(b);
    const int db = qBlue(a) - qBlue(b);
    return dr * dr + dg * dg + db * db;
}

int nearestIndex(const QList<QRgb> &palette, QRgb colour)
{
    int best = 0;
    int bestDistance = std::numeric_limits<int>::max();
    for (int i = 0; i < palette.size(); ++i) {
        const int d = squaredDistance(palette[i], colour);
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return best;
}

} // namespace

QImage ToIndexedColours(const QImage &picture)
{
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);

    std::unordered_map<QRgb, int> counts;
    for (int y = 0; y < rgb.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x)
            ++counts[line[x] | 0xFF000000u];
    }

    // Most frequent first; equal counts in colour order, so the result never
    // depends on the hash table's order.
    std::vector<std::pair<QRgb, int>> byFrequency(counts.begin(), counts.end());
    std::sort(byFrequency.begin(), byFrequency.end(), [](const auto &a, const auto &b) {
        return a.second != b.second ? a.second > b.second : a.first < b.first;
    });
    QList<QRgb> palette;
    for (std::size_t i = 0; i < byFrequency.size() && i < 256; ++i)
        palette.append(byFrequency[i].first);

    std::unordered_map<QRgb, int> indexOf;
    for (int i = 0; i < palette.size(); ++i)
        indexOf.emplace(palette[i], i);

    QImage indexed(rgb.size(), QImage::Format_Indexed8);
    indexed.setColorTable(palette);
    for (int y = 0; y < rgb.height(); ++y) {
        const auto *in = reinterpret_cast<const QRgb *>(rgb.constScanLine(y));
        uchar *out = indexed.scanLine(y);
        for (int x = 0; x < rgb.width(); ++x) {
            const QRgb colour = in[x] | 0xFF000000u;
            auto found = indexOf.find(colour);
            if (found == indexOf.end())
                found = indexOf.emplace(colour, nearestIndex(palette, colour)).first;
            out[x] = uchar(found->second);
        }
    }
    return indexed;
}

} // namespace orvessa::pictures
