// A test print as the operator does it, from the preview page, stampa-cli's
// print --direct and the calibration: the checks and the width question
// first, then the job (transfer/test_print.h) in the spooler document on the
// driver link, then what the operator is told.
#pragma once

#include <vector>

#include "protocol/commands.h"
#include "transfer/session.h"
#include "transfer/test_print.h"

namespace stampa {

// Prints each logo (under "=============== LOGO n" with `label`), each
// followed by LF, then feeds to the cutting position and cuts where the
// printer has a cutter (PrinterCuts, not NoCut), inside one spooler document
// on that link. Refused as a print is: without a link ("请先设置通讯端口!"),
// while a download sends ("位图正在下载!"), or after the paper-width
// question. Reports "已试打印 a.png、b.png" or "通讯失败" on the status line;
// true when every byte went. `align` other than left puts ESC a n before each
// logo and ESC a 0 after the last.
bool TestPrint(Session& session, const std::vector<TestPrintLogo>& logos, int mode, bool label,
               LogoAlign align = LogoAlign::Left);

}  // namespace stampa
