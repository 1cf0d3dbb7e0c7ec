#pragma once
// An entry's picture as the program will look for it: a file of that name in
// the pictures' folder, JPEG or GIF as its name says.

#include <filesystem>
#include <optional>
#include <string>

namespace orvessa::edition {

// What is wrong with the picture `name` in `folder`; nullopt when nothing.
std::optional<std::string> PictureFileFault(const std::filesystem::path &folder, const std::string &name);

} // namespace orvessa::edition
