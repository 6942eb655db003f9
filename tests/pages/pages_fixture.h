// The fixture of the select and preview pages' tests: a session bound to
// Pixmelt in a folder of its own, pictures written there, files picked
// through a scripted file dialog and message boxes answered by the recorder.
#pragma once

#include <gtest/gtest.h>

#include <QTreeWidget>
#include <initializer_list>
#include <string>
#include <vector>

#include "pixmelt/pixmelt_binding.h"
#include "support/bmp_files.h"
#include "support/page_helpers.h"
#include "support/recording_operator.h"
#include "support/temp_dir.h"
#include "transfer/session.h"

namespace stampa {

class PagesTest : public ::testing::Test {
  protected:
    Session session;
    void SetUp() override {
        ASSERT_TRUE(BindPixmelt(PIXMELT_LIBRARY));
        session.logos.StartDirectory = dir.Path().string();  // the picture cache beside it
    }
    void TearDown() override { UnbindPixmelt(); }
    std::string File(const std::string& name, const std::vector<unsigned char>& bytes) {
        test::WriteFileBytes(dir.File(name), bytes);
        return dir.File(name);
    }
    std::string Mono(const std::string& name, int w = 40, int h = 8) {
        return File(name, test::Bmp1(w, h, [](int x, int y) { return (x + y) % 3 == 0; }));
    }
    std::string Photo(const std::string& name, int w = 200, int h = 100) {
        return File(name, test::Bmp24(w, h, [](int x, int y) {
                        return test::Rgb{static_cast<unsigned char>(x),
                                         static_cast<unsigned char>(y * 2), 128};
                    }));
    }
    void SelectRows(QTreeWidget* list, std::initializer_list<int> rows) {
        list->clearSelection();
        for (int r : rows)
            list->topLevelItem(r)->setSelected(true);
    }

    test::TempDir dir;
    test::RecordingOperator op;
    test::ScriptedFileDialog dialog;
};

}  // namespace stampa
