# Portable pieces of the change core and of tamroc, built in every tree.

file(GLOB TAMRO_CHANGE_SRC CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/change/*.cpp)
target_sources(tamro_portable PRIVATE ${TAMRO_CHANGE_SRC})

# CLI11 is header-only and installed under /usr/include. The cross compilers must not see the
# rest of that folder, so they get a folder holding only a link to CLI11's headers.
find_path(CLI11_INCLUDE_DIR CLI/CLI.hpp PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH NO_DEFAULT_PATH)
if(NOT CLI11_INCLUDE_DIR)
  message(FATAL_ERROR "CLI11 not found: install libcli11-dev (scripts/setup.sh does)")
endif()
set(TAMRO_CLI11_DIR ${CMAKE_BINARY_DIR}/cli11)
file(MAKE_DIRECTORY ${TAMRO_CLI11_DIR})
file(CREATE_LINK ${CLI11_INCLUDE_DIR}/CLI ${TAMRO_CLI11_DIR}/CLI SYMBOLIC)

add_library(tamroc_options STATIC ${CMAKE_SOURCE_DIR}/cli/Options.cpp ${CMAKE_SOURCE_DIR}/cli/Stamps.cpp)
target_include_directories(tamroc_options SYSTEM PRIVATE ${TAMRO_CLI11_DIR})
target_link_libraries(tamroc_options PUBLIC tamro_portable)
