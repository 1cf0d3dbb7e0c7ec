#pragma once
// The program's own resources written out to files.

#include <QString>

namespace orvessa::process {
class WorkingFile;
}

// Writes the resource `name` of `type` (on Windows the program file's own
// resource, otherwise or failing that a Qt resource ":/<type>/<name>",
// stored uncompressed; both looked up ignoring case, as Windows does) to
// `path`, in one write straight from the program image, through `target`:
// it claims the file at `path` first (created afresh, never through a link,
// readable by the user alone) and holds it afterwards. Throws
// std::runtime_error for a missing resource (then nothing is created),
// WorkingFileInUse when another running copy holds the file, and
// std::system_error for a target that cannot be written, which leaves no file.
void ExtractResourceToFile(const QString &name, const QString &type, const QString &path,
                           orvessa::process::WorkingFile &target);

// The same, letting the file go once it is written.
void ExtractResourceToFile(const QString &name, const QString &type, const QString &path);
