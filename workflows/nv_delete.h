// Deleting NV graphics as the operator does it: the print page's "删除NV图形"
// and stampa-cli's "nv delete". The checks and the question (which names the
// automatic logos that go with the keys) first, then the job
// (transfer/nv_delete.h) in the spooler document on the driver link, then
// the records, then what the operator is told. On the caller's
// (user-interface) thread.
#pragma once

#include <string>
#include <vector>

#include "transfer/nv_delete.h"
#include "transfer/session.h"

namespace stampa {

// Asks, then sends "delete all" (`all`) or one delete per key in ascending
// order, and on success removes those logos from the NV list (and from the
// printer's reported keys) and writes the model's NV list file. Reports by
// message boxes; true when the printer took every delete. A failure leaves the
// NV list and its file as they were. Keys that are not two bytes of 32..126
// are not sent.
bool DeleteNvLogos(Session& session, bool all, std::vector<std::string> keys);

// The records after a delete the printer took: the automatic logos it
// cancelled, the keys gone from what is known of the printer, from the NV
// list and its file (merged into the file as it is on disk then).
void RecordNvDelete(Session& session, const NvDeleteRequest& request);

}  // namespace stampa
