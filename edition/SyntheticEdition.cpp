#include "SyntheticEdition.h"

#include <array>
#include <string_view>

namespace orvessa::edition {

namespace {

struct Syllable {
    std::string_view hanzi;
    std::string_view pinyin;
};

constexpr std::array<Syllable, 24> Syllables{{
    {"天", "tiān"},  {"府", "fǔ"},  {"合", "hé"},   {"谷", "gǔ"},   {"足", "zú"},   {"三", "sān"},
    {"里", "lǐ"},    {"内", "nèi"}, {"关", "guān"}, {"百", "bǎi"},  {"会", "huì"},  {"元", "yuán"},
    {"中", "zhōng"}, {"门", "mén"}, {"阳", "yáng"}, {"池", "chí"},  {"风", "fēng"}, {"曲", "qū"},
    {"泉", "quán"},  {"海", "hǎi"}, {"神", "shén"}, {"庭", "tíng"}, {"太", "tài"},  {"冲", "chōng"},
}};

constexpr std::array<std::string_view, 12> Phrases{
    "头痛",       "目赤肿痛",   "咳嗽，气喘", "胸满，胸痛", "肩背痛",   "齿痛，咽喉肿痛",
    "胃痛，呕吐", "腹胀，泄泻", "失眠，健忘", "半身不遂",   "月经不调", "小便不利",
};

constexpr std::array<std::string_view, 6> Meridians{"手太阴肺经", "手阳明大肠经", "足阳明胃经",
                                                    "足太阴脾经", "手少阴心经",   "督脉"};

// A small deterministic generator, so that every run makes the same edition.
class Sequence {
public:
    explicit Sequence(std::uint32_t seed)
        : state_(seed * 2654435761u + 1)
    {}
    std::size_t Below(std::size_t n)
    {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_ % n;
    }

private:
    std::uint32_t state_;
};

std::string Capitalised(std::string_view pinyin)
{
    std::string s(pinyin);
    if (!s.empty() && s[0] >= 'a' && s[0] <= 'z')
        s[0] = static_cast<char>(s[0] - 'a' + 'A');
    return s;
}

std::string PhraseList(Sequence &seq, std::size_t count)
{
    std::string list;
    for (std::size_t i = 0; i < count; ++i) {
        list += Phrases[seq.Below(Phrases.size())];
        list += i + 1 < count ? "，" : "。";
    }
    return list;
}

} // namespace

SourceEntry SyntheticEntry(std::int32_t number)
{
    Sequence seq(static_cast<std::uint32_t>(number));
    const Syllable &a = Syllables[seq.Below(Syllables.size())];
    const Syllable &b = Syllables[seq.Below(Syllables.size())];
    const std::string code = "SX" + std::to_string(number);

    SourceEntry e;
    e.number = number;
    e.title = std::string(a.hanzi) + std::string(b.hanzi) + " " + Capitalised(a.pinyin) + std::string(b.pinyin);
    e.summary = "【主治】" + PhraseList(seq, 40);
    std::string content = "【穴名】" + std::string(a.hanzi) + std::string(b.hanzi) + "（" + code + "）";
    content += "<br>【经属】" + std::string(Meridians[seq.Below(Meridians.size())]);
    content += "<br>【定位】" + PhraseList(seq, 60);
    content += "<br>【解剖】" + PhraseList(seq, 120);
    content += "<br>【主治】" + PhraseList(seq, 120);
    content += "<br>【刺灸法】直刺0.5～1寸；可灸。";
    e.content = std::move(content);
    e.picture = code + ".jpg";
    return e;
}

} // namespace orvessa::edition
