
# Consider dependencies only in project.
set(CMAKE_DEPENDS_IN_PROJECT_ONLY OFF)

# The set of languages for which implicit dependencies are needed:
set(CMAKE_DEPENDS_LANGUAGES
  )

# The set of dependency files which are needed:
set(CMAKE_DEPENDS_DEPENDENCY_FILES
  "/work/wt-i24s/editor/editor_window.cpp" "CMakeFiles/gorvane_view.dir/editor/editor_window.cpp.o" "gcc" "CMakeFiles/gorvane_view.dir/editor/editor_window.cpp.o.d"
  "/work/wt-i24s/editor/ending_deadline.cpp" "CMakeFiles/gorvane_view.dir/editor/ending_deadline.cpp.o" "gcc" "CMakeFiles/gorvane_view.dir/editor/ending_deadline.cpp.o.d"
  "/work/wt-i24s/editor/error_message.cpp" "CMakeFiles/gorvane_view.dir/editor/error_message.cpp.o" "gcc" "CMakeFiles/gorvane_view.dir/editor/error_message.cpp.o.d"
  "/work/wt-i24s/editor/error_message_posix.cpp" "CMakeFiles/gorvane_view.dir/editor/error_message_posix.cpp.o" "gcc" "CMakeFiles/gorvane_view.dir/editor/error_message_posix.cpp.o.d"
  "/work/wt-i24s/editor/final_save.cpp" "CMakeFiles/gorvane_view.dir/editor/final_save.cpp.o" "gcc" "CMakeFiles/gorvane_view.dir/editor/final_save.cpp.o.d"
  "/work/wt-i24s/editor/level_view.cpp" "CMakeFiles/gorvane_view.dir/editor/level_view.cpp.o" "gcc" "CMakeFiles/gorvane_view.dir/editor/level_view.cpp.o.d"
  "/work/wt-i24s/editor/outside_quit.cpp" "CMakeFiles/gorvane_view.dir/editor/outside_quit.cpp.o" "gcc" "CMakeFiles/gorvane_view.dir/editor/outside_quit.cpp.o.d"
  "/work/wt-i24s/editor/outside_quit_posix.cpp" "CMakeFiles/gorvane_view.dir/editor/outside_quit_posix.cpp.o" "gcc" "CMakeFiles/gorvane_view.dir/editor/outside_quit_posix.cpp.o.d"
  "/work/wt-i24s/editor/quit_reserve.cpp" "CMakeFiles/gorvane_view.dir/editor/quit_reserve.cpp.o" "gcc" "CMakeFiles/gorvane_view.dir/editor/quit_reserve.cpp.o.d"
  "/work/wt-i24s/editor/quit_reserve_posix.cpp" "CMakeFiles/gorvane_view.dir/editor/quit_reserve_posix.cpp.o" "gcc" "CMakeFiles/gorvane_view.dir/editor/quit_reserve_posix.cpp.o.d"
  "/work/wt-i24s/editor/recovery_notices.cpp" "CMakeFiles/gorvane_view.dir/editor/recovery_notices.cpp.o" "gcc" "CMakeFiles/gorvane_view.dir/editor/recovery_notices.cpp.o.d"
  "/work/wt-i24s/editor/session_end_x11.cpp" "CMakeFiles/gorvane_view.dir/editor/session_end_x11.cpp.o" "gcc" "CMakeFiles/gorvane_view.dir/editor/session_end_x11.cpp.o.d"
  "/work/wt-i24s/editor/standard_streams.cpp" "CMakeFiles/gorvane_view.dir/editor/standard_streams.cpp.o" "gcc" "CMakeFiles/gorvane_view.dir/editor/standard_streams.cpp.o.d"
  "/work/wt-i24s/editor/standard_streams_posix.cpp" "CMakeFiles/gorvane_view.dir/editor/standard_streams_posix.cpp.o" "gcc" "CMakeFiles/gorvane_view.dir/editor/standard_streams_posix.cpp.o.d"
  "/work/wt-i24s/editor/thread_room.cpp" "CMakeFiles/gorvane_view.dir/editor/thread_room.cpp.o" "gcc" "CMakeFiles/gorvane_view.dir/editor/thread_room.cpp.o.d"
  "/work/wt-i24s/editor/thread_room_posix.cpp" "CMakeFiles/gorvane_view.dir/editor/thread_room_posix.cpp.o" "gcc" "CMakeFiles/gorvane_view.dir/editor/thread_room_posix.cpp.o.d"
  "/work/wt-i24s/editor/working_copy_updates.cpp" "CMakeFiles/gorvane_view.dir/editor/working_copy_updates.cpp.o" "gcc" "CMakeFiles/gorvane_view.dir/editor/working_copy_updates.cpp.o.d"
  )

# Targets to which this target links.
set(CMAKE_TARGET_LINKED_INFO_FILES
  "/work/wt-i24s/build2/CMakeFiles/gorvane_rules.dir/DependInfo.cmake"
  "/work/wt-i24s/build2/CMakeFiles/gorvane_save.dir/DependInfo.cmake"
  "/work/wt-i24s/build2/CMakeFiles/gorvane_level.dir/DependInfo.cmake"
  )

# Fortran module output directory.
set(CMAKE_Fortran_TARGET_MODULE_DIR "")
