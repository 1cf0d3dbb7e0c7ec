#include "OnlineLinks.h"

#include "orvessa_settings.h"

#include <QDesktopServices>
#include <QUrl>

#include <cstring>
#include <stdexcept>

namespace orvessa::app {

namespace {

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
    const char *page = PageAddressOf(control);
    if (!page)
        throw std::invalid_argument("no online link for control " + control.toStdString());
    // A page whose address carries a query of its own takes the tag as a
    // second query parameter.
    const char *joiner = std::strchr(page, '?') ? "&qq=" : "?qq=";
    return QString::fromUtf8(page) + QLatin1String(joiner) + QLatin1String(LinkTag) + version;
}

void OpenOnlineLink(const QString &control, const QString &version)
{
    // The address is read as a browser reads a typed address: blanks and
    // other characters that a URL cannot carry raw are percent-encoded for the
    // transport, and the browser's server decodes them back to the same text.
    QDesktopServices::openUrl(QUrl(LinkAddressFor(control, version), QUrl::TolerantMode));
}

} // namespace orvessa::app
