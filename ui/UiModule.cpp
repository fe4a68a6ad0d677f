// The ui library's sources are listed in ui/CMakeLists.txt.
