#pragma once
// The window's font: face "宋体", 13 pixels, with the CJK faces found on Linux
// standing in where it is not installed.

#include <QFont>

namespace orvessa::app {

QFont WindowFont();

} // namespace orvessa::app
