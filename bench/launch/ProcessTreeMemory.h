#pragma once
// Resident memory of a process and everything it started, read from /proc.

#include <sys/types.h>

// The sum of VmRSS, in KiB, over `root` and its descendants still running.
long ProcessTreeResidentKiB(pid_t root);
