/*
 * Runs one job per link, each on its own thread, and shows their progress on stderr.
 * RunOnEveryLink makes one LinkProgress per link and gives each thread a ThreadReporter. The
 * reporter updates its own link's LinkProgress and asks the shared Display to redraw, holding one
 * mutex that RunOnEveryLink also holds while it copies each job's result into that link's outcome.
 * All threads are joined before the outcomes are read back, so they return in the order of
 * `links`. OutcomeLine formats a finished link's summary line.
 */
#include "cli/fleet.h"

#include <chrono>
#include <cstdio>
#include <mutex>
#include <thread>

#include "cli/cli_io.h"
#include "cli/fleet_display.h"
#include "common/messages.h"
#include "common/text_format.h"

namespace stampa::cli {

// Whether stderr is a terminal is decided once, here. The pointers refer to the caller's
// LinkProgress vector, which must outlive the display and must not be resized while it is in use.
Display::Display(std::vector<const LinkProgress*> links)
    : links_(std::move(links)), terminal_(StderrIsTerminal()) {}

void Display::Changed(const LinkProgress& r, int oldPosition) {
    if (!terminal_) {
        // Without a terminal, a line is printed only when the position moves forward to an even
        // number and the high mark is known, and both numbers are halved: position 4 of high 6
        // prints as 2 of 3.
        if (r.position > oldPosition && r.position % 2 == 0 && r.high > 0)
            std::fprintf(stderr, "%s: %s\n", r.outcome.link.c_str(),
                         FormatText(msg::kCliSentLine, r.position / 2, r.high / 2, r.status.c_str())
                             .c_str());
        return;
    }
    // Once the block has been drawn, the cursor moves up one row per link so the new block
    // overwrites the old one. Each row ends in a newline, which leaves the cursor below the block
    // again.
    if (drawn_)
        std::fprintf(stderr, "\033[%zuA", links_.size());
    for (const LinkProgress* each : links_) {
        constexpr int kWidth = 30;
        // The bar is 30 characters wide: 3 of 12 gives 3*30/12 = 7 '#' characters followed by 23
        // '-' characters. An unknown high mark gives an empty bar.
        const int filled = each->high > 0 ? each->position * kWidth / each->high : 0;
        // "\r\033[K" returns to the start of the row and clears it before the row is rewritten.
        std::fprintf(stderr, "\r\033[K%-24s [%s%s] %d/%d %s\n", each->outcome.link.c_str(),
                     std::string(static_cast<std::size_t>(filled), '#').c_str(),
                     std::string(static_cast<std::size_t>(kWidth - filled), '-').c_str(),
                     each->position, each->high, each->status.c_str());
    }
    drawn_ = true;
}

namespace {

// Progress of one link's thread, shown under the display's lock.
class ThreadReporter final : public LinkReporter {
  public:
    ThreadReporter(LinkProgress& link, Display& display, std::mutex& shown)
        : link_(link), display_(display), shown_(shown) {}
    // Runs on the job's own thread. The shared lock keeps reports from different links, and the
    // final outcome writes, from interleaving. The old position is passed on so that the display
    // can tell whether the link moved forward.
    void Progress(int position, int high, const std::string& status) override {
        std::lock_guard lock(shown_);
        const int before = link_.position;
        link_.position = position;
        link_.high = high;
        link_.status = OneLine(status);
        display_.Changed(link_, before);
    }

  private:
    LinkProgress& link_;
    Display& display_;
    std::mutex& shown_;
};

}  // namespace

std::vector<LinkOutcome> RunOnEveryLink(const std::vector<std::string>& names,
                                        const std::vector<LinkSettings>& links,
                                        const LinkJob& job) {
    // The vector is sized before any thread starts, so the pointers in `shown` and the references
    // the threads take stay valid. `names` needs at least as many entries as `links`.
    std::vector<LinkProgress> progress(links.size());
    std::vector<const LinkProgress*> shown;
    for (std::size_t i = 0; i < links.size(); ++i) {
        progress[i].outcome.link = names[i];
        shown.push_back(&progress[i]);
    }
    Display display(shown);
    std::mutex displayMutex;
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < links.size(); ++i) {
        // `i` is captured by value and everything else by reference. This works only because every
        // thread is joined before these locals go out of scope.
        threads.emplace_back([&, i] {
            // The elapsed time is measured on the thread itself, so it covers the whole job,
            // including connecting.
            const auto start = std::chrono::steady_clock::now();
            ThreadReporter reporter(progress[i], display, displayMutex);
            const LinkJobResult result = job(links[i], reporter);
            // The outcome is written under the display's lock, the same lock under which other
            // threads' redraws read the LinkProgress entries.
            std::lock_guard lock(displayMutex);
            LinkOutcome& outcome = progress[i].outcome;
            outcome.ok = result.ok;
            outcome.detail = result.detail;
            outcome.bytes = result.bytes;
            outcome.message = result.message;
            outcome.reason = result.reason;
            outcome.nv = result.nv;
            outcome.refused = result.refused;
            outcome.holder = result.holder;
            outcome.seconds =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        });
    }
    // The outcomes are read only after every thread has been joined.
    for (std::thread& thread : threads)
        thread.join();
    std::vector<LinkOutcome> outcomes;
    for (const LinkProgress& p : progress)
        outcomes.push_back(p.outcome);
    return outcomes;
}

// A success without detail gives kCliLinkOk alone; a success with detail gives kCliLinkOk followed
// by "; " and the detail; a failure shows only its detail. Bytes and seconds are added in every
// case.
std::string OutcomeLine(const LinkOutcome& o) {
    const std::string result = o.ok ? (o.detail.empty() ? std::string(msg::kCliLinkOk)
                                                        : msg::kCliLinkOk + ("; " + o.detail))
                                    : o.detail;
    return FormatText(msg::kCliLinkOutcome, o.link.c_str(), result.c_str(), o.bytes, o.seconds);
}

}  // namespace stampa::cli
