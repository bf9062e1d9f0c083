# Runs the glossary-index program as an author would: cmake -DTOOL=... -DWORK=... -P this file.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

string(ASCII 27 esc)
string(ASCII 7 bel)

# run(<expected exit status> <stdout regex> <stderr regex> args...)
function(run status out err)
  execute_process(COMMAND ${TOOL} ${ARGN} WORKING_DIRECTORY ${WORK}
                  RESULT_VARIABLE got OUTPUT_VARIABLE stdout ERROR_VARIABLE stderr)
  string(FIND "${stdout}${stderr}" "${esc}" escape)
  if(NOT escape EQUAL -1)
    message(FATAL_ERROR "glossary-index ${ARGN}: a raw Esc reached the terminal")
  endif()
  if(NOT got EQUAL status)
    message(FATAL_ERROR "glossary-index ${ARGN}: exit status ${got}, not ${status}\n${stdout}${stderr}")
  endif()
  if(NOT stdout MATCHES "${out}")
    message(FATAL_ERROR "glossary-index ${ARGN}: standard output does not match '${out}':\n${stdout}")
  endif()
  if(NOT stderr MATCHES "${err}")
    message(FATAL_ERROR "glossary-index ${ARGN}: standard error does not match '${err}':\n${stderr}")
  endif()
endfunction()

run(0 "^Usage: glossary-index \\[OPTION\\]\\.\\.\\. \\[TEXT \\[INDEX\\]\\]\n.*--page-size" "^$" --help)
run(0 "^glossary-index [0-9]+\\.[0-9]+" "^$" --version)
run(2 "^$" "^glossary-index: unknown option --bogus\nUsage: glossary-index" --bogus)
run(2 "^$" "the page size must be a number from 1 to 2520: '0'" -p 0)
run(2 "^$" "too many files" a b c)

# The default names in the current directory; the name's case need not match.
file(WRITE ${WORK}/glossary.txt "Link  a span between two delimiters\r\n  more\r\nPage\r\n")
run(0 "GLOSSARY.IDX: 2 keys in 1 page of 64 records\n$" "^$")
file(READ ${WORK}/GLOSSARY.IDX built HEX)
string(SUBSTRING "${built}" 0 44 start)
if(NOT start STREQUAL "1a7e477e4c7e4f7e537e477e457e4e00020040000100")
  message(FATAL_ERROR "unexpected index start ${start}")
endif()

# The text named as its own index is refused and stays as it was.
file(READ ${WORK}/glossary.txt text)
run(1 "^$" "glossary.txt: glossary.txt is this same file.*no index written" glossary.txt glossary.txt)
file(READ ${WORK}/glossary.txt still)
if(NOT still STREQUAL text)
  message(FATAL_ERROR "the text was changed by a refused build")
endif()

# A refused text leaves the index as it was and says so.
file(WRITE ${WORK}/bad.txt "Good\r\n:bad\r\n")
run(1 "^$" "bad.txt:2: empty key.*no index written; GLOSSARY.IDX is as it was" bad.txt GLOSSARY.IDX)
file(READ ${WORK}/GLOSSARY.IDX after HEX)
if(NOT after STREQUAL built)
  message(FATAL_ERROR "a refused build changed the index")
endif()

string(REPEAT "x" 90 wide)
file(WRITE ${WORK}/w.txt "${wide}\r\n")
run(0 "^$" "warning: w.txt:1: line is 90 columns wide" -q --page-size=3 w.txt)

# Nothing of a file or an argument reaches the terminal as a control code (run checks every
# output for an Esc): a key that would set the window title, an index name with a CSI, an option
# with an OSC.
file(WRITE ${WORK}/title.txt "${esc}]0;owned${bel}\r\n${esc}]0;owned${bel}  again\r\n")
run(0 "^I\\\\x1b\\[2J\\.IDX: 2 keys in 1 page of 64 records\n$"
    "warning: title.txt:2: the key \\\\x1b]0;OWNED\\\\x07 is also the key of line 1" title.txt "I${esc}[2J.IDX")
run(2 "^$" "unknown option --\\\\x1b]0;x\\\\x07\n" "--${esc}]0;x${bel}")
