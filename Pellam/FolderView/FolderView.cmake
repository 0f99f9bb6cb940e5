# The folder page's QML files, by piece; each piece's list lives in its own fragment.
set(FOLDER_VIEW_QML)
include(${CMAKE_CURRENT_LIST_DIR}/BoardQml.cmake OPTIONAL)
include(${CMAKE_CURRENT_LIST_DIR}/CardQml.cmake OPTIONAL)
include(${CMAKE_CURRENT_LIST_DIR}/BarQml.cmake OPTIONAL)
include(${CMAKE_CURRENT_LIST_DIR}/PanelQml.cmake OPTIONAL)
include(${CMAKE_CURRENT_LIST_DIR}/SheetQml.cmake OPTIONAL)
include(${CMAKE_CURRENT_LIST_DIR}/PageQml.cmake OPTIONAL)
