# CMake generated Testfile for 
# Source directory: /work/wt-physics
# Build directory: /work/wt-physics/build-asan
# 
# This file includes the relevant testing commands required for 
# testing this directory and lists subdirectories to be tested as well.
include("/work/wt-physics/build-asan/carom_tests[1]_include.cmake")
