#include "EntryView.h"

#include "AnsiCodePage.h"
#include "Unit_DESCrypt.h"
#include "orvessa_settings.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QTextDocument>

QString EntryText(std::string_view content) {
    // A character with no form in the code page makes the content no hex text,
    // which deciphers to nothing.
    const std::optional<std::string> bytes = Utf8ToAnsi(content);
    if (!bytes)
        return {};
    const std::string plain = DecryptHexText(*bytes, orvessa::settings::ContentKey);
    return QString::fromStdString(AnsiToUtf8(plain)).remove(QStringLiteral("<br>"), Qt::CaseSensitive);
}

QString PictureFolder(const QString &programFolder) {
    const QString beside = programFolder + QStringLiteral("/images/");
    if (QFileInfo(beside).isDir())
        return beside;
    // Resolved by the file system, not here, so that a prefix reached through
    // a symbolic link still finds its own share/.
    return programFolder + QStringLiteral("/../share/orvessa/images/");
}

QString PicturePath(const QString &pictureName) {
    return PictureFolder(QCoreApplication::applicationDirPath()) + pictureName;
}

bool IsPictureFile(const QString &path) {
    return QFileInfo(path).isFile();
}

QString WholeText(const QPlainTextEdit &memo) {
    return memo.document()->toRawText().replace(QChar::ParagraphSeparator, u'\n');
}
