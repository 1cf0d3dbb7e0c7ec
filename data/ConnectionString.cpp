#include "ConnectionString.h"

#include "orvessa/data/Connection.h"

#include <algorithm>
#include <optional>

namespace orvessa::data {
namespace {

constexpr std::string_view JetProvider = "Microsoft.Jet.OLEDB.4.0";

[[noreturn]] void malformed(const std::string &detail)
{
    throw Error(Error::Kind::BadConnectionString, "连接字符串有误：" + detail);
}

std::string_view Trimmed(std::string_view text)
{
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

bool SameIgnoringCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c + 32) : c; };
               return lower(x) == lower(y);
           });
}

// Reads one value starting at `at`; leaves `at` on the ';' after it or the end.
std::string ReadValue(std::string_view text, std::size_t &at)
{
    const std::size_t firstChar = text.find_first_not_of(" \t", at);
    if (firstChar != std::string_view::npos && (text[firstChar] == '"' || text[firstChar] == '\'')) {
        const char quote = text[firstChar];
        std::string value;
        std::size_t i = firstChar + 1;
        for (;; ++i) {
            if (i >= text.size())
                malformed("引号没有结束");
            if (text[i] == quote) {
                if (i + 1 < text.size() && text[i + 1] == quote) {
                    value += quote;
                    ++i;
                    continue;
                }
                break;
            }
            value += text[i];
        }
        at = i + 1;
        if (!Trimmed(text.substr(at, text.find(';', at) - at)).empty())
            malformed("引号后还有多余的文字");
        at = std::min(text.find(';', at), text.size());
        return value;
    }
    const std::size_t end = std::min(text.find(';', at), text.size());
    std::string value(text.substr(at, end - at));
    at = end;
    return value;
}

} // namespace

std::string DataSourceOf(std::string_view text)
{
    std::optional<std::string> provider;
    std::optional<std::string> dataSource;
    std::size_t at = 0;
    while (at < text.size()) {
        if (text[at] == ';' || text[at] == ' ' || text[at] == '\t') {
            ++at;
            continue;
        }
        const std::size_t equals = text.find('=', at);
        if (equals == std::string_view::npos || text.substr(at, equals - at).find(';') != std::string_view::npos)
            malformed("“" + std::string(Trimmed(text.substr(at, text.find(';', at) - at))) + "”缺少“=”");
        const std::string_view key = Trimmed(text.substr(at, equals - at));
        at = equals + 1;
        std::string value = ReadValue(text, at);
        if (SameIgnoringCase(key, "Provider")) {
            provider = std::string(Trimmed(value));
        } else if (SameIgnoringCase(key, "Data Source")) {
            dataSource = std::move(value);
        } else if (SameIgnoringCase(key, "Persist Security Info")) {
            const std::string_view flag = Trimmed(value);
            if (!SameIgnoringCase(flag, "True") && !SameIgnoringCase(flag, "False"))
                malformed("Persist Security Info 只能是 True 或 False");
        } else {
            malformed("不支持的参数“" + std::string(key) + "”");
        }
    }
    if (!provider)
        malformed("没有指定 Provider");
    if (!SameIgnoringCase(*provider, JetProvider))
        malformed("不支持的数据提供程序“" + *provider + "”");
    if (!dataSource || dataSource->empty())
        malformed("没有指定 Data Source");
    return *dataSource;
}

} // namespace orvessa::data
