// The program's own command line, read before its window opens (so --help
// and --version need no display): the working folder, help and version.
// Everything else on the line is left to Qt (-platform, -style, ...).
#pragma once

#include <string>
#include <vector>

namespace stampa {

struct StartOptions {
    bool help = false;     // -h, --help
    bool version = false;  // -v, --version
    std::string folder;    // --folder DIR: the working folder; empty: where started
    // For the end-to-end test of a build (app/test_drive.h), not in --help:
    // --test-drive SHOT.png drives the pages, --test-pick FILE (repeated)
    // names the pictures it picks.
    std::string testDrive;
    std::vector<std::string> testPictures;
    std::string error;  // a refusal to show instead of starting, empty when none
};

// The arguments after the program's name.
StartOptions ParseStartOptions(const std::vector<std::string>& arguments);

// `stampa --help` in the chosen language: usage, options, environment, files.
std::string StartHelpText();

// The working folder when none is given: "~/Documents/Stampa" for a program
// installed by the Windows installer (a file stampa.installed beside it), so
// it never writes into its own installation folder; empty elsewhere (the
// folder it was started in).
std::string DefaultWorkingFolder(const std::string& programPath);

// Makes `folder` the working directory, creating it when missing; a leading
// "~/" stands for the home folder (a desktop entry has no shell to expand it).
// False with the reason in `error` when it cannot be made or entered.
bool EnterWorkingFolder(const std::string& folder, std::string& error);

// The installed program's first start in its working folder: the example
// Stampa.ini shipped beside the program (Stampa.ini.example: the models it
// offers) is copied into the current folder where it has no Stampa.ini yet,
// so the technician has one to edit. True when one was written.
bool WriteExampleConfiguration(const std::string& programDirectory);

}  // namespace stampa
