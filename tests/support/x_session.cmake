# The X helpers: a process's windows, their pixels, real keys, the editor
# started as a process. Free of the test framework, so that the bench's
# probe links them too; included by tests/CMakeLists.txt and
# bench/CMakeLists.txt, whichever comes first.
if(NOT TARGET x_session)
  add_library(x_session STATIC
    ${CMAKE_CURRENT_LIST_DIR}/x_session.cpp
    ${CMAKE_CURRENT_LIST_DIR}/started_process.cpp
    ${CMAKE_CURRENT_LIST_DIR}/window_image.cpp
    ${CMAKE_CURRENT_LIST_DIR}/temp_folder.cpp
    ${CMAKE_CURRENT_LIST_DIR}/temp_folder_posix.cpp)
  target_link_libraries(x_session PUBLIC X11 Xdamage Xtst)
  target_include_directories(x_session PUBLIC ${CMAKE_CURRENT_LIST_DIR})
endif()
