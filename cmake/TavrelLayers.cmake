# The layer libraries and the linker's guard over them.
#
#   tavrel_add_layer(<target> SOURCES <files...> [BELOW <libs...>] [PRIVATE <libs...>])
#       One static library of a folder's code. BELOW are the layers under it
#       and what its headers need (its public links); PRIVATE what only its
#       own sources use, which the layers above it neither see nor may call.
#
#   tavrel_refuse_upward_calls(<program>)
#       Links every layer's code again on its own, as a shared library with
#       only its BELOW and PRIVATE libraries and no undefined symbol allowed,
#       and makes <program> wait for those links. A call upward or sideways,
#       or into a library a lower layer keeps to itself, then fails the
#       program's build: linked whole, a static library finds every symbol
#       in the layers above it, and the call would pass unnoticed.

function(tavrel_add_layer target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SOURCES;BELOW;PRIVATE")
  add_library(${target} STATIC ${arg_SOURCES})
  # Its objects go into the shared library that links it alone.
  set_target_properties(${target} PROPERTIES POSITION_INDEPENDENT_CODE ON)
  target_link_libraries(${target} PUBLIC ${arg_BELOW} PRIVATE ${arg_PRIVATE})
  set_target_properties(${target} PROPERTIES TAVREL_BELOW "${arg_BELOW}" TAVREL_PRIVATE "${arg_PRIVATE}")
  set_property(GLOBAL APPEND PROPERTY TAVREL_LAYER_TARGETS ${target})
endfunction()

function(tavrel_refuse_upward_calls program)
  get_property(layers GLOBAL PROPERTY TAVREL_LAYER_TARGETS)
  foreach(layer ${layers})
    get_target_property(below ${layer} TAVREL_BELOW)
    get_target_property(private ${layer} TAVREL_PRIVATE)
    set(alone_below "")
    foreach(dep ${below})
      if(dep IN_LIST layers)
        list(APPEND alone_below ${dep}_linked_alone)
      else()
        list(APPEND alone_below ${dep})
      endif()
    endforeach()
    add_library(${layer}_linked_alone SHARED $<TARGET_OBJECTS:${layer}>)
    target_link_libraries(${layer}_linked_alone PUBLIC ${alone_below} PRIVATE ${private})
    target_link_options(${layer}_linked_alone PRIVATE -Wl,--no-undefined)
    # The objects come moc'ed from the layer itself.
    set_target_properties(${layer}_linked_alone PROPERTIES AUTOMOC OFF)
    add_dependencies(${program} ${layer}_linked_alone)
  endforeach()
endfunction()
