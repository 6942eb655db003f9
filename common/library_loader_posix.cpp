/*
 * Finds and binds a shared library on Linux with dlopen, and wraps each open handle in a
 * LoadedLibrary whose destructor closes it. Load tries a name that holds a '/' as given. For a
 * bare name it first tries each folder from LibraryFolders, built from ProgramDirectory and the
 * working directory. If none of those folders yields a library, it falls back to dlopen's own
 * search. Symbol reads exported addresses through the stored handle, so they are valid only while
 * that LoadedLibrary lives.
 */
#include "common/library_loader.h"

#include <dlfcn.h>
#include <unistd.h>

#include <filesystem>
#include <vector>

namespace stampa {

// Reads the /proc/self/exe link, so the result is the real executable's folder whatever the
// current directory is.
std::string ProgramDirectory() {
    std::error_code error;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", error);
    // On any error the result is empty, and LibraryFolders then leaves out both the program's
    // folder and the private one beside it.
    return error ? std::string() : self.parent_path().string();
}

std::vector<std::string> LibraryFolders(const std::string& programDirectory,
                                        const std::string& workingDirectory) {
    std::vector<std::string> folders;
    if (!programDirectory.empty()) {
        folders.push_back(programDirectory);
        // Installed: the program in PREFIX/bin, its libraries in the package's own folder.
        const std::filesystem::path program(programDirectory);
        // Built from the parent of the program folder, e.g. "/usr/bin" gives "/usr" joined with
        // STAMPA_PRIVATE_LIBDIR.
        folders.push_back((program.parent_path() / STAMPA_PRIVATE_LIBDIR).string());
    }
    // Pushed even when empty; Load skips empty folders, so an unknown working directory costs
    // nothing.
    folders.push_back(workingDirectory);
    return folders;
}

std::string SharedLibraryFileName(const std::string& stem) {
    // e.g. "pixmelt" gives "libpixmelt.so"; the unversioned name, as dlopen and the folder probes
    // both receive it unchanged.
    return "lib" + stem + ".so";
}

LoadedLibrary::~LoadedLibrary() {
    // handle_ is never null here, because Load only wraps successful dlopen results and the
    // constructor is private. Copying is deleted, so each handle is closed once. dlclose may unmap
    // the library, so addresses from Symbol are dead after this.
    dlclose(handle_);
}

namespace {

void* Open(const std::string& path) {
    // RTLD_NOW resolves every undefined symbol at load, so a library with unmet dependencies fails
    // here rather than at a later call. RTLD_LOCAL keeps its symbols out of the lookup of
    // libraries loaded afterwards.
    return dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
}

}  // namespace

std::unique_ptr<LoadedLibrary> LoadedLibrary::Load(const std::string& fileName,
                                                   const std::string& workingDirectory) {
    auto wrap = [](void* handle, const std::string& path) {
        return std::unique_ptr<LoadedLibrary>(new LoadedLibrary(handle, path));
    };
    // A name with a slash is a path: no folder search, and dlopen opens exactly that file,
    // relative to the current directory if not absolute.
    if (fileName.find('/') != std::string::npos) {
        void* handle = Open(fileName);
        return handle != nullptr ? wrap(handle, fileName) : nullptr;
    }
    std::error_code error;
    // If current_path fails, it yields an empty path; that empty folder is then skipped, so only
    // the program's folders and the system search remain.
    const auto folders = LibraryFolders(
        ProgramDirectory(), workingDirectory.empty() ? std::filesystem::current_path(error).string()
                                                     : workingDirectory);
    for (const std::string& folder : folders) {
        const std::string path = folder + "/" + fileName;
        // access only proves the file exists. A file that is present but will not load, such as a
        // wrong architecture or missing dependencies, is passed over for the next folder, not
        // reported.
        if (!folder.empty() && access(path.c_str(), F_OK) == 0) {
            if (void* handle = Open(path)) {
                return wrap(handle, path);
            }
        }
    }
    // Reached when no folder held a loadable copy; path_ then records the bare name, not where the
    // dynamic linker found it.
    void* handle = Open(fileName);  // the system's own search
    return handle != nullptr ? wrap(handle, fileName) : nullptr;
}

void* LoadedLibrary::Symbol(const char* name) const {
    // Returns null when the library exports no such name; the handle stays open either way.
    return dlsym(handle_, name);
}

}  // namespace stampa
