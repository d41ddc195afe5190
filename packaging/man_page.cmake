# Writes a man page with help2man: -DPROGRAM -DNAME -DHELP2MAN -DINCLUDE -DOUTPUT, and
# -DCOMMANDS, comma-separated.
# Each of COMMANDS gets its --help text in a section COMMANDS, so the page lists every option.
set(include_file ${OUTPUT}.h2m)
file(READ ${INCLUDE} text)
if(COMMANDS)
  string(APPEND text "\n[COMMANDS]\n")
  string(REPLACE "," ";" commands "${COMMANDS}")
  foreach(command ${commands})
    execute_process(COMMAND ${PROGRAM} ${command} --help OUTPUT_VARIABLE help
                    RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
      message(FATAL_ERROR "${PROGRAM} ${command} --help failed")
    endif()
    # roff: a backslash is \e, and a line may not start with a dot or a quote.
    string(REPLACE "\\" "\\e" help "${help}")
    string(REGEX REPLACE "(^|\n)([.'])" "\\1\\\\&\\2" help "${help}")
    string(APPEND text ".SS ${command}\n.nf\n${help}.fi\n")
  endforeach()
endif()
file(WRITE ${include_file} "${text}")
execute_process(
  COMMAND ${HELP2MAN} --no-info --no-discard-stderr --name=${NAME} --include=${include_file}
          --output=${OUTPUT} ${PROGRAM}
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "help2man failed for ${PROGRAM}")
endif()
