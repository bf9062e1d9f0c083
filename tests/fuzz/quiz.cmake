# The quiz engine's readers of outside input: the question-line reader, a whole run over the
# question file it reads, the text printer with its escapes and control sequences, and the
# splitter of its command line. The quiz's own sources are compiled into each target so that
# libFuzzer sees their coverage.
set(quiz_fuzz_sources
    ${PROJECT_SOURCE_DIR}/examiner/arguments.cpp
    ${PROJECT_SOURCE_DIR}/examiner/question_reader.cpp
    ${PROJECT_SOURCE_DIR}/examiner/quiz_printer.cpp
    ${PROJECT_SOURCE_DIR}/examiner/quiz_run.cpp
    ${PROJECT_SOURCE_DIR}/examiner/results_file.cpp
    ${PROJECT_SOURCE_DIR}/platform/terminal/teletype_keyboard.cpp
    ${PROJECT_SOURCE_DIR}/tests/examiner/memory_teletype.cpp)
foreach(target fuzz_question_reader fuzz_quiz_run fuzz_quiz_printer fuzz_arguments)
  fuzz_target(${target} SOURCES ${quiz_fuzz_sources} LIBRARIES platform_system platform_terminal_base)
endforeach()
