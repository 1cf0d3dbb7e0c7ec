// The working copy's text store: texts stay where they were stored, whole and
// NUL-terminated, across the small first chunks, the large blocks that follow
// and texts too long for any chunk; and a stored text is found again by its
// address for its folded form.
#include "TextStore.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvessa::data {
namespace {

// A text of `size` bytes that differs from every other of the same size.
std::string TextOf(std::size_t size, std::size_t seed)
{
    std::string text(size, 'a');
    for (std::size_t i = 0; i < size; ++i)
        text[i] = static_cast<char>('a' + (i * 7 + seed) % 26);
    return text;
}

TEST(TextStoreTest, textsStayWholeAndInPlaceAcrossEveryKindOfChunk)
{
    struct Case {
        const char *what;
        std::size_t size;
        std::size_t count;
    };
    // Enough small texts to fill the ordinary chunks and reach the large
    // blocks, texts that straddle a chunk's end, one larger than the first
    // chunks, one larger than a large block, then small ones again.
    const Case cases[] = {
        {"short texts through the growing chunks", 100, 60'000},
        {"texts that do not fit a chunk's rest", 50'000, 40},
        {"a text larger than the first chunks", 3u << 20, 1},
        {"a text larger than a large block", 9u << 20, 1},
        {"empty texts", 0, 10},
        {"short texts after the large ones", 37, 1'000},
    };
    TextStore store;
    std::vector<std::pair<TextStore::Id, std::string>> stored;
    std::vector<const char *> addresses;
    for (const Case &c : cases) {
        for (std::size_t i = 0; i < c.count; ++i) {
            std::string text = TextOf(c.size, stored.size());
            const TextStore::Id id = store.add(text);
            ASSERT_EQ(id, stored.size()) << c.what;
            addresses.push_back(store.text(id).data());
            stored.emplace_back(id, std::move(text));
        }
    }
    for (std::size_t i = 0; i < stored.size(); ++i) {
        const auto &[id, text] = stored[i];
        const std::string_view found = store.text(id);
        ASSERT_EQ(found.data(), addresses[i]) << "text " << i << " moved";
        ASSERT_EQ(found, text) << "text " << i;
        ASSERT_EQ(found.data()[found.size()], '\0') << "text " << i;
    }
}

TEST(TextStoreTest, foldedFormIsFoundByAddressInEveryChunk)
{
    TextStore store;
    std::vector<TextStore::Id> ids;
    // Upper-case ASCII folds to lower case; the count reaches the large blocks.
    for (std::size_t i = 0; i < 40'000; ++i)
        ids.push_back(store.add("ROW " + std::to_string(i) + std::string(120, 'X')));
    for (const TextStore::Id id : {ids.front(), ids[ids.size() / 2], ids.back()}) {
        const std::string_view text = store.text(id);
        const auto folded = store.foldedAt(text);
        ASSERT_TRUE(folded) << "text " << id;
        EXPECT_EQ(*folded, "row " + std::to_string(id) + std::string(120, 'x'));
        // Another text's bytes at another address, or a shorter view, are not this text.
        EXPECT_FALSE(store.foldedAt(std::string(text))) << "text " << id;
        EXPECT_FALSE(store.foldedAt(text.substr(0, 3))) << "text " << id;
    }
}

} // namespace
} // namespace orvessa::data
