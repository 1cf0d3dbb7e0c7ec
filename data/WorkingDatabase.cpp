#include "WorkingDatabase.h"

#include "LikeFunction.h"
#include "WorkingTableModule.h"

namespace orvessa::data {

WorkingDatabase::WorkingDatabase(WorkingTable table)
    : table_(std::make_unique<WorkingTable>(std::move(table)))
    , scans_(std::make_unique<TableScans>())
{
    RegisterLike(sqlite_.handle(), table_->texts());
    AddWorkingTable(sqlite_.handle(), *table_, *scans_);
}

WorkingDatabase::~WorkingDatabase() = default;

} // namespace orvessa::data
