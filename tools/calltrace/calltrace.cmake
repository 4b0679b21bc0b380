# Injected into a tree's own build by calltrace.sh, as
#   -DCMAKE_PROJECT_Tavrel_INCLUDE=<this file>
# so that any tree (before or after a refactor) is traced without an edit to
# it. Runs right after the tree's project(); the driver is added once the
# tree's top-level CMakeLists has made its targets.

set(CALLTRACE_DIR ${CMAKE_CURRENT_LIST_DIR})

# Only our own code calls the hooks: functions defined under /usr (Qt, the
# standard library, their inline headers), in generated code (moc, resources)
# and in the tracer's own folder are left out. The list matches substrings of
# the paths the compiler is given, which Ninja makes relative to the build
# folder. A call through Qt (a signal, an event, a std::function) thus counts
# from the last function of ours on the stack to the next one entered.
string(APPEND CMAKE_CXX_FLAGS
       " -finstrument-functions"
       " -finstrument-functions-exclude-file-list=/usr/,_autogen/,.rcc/,qrc_,tools/calltrace/")

function(calltrace_add_driver)
  add_executable(calltrace_road ${CALLTRACE_DIR}/MainRoadDriver.cpp ${CALLTRACE_DIR}/CallTraceRuntime.cpp)
  target_link_libraries(calltrace_road PRIVATE tavrel_core)
  set_target_properties(calltrace_road PROPERTIES EXCLUDE_FROM_ALL ON AUTOMOC OFF)
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL calltrace_add_driver)
