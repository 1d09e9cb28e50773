# Runs the include check on a fixture tree and passes only when it fails with exactly the
# expected faults: cmake -DTOOL=... -DROOT=... -DTABLE=... -DEXPECTED=... -P expect_faults.cmake
execute_process(COMMAND ${TOOL} ${ROOT} ${TABLE} RESULT_VARIABLE rc OUTPUT_VARIABLE out)
file(READ ${EXPECTED} expected)
if(NOT rc EQUAL 1)
  message(FATAL_ERROR "expected the check to fail (exit 1), got ${rc}:\n${out}")
endif()
if(NOT out STREQUAL expected)
  message(FATAL_ERROR "faults differ.\nexpected:\n${expected}\ngot:\n${out}")
endif()
