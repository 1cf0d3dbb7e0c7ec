/*
 * Runs Xvfb for the object's lifetime and builds the display name from its ready line.
 */
#include "XvfbDisplay.h"

XvfbDisplay::XvfbDisplay()
    : server_(
        StartRunServer({"Xvfb", "-displayfd", "{fd}", "-noreset", "-nolisten", "tcp", "-screen", "0", "1280x1024x24"}))
    , name_(':' + server_.readyLine)
{}

XvfbDisplay::~XvfbDisplay()
{
    StopRunServer(server_);
}
