#pragma once

#include <string>
#include <string_view>

// The faces the documents name (Courier New, Arial, Times New Roman) are not installed here;
// fontconfig's metric aliases map them to families of the same widths (Liberation Mono, Liberation
// Sans, Liberation Serif), so fixed layouts and report cells keep their sizes.

// The kind of face to fall back to when fontconfig knows nothing of a face.
enum class GenericFont { Any, SansSerif, Serif, Monospace };

// The installed family that fontconfig's match gives for face: face itself when it is installed,
// else its metric-compatible alias, else the default of generic. The face itself when fontconfig
// gives no answer.
std::string InstalledFontFamily(std::string_view face, GenericFont generic);
