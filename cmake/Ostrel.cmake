# The build's helpers: one function adds a program, one compiles a grammar program's
# bison and flex sources, one registers a GoogleTest executable.
include(GoogleTest)

# ostrel_add_program(NAME SOURCES src... [LIBS lib...])
# Adds the executable NAME; it is written to <build>/bin like every other program.
function(ostrel_add_program name)
  cmake_parse_arguments(P "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${P_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/lib
                             ${CMAKE_CURRENT_BINARY_DIR})
  target_link_libraries(${name} PRIVATE ${P_LIBS})
  set_property(GLOBAL APPEND PROPERTY OSTREL_PROGRAMS ${name})
endfunction()

# ostrel_add_grammar_program(NAME PARSER file.yy LEXER file.ll [SOURCES src...] [LIBS lib...]
#                            [CONFIGURE KEY=VALUE...] [MAIN src...])
# Generates the parser and scanner of a grammar-based program and adds the program.
# The parser's header is <NAME>-parser.hh in the build tree, for the scanner to include.
# With MAIN, the grammar and SOURCES form the library <NAME>-grammar (whose grammar file
# defines RunGrammarFilter, see src/grammar_filter.h) and the program is MAIN linked with
# it, so that other code (the fuzz targets) can run the same filter in-process.
# With CONFIGURE, PARSER and LEXER are templates shared by several programs: the build
# writes <NAME>-parser.yy and <NAME>-lexer.ll from them, replacing each @KEY@ by its VALUE
# and @OSTREL_GRAMMAR_PROGRAM@ by NAME, and generates the program from those copies.
function(ostrel_add_grammar_program name)
  cmake_parse_arguments(P "" "PARSER;LEXER" "SOURCES;LIBS;BISON_FLAGS;CONFIGURE;MAIN" ${ARGN})
  string(MAKE_C_IDENTIFIER ${name} id)
  set(out ${CMAKE_CURRENT_BINARY_DIR}/${name})
  file(MAKE_DIRECTORY ${out})
  if(DEFINED P_CONFIGURE)
    set(OSTREL_GRAMMAR_PROGRAM ${name})
    foreach(pair ${P_CONFIGURE})
      string(FIND "${pair}" "=" at)
      string(SUBSTRING "${pair}" 0 ${at} key)
      math(EXPR at "${at} + 1")
      string(SUBSTRING "${pair}" ${at} -1 value)
      set(${key} "${value}")
    endforeach()
    configure_file(${P_PARSER} ${out}/${name}-parser.yy @ONLY)
    configure_file(${P_LEXER} ${out}/${name}-lexer.ll @ONLY)
    set(P_PARSER ${out}/${name}-parser.yy)
    set(P_LEXER ${out}/${name}-lexer.ll)
  endif()
  bison_target(${id}_parser ${P_PARSER} ${out}/${name}-parser.cc
               DEFINES_FILE ${out}/${name}-parser.hh
               COMPILE_FLAGS "${P_BISON_FLAGS}")
  flex_target(${id}_lexer ${P_LEXER} ${out}/${name}-lexer.cc)
  add_flex_bison_dependency(${id}_lexer ${id}_parser)
  if(DEFINED P_MAIN)
    add_library(${name}-grammar STATIC
      ${BISON_${id}_parser_OUTPUTS} ${FLEX_${id}_lexer_OUTPUTS} ${P_SOURCES})
    target_include_directories(${name}-grammar PUBLIC ${PROJECT_SOURCE_DIR}/src
                               ${PROJECT_SOURCE_DIR}/lib ${out} ${CMAKE_CURRENT_SOURCE_DIR})
    target_link_libraries(${name}-grammar PUBLIC ${P_LIBS})
    ostrel_add_program(${name} SOURCES ${P_MAIN} LIBS ${name}-grammar)
  else()
    ostrel_add_program(${name}
      SOURCES ${BISON_${id}_parser_OUTPUTS} ${FLEX_${id}_lexer_OUTPUTS} ${P_SOURCES}
      LIBS ${P_LIBS})
    target_include_directories(${name} PRIVATE ${out} ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  # Generated scanners and parsers carry code that -Wextra warns about.
  set_source_files_properties(${BISON_${id}_parser_OUTPUTS} ${FLEX_${id}_lexer_OUTPUTS}
    PROPERTIES COMPILE_OPTIONS "-Wno-unused-function;-Wno-sign-compare;-Wno-unused-parameter")
endfunction()

# ostrel_add_test(NAME SOURCES src... [LIBS lib...] [PROGRAMS prog...] [LABEL label])
# A GoogleTest executable; each test case becomes one CTest test. It is built after every
# program of the build (the OSTREL_PROGRAMS list that ostrel_add_program collects), so that
# no test runs a stale program; PROGRAMS, the programs the test runs, says so for the reader.
# LABEL marks its tests, so that a run can leave them out (ctest -LE label). In the
# sanitizer build every test, and every program it runs, detects leaks.
function(ostrel_add_test name)
  cmake_parse_arguments(T "" "LABEL" "SOURCES;LIBS;PROGRAMS" ${ARGN})
  add_executable(${name} ${T_SOURCES} ${PROJECT_SOURCE_DIR}/tests/support/sanitizer_options.cc)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/lib
                             ${PROJECT_SOURCE_DIR}/tests ${CMAKE_CURRENT_BINARY_DIR})
  target_link_libraries(${name} PRIVATE ${T_LIBS} ostrel_testsupport GTest::gtest GTest::gtest_main)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  get_property(programs GLOBAL PROPERTY OSTREL_PROGRAMS)
  add_dependencies(${name} ${programs} ${T_PROGRAMS})
  # The discovered tests' properties are one flat list of names and values, so ENVIRONMENT
  # carries one setting only; UBSAN_OPTIONS comes from tests/support/sanitizer_options.cc.
  set(label)
  if(T_LABEL)
    set(label LABELS ${T_LABEL})
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
    PROPERTIES ${label}
               ENVIRONMENT "ASAN_OPTIONS=detect_leaks=1")
endfunction()

# ostrel_built_programs(VAR prog...)
# Sets VAR to those of the programs that the build defines, for the PROGRAMS of a test whose
# cases skip while a program is not built yet.
function(ostrel_built_programs var)
  set(built "")
  foreach(p ${ARGN})
    if(TARGET ${p})
      list(APPEND built ${p})
    endif()
  endforeach()
  set(${var} ${built} PARENT_SCOPE)
endfunction()

# ostrel_add_subdirectories()
# Adds every direct subdirectory of the current source directory that has a CMakeLists.txt,
# so that an area of shared code or tests joins the build by existing.
macro(ostrel_add_subdirectories)
  file(GLOB _ostrel_dirs LIST_DIRECTORIES true CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT _ostrel_dirs)
  foreach(_d ${_ostrel_dirs})
    if(IS_DIRECTORY ${_d} AND EXISTS ${_d}/CMakeLists.txt)
      add_subdirectory(${_d})
    endif()
  endforeach()
endmacro()
