// How a job tells its progress while it runs: a range of steps, the step it
// has reached, the text of what it does, and the bytes the link has taken.
// Called on the thread the job runs on (a download's worker); an
// implementation that draws on another thread posts there.
#pragma once

#include <string>

namespace stampa {

class JobProgress {
  public:
    virtual ~JobProgress() = default;
    // The job started (true) or is over, whatever happened (false): a page
    // turns its button off and on again.
    virtual void Running(bool /*running*/) {}
    virtual void Range(int /*low*/, int /*high*/) {}
    virtual void Step(int /*position*/) {}
    virtual void Text(const std::string& /*text*/) {}
    // The bytes of the whole job the link has taken, of `total`, as they go;
    // `total` itself once the printer has them all.
    virtual void Bytes(long long /*sent*/, long long /*total*/) {}
};

}  // namespace stampa
