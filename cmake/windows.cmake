# The Windows trees: the program, its window layer and the tests that run under Wine.

set(TAMRO_WIN_LIBS comctl32 shell32 ole32 oleaut32 uuid gdi32 user32 kernel32 comdlg32 version shlwapi)

# Resources: made from our own text sources by our own tools, then compiled by windres.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(TAMRO_GEN ${CMAKE_BINARY_DIR}/gen)
file(MAKE_DIRECTORY ${TAMRO_GEN})
file(GLOB TAMRO_ART CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/app/art/*.txt)
add_custom_command(
  OUTPUT ${TAMRO_GEN}/art.stamp
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/app/tools/mkres.py
          ${CMAKE_SOURCE_DIR}/app/art ${TAMRO_GEN}
  COMMAND ${CMAKE_COMMAND} -E touch ${TAMRO_GEN}/art.stamp
  DEPENDS ${CMAKE_SOURCE_DIR}/app/tools/mkres.py ${TAMRO_ART}
  COMMENT "Making icon, bitmaps and animation")
add_custom_target(tamro_art DEPENDS ${TAMRO_GEN}/art.stamp)
set(TAMRO_RC ${CMAKE_SOURCE_DIR}/app/Tamro.rc)
set_source_files_properties(${TAMRO_RC} PROPERTIES
  OBJECT_DEPENDS "${TAMRO_GEN}/art.stamp;${CMAKE_SOURCE_DIR}/app/Tamro.manifest;${CMAKE_SOURCE_DIR}/texts/MsgStr.h")
set(CMAKE_RC_FLAGS "${CMAKE_RC_FLAGS} -c 65001 -I${TAMRO_GEN} -I${CMAKE_SOURCE_DIR}")

file(GLOB TAMRO_UI_SRC CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/ui/*.cpp)
file(GLOB TAMRO_MAIN_SRC CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/main/*.cpp)
file(GLOB TAMRO_RTLW_SRC CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/rtl/win/*.cpp)
file(GLOB TAMRO_UTILSW_SRC CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/utils/win/*.cpp)
file(GLOB TAMRO_ABOUT_SRC CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/about/*.cpp)
file(GLOB TAMRO_SEARCHW_SRC CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/search/win/*.cpp)
add_library(tamro_win STATIC
  texts/MsgStr.cpp
  ${TAMRO_RTLW_SRC} ${TAMRO_UTILSW_SRC} ${TAMRO_UI_SRC} ${TAMRO_MAIN_SRC}
  ${TAMRO_SEARCHW_SRC} ${TAMRO_ABOUT_SRC})
target_link_libraries(tamro_win PUBLIC tamro_portable ${TAMRO_WIN_LIBS})

add_executable(Tamro WIN32 app/Tamro.cpp ${TAMRO_RC})
target_link_libraries(Tamro PRIVATE tamro_win)
target_link_options(Tamro PRIVATE -municode)
add_dependencies(Tamro tamro_art)
set_target_properties(Tamro PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
# The help page lives beside the program, named after it.
add_custom_command(TARGET Tamro POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CMAKE_SOURCE_DIR}/app/Tamro.html ${CMAKE_BINARY_DIR}/bin/Tamro.html)

# The change core's Windows half, shared by the window's run and tamroc.
file(GLOB TAMRO_CHANGEW_SRC CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/change/win/*.cpp)
target_sources(tamro_win PRIVATE ${TAMRO_CHANGEW_SRC})

# tamroc.exe, the console companion, beside Tamro.exe.
add_library(tamroc_win STATIC cli/win/Tamroc.cpp cli/win/Output.cpp)
target_link_libraries(tamroc_win PUBLIC tamroc_options tamro_win)
add_executable(tamroc cli/win/main.cpp)
target_link_libraries(tamroc PRIVATE tamroc_win)
target_link_options(tamroc PRIVATE -municode)
set_target_properties(tamroc PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)

# Wine runs of the tests: a private prefix under this tree, set up once and ended afterwards.
set(TAMRO_WINE ${CMAKE_SOURCE_DIR}/scripts/wine-test.sh)
set(TAMRO_WINEPREFIX ${CMAKE_BINARY_DIR}/wine/prefix)
add_test(NAME wine_prefix_up COMMAND ${TAMRO_WINE} --up ${TAMRO_WINEPREFIX})
set_tests_properties(wine_prefix_up PROPERTIES FIXTURES_SETUP wine TIMEOUT 600)
add_test(NAME wine_prefix_down COMMAND ${TAMRO_WINE} --down ${TAMRO_WINEPREFIX})
set_tests_properties(wine_prefix_down PROPERTIES FIXTURES_CLEANUP wine)

# tamro_wine_test(name tier sources...): a GoogleTest exe run once under Wine.
function(tamro_wine_test name tier)
  add_executable(${name} ${ARGN} ${TAMRO_RC})
  target_link_libraries(${name} PRIVATE tamro_win gtest)
  add_dependencies(${name} tamro_art)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  add_test(NAME ${name} COMMAND ${TAMRO_WINE} --${tier} ${TAMRO_WINEPREFIX} $<TARGET_FILE:${name}>)
  # One at a time: programs sharing a wineserver slow each other down badly.
  set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED wine RESOURCE_LOCK wine TIMEOUT 900)
endfunction()

add_subdirectory(tests/win)
add_subdirectory(tests/gui)
add_subdirectory(bench)
