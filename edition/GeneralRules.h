#pragma once
// The rules every edition holds, whatever its subject: entries numbered
// 1, 2, 3…, the filled fields, the code page, the headings of 内容1, the line
// breaks of 内容2, one title per entry, and the pictures present.

#include "CheckFaults.h"

namespace orvessa::edition {

// `pictures` empty: the pictures are not looked at.
void CheckGeneralRules(const ReadSource &source, const std::filesystem::path &pictures, FaultList &faults);

} // namespace orvessa::edition
