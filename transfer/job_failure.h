// What the operator is told when a job fails on its link: the program's own
// message first ("通讯失败，请重试!"), then on a second line where the job was
// ("发送第 3 个位图（共 6 个）时") and why the link failed, in the chosen
// language, with the system's words after them. The status line's result
// says the same after "通讯失败".
#pragma once

#include <string>

#include "common/operator.h"
#include "link/link_error.h"
#include "link/link_state.h"

namespace stampa {

class Session;

enum class JobStage {
    Sending,           // a job of one part: a test print, a delete, a setting
    SendingLogo,       // logo `logo` of `logos`
    Finishing,         // the end of the job: the form feed, the last bytes
    WaitingForAnswer,  // a question to the printer
};

struct JobPlace {
    JobStage stage = JobStage::Sending;
    int logo = 0;  // 1-based
    int logos = 0;
};

// Why a job did not go through: one closed set of faults, with the place and
// the link's own failure as the job found them when it stopped.
enum class JobFault {
    None,        // it went through
    Refused,     // stopped before a byte was sent: a check, the operator, a record
    Link,        // an exchange with the printer failed, or a logo's file could not be sent
    Garbled,     // the printer answered with what cannot be understood
    NotAllKept,  // NV graphics: the printer does not hold every logo it was sent
};

struct JobError {
    JobFault fault = JobFault::None;
    JobPlace place;
    LinkError link;        // the link's failure then (LinkStep::None: it noted none)
    bool linkOpen = true;  // the link was still open then
};

// `fault` at `place`, with what the link of `handle` says of it now.
JobError JobErrorAt(PortHandleValue handle, JobFault fault, JobPlace place);

// The second line: the place, and the link's reason where it noted one.
std::string JobFailureReason(const JobError& error);
std::string JobFailureReason(const LinkState& link, JobPlace place);

// Says `message` (a catalogue text) with the reason below it as a warning,
// and reports the job failed with the reason.
void ShowJobFailure(const Session& session, const char* message, JobPlace place);
void ShowJobFailure(const OperatorChannel& channel, const char* message, const JobError& error);

}  // namespace stampa
