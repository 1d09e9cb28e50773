# Warnings shared by every target of ours.
function(project_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-unused-parameter
    # Unity batches put coroutine frames next to anonymous-namespace types; harmless. GCC's own
    # warning: clang has no such check.
    $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
endfunction()

# Every .cpp under a folder, so adding a file needs no edit here.
function(collect_sources out dir)
  file(GLOB_RECURSE found CONFIGURE_DEPENDS ${dir}/*.cpp)
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# AUTOMOC runs again only when a file it read last time changes, so a file that comes or
# goes (a new widget's header beside its .cpp) would be missed until a clean build. Each
# target with AUTOMOC gets one more header: the list of its sources and of the headers
# under its folder, rewritten only when that set changes. AUTOMOC reads it like any header,
# so a file that comes or goes re-runs AUTOMOC for the targets of its folder, and an
# unchanged tree runs none.
# AUTOMOC also runs moc through cmake/moc_without_system_headers.sh.in (why: there).
get_target_property(PROJECT_QT_MOC Qt6::moc IMPORTED_LOCATION)
if(NOT PROJECT_QT_MOC)
  get_target_property(PROJECT_QT_MOC Qt6::moc LOCATION)
endif()
if(PROJECT_QT_MOC)
  set(MOC_EXECUTABLE ${PROJECT_QT_MOC})
  set(MOC_SKIPPED_INCLUDES "")
  foreach(dir ${CMAKE_CXX_IMPLICIT_INCLUDE_DIRECTORIES})
    list(APPEND MOC_SKIPPED_INCLUDES "\"-I${dir}\"")
  endforeach()
  list(JOIN MOC_SKIPPED_INCLUDES "|" MOC_SKIPPED_INCLUDES)
  if(MOC_SKIPPED_INCLUDES STREQUAL "")
    unset(PROJECT_MOC)
  else()
    set(PROJECT_MOC ${CMAKE_BINARY_DIR}/moc_without_system_headers.sh)
    configure_file(${CMAKE_CURRENT_LIST_DIR}/moc_without_system_headers.sh.in ${PROJECT_MOC}
                   FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE
                   @ONLY)
  endif()
endif()

function(automoc_follows_file_set dir)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(t ${targets})
    get_target_property(automoc ${t} AUTOMOC)
    get_target_property(type ${t} TYPE)
    if(NOT automoc OR type STREQUAL "INTERFACE_LIBRARY" OR type STREQUAL "UTILITY")
      continue()
    endif()
    get_target_property(srcs ${t} SOURCES)
    get_target_property(src_dir ${t} SOURCE_DIR)
    file(GLOB_RECURSE headers CONFIGURE_DEPENDS ${src_dir}/*.h)
    set(files "")
    foreach(f ${srcs} ${headers})
      get_filename_component(f ${f} ABSOLUTE BASE_DIR ${src_dir})
      list(APPEND files ${f})
    endforeach()
    list(SORT files)
    list(REMOVE_DUPLICATES files)
    string(JOIN "\n// " lines ${files})
    get_target_property(bin_dir ${t} BINARY_DIR)
    set(list_file ${bin_dir}/${t}_file_set.h)
    file(CONFIGURE OUTPUT ${list_file} CONTENT "// Files of ${t}, for AUTOMOC (written by CMake).\n// ${lines}\n")
    target_sources(${t} PRIVATE ${list_file})
    if(PROJECT_MOC)
      set_target_properties(${t} PROPERTIES AUTOMOC_EXECUTABLE ${PROJECT_MOC})
    endif()
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(d ${subdirs})
    automoc_follows_file_set(${d})
  endforeach()
endfunction()

# "Check" is the build type of the test run: light optimisation (close to what ships, so
# optimiser-dependent faults still show), no debug information, assertions kept. It
# compiles about a third faster than RelWithDebInfo.
# Functions that run once at load (static initialisers) are kept together, as -O2 does: spread
# over the library, each cost a page fault before main.
# (CMake creates an empty cache entry for the chosen type first; a plain variable wins.)
# clang has no such option; it keeps its own order.
# GCC collects its garbage each time its heap grows past 128 MB; a unity batch peaks near
# 1.3 GB, and collecting took about a tenth of its compile. Collecting from 1 GB
# on costs about 15% more memory at the peak.
# A warning fails the Check build (the one CI runs) with its line: each build stays quiet.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  set(CMAKE_CXX_FLAGS_CHECK "-O1 -freorder-functions -g0 --param ggc-min-heapsize=1048576 -Werror")
else()
  set(CMAKE_CXX_FLAGS_CHECK "-O1 -g0 -Werror")
endif()
set(CMAKE_MAP_IMPORTED_CONFIG_CHECK Release RelWithDebInfo "")
# Test code compiles unoptimised in the Check build; the library it tests keeps -O1. A test's
# run time is spent in the library, the fake backend and Qt, not in itself: the journeys ran
# as fast, the money model 4% slower, and the test binaries' compile took a sixth less CPU.
function(test_code_unoptimised target)
  target_compile_options(${target} PRIVATE $<$<CONFIG:Check>:-O0>)
endfunction()
# The Check build's executables (tests, benchmarks, tools, the host) link with lld when it is
# there (scripts/deps.sh installs it): GNU ld takes about 1.5 s of CPU for each, most of it
# reading the application library's symbols, lld 0.2 s, over a hundred links. The libraries
# keep GNU ld: the application library's start order is a GNU ld script, and what ships is
# linked as before.
include(CheckLinkerFlag)
check_linker_flag(CXX "-fuse-ld=lld" PROJECT_LINKER_LLD)
if(PROJECT_LINKER_LLD)
  set(CMAKE_EXE_LINKER_FLAGS_CHECK "-fuse-ld=lld")
endif()

# "Sanitize" runs the whole suite under AddressSanitizer and UndefinedBehaviorSanitizer: a use
# after free, an overflow or undefined behaviour ends the test that hit it, with a stack.
# Line tables only (-g1), so the reports name files and lines without full debug information.
# SANITIZE_OPTIMIZATION trades test time for compile time: unoptimised, a unity unit compiles
# in about 40% of the time it takes at -O1, which on a shared machine is the difference between
# half an hour and well over an hour; -O1 runs the tests faster.
set(SANITIZE_OPTIMIZATION "-O0 -g1" CACHE STRING "optimisation and debug flags of the Sanitize build")
# The null-reference check stays recoverable so that tests/sanitizer_ub.supp can name Qt's own
# case (a private signal's tag handed to a functor slot as a null reference): a finding of a
# check that cannot recover ends the run even when it is suppressed. With halt_on_error, which
# scripts/test sets, any other finding still ends the test.
set(PROJECT_SANITIZERS "-fsanitize=address,undefined -fno-sanitize-recover=all -fsanitize-recover=null")
set(CMAKE_CXX_FLAGS_SANITIZE "${SANITIZE_OPTIMIZATION} -fno-omit-frame-pointer ${PROJECT_SANITIZERS}")
foreach(kind EXE SHARED MODULE)
  set(CMAKE_${kind}_LINKER_FLAGS_SANITIZE "${PROJECT_SANITIZERS}")
endforeach()
set(CMAKE_MAP_IMPORTED_CONFIG_SANITIZE Release RelWithDebInfo "")

# Unity builds parse the heavy Qt, QCoro and Boost headers once per batch of sources instead
# of once per file. Sources of one batch share a translation unit: helpers in anonymous
# namespaces need names unique within their folder (docs/architecture.md).
# Batches are cut per area (the first two folders below the target's own, e.g.
# features/chat), in name order within it: a file that comes or goes reshuffles only the
# batches of its own area, not every batch after it in the whole target.
option(UNITY "unity build of the application library" ON)
function(unity_build target batch)
  if(NOT UNITY)
    return()
  endif()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
  get_target_property(srcs ${target} SOURCES)
  get_target_property(base ${target} SOURCE_DIR)
  list(FILTER srcs INCLUDE REGEX "\\.cpp$")
  list(SORT srcs)
  set(areas "")
  foreach(src ${srcs})
    cmake_path(ABSOLUTE_PATH src BASE_DIRECTORY ${base} NORMALIZE OUTPUT_VARIABLE abs)
    file(RELATIVE_PATH rel ${base} ${abs})
    string(REGEX MATCH "^[^/]+/[^/]+/|^[^/]+/" area "${rel}")
    string(MAKE_C_IDENTIFIER "a_${area}" key)
    if(NOT DEFINED count_${key})
      set(count_${key} 0)
    endif()
    math(EXPR chunk "${count_${key}} / ${batch}")
    math(EXPR count_${key} "${count_${key}} + 1")
    set_source_files_properties(${src} TARGET_DIRECTORY ${target} PROPERTIES UNITY_GROUP "${key}${chunk}")
  endforeach()
endfunction()

# The dynamic loader resolves a symbol by asking the loaded libraries one after another, in
# load order (the NEEDED entries, breadth first): every library before the one that defines
# the symbol costs every look-up. Nearly all look-ups at start (from Qt's own libraries and
# from ours) end in libc, libstdc++ and Qt Core, Gui and Widgets, so a target of ours names
# those first and the sixty-odd others after them. Nothing of ours replaces a symbol of
# theirs, so the order decides nothing else.
foreach(lib libc.so.6 libstdc++.so.6)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${lib} OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE)
  # A compiler that does not find it prints the bare name: then the usual order stays.
  if(IS_ABSOLUTE "${path}" AND EXISTS "${path}")
    list(APPEND PROJECT_LOAD_FIRST_LIBS ${path})
  endif()
endforeach()
function(load_common_libraries_first target scope)
  # One group, so that CMake's de-duplication of options never splits it.
  list(JOIN PROJECT_LOAD_FIRST_LIBS " " first)
  target_link_options(${target} ${scope} "SHELL:-Wl,--push-state,--no-as-needed ${first} $<TARGET_LINKER_FILE:Qt6::Core> $<TARGET_LINKER_FILE:Qt6::Gui> $<TARGET_LINKER_FILE:Qt6::Widgets> -Wl,--pop-state")
endfunction()
