#pragma once
// A folder of its own for each test, removed afterwards.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <unistd.h>

class TempFolder {
public:
    TempFolder()
    {
        const auto *test = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string("orvessa-") + test->test_suite_name() + "-" + test->name() + "-" +
                           std::to_string(getpid());
        std::replace(name.begin(), name.end(), '/', '_');  // parameterised tests have slashes in their names
        path_ = std::filesystem::temp_directory_path() / name;
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempFolder() { std::filesystem::remove_all(path_); }
    TempFolder(const TempFolder &) = delete;
    TempFolder &operator=(const TempFolder &) = delete;

    std::filesystem::path operator/(const std::string &name) const { return path_ / name; }
    const std::filesystem::path &Path() const { return path_; }

private:
    std::filesystem::path path_;
};
