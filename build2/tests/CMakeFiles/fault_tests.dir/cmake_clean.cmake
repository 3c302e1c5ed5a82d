file(REMOVE_RECURSE
  "CMakeFiles/fault_tests.dir/save_faults_test.cpp.o"
  "CMakeFiles/fault_tests.dir/save_faults_test.cpp.o.d"
  "CMakeFiles/fault_tests.dir/support/killed_saves.cpp.o"
  "CMakeFiles/fault_tests.dir/support/killed_saves.cpp.o.d"
  "CMakeFiles/fault_tests.dir/support/temp_folder.cpp.o"
  "CMakeFiles/fault_tests.dir/support/temp_folder.cpp.o.d"
  "CMakeFiles/fault_tests.dir/support/temp_folder_posix.cpp.o"
  "CMakeFiles/fault_tests.dir/support/temp_folder_posix.cpp.o.d"
  "CMakeFiles/fault_tests.dir/support/tiny_disk.cpp.o"
  "CMakeFiles/fault_tests.dir/support/tiny_disk.cpp.o.d"
  "fault_tests"
  "fault_tests.pdb"
  "fault_tests[1]_tests.cmake"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/fault_tests.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
