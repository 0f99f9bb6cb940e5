# The folder page's review and check sheets.
target_sources(Pellam PRIVATE
    CheckSheetModel.cpp CheckSheetModel.h
    ReviewSheetModel.cpp ReviewSheetModel.h)
