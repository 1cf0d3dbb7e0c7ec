#pragma once
// What the entry view makes of a row of the entry list: the text its
// enciphered content shows as, and where its picture lies.

#include <QString>

#include <string_view>

class QPlainTextEdit;

namespace orvessa::app {

// Places of the fields the view reads among the result's five columns.
inline constexpr int TitleField = 1;   // 标题
inline constexpr int ContentField = 3; // 内容2, enciphered
inline constexpr int PictureField = 4; // 图片, a bare file name

// `content` as the data layer reads it (UTF-8), taken to the content code page,
// deciphered with ContentKey, read back in the code page and cleared of every
// "<br>" (exact case; the text on both sides joins). Content that cannot be
// deciphered gives the empty text.
QString EntryText(std::string_view content);

// Where the pictures of a program in `programFolder` lie: images/ beside it;
// only when no such folder exists, ../share/orvessa/images/ from there, as an
// install into a prefix lays them out. Ends in "/". No absolute path is built
// in, so the build folder, a staged or moved prefix and /usr all find theirs.
QString PictureFolder(const QString &programFolder);

// The picture folder of the running program and the stored picture name as
// it stands. Empty for a name with path parts ('/', '\\', a drive's ':', "."
// or ".."), which names no picture: it is not looked up at all.
QString PicturePath(const QString &pictureName);

// Only a regular file is shown: an empty path, a missing name, or a folder of
// that name (as for an empty name), is not.
bool IsPictureFile(const QString &path);

// What a screen reader is told the picture pane shows: the picture of the
// entry titled `title`.
QString PictureDescription(const QString &title);

// The memo's whole text as it holds it, line breaks as "\n". Unlike Qt's own
// plain-text export it keeps no-break spaces as they are.
QString WholeText(const QPlainTextEdit &memo);

} // namespace orvessa::app
