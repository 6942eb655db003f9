// Deleting NV graphics from the printer: the job itself (the print page's
// "删除NV图形" and stampa-cli's "nv delete" go through workflows/nv_delete.h,
// which asks first and keeps the records after).
#pragma once

#include <string>
#include <vector>

#include "link/link_state.h"
#include "logos/auto_logo_record.h"
#include "transfer/job_failure.h"
#include "transfer/session.h"

namespace stampa {

// What a delete is to do: plain data, settled before it runs.
struct NvDeleteRequest {
    bool all = false;               // "delete all"
    std::vector<std::string> keys;  // otherwise these, in ascending order, each a valid key
    // The automatic logos set on a key that goes: cancelled first.
    std::vector<AutoLogoPlace> autoLogoCancels;
};

// The cancels, then "delete all" or one delete per key, then the flush, on
// the link of `handle`. JobFault::None when the printer took every write.
JobError RunNvDelete(PortHandleValue handle, const NvDeleteRequest& request);

// The keys of the print page's NV rows (rows outside the list are left out).
std::vector<std::string> NvKeysOfRows(const Session& session, const std::vector<int>& rows);

}  // namespace stampa
