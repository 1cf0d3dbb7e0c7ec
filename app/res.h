#pragma once
// The program's own resources written out to files.

#include <QString>

// Writes the resource `name` of `type` (a Qt resource ":/<type>/<name>",
// stored uncompressed; both looked up ignoring case, as Windows does) to
// `path`, in one write straight from the program image. The file is created or
// cut to length 0, never through a link, readable by the user alone, and held
// exclusively while it is written. Throws std::runtime_error for a missing
// resource and std::system_error for a target that cannot be written.
void ExtractResourceToFile(const QString &name, const QString &type, const QString &path);
