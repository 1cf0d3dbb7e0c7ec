#pragma once
// A LIKE pattern compiled once and matched against folded values (TextFold.h):
// `%` any run of characters, `_` any one character, everything else literal,
// optionally with an escape character that makes the next `%`, `_` or escape
// literal. Compiling folds the literal parts, so the comparison ignores case,
// width and tone marks as the values' folding does.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvessa::data {

class LikePattern {
public:
    // `escape`, when given, is one character (its UTF-8 bytes).
    explicit LikePattern(std::string_view pattern, std::string_view escape = {});

    // `value` must already be folded.
    bool matchesFolded(std::string_view value) const;
    // Folds `value` first; for values that were not folded in advance.
    bool matches(std::string_view value) const;

private:
    // A run of pattern characters between two `%`: literal bytes and `_`s.
    struct Piece {
        bool anyChar;        // `_`
        std::string literal; // folded bytes when !anyChar
    };
    using Segment = std::vector<Piece>;

    static std::optional<std::size_t> matchForward(const Segment &segment, std::string_view value, std::size_t at);
    static std::optional<std::size_t> matchBackward(const Segment &segment, std::string_view value, std::size_t end);
    // End of the leftmost occurrence of `segment` in value, if any.
    static std::optional<std::size_t> findLeftmost(const Segment &segment, std::string_view value, std::size_t from);

    // segments_[0] is anchored at the start, the last at the end when there
    // is a `%`; the ones between are found leftmost, which is optimal as each
    // matches a fixed number of characters.
    std::vector<Segment> segments_;
    bool hasPercent_ = false;
    bool neverMatches_ = false; // ends in a lone escape character
    mutable std::string scratch_;
};

} // namespace orvessa::data
