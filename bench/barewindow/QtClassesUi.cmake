# Writes OUTPUT: the window definition SOURCE with every custom widget class
# replaced by the Qt class it extends, and the custom classes' declarations
# gone, so that the form builds from Qt alone.
#   cmake -DSOURCE=Unit1.ui -DOUTPUT=.../Unit1.ui -P QtClassesUi.cmake
file(READ "${SOURCE}" ui)

string(REGEX MATCHALL "<customwidget>[ \t\r\n]*<class>[^<]+</class>[ \t\r\n]*<extends>[^<]+</extends>" declared "${ui}")
foreach(declaration IN LISTS declared)
  string(REGEX REPLACE ".*<class>([^<]+)</class>.*" "\\1" custom "${declaration}")
  string(REGEX REPLACE ".*<extends>([^<]+)</extends>.*" "\\1" base "${declaration}")
  set(opening "<widget class=\"${custom}\"")
  string(FIND "${ui}" "${opening}" at)
  while(at GREATER -1)
    string(SUBSTRING "${ui}" 0 ${at} before)
    string(LENGTH "${opening}" skipped)
    string(SUBSTRING "${ui}" ${at} -1 rest)
    string(SUBSTRING "${rest}" ${skipped} -1 rest)
    # The widget's own properties lie before its first child or its end.
    string(FIND "${rest}" "<widget " child)
    string(FIND "${rest}" "</widget>" end)
    if(child GREATER -1 AND child LESS end)
      set(end ${child})
    endif()
    string(SUBSTRING "${rest}" 0 ${end} own)
    string(SUBSTRING "${rest}" ${end} -1 rest)
    # uic calls a setter for each property, and the custom class's own
    # properties have none on the Qt class: set by name, a property of the Qt
    # class reaches it all the same and any other stays an inert dynamic one.
    string(REPLACE "<property name=" "<property stdset=\"0\" name=" own "${own}")
    set(ui "${before}<widget class=\"${base}\"${own}${rest}")
    string(FIND "${ui}" "${opening}" at)
  endwhile()
endforeach()
string(REGEX REPLACE "[ \t]*<customwidgets>.*</customwidgets>[ \t]*\r?\n?" "" ui "${ui}")

if(ui MATCHES "<customwidget>")
  message(FATAL_ERROR "${SOURCE}: a custom widget without the Qt class it extends")
endif()
file(WRITE "${OUTPUT}" "${ui}")
