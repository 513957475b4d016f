#pragma once
// Program-wide hooks every data set runs, installed once at start-up by the application
// core (the entity parameter before opening, the entity and temporary key of new rows):
//   - BeforeOpen: after the data set's own BeforeOpen event, before it opens;
//   - NewRecord: after the data set's own OnNewRecord event, on Insert and Append.
// TDataSet calls run*(); nothing else does.

#include <functional>

namespace zalp {

class TDataSet;

class DataSetHooks {
public:
    using Hook = std::function<void(TDataSet&)>;
    static void setBeforeOpen(Hook h);
    static void setNewRecord(Hook h);
    static void runBeforeOpen(TDataSet& ds);
    static void runNewRecord(TDataSet& ds);
};

} // namespace zalp
