#include "OnlineLinks.h"

#include "orvessa_settings.h"

#include <QDesktopServices>
#include <QUrl>

#include <algorithm>
#include <array>
#include <stdexcept>

namespace {

struct OnlineLink {
    const char *control; // object name of the control that opens the page
    const char *joiner;  // text between the page address and LinkTag
};

// The three pages whose address carries a query of its own take the tag as a
// second query parameter.
constexpr std::array<OnlineLink, 14> Links = {{
    {"Button_Web", "?qq="},
    {"Button_Updata", "?qq="},
    {"Label3", "?qq="},
    {"Label15", "?qq="},
    {"Button1", "&qq="},
    {"Button2", "?qq="},
    {"Button3", "&qq="},
    {"Button4", "&qq="},
    {"Button5", "?qq="},
    {"Button6", "?qq="},
    {"Button7", "?qq="},
    {"Button8", "?qq="},
    {"Button9", "?qq="},
    {"Button10", "?qq="},
}};

const char *PageAddressOf(const QString &control)
{
    for (const auto &entry : orvessa::settings::LinkAddresses)
        if (control == QLatin1String(entry.control))
            return entry.address;
    return nullptr;
}

} // namespace

QString LinkAddressFor(const QString &control, const QString &version)
{
    const auto link =
        std::ranges::find_if(Links, [&](const OnlineLink &entry) { return control == QLatin1String(entry.control); });
    const char *page = PageAddressOf(control);
    if (link == Links.end() || !page)
        throw std::invalid_argument("no online link for control " + control.toStdString());
    return QString::fromUtf8(page) + QLatin1String(link->joiner) + QLatin1String(LinkTag) + version;
}

void OpenOnlineLink(const QString &control, const QString &version)
{
    // The address is read as a browser reads a typed address: blanks and
    // other characters that a URL cannot carry raw are percent-encoded for the
    // transport, and the browser's server decodes them back to the same text.
    QDesktopServices::openUrl(QUrl(LinkAddressFor(control, version), QUrl::TolerantMode));
}
