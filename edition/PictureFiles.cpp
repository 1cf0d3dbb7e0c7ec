#include "PictureFiles.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <string_view>

namespace orvessa::edition {

namespace {

struct PictureFormat {
    std::string_view name;
    std::string_view extensions[2];
    std::string_view starts[2]; // the signatures a file of the format starts with
    std::string_view end;       // the bytes a whole file ends with
};

// clang-format off
constexpr PictureFormat Formats[] = {
    {"JPEG", {".jpg", ".jpeg"}, {"\xFF\xD8\xFF", "\xFF\xD8\xFF"}, "\xFF\xD9"},
    {"GIF",  {".gif", ".gif"},  {"GIF87a", "GIF89a"},             ";"},
};
// clang-format on

std::string Lowered(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

const PictureFormat *FormatOfContent(std::string_view bytes)
{
    for (const PictureFormat &format : Formats)
        for (const std::string_view start : format.starts)
            if (bytes.starts_with(start))
                return &format;
    return nullptr;
}

} // namespace

std::optional<std::string> PictureFileFault(const std::filesystem::path &folder, const std::string &name)
{
    const std::filesystem::path path = folder / std::filesystem::u8path(name);
    std::error_code ec;
    std::ifstream in(path, std::ios::binary);
    if (!std::filesystem::is_regular_file(path, ec) || !in)
        return "no picture " + name + " in " + folder.string();
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};

    const std::string extension = Lowered(std::filesystem::u8path(name).extension().string());
    const auto named = std::find_if(std::begin(Formats), std::end(Formats), [&](const PictureFormat &format) {
        return std::find(std::begin(format.extensions), std::end(format.extensions), extension)
               != std::end(format.extensions);
    });
    if (named == std::end(Formats))
        return std::nullopt; // a kind of picture whose content is not looked at
    const PictureFormat *found = FormatOfContent(bytes);
    if (!found)
        return "the picture " + name + " is neither JPEG nor GIF";
    if (found != named)
        return "the picture " + name + " is " + std::string(found->name) + ", not " + std::string(named->name);
    if (!bytes.ends_with(found->end))
        return "the picture " + name + " is cut short: it does not end as a " + std::string(found->name) + " file does";
    return std::nullopt;
}

} // namespace orvessa::edition
