#include "EntryView.h"

#include "InstalledFolder.h"
#include "orvessa/text/AnsiCodePage.h"
#include "orvessa/crypto/Unit_DESCrypt.h"
#include "orvessa_settings.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QTextDocument>

namespace orvessa::app {

QString EntryText(std::string_view content)
{
    // A character with no form in the code page makes the content no hex text,
    // which deciphers to nothing.
    const std::optional<std::string> bytes = text::Utf8ToAnsi(content);
    if (!bytes)
        return {};
    const std::string plain = DecryptHexText(*bytes, orvessa::settings::ContentKey);
    return QString::fromStdString(text::AnsiToUtf8(plain)).remove(QStringLiteral("<br>"), Qt::CaseSensitive);
}

namespace {

// A separator of either system, a drive or a step out of the folder: the name
// would lead the lookup out of the picture folder.
bool HasPathParts(const QString &name)
{
    return name.contains(u'/') || name.contains(u'\\') || name.contains(u':') || name == u"." || name == u"..";
}

} // namespace

QString PictureFolder(const QString &programFolder)
{
    return FolderBesideOrInstalled(programFolder, QStringLiteral("images"), QStringLiteral("share/orvessa/images"));
}

QString PicturePath(const QString &pictureName)
{
    if (HasPathParts(pictureName))
        return {};
    return PictureFolder(QCoreApplication::applicationDirPath()) + pictureName;
}

bool IsPictureFile(const QString &path)
{
    return !path.isEmpty() && QFileInfo(path).isFile();
}

QString PictureDescription(const QString &title)
{
    return title + QStringLiteral(" 穴位图");
}

QString WholeText(const QPlainTextEdit &memo)
{
    return memo.document()->toRawText().replace(QChar::ParagraphSeparator, u'\n');
}

} // namespace orvessa::app
