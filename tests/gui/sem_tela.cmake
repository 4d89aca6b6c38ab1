cmake_minimum_required(VERSION 3.25)
# The program started without a subcommand and without a display: exit status 2, a message on
# standard error that names --headless, and no data folder made.
set(pasta "${CMAKE_CURRENT_BINARY_DIR}/sem_tela_dados")
file(REMOVE_RECURSE "${pasta}")
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY --unset=QT_QPA_PLATFORM
          ${PROGRAM} --data-dir ${pasta}
  RESULT_VARIABLE status OUTPUT_VARIABLE saida ERROR_VARIABLE erro TIMEOUT 30)
if(NOT status EQUAL 2)
  message(FATAL_ERROR "exit status ${status}, expected 2\n${saida}${erro}")
endif()
string(FIND "${erro}" "Não há tela para abrir a janela do controlador" tela)
string(FIND "${erro}" "ControleImpressaoKelmoraPDV --headless" headless)
if(tela EQUAL -1 OR headless EQUAL -1)
  message(FATAL_ERROR "unexpected message:\n${erro}")
endif()
if(EXISTS "${pasta}")
  message(FATAL_ERROR "the data folder was created without a window to show")
endif()
message(STATUS "without a display: ${erro}")
