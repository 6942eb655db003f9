// What the configuration page does with what the printer tells and what a
// search finds: the printer named and its profile offered, a serial probe's
// result said, a found printer's model chosen.
#pragma once

#include <string>

#include "transfer/serial_probe.h"
#include "transfer/session.h"
#include "workflows/config_file.h"

namespace stampa {

// After a connection: asks who the printer is, offers the profile it names
// where the model's own is none or another (taken for this run when
// accepted), and has the sheet's connection name it. The status line's
// "打印机: EPSON TM-T88V, 固件 30.01"; empty when the printer did not tell.
std::string IdentifyAndOfferProfile(Session& session);

// A serial probe's end: the status line's "找到打印机：38400 波特，DTR/DSR"
// when found; otherwise the operator is told why (the port, or no answer at
// any setting; nothing after Cancel) and the text is empty.
std::string SerialProbeOutcome(const OperatorChannel& channel, const SerialProbeResult& result,
                               const std::string& port);

// The model of Stampa.ini named as `profile` or with it as its Profile=;
// empty for none.
std::string ModelWithProfile(const Configuration& configuration, const std::string& profile);

}  // namespace stampa
