# Runs one fuzz target for SECONDS from a fresh copy of its seeds in WORK and
# fails on any finding; the reproducer is left in WORK. SECONDS 0 runs each
# seed once and no more.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/corpus)
file(GLOB seeds ${SEEDS}/*)
file(COPY ${seeds} DESTINATION ${WORK}/corpus)

if(SECONDS EQUAL 0)
  set(options -runs=0)
else()
  set(options -max_total_time=${SECONDS})
endif()
list(APPEND options -timeout=10 -print_final_stats=1 -artifact_prefix=${WORK}/)
if(EXISTS ${DICTIONARY})
  list(APPEND options -dict=${DICTIONARY})
endif()
execute_process(COMMAND ${FUZZER} ${options} ${WORK}/corpus RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  file(GLOB findings ${WORK}/crash-* ${WORK}/leak-* ${WORK}/timeout-* ${WORK}/oom-*)
  message(FATAL_ERROR "${FUZZER} found a fault (exit ${result}); reproducer: ${findings}")
endif()
