# One warning set for every target of the project.
add_library(torvex_warnings INTERFACE)
target_compile_options(torvex_warnings INTERFACE -Wall -Wextra -Wpedantic -Wno-missing-field-initializers)
if(TORVEX_WERROR)
  target_compile_options(torvex_warnings INTERFACE -Werror)
endif()
if(TORVEX_FUZZ)
  # Every library is instrumented for coverage; only the fuzz targets link libFuzzer's main.
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
                      -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()
if(TORVEX_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# torvex_module(NAME SOURCES... [DEPS ...]) — a static library of one engine or game folder.
function(torvex_module name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE torvex_warnings)
endfunction()

# torvex_test(NAME SOURCES... DEPS ...) — a GoogleTest program registered with ctest.
function(torvex_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest_main GTest::gmock torvex_warnings)
  target_compile_definitions(${name} PRIVATE TORVEX_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
                                             TORVEX_BINARY_DIR="${PROJECT_BINARY_DIR}")
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 120)
endfunction()

# torvex_bench(NAME SOURCES... DEPS ...) — a Google Benchmark program.
function(torvex_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark benchmark::benchmark_main torvex_warnings)
  target_compile_definitions(${name} PRIVATE TORVEX_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
endfunction()

# Adds every listed subfolder that has a CMakeLists.txt, so folders can land one at a time.
function(torvex_add_existing_subdirs)
  foreach(dir ${ARGN})
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
      add_subdirectory(${dir})
    endif()
  endforeach()
endfunction()
