// The fourteen link addresses: each control's page, its joiner, the tag and
// the version text as it stands.

#include "OnlineLinks.h"

#include "orvessa_settings.h"

#include <QSet>
#include <QUrl>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

const QString Version = QStringLiteral("1.2.20130120");

QString PageOf(const QString &control) {
    const QString address = LinkAddressFor(control, QString());
    return address.left(address.size() - QStringLiteral("?qq=Orvessa").size());
}

TEST(OnlineLinks, fourteenControls_threeJoinWithAmpersand) {
    QSet<QString> controls, ampersand;
    for (const OnlineLink &link : OnlineLinks()) {
        controls.insert(QString::fromLatin1(link.control));
        if (QLatin1String(link.joiner) == QLatin1String("&qq="))
            ampersand.insert(QString::fromLatin1(link.control));
        else
            EXPECT_STREQ(link.joiner, "?qq=") << link.control;
    }
    EXPECT_EQ(controls.size(), 14);
    EXPECT_EQ(ampersand, (QSet<QString>{"Button1", "Button3", "Button4"}));
}

TEST(LinkAddressFor, pageJoinerTagAndVersion) {
    EXPECT_EQ(LinkAddressFor("Button_Web", Version),
              QString::fromUtf8(orvessa::settings::VendorBaseAddress) + "?qq=Orvessa1.2.20130120");
    const QString button1 = LinkAddressFor("Button1", Version);
    EXPECT_TRUE(button1.endsWith("&qq=Orvessa1.2.20130120")) << button1.toStdString();
    EXPECT_TRUE(button1.contains('?'));
}

TEST(LinkAddressFor, versionIsAppendedUnchanged) {
    EXPECT_TRUE(LinkAddressFor("Label15", QString()).endsWith("?qq=Orvessa"));
    const QString typed = QStringLiteral(" 新版 1.3 #2&x=%41 ");
    EXPECT_TRUE(LinkAddressFor("Button7", typed).endsWith("?qq=Orvessa" + typed));
}

TEST(LinkAddressFor, webAndLabel3ShareTheVendorSite_topicPagesDiffer) {
    EXPECT_EQ(LinkAddressFor("Button_Web", Version), LinkAddressFor("Label3", Version));
    QSet<QString> topics;
    for (int i = 1; i <= 10; ++i)
        topics.insert(PageOf(QStringLiteral("Button%1").arg(i)));
    EXPECT_EQ(topics.size(), 10);

    const QString vendorHost = QUrl(orvessa::settings::VendorBaseAddress).host();
    const QString secondHost = QUrl(PageOf("Button_Updata")).host();
    EXPECT_NE(vendorHost, secondHost);
    EXPECT_NE(QUrl(PageOf("Label15")).host(), vendorHost);
    EXPECT_NE(QUrl(PageOf("Label15")).host(), secondHost);
    for (const char *control : {"Button1", "Button3", "Button4"})
        EXPECT_EQ(QUrl(LinkAddressFor(control, Version)).host(), vendorHost) << control;
    for (const char *control : {"Button2", "Button5", "Button6", "Button7", "Button8", "Button9", "Button10"})
        EXPECT_EQ(QUrl(PageOf(control)).host(), secondHost) << control;
}

TEST(LinkAddressFor, controlWithoutLink_throws) {
    EXPECT_THROW(LinkAddressFor("Button_Close", Version), std::invalid_argument);
}

} // namespace
