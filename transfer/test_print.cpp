#include "transfer/test_print.h"

#include <algorithm>

#include "link/port.h"
#include "link/send.h"
#include "link/senders.h"
#include "transfer/job_failure.h"
#include "transfer/print_job.h"

namespace stampa {
namespace {

bool SendCaption(PortHandleValue handle, const std::string& caption) {
    return Send(handle, caption) && SendLineFeed(handle) != 0;
}

bool SendAll(PortHandleValue handle, const std::vector<TestPrintLogo>& logos,
             const std::vector<RowImage>& images, int mode, bool label, bool cut, LogoAlign align) {
    for (std::size_t i = 0; i < images.size(); ++i) {
        if (!logos[i].caption.empty() && !SendCaption(handle, logos[i].caption))
            return false;
        if (label && logos[i].caption.empty() &&
            (!SendLogoLabel(handle, static_cast<int>(i) + 1) || SendLineFeed(handle) == 0))
            return false;
        if (align != LogoAlign::Left && SendJustification(handle, align) == 0)
            return false;
        const auto bands = RasterBands(images[i], mode);
        if (!bands)
            return false;
        for (const Bytes& band : *bands)
            if (!Send(handle, band))
                return false;
        if (SendLineFeed(handle) == 0)
            return false;
    }
    if (align != LogoAlign::Left && SendJustification(handle, LogoAlign::Left) == 0)
        return false;
    // The receipt is finished: fed past the cutter and cut, not left inside.
    if (cut && !Send(handle, FeedAndCutCommand()))
        return false;
    return PortFlush(handle) != 0;
}

}  // namespace

std::optional<std::vector<Bytes>> RasterBands(const RowImage& image, int mode) {
    std::vector<Bytes> bands;
    for (int top = 0; top < image.height; top += kMaxRasterBandRows) {
        const int rows = std::min(kMaxRasterBandRows, image.height - top);
        auto band = RasterBitImageHead(mode, image.rowBytes, rows);
        if (!band)
            return std::nullopt;
        const auto from = image.data.begin() + static_cast<long>(top) * image.rowBytes;
        band->insert(band->end(), from, from + static_cast<long>(rows) * image.rowBytes);
        bands.push_back(std::move(*band));
    }
    if (bands.empty())
        return std::nullopt;
    return bands;
}

std::optional<std::vector<RowImage>> ReadTestPrintImages(const std::vector<TestPrintLogo>& logos) {
    std::vector<RowImage> images;
    for (const TestPrintLogo& logo : logos) {
        auto image = LoadRowImage(logo.path);
        if (!image)
            return std::nullopt;
        images.push_back(std::move(*image));
    }
    return images;
}

JobError RunTestPrint(PortHandleValue handle, const TestPrintRequest& request) {
    if (request.images.size() != request.logos.size())
        return JobErrorAt(handle, JobFault::Refused, {JobStage::Sending});
    if (!SendAll(handle, request.logos, request.images, request.mode, request.label, request.cut,
                 request.align))
        return JobErrorAt(handle, JobFault::Link, {JobStage::Sending});
    return {};
}

}  // namespace stampa
