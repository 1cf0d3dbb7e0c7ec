#pragma once
// cautions.tsv: the caution classes of an acupuncture edition, one a row:
// its key, its sentence as every member states it, its members' codes. A
// member's 内容2 closes with 【注意】 and its classes' sentences, in the
// table's order; no other entry states them or has that section.

#include "PointEntries.h"

namespace orvessa::edition {

inline constexpr char CautionsFileName[] = "cautions.tsv";

void CheckCautions(const ReadSource &source, const std::vector<PointEntry> &points, const std::filesystem::path &table,
                   FaultList &faults);

} // namespace orvessa::edition
