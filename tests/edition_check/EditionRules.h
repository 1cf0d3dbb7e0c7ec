#pragma once
// What the shipped edition must be, checked entry by entry. Every fault is
// reported, each naming its entry, so that one run shows all there is to mend.

#include "EditionSource.h"
#include "PointTable.h"

#include <QString>
#include <string>
#include <vector>

struct EditionExpectations {
    int entryCount = 0;
    std::vector<PointRow> points; // points.tsv: where each picture comes from
    QString imagesDir;            // the pictures as built
};

// Empty when the edition meets every rule; otherwise one text per fault.
std::vector<std::string> CheckEdition(const EditionSource &source, const EditionExpectations &expected);
