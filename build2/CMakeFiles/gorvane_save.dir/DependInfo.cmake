
# Consider dependencies only in project.
set(CMAKE_DEPENDS_IN_PROJECT_ONLY OFF)

# The set of languages for which implicit dependencies are needed:
set(CMAKE_DEPENDS_LANGUAGES
  )

# The set of dependency files which are needed:
set(CMAKE_DEPENDS_DEPENDENCY_FILES
  "/work/wt-i24s/save/file_contents.cpp" "CMakeFiles/gorvane_save.dir/save/file_contents.cpp.o" "gcc" "CMakeFiles/gorvane_save.dir/save/file_contents.cpp.o.d"
  "/work/wt-i24s/save/file_names.cpp" "CMakeFiles/gorvane_save.dir/save/file_names.cpp.o" "gcc" "CMakeFiles/gorvane_save.dir/save/file_names.cpp.o.d"
  "/work/wt-i24s/save/file_replace.cpp" "CMakeFiles/gorvane_save.dir/save/file_replace.cpp.o" "gcc" "CMakeFiles/gorvane_save.dir/save/file_replace.cpp.o.d"
  "/work/wt-i24s/save/file_replace_posix.cpp" "CMakeFiles/gorvane_save.dir/save/file_replace_posix.cpp.o" "gcc" "CMakeFiles/gorvane_save.dir/save/file_replace_posix.cpp.o.d"
  "/work/wt-i24s/save/held_files_posix.cpp" "CMakeFiles/gorvane_save.dir/save/held_files_posix.cpp.o" "gcc" "CMakeFiles/gorvane_save.dir/save/held_files_posix.cpp.o.d"
  "/work/wt-i24s/save/kept_copies.cpp" "CMakeFiles/gorvane_save.dir/save/kept_copies.cpp.o" "gcc" "CMakeFiles/gorvane_save.dir/save/kept_copies.cpp.o.d"
  "/work/wt-i24s/save/level_save.cpp" "CMakeFiles/gorvane_save.dir/save/level_save.cpp.o" "gcc" "CMakeFiles/gorvane_save.dir/save/level_save.cpp.o.d"
  "/work/wt-i24s/save/own_file_posix.cpp" "CMakeFiles/gorvane_save.dir/save/own_file_posix.cpp.o" "gcc" "CMakeFiles/gorvane_save.dir/save/own_file_posix.cpp.o.d"
  "/work/wt-i24s/save/recovery_copy.cpp" "CMakeFiles/gorvane_save.dir/save/recovery_copy.cpp.o" "gcc" "CMakeFiles/gorvane_save.dir/save/recovery_copy.cpp.o.d"
  "/work/wt-i24s/save/recovery_folders_posix.cpp" "CMakeFiles/gorvane_save.dir/save/recovery_folders_posix.cpp.o" "gcc" "CMakeFiles/gorvane_save.dir/save/recovery_folders_posix.cpp.o.d"
  "/work/wt-i24s/save/working_copy.cpp" "CMakeFiles/gorvane_save.dir/save/working_copy.cpp.o" "gcc" "CMakeFiles/gorvane_save.dir/save/working_copy.cpp.o.d"
  "/work/wt-i24s/save/working_copy_posix.cpp" "CMakeFiles/gorvane_save.dir/save/working_copy_posix.cpp.o" "gcc" "CMakeFiles/gorvane_save.dir/save/working_copy_posix.cpp.o.d"
  )

# Targets to which this target links.
set(CMAKE_TARGET_LINKED_INFO_FILES
  "/work/wt-i24s/build2/CMakeFiles/gorvane_level.dir/DependInfo.cmake"
  )

# Fortran module output directory.
set(CMAKE_Fortran_TARGET_MODULE_DIR "")
