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

QString PicturePath(const QString &pictureName) {
    return QCoreApplication::applicationDirPath() + QStringLiteral("/images/") + pictureName;
}

bool IsPictureFile(const QString &path) {
    return QFileInfo(path).isFile();
}

QString WholeText(const QPlainTextEdit &memo) {
    return memo.document()->toRawText().replace(QChar::ParagraphSeparator, u'\n');
}
