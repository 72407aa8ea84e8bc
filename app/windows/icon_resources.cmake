# Writes the icon of an .ico file as raw resources with IDs of our own: the group ICON_GROUP
# and its images FIRST_IMAGE, FIRST_IMAGE + 1, ... in the file's order, language-neutral.
# A resource compiler given the .ico itself numbers the images as it likes.
#   cmake -DICO=veltrane.ico -DOUTPUT=icons.rc -DICON_GROUP=1 -DFIRST_IMAGE=30001 -P icon_resources.cmake
file(READ "${ICO}" hex HEX)

# The little-endian number of `size` bytes at byte `offset`.
function(read_number offset size out)
  set(value 0)
  math(EXPR last "${size} - 1")
  foreach(i RANGE ${last} 0 -1)
    math(EXPR at "(${offset} + ${i}) * 2")
    string(SUBSTRING "${hex}" ${at} 2 byte)
    math(EXPR value "${value} * 256 + 0x${byte}")
  endforeach()
  set(${out} ${value} PARENT_SCOPE)
endfunction()

# Raw data of a resource, as the 16-bit words the resource script takes.
function(words_of hex_bytes out)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])([0-9a-f][0-9a-f])" "0x\\2\\1, " words "${hex_bytes}")
  string(REGEX REPLACE ", $" "" words "${words}")
  set(${out} "${words}" PARENT_SCOPE)
endfunction()

read_number(0 2 reserved)
read_number(2 2 type)
read_number(4 2 count)
if(NOT reserved EQUAL 0 OR NOT type EQUAL 1 OR count EQUAL 0)
  message(FATAL_ERROR "${ICO} is not an icon file")
endif()

set(rc "// Made by icon_resources.cmake from ${ICO}.\nLANGUAGE 0, 0\n\n")
set(group "0x0000, 0x0001, ${count}")  # reserved, type 1 (icons), count
math(EXPR last "${count} - 1")
foreach(index RANGE ${last})
  math(EXPR entry "6 + 16 * ${index}")
  math(EXPR id "${FIRST_IMAGE} + ${index}")
  read_number(${entry} 4 shape)  # width, height, colours, reserved: one byte each
  math(EXPR at "${entry} + 4")
  read_number(${at} 2 planes)
  math(EXPR at "${entry} + 6")
  read_number(${at} 2 bits)
  math(EXPR at "${entry} + 8")
  read_number(${at} 4 bytes)
  math(EXPR at "${entry} + 12")
  read_number(${at} 4 offset)
  math(EXPR odd "${bytes} % 2")
  if(odd)
    message(FATAL_ERROR "${ICO}: image ${index} has an odd size, ${bytes} bytes")
  endif()
  math(EXPR hex_offset "${offset} * 2")
  math(EXPR hex_length "${bytes} * 2")
  string(SUBSTRING "${hex}" ${hex_offset} ${hex_length} image)
  words_of("${image}" image_words)
  string(APPEND rc "${id} 3\n{\n  ${image_words}\n}\n\n")

  # The group's row for this image: the .ico's row with the image's ID in place of its offset.
  math(EXPR shape_low "${shape} & 0xFFFF" OUTPUT_FORMAT HEXADECIMAL)
  math(EXPR shape_high "(${shape} >> 16) & 0xFFFF" OUTPUT_FORMAT HEXADECIMAL)
  math(EXPR bytes_low "${bytes} & 0xFFFF")
  math(EXPR bytes_high "(${bytes} >> 16) & 0xFFFF")
  string(APPEND group ",\n  ${shape_low}, ${shape_high}, ${planes}, ${bits}, ${bytes_low}, ${bytes_high}, ${id}")
endforeach()
string(APPEND rc "${ICON_GROUP} 14\n{\n  ${group}\n}\n")
file(WRITE "${OUTPUT}.new" "${rc}")
file(COPY_FILE "${OUTPUT}.new" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.new")
