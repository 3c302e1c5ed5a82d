
# Consider dependencies only in project.
set(CMAKE_DEPENDS_IN_PROJECT_ONLY OFF)

# The set of languages for which implicit dependencies are needed:
set(CMAKE_DEPENDS_LANGUAGES
  )

# The set of dependency files which are needed:
set(CMAKE_DEPENDS_DEPENDENCY_FILES
  "/work/wt-i24s/tests/save_faults_test.cpp" "tests/CMakeFiles/fault_tests.dir/save_faults_test.cpp.o" "gcc" "tests/CMakeFiles/fault_tests.dir/save_faults_test.cpp.o.d"
  "/work/wt-i24s/tests/support/killed_saves.cpp" "tests/CMakeFiles/fault_tests.dir/support/killed_saves.cpp.o" "gcc" "tests/CMakeFiles/fault_tests.dir/support/killed_saves.cpp.o.d"
  "/work/wt-i24s/tests/support/temp_folder.cpp" "tests/CMakeFiles/fault_tests.dir/support/temp_folder.cpp.o" "gcc" "tests/CMakeFiles/fault_tests.dir/support/temp_folder.cpp.o.d"
  "/work/wt-i24s/tests/support/temp_folder_posix.cpp" "tests/CMakeFiles/fault_tests.dir/support/temp_folder_posix.cpp.o" "gcc" "tests/CMakeFiles/fault_tests.dir/support/temp_folder_posix.cpp.o.d"
  "/work/wt-i24s/tests/support/tiny_disk.cpp" "tests/CMakeFiles/fault_tests.dir/support/tiny_disk.cpp.o" "gcc" "tests/CMakeFiles/fault_tests.dir/support/tiny_disk.cpp.o.d"
  )

# Targets to which this target links.
set(CMAKE_TARGET_LINKED_INFO_FILES
  "/work/wt-i24s/build2/CMakeFiles/gorvane_save.dir/DependInfo.cmake"
  "/work/wt-i24s/build2/CMakeFiles/gorvane_level.dir/DependInfo.cmake"
  )

# Fortran module output directory.
set(CMAKE_Fortran_TARGET_MODULE_DIR "")
