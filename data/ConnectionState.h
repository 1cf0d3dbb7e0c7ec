#pragma once
// What a Connection holds while connected, shared with its queries.

#include "HeldFile.h"
#include "WorkingDatabase.h"
#include "orvessa/data/Connection.h"

#include <memory>
#include <string>
#include <vector>

namespace orvessa::data {

struct Connection::State {
    std::string connectionString;
    std::string openFilePath; // see Connection::setOpenFile
    int openFileDescriptor = -1;
    std::unique_ptr<HeldFile> file;
    std::unique_ptr<WorkingDatabase> database;
    std::vector<Query *> queries; // every query made on this connection
};

} // namespace orvessa::data
