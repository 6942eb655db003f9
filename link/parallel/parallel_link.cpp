/*
 * Drives a parallel port byte by byte through a dynamically loaded port I/O library, and on
 * NT-family platforms first installs and starts that library's kernel driver as a service.
 * ParallelPortOpen maps the port name to a register base, builds a ParallelDriver, lets it repair
 * the driver files, open and load, then registers a ParallelTransport around it under
 * kParallelToken and tests the link. Writes pass from the transport to ParallelWrite and then
 * ParallelSendByte, all under the driver's recursive lock, and closing the transport runs
 * ParallelShutdown. The service steps share manager_, alreadyInstalled_ and alreadyRunning_, so
 * they must run in the order ParallelOpen uses, and shutdown undoes only what this driver itself
 * set up.
 */
#include "link/parallel/parallel_link.h"

#include <atomic>
#include <cerrno>
#include <filesystem>
#include <memory>
#include <mutex>
#include <thread>

#include "common/library_loader.h"
#include "common/text_format.h"
#include "common/utf8_path.h"
#include "link/link_error.h"
#include "link/port.h"
#include "link/senders.h"
#include "link/transport.h"
#include "protocol/commands.h"

namespace stampa {
namespace {

// Each of these twelve names must resolve in the library or loading fails, although only the
// byte-wide read and write are kept.
constexpr const char* const kPortIoNames[] = {
    "DlPortReadPortUchar",        "DlPortReadPortUshort",        "DlPortReadPortUlong",
    "DlPortWritePortUchar",       "DlPortWritePortUshort",       "DlPortWritePortUlong",
    "DlPortReadPortBufferUchar",  "DlPortReadPortBufferUshort",  "DlPortReadPortBufferUlong",
    "DlPortWritePortBufferUchar", "DlPortWritePortBufferUshort", "DlPortWritePortBufferUlong"};

constexpr char kServiceName[] = "DLPortIO";

// Builds the text kept in lastError_: step "DriverStart" with code 2 gives "DriverStart: Error
// #2".
std::string ErrorText(const char* step, int code) {
    return std::string(step) + ": Error #" + std::to_string(code);
}

// The link of the token: bytes go to the port registers through its driver.
class ParallelTransport final : public Transport {
  public:
    explicit ParallelTransport(std::shared_ptr<ParallelDriver> driver)
        : driver_(std::move(driver)) {}
    PortKindValue Kind() const override { return kParallelLink; }
    // Once the link test fails the transport reads as closed, so PortWrite, PortFlush and the
    // other port calls refuse it while its driver stays loaded.
    bool Closed() const override { return closed_ || testFailed_; }  // never waits
    // Success is reported as 1, not the byte count, and only when the driver took every byte; a
    // shorter count records the driver's reason on the transport.
    int Write(const unsigned char* bytes, int length) override {
        if (Closed())
            return 0;
        try {
            LinkError why;
            if (driver_->ParallelWrite(bytes, length, &why) == length)
                return 1;
            NoteError(why);
            return 0;
        } catch (...) {
            return 0;  // a fault raised during the port I/O is a failed write
        }
    }
    // Shuts the driver down and marks the transport closed; the result is 1 even when the shutdown
    // stopped early and left the driver loaded.
    int Close() override {
        driver_->ParallelShutdown();
        closed_ = true;
        return 1;
    }
    // The link test failed: nothing more is written, the driver stays loaded.
    void TestFailed() { testFailed_ = true; }
    const std::shared_ptr<ParallelDriver>& Driver() const { return driver_; }

  private:
    std::shared_ptr<ParallelDriver> driver_;
    std::atomic<bool> closed_{false};  // Write and Close are serialised by the driver's lock
    std::atomic<bool> testFailed_{false};
};

// The address of "LPTn", 0 for a port without one.
std::uint16_t ParallelBase(const std::string& name) {
    // Only the fourth character decides, e.g. "LPT2" gives 0x278; a name of three characters or
    // fewer, or any other character there, gives 0, which ParallelPortOpen treats as no port.
    switch (name.size() > 3 ? name[3] : '\0') {
        case '1':
            return 0x378;
        case '2':
            return 0x278;
        case '3':
            return 0x3BC;
        default:
            return 0;
    }
}

}  // namespace

ParallelDriver::ParallelDriver(ParallelSettings settings) : settings_(std::move(settings)) {}

ParallelDriver::~ParallelDriver() {
    ParallelShutdown();
}

// The port I/O library with all twelve names, or nothing.
std::string ParallelDriver::WorkingFolder() const {
    // With an empty setting the current path is used; the error-code overload keeps current_path
    // from throwing, leaving the path empty when it fails.
    std::error_code error;
    return settings_.workingFolder.empty() ? Utf8Of(std::filesystem::current_path(error))
                                           : settings_.workingFolder;
}

bool ParallelDriver::LoadPortIo() {
    // A missing library fails the load, and every name is looked up before any is stored, so a
    // library lacking one leaves io_ and library_ as they were.
    auto library = LoadedLibrary::Load(settings_.portIoLibrary, settings_.workingFolder);
    if (!library)
        return false;
    for (const char* name : kPortIoNames) {
        if (library->Symbol(name) == nullptr)
            return false;
    }
    io_.ReadUchar =
        reinterpret_cast<std::uint8_t (*)(std::uint32_t)>(library->Symbol("DlPortReadPortUchar"));
    io_.WriteUchar = reinterpret_cast<void (*)(std::uint32_t, std::uint8_t)>(
        library->Symbol("DlPortWritePortUchar"));
    // The library object is kept so the two function pointers stay usable until ParallelShutdown
    // resets both.
    library_ = std::move(library);
    return true;
}

bool ParallelDriver::PortDriverLoaded() const {
    std::lock_guard lock(mutex_);
    return driverLoaded_;
}
std::string ParallelDriver::DriverLastError() const {
    std::lock_guard lock(mutex_);
    return lastError_;
}
std::uint16_t ParallelDriver::ParallelBaseAddress() const {
    std::lock_guard lock(mutex_);
    return base_;
}

// Tries the wider access first and retries with the narrower one only on access denied; any other
// error fails at once with its code in lastError_.
int ParallelDriver::ConnectSCM() {
    int error = 0;
    manager_ =
        settings_.services->OpenManager(0x17, error);  // connect, create, enumerate, lock status
    if (manager_ == 0 && error == kErrorAccessDenied) {
        manager_ = settings_.services->OpenManager(0x15, error);  // the same without create
    }
    if (manager_ == 0) {
        lastError_ = ErrorText("ConnectSCM", error);
        return 0;
    }
    return 1;
}

int ParallelDriver::DriverInstall() {
    // A service that already exists is marked as found rather than created, so DriverRemove later
    // leaves it registered.
    alreadyInstalled_ = false;
    int error = 0;
    if (ServiceHandle s = settings_.services->OpenService(manager_, kServiceName, 4, error)) {
        alreadyInstalled_ = true;
        settings_.services->CloseHandle(s);
        return 1;
    }
    ServiceParameters p;
    p.name = kServiceName;
    p.displayName = "DriverLINX Port I/O Driver";
    p.access = 0x10034;  // delete, start, stop, query status
    p.serviceType = 1;
    p.startType = 3;
    p.errorControl = 1;
    // The driver file is looked for in driverDirectory_, which ParallelOpen sets to the working
    // folder before this runs.
    p.binaryPath = driverDirectory_ + "\\" + kServiceName + ".SYS";
    p.loadOrderGroup = "SST miniport drivers";
    const ServiceHandle created = settings_.services->CreateService(manager_, p, error);
    if (created == 0) {
        lastError_ = ErrorText("DriverInstall", error);
        return 0;
    }
    settings_.services->CloseHandle(created);
    return 1;
}

int ParallelDriver::DriverStart() {
    // A service found already running is marked so DriverStop leaves it running; only a stopped
    // one is started here.
    alreadyRunning_ = false;
    int error = 0;
    int code = 0;
    int serviceState = 0;
    const ServiceHandle s = settings_.services->OpenService(manager_, kServiceName, 4, error);
    if (s == 0 || !settings_.services->QueryState(s, serviceState, error)) {
        code = error;
    } else if (serviceState == kServiceRunning) {
        alreadyRunning_ = true;
    } else if (serviceState == kServiceStopped) {
        const ServiceHandle startable =
            settings_.services->OpenService(manager_, kServiceName, 0x10, error);
        code = (startable != 0 && settings_.services->Start(startable, error)) ? 0 : error;
        if (startable != 0)
            settings_.services->CloseHandle(startable);
    } else {
        // Any state other than running or stopped counts as a failure with code -1.
        code = -1;
    }
    if (s != 0)
        settings_.services->CloseHandle(s);
    if (code != 0) {
        lastError_ = ErrorText("DriverStart", code);
        return 0;
    }
    return 1;
}

int ParallelDriver::DriverStop() {
    // Returns success without stopping anything when DriverStart found the service already
    // running.
    if (alreadyRunning_)
        return 1;
    int error = 0;
    const ServiceHandle s = settings_.services->OpenService(manager_, kServiceName, 0x24, error);
    const int code = (s != 0 && settings_.services->Stop(s, error)) ? 0 : error;
    if (s != 0)
        settings_.services->CloseHandle(s);
    if (code != 0) {
        lastError_ = ErrorText("DriverStop", code);
        return 0;
    }
    return 1;
}

int ParallelDriver::DriverRemove() {
    // Returns success without deleting anything when DriverInstall found the service already
    // registered.
    if (alreadyInstalled_)
        return 1;
    int error = 0;
    const ServiceHandle s = settings_.services->OpenService(manager_, kServiceName, 0x10000, error);
    const int code = (s != 0 && settings_.services->Delete(s, error)) ? 0 : error;
    if (s != 0)
        settings_.services->CloseHandle(s);
    if (code != 0) {
        lastError_ = ErrorText("DriverRemove", code);
        return 0;
    }
    return 1;
}

int ParallelDriver::CloseSCM() {
    // manager_ is cleared even when closing the handle fails, so a later CloseSCM does nothing.
    const bool closed = manager_ == 0 || settings_.services->CloseHandle(manager_);
    manager_ = 0;
    return closed ? 1 : 0;
}

// Gives 0 only when a copy fails; a non-NT platform, no service control, an unregistered service
// or a driver file that opens all give 1.
int ParallelDriver::DriverFilesCheck() {
    std::lock_guard lock(mutex_);
    if (!settings_.isNt || settings_.services == nullptr)
        return 1;
    RegistryKey key(*settings_.services);
    if (!key.Open("HKEY_LOCAL_MACHINE", "SYSTEM\\CurrentControlSet\\Services\\DLPortIO"))
        return 1;
    std::string value;
    if (!key.Query("ImagePath", value))
        value.clear();
    // The service manager puts a four-character prefix before a path with a drive letter.
    const std::string driverFile = value.size() > 4 ? value.substr(4) : std::string();
    if (!driverFile.empty() && settings_.services->CanOpenFile(driverFile))
        return 1;
    // Repair: both files from the working directory into the registered folder.
    const std::string cwd = WorkingFolder();
    // Cuts the prefix and the last 12 characters, the length of "DLPortIO.SYS", leaving the folder
    // with its trailing separator; a value of 30 characters gives the 14 characters from index 4.
    const std::string target =
        value.size() > 16 ? value.substr(4, value.size() - 4 - 12) : std::string();
    // The search starts at index 1 and each prefix up to a backslash is created in turn, whether
    // or not it exists already.
    for (std::size_t at = target.find('\\', 1); at != std::string::npos;
         at = target.find('\\', at + 1)) {
        settings_.services->CreateDirectory(target.substr(0, at));
    }
    if (!settings_.services->CopyFile(cwd + "\\DLPortIO.DLL", target + "DLPortIO.DLL"))
        return 0;
    if (!settings_.services->CopyFile(cwd + "\\DLPortIO.SYS", target + "DLPortIO.SYS"))
        return 0;
    return 1;
}

void ParallelDriver::ParallelShutdown() {
    std::lock_guard lock(mutex_);
    // Nothing to undo when the driver never loaded; ParallelOpen calls this while holding the
    // lock, which the recursive mutex permits.
    if (!driverLoaded_)
        return;
    if (settings_.isNt && settings_.services != nullptr) {
        // A failed stop or remove returns with driverLoaded_ still true and the library still
        // loaded, so a later call can try again.
        if (!DriverStop())
            return;
        if (!DriverRemove())
            return;
        CloseSCM();
    }
    library_.reset();
    io_ = PortIoEntries{};
    driverLoaded_ = false;
}

void ParallelDriver::ParallelOpen(std::uint16_t base) {
    std::lock_guard lock(mutex_);
    if (driverLoaded_)
        ParallelShutdown();
    driverDirectory_ = WorkingFolder();
    base_ = base;
    lastError_.clear();
    if (driverLoaded_)
        return;  // could not shut down: the loaded driver serves the new base
    const bool nt = settings_.isNt && settings_.services != nullptr;
    if (nt) {
        if (!ConnectSCM())
            return;
        // Each failure undoes the earlier steps in reverse order, leaving lastError_ with the
        // failing step's text and driverLoaded_ false.
        if (!DriverInstall()) {
            CloseSCM();
            return;
        }
        if (!DriverStart()) {
            DriverRemove();
            CloseSCM();
            return;
        }
    }
    if (LoadPortIo()) {
        driverLoaded_ = true;
        return;
    }
    // The service was started but the library would not load, so the service is stopped and
    // removed again.
    if (nt) {
        DriverStop();
        DriverRemove();
        CloseSCM();
    }
    library_.reset();
}

int ParallelDriver::ParallelSendByte(unsigned char byte) {
    // Expects ParallelWrite's checks: the lock is held and driverLoaded_ is true, which means both
    // io_ entries are set.
    const std::uint32_t base = base_;
    const std::int64_t start = settings_.clock.nowMs();
    for (;;) {
        const std::uint8_t status = io_.ReadUchar(base + 1);
        const bool busy = (status & 0x80) == 0;  // the port inverts BUSY
        const bool paperEnd = (status & 0x20) != 0;
        if (!busy && !paperEnd)
            break;
        // The wait fails only once more than busyLimitMs has passed since the first status read;
        // with the default 5000 and a start at 1000 ms, a port still busy at 6001 ms gives 0.
        if (settings_.clock.nowMs() - start > settings_.clock.busyLimitMs)
            return 0;
        settings_.clock.pause();
    }
    // The data goes on the base register, then the control register pulses STROBE; the status read
    // after it is discarded.
    io_.WriteUchar(base, byte);
    io_.WriteUchar(base + 2, 0x0D);  // STROBE active, INIT inactive, SELECT IN active
    io_.WriteUchar(base + 2, 0x0C);  // STROBE inactive again
    io_.ReadUchar(base + 1);
    return 1;
}

int ParallelDriver::ParallelWrite(const unsigned char* bytes, int length, LinkError* why) {
    std::lock_guard lock(mutex_);
    // An unloaded driver gives 0 without recording a reason in *why.
    if (!driverLoaded_)
        return 0;
    for (int i = 0; i < length; ++i) {
        if (!ParallelSendByte(bytes[i])) {
            // The printer kept BUSY or PAPER END up for the whole wait.
            NoteLinkError(why, LinkStep::Write, ETIMEDOUT, FormatText("0x%03X", base_));
            return 0;  // bytes strobed out stay sent
        }
    }
    return length;
}

PortHandleValue ParallelPortOpen(const std::string& name, const ParallelSettings& settings,
                                 LinkError* why) {
    const std::uint16_t base = ParallelBase(name);
    if (base == 0) {
        NoteLinkError(why, LinkStep::Open, ENODEV, name);
        return kNoHandle;  // no address for this port: its link test fails
    }
    // Closing the old connection under the token runs its Close, which shuts its driver down
    // before the new one installs the same service.
    PortClose(kParallelToken);  // one port I/O driver at a time: the previous one goes first
    auto driver = std::make_shared<ParallelDriver>(settings);
    // The repair runs before the open, so a driver file copied here is in place when the service
    // starts; its result is not checked.
    driver->DriverFilesCheck();
    driver->ParallelOpen(base);
    auto link = std::make_shared<ParallelTransport>(driver);
    // The transport must be registered before the test, which reaches the link only through its
    // token.
    RegisterConnection(kParallelToken, link);
    if (SendLineFeed(kParallelToken) == 0) {
        const LinkError failure = link->LastError();
        // A failure the transport recorded during the write is passed on as it is; otherwise the
        // open's own text, such as a failed service step, is reported as a test failure.
        if (failure.step != LinkStep::None)
            NoteLinkError(why, failure.step, failure.osError, failure.device, failure.detail);
        else
            NoteLinkError(why, LinkStep::Test, 0, name, driver->DriverLastError());
        link->TestFailed();  // stays registered: its driver stays loaded until PortClose
        return kNoHandle;
    }
    return kParallelToken;
}

std::shared_ptr<ParallelDriver> OpenParallelDriver() {
    // nullptr also when the token holds a connection of another transport type.
    const auto link = std::dynamic_pointer_cast<ParallelTransport>(FindConnection(kParallelToken));
    return link ? link->Driver() : nullptr;
}

}  // namespace stampa
