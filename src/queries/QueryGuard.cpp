#include "queries/QueryGuard.h"

namespace queries {

QStringList OfferedTables() { return {}; }
bool TableOffered(const QString&) { return false; }
bool GuardQuery(const QString&) { return false; }

}  // namespace queries
