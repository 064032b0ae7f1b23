#include "platform/decoder_noise.h"

#include <dlfcn.h>

#include <cstdarg>
#include <initializer_list>

namespace kestrova {

namespace {
// libtiff's handler type; a null handler prints nothing.
using TiffHandler = void (*)(const char* module, const char* format, va_list args);
using SetTiffHandler = TiffHandler (*)(TiffHandler);
}  // namespace

void quiet_picture_decoders() {
    // The plugin brings libtiff in with the first TIFF; loading it here
    // first gives the same library, whose handlers are process-wide. Its
    // headers are not needed for two setters. Kept loaded for the run.
    void* tiff = dlopen("libtiff.so.6", RTLD_NOW | RTLD_GLOBAL);
    if (!tiff) return;  // no libtiff: nothing can print
    for (const char* setter : {"TIFFSetWarningHandler", "TIFFSetErrorHandler"})
        if (void* symbol = dlsym(tiff, setter)) reinterpret_cast<SetTiffHandler>(symbol)(nullptr);
}

}  // namespace kestrova
