// What the operator is told when a job fails on its link: the program's own
// message first ("通讯失败，请重试!"), then on a second line where the job was
// ("发送第 3 个位图（共 6 个）时") and why the link failed, in the chosen
// language, with the system's words after them. The status line's result
// says the same after "通讯失败".
#pragma once

#include <string>

#include "transfer/session.h"

namespace stampa {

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

// The second line: the place, and the link's reason where it noted one.
std::string JobFailureReason(const Session& session, JobPlace place);

// Says `message` (a catalogue text) with the reason below it as a warning,
// and reports the job failed with the reason.
void ShowJobFailure(const Session& session, const char* message, JobPlace place);

}  // namespace stampa
