# The three values that a product supplies. Each comes from the environment, else from -D, else from its placeholder.

function(quillby_setting name placeholder pattern form)
    set(${name} ${placeholder} CACHE STRING "${form}")
    set(value "${${name}}")
    if(DEFINED ENV{${name}})
        set(value "$ENV{${name}}")
    endif()
    if(NOT value MATCHES "^${pattern}$")
        message(FATAL_ERROR "${name} must be ${form}.")
    endif()
    set(${name} ${value} PARENT_SCOPE)
endfunction()

string(REPEAT "[A-Z]" 20 tag_key_pattern)
string(REPEAT "[A-Z0-9]" 39 passphrase_pattern)
quillby_setting(QUILLBY_TAG_KEY PLACEHOLDERTAGKEYABC ${tag_key_pattern} "20 upper-case letters")
quillby_setting(QUILLBY_IMAGE_PASSPHRASE PLACEHOLDER0IMAGE0PASSPHRASE0REPLACE0ME ${passphrase_pattern}
                "39 upper-case letters and digits")
quillby_setting(QUILLBY_SERVICE_DOMAIN placeholder.invalid "[A-Za-z0-9-]+(\\.[A-Za-z0-9-]+)*" "a host name")

configure_file(${CMAKE_CURRENT_LIST_DIR}/build_settings.h.in ${PROJECT_BINARY_DIR}/generated/build_settings.h @ONLY)
