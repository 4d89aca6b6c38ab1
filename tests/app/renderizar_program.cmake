# Runs `renderizar` as a technician would and compares its standard output byte for byte.
execute_process(COMMAND ${PROGRAM} renderizar --modelo EscPosEpson ${FIXTURES}/ticket_curto.txt
                OUTPUT_FILE ${CMAKE_CURRENT_BINARY_DIR}/renderizar_saida.bin
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "renderizar exited with ${status}")
endif()
file(SHA256 ${CMAKE_CURRENT_BINARY_DIR}/renderizar_saida.bin got)
file(SHA256 ${FIXTURES}/ticket_curto.epson.bin want)
if(NOT got STREQUAL want)
  message(FATAL_ERROR "renderizar wrote other bytes than ticket_curto.epson.bin")
endif()

execute_process(COMMAND ${PROGRAM} renderizar --modelo 9 ${FIXTURES}/ticket_curto.txt
                RESULT_VARIABLE status ERROR_VARIABLE erro OUTPUT_QUIET)
if(status EQUAL 0 OR NOT erro MATCHES "modelo desconhecido")
  message(FATAL_ERROR "an unknown model must fail with a message, got ${status}: ${erro}")
endif()
