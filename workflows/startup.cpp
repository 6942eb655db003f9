/*
 * Starts and ends a session. StartUp records the working directory for the session and for the
 * port I/O driver, then binds the two runtime libraries; a partial binding is undone on failure.
 * At the end, CloseLink closes the port and, after a FLASH download, saves the FLASH list under a
 * record lock. ShutDown follows CloseLink by unloading the libraries in the reverse of their
 * binding order.
 */
#include "workflows/startup.h"

#include <cerrno>
#include <filesystem>

#include "common/language.h"
#include "common/messages.h"
#include "common/operator.h"
#include "common/record_lock.h"
#include "common/text_format.h"
#include "common/utf8_path.h"
#include "link/link_state.h"
#include "link/port.h"
#include "logos/stored_list.h"
#include "transfer/printer_holder.h"
#include "transfer/session.h"

#include "workflows/config_file.h"

namespace stampa {

bool BindRuntimeLibraries(const RuntimeLibraryFiles& files) {
    // Short-circuits, so the USB library is not tried when Pixmelt fails.
    return BindPixmelt(files.pixmelt) && BindUsbLibrary(files.usb);
}

void UnbindRuntimeLibraries() {
    UnbindUsbLibrary();
    UnbindPixmelt();
}

void ChooseLanguageAtStart() {
    // Takes no session, so the configuration is read with an empty directory argument.
    SetLanguage(LanguageFromEnvironment(ReadWorkingConfiguration({}).language));
}

bool StartUp(Session& session, const RuntimeLibraryFiles& files) {
    session.link.PrintDocInfo = DefaultPrintDocInfo();
    std::error_code error;
    session.logos.StartDirectory = Utf8Of(std::filesystem::current_path(error));
    session.link.parallel.workingFolder =
        session.logos.StartDirectory;  // the port I/O driver's files
    if (!BindRuntimeLibraries(files)) {
        // One library may be bound while the other failed, so both are released.
        UnbindRuntimeLibraries();
        ShowPlain(session.channel, msg::kLibrariesNotLoaded);
        return false;
    }
    return true;
}

bool MayShutDown(const Session& session) {
    if (!session.DownloadIdle) {
        ShowPlain(session.channel, msg::kDownloadRunning);
        return false;
    }
    return true;
}

bool SaveFlashList(const Session& session, const std::string& model,
                   const std::vector<std::string>& holders) {
    const std::string file = StoredLogoFileName(session.logos.StartDirectory, model);
    // This reason stands when the model names no file.
    std::string why = Localize(msg::kNotAModelName);
    if (!file.empty()) {
        // The list and its "unknown" mark change together, one process at a time.
        const RecordLock lock(file);
        // errno is cleared so that a failure reason comes from this save, not from an earlier
        // call.
        errno = 0;
        if (lock.Held() && SaveLogoList(session.logos, file) == 1) {
            // The list is true again for the printers that took it.
            for (const std::string& holder :
                 holders.empty() ? std::vector{KnownRecordHolder(session)} : holders)
                ForgetFlashUnknown(session.logos.StartDirectory, model, holder);
            return true;
        }
        // A lock that was not held takes precedence over a write failure as the reason.
        why = !lock.Held() ? lock.Reason() : WrittenOrFailed(file, false, errno).reason;
    }
    ShowInformation(
        session.channel,
        FormatText(msg::kFlashListNotSaved, (file.empty() ? model : file).c_str(), why.c_str()));
    return false;
}

void CloseLink(Session& session) {
    PortClose(session.link.PortHandle, static_cast<PortKindValue>(session.link.PortKind.load()));
    // Reset so that later code sees no open port.
    session.link.PortHandle = kNoHandle;
    // Saving needs a model name, because the file is named after it.
    if (session.FlashDownloaded && !session.logos.PrinterModel.empty())
        SaveFlashList(session, session.logos.PrinterModel);
}

void ShutDown(Session& session) {
    CloseLink(session);
    UnbindRuntimeLibraries();
}

}  // namespace stampa
