#pragma once
// What the entry view makes of a row of the entry list: the text its
// enciphered content shows as, and where its picture lies.

#include <QString>

#include <string_view>

// `content` as the data layer reads it (UTF-8), taken to the content code page,
// deciphered with ContentKey, read back in the code page and cleared of every
// "<br>" (exact case; the text on both sides joins). Content that cannot be
// deciphered gives the empty text.
QString EntryText(std::string_view content);

// The executable's folder, "images/" and the stored picture name as it stands.
QString PicturePath(const QString &pictureName);

// Only a regular file is shown: a missing name, or a folder of that name (as
// for an empty name), is not.
bool IsPictureFile(const QString &path);
