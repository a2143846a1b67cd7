/*
 * Builds a unique path from the test's name, the process id and a counter, then clears, creates
 * and finally deletes the folder.
 */
#include "support/TempFolder.h"

#include <fstream>
#include <unistd.h>

#include <gtest/gtest.h>

namespace testsupport {

namespace {

std::string testName() {
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = info ? std::string(info->test_suite_name()) + "-" + info->name() : "outside-a-test";
    // Names of parameterised tests hold slashes, which would nest folders.
    for (char& c : name)
        if (c == '/') c = '-';
    return name;
}

} // namespace

TempFolder::TempFolder() {
    static int made = 0;
    path_ = std::filesystem::temp_directory_path() /
            ("gripline-" + testName() + "-" + std::to_string(::getpid()) + "-" + std::to_string(made++));
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
}

TempFolder::~TempFolder() {
    // The error code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::string TempFolder::write(const std::string& name, const std::string& text) const {
    const std::string p = (path_ / name).string();
    // The temporary stream closes in this statement, flushing before the path is returned.
    std::ofstream(p, std::ios::binary) << text;
    return p;
}

} // namespace testsupport
