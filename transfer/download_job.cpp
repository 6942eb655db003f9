#include "transfer/download_job.h"

#include <thread>

#include "common/language.h"
#include "common/messages.h"
#include "common/operator.h"
#include "common/outcome.h"
#include "common/text_format.h"
#include "link/port.h"
#include "link/send.h"
#include "logos/bitmap_reader.h"
#include "logos/column_image.h"
#include "logos/logo_store.h"
#include "logos/nv_list.h"
#include "logos/nv_sent.h"
#include "logos/stored_list.h"
#include "pixmelt/pixmelt_binding.h"
#include "protocol/commands.h"
#include "transfer/auto_logo.h"
#include "transfer/conversion_choice.h"
#include "transfer/job_failure.h"
#include "transfer/memory.h"
#include "transfer/nv_download.h"
#include "transfer/paper_width.h"
#include "transfer/printer_holder.h"
#include "transfer/printer_queries.h"

namespace stampa {
namespace {

// A capacity refusal with its numbers on a line of their own under it.
std::string OverCapacityText(const char* refusal, long long total, long long limit) {
    return std::string(Localize(refusal)) + "\n" +
           FormatText(msg::kTotalAgainstLimitFormat, total, limit);
}

// Ends the job after a failure: the page back to its idle state, nothing recorded.
void FailDownload(Session& session, IDownloadPage& page, bool showStatus, JobPlace place,
                  const char* why = msg::kCommunicationFailed) {
    if (why == msg::kCommunicationFailed) {
        ShowJobFailure(session, why, place);
    } else {
        ShowWarning(session, why);
        ReportOutcome(session, msg::kOutcomeFailed);
    }
    if (showStatus) {
        page.SetStatusText(msg::kDownloadProgress);
    }
    page.SetDownloadEnabled(true);
    if (showStatus) {
        page.SetProgressPosition(0);
    }
    // The spooler document is ended even when the job stopped for another
    // reason than a failed write (which has closed the printer already).
    if (IsDriverConnection(session.PortHandle)) {
        PortEndDocument(session.PortHandle);
    }
    session.DownloadIdle = true;
}

}  // namespace

void ConvertIfTrueColor(Session& session, int position) {
    if (!IsTrueColorBitmap(session.SelectedLogos.GetConvertedPath(position), session)) {
        return;
    }
    const LogoEntry logo = session.SelectedLogos.GetEntry(position);
    const PixmeltConversion conversion =
        ConvertBitmap(logo.path, ConversionFor(session, logo, std::nullopt));
    session.SelectedLogos.SetConvertedPath(position, conversion.outputPath);
}

namespace {

// What the memory holds now: the logos sent.
void RecordDownload(Session& session, const MemoryDescriptor& d) {
    CopyLogoList(session.SelectedLogos, session.*d.held);
    session.*d.downloaded = true;
    if (d.storedFile != nullptr)
        session.StoredFlashUnknown = false;  // the mark goes when the list is written
}

// Tells the page the bytes of this download the link has taken, as it takes
// them. A link with a queue of its own (the network) may take them all long
// before the printer has: the page shows the last byte only after the flush.
class ByteProgress {
  public:
    ByteProgress(IDownloadPage& page, PortHandleValue handle, long long total)
        : page_(page),
          handle_(handle),
          total_(std::max(total, 1LL)),
          before_(PortBytesWritten(handle)) {
        PortWatchWrites(handle, [this](long long written) {
            page_.SetBytesSent(std::min(written - before_, total_ - 1), total_);
        });
    }
    ~ByteProgress() { PortWatchWrites(handle_, {}); }
    ByteProgress(const ByteProgress&) = delete;
    ByteProgress& operator=(const ByteProgress&) = delete;
    void Delivered() { page_.SetBytesSent(total_, total_); }

  private:
    IDownloadPage& page_;
    PortHandleValue handle_;
    long long total_;
    long long before_;
};

// When the first byte went out, and how many had gone before it.
struct Sending {
    explicit Sending(PortHandleValue handle) : bytesBefore(PortBytesWritten(handle)) {}
    std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now();
    long long bytesBefore;
};

// The end of a download that went through: the page idle again, the speed
// kept for the estimate, the outcome reported, the spooler document ended.
// `report`, when given, is said instead of "已下载 N 个位图到 …".
void FinishDownload(Session& session, IDownloadPage& page, PortHandleValue handle, Memory memory,
                    const Sending& sending, const std::string& more = {},
                    const std::optional<std::string>& report = std::nullopt) {
    page.SetStatusText(msg::kDownloadProgress);
    page.SetDownloadEnabled(true);
    std::this_thread::sleep_for(session.Pauses().beforeProgressReset);
    page.SetProgressPosition(0);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - sending.started;
    if (const auto connection = FindConnection(handle)) {
        session.RecordThroughput(connection->Kind(), PortBytesWritten(handle) - sending.bytesBefore,
                                 took.count());
    }
    ReportOutcome(session, report.value_or(FormatText(
                               CountedText(msg::kDownloadedFormat, session.SelectedLogos.Count()),
                               session.SelectedLogos.Count(), TextsOf(memory).name,
                               KiloBytes(session.SelectedBytes), took.count())) +
                               more);
    session.DownloadIdle = true;
    session.PrintNoticePending = true;
    if (IsDriverConnection(handle) && PortEndDocument(handle) == 0) {
        PortClose(handle);
    }
}

void RunJob(Session& session, IDownloadPage& page, Memory memory) {
    const MemoryDescriptor& d = Describe(memory);
    const PortHandleValue handle = session.PortHandle;
    const int n = session.SelectedLogos.Count();
    page.SetProgressRange(0, 2 * n);
    ByteProgress progress(page, handle,
                          DownloadStreamBytes(memory, session.SelectedLogos.Entries()));
    if (d.opening != nullptr) {
        std::this_thread::sleep_for(session.Pauses().beforeFlashHeader);
        const auto opening = d.opening(n);
        if (!opening || !Send(handle, *opening)) {
            FailDownload(session, page, false, {JobStage::SendingLogo, 1, n});
            return;
        }
    }
    session.DownloadIdle = false;
    const Sending sending(handle);
    for (int i = 0; i < n; ++i) {
        page.SetProgressPosition(2 * i + 1);
        page.SetStatusText(msg::kDownloadingLogo + session.SelectedLogos.GetName(i));
        ConvertIfTrueColor(session, i);
        if (!d.sendLogo(handle, session.SelectedLogos.GetConvertedPath(i), i)) {
            FailDownload(session, page, true, {JobStage::SendingLogo, i + 1, n});
            return;
        }
        page.SetProgressPosition(2 * i + 2);
    }
    // Downloaded only once the printer has taken every byte (a network
    // printer's queue has emptied); other links delivered them with the writes.
    if (PortFlush(handle) == 0) {
        FailDownload(session, page, true, {JobStage::Finishing});
        return;
    }
    progress.Delivered();
    RecordDownload(session, d);
    FinishDownload(session, page, handle, memory, sending);
}

// NV's free space after a download wrote to it, where the printer tells.
void RefreshFreeNvCapacity(Session& session, PortHandleValue handle) {
    long long free = 0;
    if (session.NvCapacityTotal >= 0 && PortCanRead(handle) &&
        QueryNvCapacity(handle, true, free) == QueryResult::Answered)
        session.NvCapacityFree = free;
}

// An NV download: the plan's writes, then — where the printer's keys were
// read — the check that it holds every logo, and the record of what it holds.
void RunNvJob(Session& session, IDownloadPage& page, NvPlan plan) {
    const PortHandleValue handle = session.PortHandle;
    const int n = session.SelectedLogos.Count();
    page.SetProgressRange(0, 2 * n);
    // No pause before the first NV write: the wait before FS q is FLASH's own,
    // and GS ( L asks none; an NV download runs at the link's speed.
    const Sending sending(handle);
    ByteProgress progress(page, handle, NvStreamBytes(plan));
    int sendingLogo = 0;  // where a failed write stopped
    const bool sent = SendNvPlan(session, handle, plan, [&session, &page, &sendingLogo](int i) {
        sendingLogo = i;
        if (i > 0)
            page.SetProgressPosition(2 * i);
        page.SetProgressPosition(2 * i + 1);
        page.SetStatusText(msg::kDownloadingLogo + session.SelectedLogos.GetName(i));
    });
    if (!sent || PortFlush(handle) == 0) {
        FailDownload(session, page, n > 0 && sent,
                     sent ? JobPlace{JobStage::Finishing}
                          : JobPlace{JobStage::SendingLogo, sendingLogo + 1, n});
        return;
    }
    page.SetProgressPosition(2 * n);
    progress.Delivered();
    std::vector<std::string> missing;
    if (const QueryResult checked =
            plan.checkAfterWrites ? MissingNvKeys(handle, plan, missing) : QueryResult::Answered;
        checked != QueryResult::Answered) {
        // The printer no longer answers, or with what cannot be understood:
        // nothing is recorded, the keys stay forgotten.
        FailDownload(session, page, true, {JobStage::WaitingForAnswer},
                     checked == QueryResult::Garbled ? msg::kPrinterAnswerGarbled
                                                     : msg::kCommunicationFailed);
        return;
    }
    // A file that cannot be written is reported; the printer holds the logos all the same.
    RecordAutoLogoCancels(session, plan.autoLogoCancels);
    RecordNvDownloadPlan(session, plan, missing, session.KeepNvListFile);
    if (!missing.empty()) {
        ShowWarning(session, msg::kNvNotAllKept);
        ReportOutcome(session, msg::kOutcomeFailed);
        page.SetStatusText(msg::kDownloadProgress);
        page.SetDownloadEnabled(true);
        page.SetProgressPosition(0);
        session.DownloadIdle = true;
        return;
    }
    session.NvDownloaded = true;
    RefreshFreeNvCapacity(session, handle);
    session.SetLastNvWrites({plan.Defined(), plan.Unchanged(), plan.Deleted(), plan.NvWrites()});
    // A download that found every logo in place wrote nothing, and says so.
    std::optional<std::string> report;
    if (plan.NvWrites() == 0)
        report =
            FormatText(CountedText(msg::kNvNothingWritten, plan.Unchanged()), plan.Unchanged());
    FinishDownload(session, page, handle, kNvMemory, sending,
                   Localize(msg::kOutcomePartSeparator) + NvPlanSummary(plan), report);
}

// Header and data of one logo, or nothing when the file cannot be sent.
std::optional<ColumnImage> ReadLogo(PortHandleValue handle, const std::string& path, bool flash) {
    if (handle == kNoHandle) {
        return std::nullopt;
    }
    auto image = LoadColumnImage(path);
    if (!image) {
        return std::nullopt;
    }
    if (flash ? !FitsFlashCommand(image->stride, image->bands)
              : !FitsRamCommand(image->stride, image->bands)) {
        return std::nullopt;
    }
    return image;
}

}  // namespace

long long DownloadStreamBytes(Memory memory, const std::vector<LogoEntry>& logos) {
    const MemoryDescriptor& d = Describe(memory);
    long long bytes = d.openingBytes;  // NV: every logo, none unchanged
    for (const LogoEntry& e : logos)
        bytes += d.downloadBytes(e);
    return bytes;
}

bool SendFlashLogo(PortHandleValue handle, const std::string& path) {
    const auto image = ReadLogo(handle, path, true);
    if (!image) {
        return false;
    }
    const auto header = FlashLogoHeader(image->stride, image->bands);
    const bool headerSent = header && Send(handle, *header);
    const bool dataSent = Send(handle, image->data).ok;
    return headerSent && dataSent;
}

bool SendRamLogo(PortHandleValue handle, const std::string& path, int number) {
    const auto select = SelectRamLogoCommand(number);
    if (!select) {
        return false;
    }
    const auto image = ReadLogo(handle, path, false);
    if (!image) {
        return false;
    }
    const auto define = DefineRamLogoCommand(image->stride, image->bands);
    const bool selected = Send(handle, *select).ok;
    const bool defined = define && Send(handle, *define);
    const bool dataSent = Send(handle, image->data).ok;
    return selected && defined && dataSent;
}

DownloadLimitProblem DownloadLimitsProblem(const Session& session, Memory memory) {
    const MemoryDescriptor& d = Describe(memory);
    const int n = session.SelectedCount;
    if (n < 1)
        return {};
    // FLASH and RAM: size before count, strictly greater than the limit. NV
    // graphics: the count alone; their capacity is the printer's to tell.
    if (!d.addressedByKey) {
        const std::int64_t total = CapacityUse(d, n, session.SelectedBytes);
        if (total > d.capacity)
            return {OverCapacityText(n == 1 ? msg::kLogoTooLarge : msg::kLogosTooLarge, total,
                                     d.capacity),
                    false};
    }
    if (n > d.mostLogos)
        return {Localize(d.texts.holdsNoMore), true};
    // A logo the command cannot describe is refused before anything is sent.
    for (const LogoEntry& e : session.SelectedLogos.Entries()) {
        if (!d.fitsCommand(e.width, e.height))
            return {Localize(msg::kLogoTooLarge), false};
    }
    return {};
}

bool DownloadLimitsHold(Session& session, Memory memory) {
    if (session.SelectedCount < 1) {
        ShowInformation(session, msg::kSelectLogosFirst);
        return false;
    }
    const DownloadLimitProblem problem = DownloadLimitsProblem(session, memory);
    if (!problem.text.empty())
        ShowExclamation(session, problem.text);  // a refusal that stops the job
    return problem.text.empty();
}

std::optional<DownloadPlan> PlanDownload(Session& session, Memory memory, bool replaceAll) {
    if (!session.PortConfigured) {
        ShowInformation(session, msg::kConfigurePortFirst);
        return std::nullopt;
    }
    // Every limit before the question: nothing is asked that is then refused;
    // the width question before the continue question, for every memory. Its
    // "适合纸宽" fits the wide logos, which are then checked again at their new sizes.
    if (!DownloadLimitsHold(session, memory))
        return std::nullopt;
    switch (
        AskAboutWidths(session, WiderThanPaper(session, session.SelectedLogos.Entries()), true)) {
        case WidthAnswer::Stop:
            return std::nullopt;
        case WidthAnswer::Fit:
            if (!FitWidePickedLogos(session) || !DownloadLimitsHold(session, memory))
                return std::nullopt;
            break;
        case WidthAnswer::Go:
            break;
    }
    DownloadPlan plan;
    plan.memory = memory;
    plan.logos = session.SelectedLogos.Count();
    if (!Describe(memory).addressedByKey) {
        plan.bytes = DownloadStreamBytes(memory, session.SelectedLogos.Entries());
        return plan;
    }
    // NV graphics: the plan asks the printer what it holds.
    NvPlan nv = PrepareNvDownload(session, session.PortHandle, replaceAll);
    if (nv.printerNotUnderstood) {  // nothing sent, nothing recorded
        ShowWarning(session, msg::kPrinterAnswerGarbled);
        ReportOutcome(session, msg::kOutcomeFailed);
        return std::nullopt;
    }
    if (!nv.fits) {
        // What the definitions take against what the printer said it has room for.
        const long long free = session.NvCapacityFree;
        const long long room = nv.replaceAll || free < 0 ? session.NvCapacityTotal.load() : free;
        ShowExclamation(session, OverCapacityText(msg::kLogosTooLarge, nv.bytesSent, room));
        return std::nullopt;
    }
    plan.bytes = NvStreamBytes(nv);
    plan.nv = std::move(nv);
    return plan;
}

std::string DownloadQuestion(const DownloadPlan& plan) {
    if (!plan.nv)
        return Localize(Describe(plan.memory).texts.downloadQuestion);
    const NvPlan& nv = *plan.nv;
    // Where the printer told what it holds, the question says what changes;
    // an automatic logo it touches first of all.
    return nv.autoLogoWarnings +
           (nv.printerKnown
                ? FormatText(CountedText(msg::kAskDownloadNvPlan, nv.NvWrites()), nv.NvWrites(),
                             nv.Defined(), nv.Deleted(), nv.Unchanged())
                : FormatText(CountedText(msg::kAskDownloadNvWrites, nv.NvWrites()), nv.NvWrites()));
}

namespace {

// NV graphics, after the question: each forgets, merged under the files'
// locks, what it is about to write, so no link's record outlives a half download.
bool ForgetBeforeWriting(Session& session, const NvPlan& plan) {
    if (const RecordWrite forgotten =
            ForgetWhatThePlanWrites(plan, session.StartDirectory, session.PrinterModel);
        !forgotten.ok) {
        ShowInformation(session, FormatText(msg::kNvListNotSaved, forgotten.file.c_str(),
                                            forgotten.reason.c_str()));
        return false;
    }
    ForgetNvNumbers(session, NvNumbersThePlanWrites(plan));  // the pages name them no more
    return true;
}

}  // namespace

void StartDownload(Session& session, IDownloadPage& page) {
    const Memory memory = page.Memory();
    const MemoryDescriptor& d = Describe(memory);
    std::optional<DownloadPlan> planned = PlanDownload(session, memory, page.ReplaceAllNv());
    if (!planned || !AskOkCancel(session, DownloadQuestion(*planned)) ||
        (planned->nv && !ForgetBeforeWriting(session, *planned->nv)))
        return;
    std::optional<NvPlan> plan = std::move(planned->nv);
    // Before the first byte: the printer's FLASH is unknown until the download
    // completes, so a killed or failed one leaves no list that lies for it.
    if (d.storedFile != nullptr && !session.PrinterModel.empty()) {
        if (const RecordWrite marked = MarkFlashUnknown(
                session.StartDirectory, session.PrinterModel, AskRecordHolder(session));
            !marked.ok) {
            ShowInformation(session, FormatText(msg::kFlashNotMarked, marked.file.c_str(),
                                                marked.reason.c_str()));
            return;
        }
        // From here until the download completes, neither the stored list nor
        // an earlier download of this run says what the FLASH holds.
        session.StoredFlashUnknown = true;
        session.FlashDownloaded = false;
    }
    page.SetDownloadEnabled(false);
    if (IsDriverConnection(session.PortHandle)) {
        if (PortStartDocument(session.PortHandle, session.PrintDocInfo) == 0) {
            PortClose(session.PortHandle);
            page.SetDownloadEnabled(true);
            return;
        }
        if (d.endsPrintNotice) {
            session.PrintNoticePending = false;
        }
    }
    // Marked busy before the worker starts, so no print can slip in while the
    // job waits before its first byte.
    session.DownloadIdle = false;
    if (plan) {
        session.Worker().Start(
            [&session, &page, nv = std::move(*plan)] { RunNvJob(session, page, nv); });
    } else {
        session.Worker().Start([&session, &page, memory] { RunJob(session, page, memory); });
    }
}

bool WaitForDownload(Session& session) {
    session.Worker().WaitForEnd();
    return true;
}

bool WaitForDownload(Session& session, std::chrono::milliseconds limit) {
    return session.Worker().Wait(limit);
}

}  // namespace stampa
