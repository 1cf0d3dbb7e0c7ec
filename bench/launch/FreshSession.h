#pragma once
// What a fresh log-in gives one launch: an empty home folder and a private
// runtime folder (mode 0700), both made for that launch and removed after it.

#include <string>

class FreshSession {
public:
    FreshSession();
    ~FreshSession();
    FreshSession(const FreshSession &) = delete;
    FreshSession &operator=(const FreshSession &) = delete;

    const std::string &home() const { return home_; }
    const std::string &runtimeDir() const { return runtimeDir_; }

private:
    std::string home_;
    std::string runtimeDir_;
};
