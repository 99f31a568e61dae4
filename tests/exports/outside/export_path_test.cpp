/*
 * Runs checkExportPath over a table of paths and compares the refusal thrown, with its text, title
 * and icon, or the lack of one, with the outcome listed.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "common/refusal.h"
#include "exports/outside/export_path.h"

namespace {

TEST(ExportPath, EmptyBlankAndFolderlessPathsAreRefused) {
    // A real folder, so that only the folder part decides: "FEB" in it passes although no such
    // file exists.
    QTemporaryDir dir;
    const struct {
        QString path;
        const char* refusal;  // nullptr: accepted
    } cases[] = {
        {"", "Not A Valid File Name"},
        {"   ", "Not A Valid File Name"},
        {"FEB", "Not A Valid File Path"},
        {"D:\\EXPORTS\\FEB", "Not A Valid File Path"},
        {dir.filePath("missing/FEB"), "Not A Valid File Path"},
        {dir.filePath("FEB"), nullptr},
        {dir.filePath("Feb.txt"), nullptr},
        {"/FEB", nullptr},
    };
    for (const auto& c : cases) {
        try {
            outside::checkExportPath(c.path);
            EXPECT_EQ(c.refusal, nullptr) << c.path.toStdString();
        } catch (const common::Refusal& r) {
            // Stops here when a good path was refused, as there is no text to compare.
            ASSERT_NE(c.refusal, nullptr) << c.path.toStdString();
            EXPECT_EQ(r.text(), QLatin1String(c.refusal)) << c.path.toStdString();
            EXPECT_EQ(r.title(), "Validate");
            EXPECT_EQ(r.icon(), ui::Icon::Warning);
        }
    }
}

}  // namespace
