#include "LikePattern.h"

#include "ByteSearch.h"
#include "TextFold.h"

namespace orvessa::data {
namespace {

std::size_t NextChar(std::string_view value, std::size_t at)
{
    return at + Utf8CharLength(value.substr(at));
}

// Start of the character that ends at `end` (> 0).
std::size_t PreviousChar(std::string_view value, std::size_t end)
{
    std::size_t start = end - 1;
    while (start > 0 && end - start < 4 && (static_cast<unsigned char>(value[start]) & 0xC0) == 0x80)
        --start;
    // A stray continuation byte is a character of its own, as when folding.
    if (start + Utf8CharLength(value.substr(start)) != end)
        start = end - 1;
    return start;
}

} // namespace

LikePattern::LikePattern(std::string_view pattern, std::string_view escape)
{
    segments_.emplace_back();
    std::string rawLiteral;
    auto flushLiteral = [&] {
        std::string literal = Folded(rawLiteral);
        rawLiteral.clear();
        if (literal.empty())
            return;
        Segment &segment = segments_.back();
        if (!segment.empty() && !segment.back().anyChar)
            segment.back().literal += literal;
        else
            segment.push_back({false, std::move(literal)});
    };
    std::size_t at = 0;
    while (at < pattern.size()) {
        const std::string_view character = pattern.substr(at, Utf8CharLength(pattern.substr(at)));
        at += character.size();
        if (!escape.empty() && character == escape) {
            if (at == pattern.size()) {
                neverMatches_ = true;
                return;
            }
            const std::size_t length = Utf8CharLength(pattern.substr(at));
            rawLiteral += pattern.substr(at, length);
            at += length;
        } else if (character == "%") {
            flushLiteral();
            hasPercent_ = true;
            segments_.emplace_back();
        } else if (character == "_") {
            flushLiteral();
            segments_.back().push_back({true, {}});
        } else {
            rawLiteral += character;
        }
    }
    flushLiteral();
}

bool LikePattern::matches(std::string_view value) const
{
    scratch_.clear();
    AppendFolded(value, scratch_);
    return matchesFolded(scratch_);
}

bool LikePattern::matchesFolded(std::string_view value) const
{
    if (neverMatches_)
        return false;
    if (!hasPercent_) {
        const auto end = matchForward(segments_.front(), value, 0);
        return end && *end == value.size();
    }
    // The common search shape "%keyword%": one plain substring search.
    if (segments_.size() == 3 && segments_[0].empty() && segments_[2].empty() && segments_[1].size() == 1
        && !segments_[1][0].anyChar)
        return FindBytes(value, 0, segments_[1][0].literal).has_value();

    const auto prefixEnd = matchForward(segments_.front(), value, 0);
    if (!prefixEnd)
        return false;
    const auto suffixStart = matchBackward(segments_.back(), value, value.size());
    if (!suffixStart || *suffixStart < *prefixEnd)
        return false;
    const std::string_view middle = value.substr(0, *suffixStart);
    std::size_t at = *prefixEnd;
    for (std::size_t i = 1; i + 1 < segments_.size(); ++i) {
        const auto end = findLeftmost(segments_[i], middle, at);
        if (!end)
            return false;
        at = *end;
    }
    return true;
}

std::optional<std::size_t> LikePattern::matchForward(const Segment &segment, std::string_view value, std::size_t at)
{
    for (const Piece &piece : segment) {
        if (piece.anyChar) {
            if (at == value.size())
                return std::nullopt;
            at = NextChar(value, at);
        } else {
            if (value.size() - at < piece.literal.size() || value.compare(at, piece.literal.size(), piece.literal) != 0)
                return std::nullopt;
            at += piece.literal.size();
        }
    }
    return at;
}

std::optional<std::size_t> LikePattern::matchBackward(const Segment &segment, std::string_view value, std::size_t end)
{
    for (auto piece = segment.rbegin(); piece != segment.rend(); ++piece) {
        if (piece->anyChar) {
            if (end == 0)
                return std::nullopt;
            end = PreviousChar(value, end);
        } else {
            const std::size_t length = piece->literal.size();
            if (end < length || value.compare(end - length, length, piece->literal) != 0)
                return std::nullopt;
            end -= length;
        }
    }
    return end;
}

std::optional<std::size_t> LikePattern::findLeftmost(const Segment &segment, std::string_view value, std::size_t from)
{
    if (segment.empty())
        return from;
    if (!segment.front().anyChar) {
        // Only where the leading literal occurs can the segment begin.
        const std::string &lead = segment.front().literal;
        for (auto at = FindBytes(value, from, lead); at; at = FindBytes(value, *at + 1, lead)) {
            if (const auto end = matchForward(segment, value, *at))
                return end;
        }
        return std::nullopt;
    }
    for (std::size_t at = from; at < value.size(); at = NextChar(value, at)) {
        if (const auto end = matchForward(segment, value, at))
            return end;
    }
    return std::nullopt;
}

} // namespace orvessa::data
