/*
 * Holds two process-wide callbacks in function-local statics, so each exists by the time it is
 * first set or run. Setting one replaces the previous callback, and running an unset one does
 * nothing.
 */
#include "platform/data/DataSetHooks.h"

namespace zalp {
namespace {
DataSetHooks::Hook& beforeOpen() {
    static DataSetHooks::Hook h;
    return h;
}
DataSetHooks::Hook& newRecord() {
    static DataSetHooks::Hook h;
    return h;
}
} // namespace

void DataSetHooks::setBeforeOpen(Hook h) {
    beforeOpen() = std::move(h);
}
void DataSetHooks::setNewRecord(Hook h) {
    newRecord() = std::move(h);
}

void DataSetHooks::runBeforeOpen(TDataSet& ds) {
    if (beforeOpen())
        beforeOpen()(ds);
}

void DataSetHooks::runNewRecord(TDataSet& ds) {
    if (newRecord())
        newRecord()(ds);
}

} // namespace zalp
