#pragma once
// code-systems.tsv: the other spellings of the code prefixes (LR: LV Liv).
// Every entry whose prefix has them lists each, with its own number, in the
// 【编码】 section of its 内容1, so that a search for LV3 finds LR3.

#include "PointEntries.h"

namespace orvessa::edition {

inline constexpr char CodeSystemsFileName[] = "code-systems.tsv";

void CheckCodeSystems(const ReadSource &source, const std::vector<PointEntry> &points,
                      const std::filesystem::path &table, FaultList &faults);

} // namespace orvessa::edition
