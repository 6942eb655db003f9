#include "transfer/download_run.h"

#include <algorithm>
#include <thread>

#include "common/messages.h"
#include "link/port.h"
#include "link/send.h"
#include "logos/column_image.h"
#include "protocol/commands.h"
#include "transfer/nv_download.h"
#include "transfer/printer_queries.h"

namespace stampa {
namespace {

// Tells the progress the bytes of this download the link has taken, as it
// takes them. A link with a queue of its own (the network) may take them all
// long before the printer has: the last byte is told only after the flush.
class ByteProgress {
  public:
    ByteProgress(JobProgress& progress, PortHandleValue handle, long long total)
        : progress_(progress),
          handle_(handle),
          total_(std::max(total, 1LL)),
          before_(PortBytesWritten(handle)) {
        PortWatchWrites(handle, [this](long long written) {
            progress_.Bytes(std::min(written - before_, total_ - 1), total_);
        });
    }
    ~ByteProgress() { PortWatchWrites(handle_, {}); }
    ByteProgress(const ByteProgress&) = delete;
    ByteProgress& operator=(const ByteProgress&) = delete;
    void Delivered() { progress_.Bytes(total_, total_); }

  private:
    JobProgress& progress_;
    PortHandleValue handle_;
    long long total_;
    long long before_;
};

// From the first byte of the logos to the last delivered: the bytes and the
// time, for the estimate of the next download over this kind of link.
class Sending {
  public:
    Sending(PortHandleValue handle, DownloadResult& result)
        : handle_(handle), result_(result), before_(PortBytesWritten(handle)) {
        if (const auto connection = FindConnection(handle))
            result.linkKind = connection->Kind();
    }
    void Delivered() {
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - started_;
        result_.seconds = took.count();
        result_.bytes = PortBytesWritten(handle_) - before_;
    }

  private:
    PortHandleValue handle_;
    DownloadResult& result_;
    long long before_;
    std::chrono::steady_clock::time_point started_ = std::chrono::steady_clock::now();
};

DownloadResult Failed(DownloadResult result, PortHandleValue handle, JobFault fault,
                      JobPlace place) {
    result.error = JobErrorAt(handle, fault, place);
    return result;
}

// FLASH and RAM: every logo, rewritten whole.
DownloadResult RunNumbered(PortHandleValue handle, const DownloadRequest& request,
                           JobProgress& progress, DownloadResult result) {
    const MemoryDescriptor& d = Describe(request.memory);
    const FamilyCommands& family = CommandsOf(request.family);
    const int n = static_cast<int>(request.logos.size());
    const Bytes after = d.opening != nullptr ? family.afterRegistration() : Bytes{};
    progress.Range(0, 2 * n);
    ByteProgress bytes(
        progress, handle,
        DownloadStreamBytes(request.memory, request.logos) + static_cast<long long>(after.size()));
    if (d.opening != nullptr) {
        std::this_thread::sleep_for(request.pauses.beforeFlashHeader);
        const auto opening = d.opening(family, n);
        if (!opening || !Send(handle, *opening))
            return Failed(std::move(result), handle, JobFault::Link, {JobStage::SendingLogo, 1, n});
    }
    Sending sending(handle, result);
    result.stepped = n > 0;
    for (int i = 0; i < n; ++i) {
        const LogoEntry& logo = request.logos[static_cast<std::size_t>(i)];
        progress.Step(2 * i + 1);
        progress.Text(msg::kDownloadingLogo + logo.name);
        if (!d.sendLogo(handle, logo.convertedPath, i))
            return Failed(std::move(result), handle, JobFault::Link,
                          {JobStage::SendingLogo, i + 1, n});
        progress.Step(2 * i + 2);
    }
    if (!after.empty() && !Send(handle, after))
        return Failed(std::move(result), handle, JobFault::Link, {JobStage::Finishing});
    // Downloaded only once the printer has taken every byte (a network
    // printer's queue has emptied); other links delivered them with the writes.
    if (PortFlush(handle) == 0)
        return Failed(std::move(result), handle, JobFault::Link, {JobStage::Finishing});
    bytes.Delivered();
    sending.Delivered();
    return result;
}

// NV graphics: the plan's writes, then — where the printer's keys were read —
// the check that it holds every logo, and its free space.
DownloadResult RunNv(PortHandleValue handle, const DownloadRequest& request, JobProgress& progress,
                     DownloadResult result) {
    const int n = static_cast<int>(request.logos.size());
    progress.Range(0, 2 * n);
    // No pause before the first NV write: the wait before FS q is FLASH's own,
    // and GS ( L asks none; an NV download runs at the link's speed.
    Sending sending(handle, result);
    NvPlan& plan = *result.nv;
    ByteProgress bytes(progress, handle, NvStreamBytes(plan));
    int sendingLogo = 0;  // where a failed write stopped
    const bool sent = SendNvPlan(
        request.logos, handle, plan, [&request, &progress, &sendingLogo, &result](int i) {
            sendingLogo = i;
            result.stepped = true;
            if (i > 0)
                progress.Step(2 * i);
            progress.Step(2 * i + 1);
            progress.Text(msg::kDownloadingLogo + request.logos[static_cast<std::size_t>(i)].name);
        });
    if (!sent)
        return Failed(std::move(result), handle, JobFault::Link,
                      {JobStage::SendingLogo, sendingLogo + 1, n});
    if (PortFlush(handle) == 0)
        return Failed(std::move(result), handle, JobFault::Link, {JobStage::Finishing});
    progress.Step(2 * n);
    bytes.Delivered();
    if (plan.checkAfterWrites) {
        // The printer no longer answers, or with what cannot be understood:
        // the keys stay forgotten.
        if (const QueryResult checked = MissingNvKeys(handle, plan, result.missingKeys);
            checked != QueryResult::Answered)
            return Failed(std::move(result), handle,
                          checked == QueryResult::Garbled ? JobFault::Garbled : JobFault::Link,
                          {JobStage::WaitingForAnswer});
    }
    if (!result.missingKeys.empty()) {
        result.error = {JobFault::NotAllKept, {JobStage::Finishing}, {}, true};
        return result;
    }
    long long free = 0;
    if (request.askNvFreeAfter && PortCanRead(handle) &&
        QueryNvCapacity(handle, true, free) == QueryResult::Answered)
        result.nvFree = free;
    sending.Delivered();
    return result;
}

// Header and data of one logo, or nothing when the file cannot be sent.
std::optional<ColumnImage> ReadLogo(PortHandleValue handle, const std::string& path, bool flash) {
    if (handle == kNoHandle)
        return std::nullopt;
    auto image = LoadColumnImage(path);
    if (!image)
        return std::nullopt;
    if (flash ? !FitsFlashCommand(image->stride, image->bands)
              : !FitsRamCommand(image->stride, image->bands))
        return std::nullopt;
    return image;
}

}  // namespace

DownloadResult RunDownload(PortHandleValue handle, const DownloadRequest& request,
                           JobProgress& progress) {
    DownloadResult result;
    result.memory = request.memory;
    result.logos = request.logos;
    result.nv = request.nv;
    if (Describe(request.memory).addressedByKey && result.nv)
        return RunNv(handle, request, progress, std::move(result));
    return RunNumbered(handle, request, progress, std::move(result));
}

long long DownloadStreamBytes(Memory memory, const std::vector<LogoEntry>& logos) {
    const MemoryDescriptor& d = Describe(memory);
    long long bytes = d.openingBytes;  // NV: every logo, none unchanged
    for (const LogoEntry& e : logos)
        bytes += d.downloadBytes(e);
    return bytes;
}

bool SendFlashLogo(PortHandleValue handle, const std::string& path) {
    const auto image = ReadLogo(handle, path, true);
    if (!image)
        return false;
    const auto header = FlashLogoHeader(image->stride, image->bands);
    const bool headerSent = header && Send(handle, *header);
    const bool dataSent = Send(handle, image->data).ok;
    return headerSent && dataSent;
}

bool SendRamLogo(PortHandleValue handle, const std::string& path, int number) {
    const auto select = SelectRamLogoCommand(number);
    if (!select)
        return false;
    const auto image = ReadLogo(handle, path, false);
    if (!image)
        return false;
    const auto define = DefineRamLogoCommand(image->stride, image->bands);
    const bool selected = Send(handle, *select).ok;
    const bool defined = define && Send(handle, *define);
    const bool dataSent = Send(handle, image->data).ok;
    return selected && defined && dataSent;
}

}  // namespace stampa
