lumarix_add_test(utils_test SOURCES UtilsTest.cpp RandomTest.cpp LIBS lumarix_utils LABELS board)
