# Cross-building for 64-bit Windows with Debian's MinGW-w64 (the POSIX thread
# model, which std::thread and std::mutex need), against a static Qt 6 built
# for it and the static libmdb and SQLite that scripts/windows-libraries.sh
# makes. ORVESSA_WINDOWS_DEPS is the folder that holds both, qt/prefix and
# prefix (build/windows-deps unless set).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)

if(NOT ORVESSA_WINDOWS_DEPS)
  get_filename_component(ORVESSA_WINDOWS_DEPS ${CMAKE_CURRENT_LIST_DIR}/../build/windows-deps ABSOLUTE)
endif()
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES ORVESSA_WINDOWS_DEPS)
set(CMAKE_PREFIX_PATH ${ORVESSA_WINDOWS_DEPS}/qt/prefix)
set(CMAKE_FIND_ROOT_PATH ${ORVESSA_WINDOWS_DEPS}/qt/prefix ${ORVESSA_WINDOWS_DEPS}/prefix /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Qt's code generators (moc, uic, rcc) run on this machine: Debian's own.
set(QT_HOST_PATH /usr)
set(QT_HOST_PATH_CMAKE_DIR /usr/lib/x86_64-linux-gnu/cmake)

# pkg-config answers for the Windows libraries only, never the system's.
set(ENV{PKG_CONFIG_LIBDIR} ${ORVESSA_WINDOWS_DEPS}/prefix/lib/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")

# One program file each, with the C and C++ runtimes inside: nothing to ship beside it.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
