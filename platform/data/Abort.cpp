#include "platform/data/Abort.h"

namespace zalp {

void Abort() {
    throw EAbort();
}

} // namespace zalp
