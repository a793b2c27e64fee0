// The OGG Vorbis decoder's implementation, compiled once for the audio facility.
#include <stb/stb_vorbis.h>
