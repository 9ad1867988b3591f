# The image lists are art's fragment followed by ui's: a fragment without a final newline still
# ends its lines, a missing fragment is skipped, and an unchanged list is not rewritten.
# Run with -DSCRIPT=<assemble_lists.cmake> -DWORK=<scratch directory>.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/parts ${WORK}/images)
file(WRITE ${WORK}/parts/images-properties.art.txt "Hero.png 4444 8888\nStatus.png 0565 8888")
file(WRITE ${WORK}/parts/images-properties.ui.txt "MenuBack.png 0565 8888\n")
file(WRITE ${WORK}/parts/images-load.art.txt "Hero\nStatus\n")
file(WRITE ${WORK}/parts/images-preload.ui.txt "Loading\nLogoDev\n")
file(WRITE ${WORK}/parts/images-cache.art.txt "Status.png\tsrc/Status.jpg\tsrc/Status_mask.png\n")

function(expect list want)
  file(READ ${WORK}/images/${list}.txt got)
  if(NOT got STREQUAL want)
    message(FATAL_ERROR "${list}.txt is\n[${got}]\nexpected\n[${want}]")
  endif()
endfunction()

execute_process(COMMAND ${CMAKE_COMMAND} -DDATA_DIR=${WORK} -P ${SCRIPT} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "assembly failed: ${rc}")
endif()
expect(properties "Hero.png 4444 8888\nStatus.png 0565 8888\nMenuBack.png 0565 8888\n")
expect(load "Hero\nStatus\n")
expect(preload "Loading\nLogoDev\n")
expect(cache "Status.png\tsrc/Status.jpg\tsrc/Status_mask.png\n")

# A second run with nothing changed leaves the files alone; a changed fragment rewrites its list.
file(TIMESTAMP ${WORK}/images/load.txt before "%s")
execute_process(COMMAND ${CMAKE_COMMAND} -E sleep 1.1)
execute_process(COMMAND ${CMAKE_COMMAND} -DDATA_DIR=${WORK} -P ${SCRIPT})
file(TIMESTAMP ${WORK}/images/load.txt after "%s")
if(NOT before STREQUAL after)
  message(FATAL_ERROR "an unchanged list was rewritten")
endif()
file(WRITE ${WORK}/parts/images-load.ui.txt "MenuBack\n")
execute_process(COMMAND ${CMAKE_COMMAND} -DDATA_DIR=${WORK} -P ${SCRIPT})
expect(load "Hero\nStatus\nMenuBack\n")
file(REMOVE_RECURSE ${WORK})
