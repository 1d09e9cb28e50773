# Warnings shared by every target of ours.
function(project_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-unused-parameter
    # Unity batches put coroutine frames next to anonymous-namespace types; harmless.
    -Wno-subobject-linkage)
endfunction()

# Every .cpp under a folder, so adding a file needs no edit here.
function(collect_sources out dir)
  file(GLOB_RECURSE found CONFIGURE_DEPENDS ${dir}/*.cpp)
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# "Check" is the build type of the test run: light optimisation (close to what ships, so
# optimiser-dependent faults still show), no debug information, assertions kept. It
# compiles about a third faster than RelWithDebInfo.
# (CMake creates an empty cache entry for the chosen type first; a plain variable wins.)
set(CMAKE_CXX_FLAGS_CHECK "-O1 -g0")
set(CMAKE_MAP_IMPORTED_CONFIG_CHECK Release RelWithDebInfo "")

# Unity builds parse the heavy Qt, QCoro and Boost headers once per batch of sources instead
# of once per file. Sources of one batch share a translation unit: helpers in anonymous
# namespaces need names unique within their folder (docs/architecture.md).
option(UNITY "unity build of the application library" ON)
function(unity_build target batch)
  if(UNITY)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${batch})
  endif()
endfunction()
