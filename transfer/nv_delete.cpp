/*
 * Turns print-page rows into NV keys and runs a delete job on the link. Automatic-logo cancels go
 * first, then either one delete-all or one delete per key, then a flush. Any failed step stops the
 * job, and the failure is reported as a link fault at the sending stage.
 */
#include "transfer/nv_delete.h"

#include <algorithm>
#include <string>

#include "link/port.h"
#include "link/senders.h"
#include "protocol/commands.h"
#include "transfer/auto_logo.h"
#include "transfer/job_failure.h"
#include "transfer/nv_rows.h"

namespace stampa {
namespace {

// The deletes, as one exchange: true when every write and the flush succeeded.
bool SendDeletes(PortHandleValue handle, bool all, const std::vector<std::string>& keys) {
    bool ok = true;
    // With `all` set, the key list is ignored. Otherwise the loop stops at the first failed
    // delete, and any failure skips the flush.
    if (all) {
        ok = SendDeleteAllNvGraphics(handle) != 0;
    }
    for (std::size_t i = 0; ok && !all && i < keys.size(); ++i) {
        ok = SendDeleteNvGraphic(handle, keys[i]) != 0;
    }
    return ok && PortFlush(handle) != 0;
}

}  // namespace

std::vector<std::string> NvKeysOfRows(const Session& session, const std::vector<int>& rows) {
    const std::vector<NvRow> listed = NvRows(session);
    std::vector<std::string> keys;
    for (int row : rows) {
        // Rows outside the current list are skipped, so the result can be shorter than `rows`.
        if (row >= 0 && row < static_cast<int>(listed.size()))
            keys.push_back(listed[static_cast<std::size_t>(row)].key);
    }
    return keys;
}

JobError RunNvDelete(PortHandleValue handle, const NvDeleteRequest& request) {
    if (!SendAutoLogoCancels(handle, request.autoLogoCancels) ||
        !SendDeletes(handle, request.all, request.keys))
        return JobErrorAt(handle, JobFault::Link, {JobStage::Sending});
    return {};
}

}  // namespace stampa
