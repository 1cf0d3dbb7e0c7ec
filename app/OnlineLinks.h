#pragma once
// The online links: fourteen controls of the window, each opening one page of
// the settings' LinkAddresses in the default browser. Every address ends in the
// query key "qq" carrying the product tag and the version text.

#include <QString>

namespace orvessa::app {

// The product's short tag in every link's "qq" value.
inline constexpr char LinkTag[] = "Orvessa";

// The control's page address, its joiner, LinkTag and the version text as it
// stands: nothing trimmed or escaped. Throws std::invalid_argument for a
// control that opens no link.
QString LinkAddressFor(const QString &control, const QString &version);

// Hands the control's address to the user's default browser. Whether a browser
// came up is not examined: the program reports nothing about it.
void OpenOnlineLink(const QString &control, const QString &version);

} // namespace orvessa::app
