// The link addresses as composed (the window's test follows each of the
// fourteen to the browser), and the shape of the deployed addresses.

#include "OnlineLinks.h"

#include "orvessa_settings.h"

#include <QSet>
#include <QUrl>

#include <gtest/gtest.h>

#include <stdexcept>

using namespace orvessa::app;

namespace {

const QString Version = QStringLiteral("1.2.20130120");

// Gets the bare address by composing a link without a version and cutting off the last 11
// characters. "&qq=Orvessa" is just as long as "?qq=Orvessa", so the cut fits both joiners.
QString PageOf(const QString &control)
{
    const QString address = LinkAddressFor(control, QString());
    return address.left(address.size() - QStringLiteral("?qq=Orvessa").size());
}

TEST(LinkAddressFor, versionIsAppendedUnchanged)
{
    EXPECT_TRUE(LinkAddressFor("Label15", QString()).endsWith("?qq=Orvessa"));
    // Blanks, #, & and %41 have a meaning in URLs, yet must come back as typed: %41 must not turn
    // into A, and nothing is escaped at this stage.
    const QString typed = QStringLiteral(" 新版 1.3 #2&x=%41 ");
    EXPECT_TRUE(LinkAddressFor("Button7", typed).endsWith("?qq=Orvessa" + typed));
}

TEST(LinkAddressFor, webAndLabel3ShareTheVendorSite_topicPagesDiffer)
{
    EXPECT_EQ(LinkAddressFor("Button_Web", Version), LinkAddressFor("Label3", Version));
    // A set drops duplicates, so a size of 10 means that no two topic buttons share a page.
    QSet<QString> topics;
    for (int i = 1; i <= 10; ++i)
        topics.insert(PageOf(QStringLiteral("Button%1").arg(i)));
    EXPECT_EQ(topics.size(), 10);

    const QString vendorHost = QUrl(orvessa::settings::VendorBaseAddress).host();
    const QString secondHost = QUrl(PageOf("Button_Updata")).host();
    // These three comparisons keep the vendor, second and partner hosts different from one
    // another.
    EXPECT_NE(vendorHost, secondHost);
    EXPECT_NE(QUrl(PageOf("Label15")).host(), vendorHost);
    EXPECT_NE(QUrl(PageOf("Label15")).host(), secondHost);
    for (const char *control : {"Button1", "Button3", "Button4"})
        EXPECT_EQ(QUrl(LinkAddressFor(control, Version)).host(), vendorHost) << control;
    // Together with the loop above this assigns each topic button to one of two hosts. Moving a
    // topic to the other site means moving its name between the lists.
    for (const char *control : {"Button2", "Button5", "Button6", "Button7", "Button8", "Button9", "Button10"})
        EXPECT_EQ(QUrl(PageOf(control)).host(), secondHost) << control;
}

// An unknown control raises an exception instead of yielding an empty or partial address.
TEST(LinkAddressFor, controlWithoutLink_throws)
{
    EXPECT_THROW(LinkAddressFor("Button_Close", Version), std::invalid_argument);
}

} // namespace
