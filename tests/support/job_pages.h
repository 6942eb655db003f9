// Pages for the jobs in tests: they keep what the jobs set and offer the
// choices a test makes.
#pragma once

#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "transfer/job_progress.h"
#include "workflows/download.h"
#include "workflows/print.h"

namespace stampa::test {

// A download's progress as a page shows it, kept; and the page's choice.
class RecordingDownloadPage final : public JobProgress {
  public:
    explicit RecordingDownloadPage(stampa::Memory memory = kFlashMemory) : memory_(memory) {}
    bool replaceAllNv = false;
    DownloadChoice Choice() const {
        return {memory_, replaceAllNv ? NvStrategy::ReplaceAll : NvStrategy::Sync};
    }
    void Running(bool running) override {
        const bool enabled = !running;
        std::lock_guard lock(mutex_);
        enabled_ = enabled;
        events_.push_back(enabled ? "enabled" : "disabled");
    }
    void Text(const std::string& text) override {
        std::lock_guard lock(mutex_);
        status_ = text;
        events_.push_back("status " + text);
    }
    void Range(int low, int high) override {
        std::lock_guard lock(mutex_);
        events_.push_back("range " + std::to_string(low) + ".." + std::to_string(high));
    }
    void Step(int position) override {
        std::lock_guard lock(mutex_);
        position_ = position;
        positions_.push_back(position);
    }

    void Bytes(long long sent, long long total) override {
        std::lock_guard lock(mutex_);
        bytes_.push_back({sent, total});
    }

    // What Bytes told, in order: (sent, total).
    std::vector<std::pair<long long, long long>> BytesSent() const {
        std::lock_guard lock(mutex_);
        return bytes_;
    }

    bool Enabled() const {
        std::lock_guard lock(mutex_);
        return enabled_;
    }
    std::string Status() const {
        std::lock_guard lock(mutex_);
        return status_;
    }
    int Position() const {
        std::lock_guard lock(mutex_);
        return position_;
    }
    std::vector<int> Positions() const {
        std::lock_guard lock(mutex_);
        return positions_;
    }
    std::vector<std::string> Events() const {
        std::lock_guard lock(mutex_);
        return events_;
    }

  private:
    mutable std::mutex mutex_;
    stampa::Memory memory_;
    bool enabled_ = true;
    std::string status_;
    int position_ = 0;
    std::vector<int> positions_;
    std::vector<std::pair<long long, long long>> bytes_;
    std::vector<std::string> events_;
};

// The download button of a page with `page`'s choice.
inline void StartDownload(Session& session, RecordingDownloadPage& page) {
    stampa::StartDownload(session, page.Choice(), page);
}

// The print page's choices, and its button as a print turns it off and on.
struct FakePrintPage final : public JobProgress {
    int range = kPrintAll;
    stampa::Memory memory = kFlashMemory;
    int scaling = 0;
    bool label = false;
    LogoAlign align = LogoAlign::Left;
    std::vector<int> rows;
    bool enabled = true;
    int disabledTimes = 0;

    PrintChoice Choice() const { return {range, memory, scaling, label, align, rows}; }
    void Running(bool running) override {
        enabled = !running;
        if (running)
            ++disabledTimes;
    }
};

// The print button of a page with `page`'s choices.
inline void PrintLogos(Session& session, FakePrintPage& page) {
    stampa::PrintLogos(session, page.Choice(), page);
}

}  // namespace stampa::test
