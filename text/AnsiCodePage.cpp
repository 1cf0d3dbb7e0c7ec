#include "orvessa/text/AnsiCodePage.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <cerrno>
#include <iconv.h>
#endif

namespace orvessa::text {

namespace {

#ifdef _WIN32

// Code page 936 whatever the system's ANSI code page: the text is the
// edition's, made on a Chinese Windows, not the user's.
constexpr UINT ContentCodePage = 936;

std::optional<std::string> Convert(std::string_view in, UINT from, UINT to, bool strict)
{
    if (in.empty())
        return std::string();
    const DWORD flags = strict ? MB_ERR_INVALID_CHARS : 0;
    const int wide = MultiByteToWideChar(from, flags, in.data(), int(in.size()), nullptr, 0);
    if (wide <= 0)
        return std::nullopt;
    std::wstring utf16(std::size_t(wide), L'\0');
    MultiByteToWideChar(from, flags, in.data(), int(in.size()), utf16.data(), wide);
    BOOL lossy = FALSE;
    BOOL *lossyFlag = (strict && to != CP_UTF8) ? &lossy : nullptr;
    const int bytes = WideCharToMultiByte(to, 0, utf16.data(), wide, nullptr, 0, nullptr, lossyFlag);
    std::string out(std::size_t(bytes), '\0');
    WideCharToMultiByte(to, 0, utf16.data(), wide, out.data(), bytes, nullptr, lossyFlag);
    if (lossy)
        return std::nullopt;
    return out;
}

#else

constexpr const char *ContentCodePage = "CP936";
constexpr std::string_view ReplacementCharacter = "\xEF\xBF\xBD";

class Converter {
public:
    Converter(const char *to, const char *from)
        : handle_(iconv_open(to, from))
    {}
    ~Converter()
    {
        if (valid())
            iconv_close(handle_);
    }
    Converter(const Converter &) = delete;
    Converter &operator=(const Converter &) = delete;

    bool valid() const { return handle_ != reinterpret_cast<iconv_t>(-1); }

    // Converts all of `in`; at a sequence that cannot be converted, asks
    // `onError` whether to go on (after it has skipped or replaced it).
    template <typename OnError>
    bool run(std::string_view in, std::string &out, OnError onError)
    {
        char *inPtr = const_cast<char *>(in.data());
        std::size_t inLeft = in.size();
        char buffer[4096];
        while (inLeft > 0) {
            char *outPtr = buffer;
            std::size_t outLeft = sizeof buffer;
            const std::size_t result = iconv(handle_, &inPtr, &inLeft, &outPtr, &outLeft);
            out.append(buffer, std::size_t(outPtr - buffer));
            if (result == static_cast<std::size_t>(-1) && errno != E2BIG) {
                if (!onError(inPtr, inLeft, out))
                    return false;
            }
        }
        return true;
    }

private:
    iconv_t handle_;
};

#endif

} // namespace

std::optional<std::string> Utf8ToAnsi(std::string_view utf8)
{
#ifdef _WIN32
    return Convert(utf8, CP_UTF8, ContentCodePage, true);
#else
    Converter converter(ContentCodePage, "UTF-8");
    std::string out;
    if (!converter.valid() || !converter.run(utf8, out, [](char *&, std::size_t &, std::string &) { return false; }))
        return std::nullopt;
    return out;
#endif
}

std::string AnsiToUtf8(std::string_view ansi)
{
#ifdef _WIN32
    return Convert(ansi, ContentCodePage, CP_UTF8, false).value_or(std::string());
#else
    Converter converter("UTF-8", ContentCodePage);
    std::string out;
    if (!converter.valid())
        return out;
    converter.run(ansi, out, [](char *&inPtr, std::size_t &inLeft, std::string &text) {
        // Skip one byte: the next may start a sound character again.
        text.append(ReplacementCharacter);
        ++inPtr;
        --inLeft;
        return true;
    });
    return out;
#endif
}

} // namespace orvessa::text
