/*
 * Sends a test print's logos over an open port. Each picture, read beforehand by
 * ReadTestPrintImages, becomes the family's picture commands and is sent after its caption or
 * numbered label and its alignment, followed by a line feed. After the last logo, alignment
 * returns to Left, the paper is optionally cut and the port is flushed. RunTestPrint checks that
 * every logo has its picture and reports any failed send as a link fault.
 */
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
    // A caption counts as sent only when both the text and its line feed went; a SendLineFeed
    // result of 0 is a failure.
    return Send(handle, caption) && SendLineFeed(handle) != 0;
}

// The picture's commands in the family's language.
std::optional<std::vector<Bytes>> PictureCommands(const FamilyCommands& family,
                                                  const RowImage& image, int mode) {
    return family.picture({image.rowBytes, image.height, image.data.data()}, mode);
}

bool SendAll(PortHandleValue handle, const TestPrintRequest& request) {
    const FamilyCommands& family = CommandsOf(request.family);
    const std::vector<TestPrintLogo>& logos = request.logos;
    const std::vector<RowImage>& images = request.images;
    const int mode = request.mode;
    const LogoAlign align = request.align;
    for (std::size_t i = 0; i < images.size(); ++i) {
        if (!logos[i].caption.empty() && !SendCaption(handle, logos[i].caption))
            return false;
        // The label goes only above logos without a caption and is numbered from 1, so index 0
        // prints as logo 1.
        if (request.label && logos[i].caption.empty() &&
            (!SendLogoLabel(handle, static_cast<int>(i) + 1) || SendLineFeed(handle) == 0))
            return false;
        // Left sends no command; any other alignment is sent before every logo and set back to
        // Left once after the loop.
        if (align != LogoAlign::Left && !Send(handle, family.alignment(align)))
            return false;
        const auto bands = PictureCommands(family, images[i], mode);
        // A picture no command can carry stops the print, and the logos before it have already
        // been sent.
        if (!bands)
            return false;
        for (const Bytes& band : *bands)
            if (!Send(handle, band))
                return false;
        if (SendLineFeed(handle) == 0)
            return false;
    }
    if (align != LogoAlign::Left && !Send(handle, family.alignment(LogoAlign::Left)))
        return false;
    // The receipt is finished: fed past the cutter and cut, not left inside.
    if (request.cut && !Send(handle, family.feedAndCut()))
        return false;
    return PortFlush(handle) != 0;
}

}  // namespace

std::optional<std::vector<Bytes>> RasterBands(const RowImage& image, int mode) {
    // Always uses the ESC/POS commands, whatever family a request names.
    return PictureCommands(CommandsOf(PrinterFamily::EscPos), image, mode);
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
    // Mismatched lists are refused before any byte is sent, which also keeps SendAll's logos[i] in
    // range.
    if (request.images.size() != request.logos.size())
        return JobErrorAt(handle, JobFault::Refused, {JobStage::Sending});
    if (!SendAll(handle, request))
        return JobErrorAt(handle, JobFault::Link, {JobStage::Sending});
    return {};
}

}  // namespace stampa
