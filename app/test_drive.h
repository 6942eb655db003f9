// The program driving its own pages, for the end-to-end test of a build where
// the test suite's seams cannot reach the running program (Windows under
// Wine): started with --test-drive, it connects to Stampa.ini's network
// printer as OK on the configuration page does, picks the pictures through
// the select page, downloads them into FLASH from the download page, saves a
// picture of the window there, prints them from the print page and closes.
// Every question is answered OK and every message is written to stderr.
#pragma once

#include <string>
#include <vector>

namespace stampa {

class CStampaApp;

struct TestDrive {
    std::string screenshot;             // a PNG of the window on the download page
    std::vector<std::string> pictures;  // picked in this order
};

// 0 when every step ended as it should, 1 otherwise (the step is named on stderr).
int RunTestDrive(CStampaApp& app, const TestDrive& drive);

}  // namespace stampa
