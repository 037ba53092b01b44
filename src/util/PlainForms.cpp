#include "util/PlainForms.h"

#include <cstdlib>
#include <cstring>

bool PlainFormsForced()
{
    static const bool forced = [] {
        const char* value = std::getenv("KELDAVINE_PLAIN_FORMS");
        return value && *value && std::strcmp(value, "0") != 0;
    }();
    return forced;
}
