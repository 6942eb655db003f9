// What a session has learned of the printer on its open link: who it said it
// is, its NV graphics' capacity, the keys it reported and what the record of
// what was sent says they hold. Forgotten with the connection. The keys and
// their logos are read and written under a lock of their own (the download
// worker writes them, the pages read them).
#pragma once

#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "logos/nv_sent.h"
#include "transfer/printer_identity.h"

namespace stampa {

class KnownPrinter {
  public:
    // The printer's NV graphics capacity and what is free of it, in bytes, as
    // it answered on this connection; -1 while not known.
    std::atomic<long long> NvCapacityTotal{-1};
    std::atomic<long long> NvCapacityFree{-1};

    // Who the printer on the open link said it is (GS I), where it was asked;
    // nullopt: not asked on this connection. Written and read on the
    // user-interface thread.
    std::optional<PrinterIdentity> Identity;

    // The keys of the NV graphics the printer reported when last asked on
    // this connection; nullopt: not known (no answer, a new connection).
    std::optional<std::vector<std::string>> PrinterNvKeys() const;
    void SetPrinterNvKeys(std::optional<std::vector<std::string>> keys);
    // What the record of what was sent (logos/nv_sent.h) says this printer
    // holds, by key, read when its keys were: the names its keys are shown by.
    std::map<std::string, NvSentLogo> PrinterNvLogos() const;
    void SetPrinterNvLogos(std::map<std::string, NvSentLogo> logos);
    // Drops the reported keys for which `gone` holds (after deletes).
    void ForgetPrinterNvKeys(const std::function<bool(const std::string&)>& gone);

  private:
    mutable std::mutex mutex_;
    std::optional<std::vector<std::string>> printerKeys_;
    std::map<std::string, NvSentLogo> printerLogos_;
};

}  // namespace stampa
