/*
 * Keeps the reported NV keys and their record entries under one mutex, so one thread can replace
 * them while another reads. Each getter returns a copy taken under the lock, never a reference
 * into the guarded state.
 */
#include "transfer/known_printer.h"

namespace stampa {

std::optional<std::vector<std::string>> KnownPrinter::PrinterNvKeys() const {
    std::lock_guard lock(mutex_);
    return printerKeys_;
}

void KnownPrinter::SetPrinterNvKeys(std::optional<std::vector<std::string>> keys) {
    std::lock_guard lock(mutex_);
    printerKeys_ = std::move(keys);
}

std::map<std::string, NvSentLogo> KnownPrinter::PrinterNvLogos() const {
    std::lock_guard lock(mutex_);
    return printerLogos_;
}

void KnownPrinter::SetPrinterNvLogos(std::map<std::string, NvSentLogo> logos) {
    std::lock_guard lock(mutex_);
    printerLogos_ = std::move(logos);
}

void KnownPrinter::ForgetPrinterNvKeys(const std::function<bool(const std::string&)>& gone) {
    std::lock_guard lock(mutex_);
    // An unknown key list (nullopt) stays unknown instead of becoming an empty list.
    if (printerKeys_)
        std::erase_if(*printerKeys_, gone);
}

}  // namespace stampa
