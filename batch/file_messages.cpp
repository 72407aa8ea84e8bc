#include "batch/file_messages.h"

#include "batch/run_error.h"

namespace veltrane::batch {

void raiseOnFailure(const files::Status& status) {
    if (!status.ok()) throw RunError(messageFor(status.error()));
}

}  // namespace veltrane::batch
