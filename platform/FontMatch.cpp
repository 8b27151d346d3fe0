/*
 * Asks fontconfig which installed family stands in for a requested face, and remembers each answer
 * for the life of the process. A lookup lists the face and then a generic family in a pattern,
 * lets the configuration and the defaults fill it in, and reads the family of the best match.
 * Where fontconfig gives no answer the requested face comes back unchanged, and that is remembered
 * too. The remembered answers have no lock around them, so lookups must not run at the same time.
 */
#include "platform/FontMatch.h"

#include <fontconfig/fontconfig.h>

#include <map>
#include <memory>
#include <utility>

namespace {

struct PatternDeleter {
    void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
using Pattern = std::unique_ptr<FcPattern, PatternDeleter>;

struct ConfigDeleter {
    void operator()(FcConfig* config) const { FcConfigDestroy(config); }
};

// fontconfig's configuration and fonts, loaded once and released at the process's end (its
// default configuration is never released).
FcConfig* Configuration() {
    static const std::unique_ptr<FcConfig, ConfigDeleter> config(FcInitLoadConfigAndFonts());
    return config.get();
}

const char* GenericName(GenericFont generic) {
    switch (generic) {
    case GenericFont::SansSerif:
        return "sans-serif";
    case GenericFont::Serif:
        return "serif";
    case GenericFont::Monospace:
        return "monospace";
    case GenericFont::Any:
        break;
    }
    // Null tells Match to add no generic family, so the face alone steers the match.
    return nullptr;
}

// What fc-match gives for the family list face, generic.
std::string Match(const std::string& face, GenericFont generic) {
    FcConfig* config = Configuration();
    const Pattern pattern(FcPatternCreate());
    if (config == nullptr || pattern == nullptr) {
        return face;
    }
    // Families added earlier are preferred, so the face must go in before the generic one.
    if (!face.empty()) {
        FcPatternAddString(pattern.get(), FC_FAMILY,
                           reinterpret_cast<const FcChar8*>(face.c_str()));
    }
    if (const char* name = GenericName(generic)) {
        FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(name));
    }
    if (FcConfigSubstitute(config, pattern.get(), FcMatchPattern) == FcFalse) {
        return face;
    }
    // FcFontMatch expects both substitutions to have been made, the configuration's before the
    // defaults.
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    const Pattern match(FcFontMatch(config, pattern.get(), &result));
    FcChar8* family = nullptr;
    if (match == nullptr ||
        FcPatternGetString(match.get(), FC_FAMILY, 0, &family) != FcResultMatch) {
        return face;
    }
    // The text belongs to match; the returned string copies it before match is destroyed.
    return reinterpret_cast<const char*>(family);
}

} // namespace

std::string InstalledFontFamily(std::string_view face, GenericFont generic) {
    // Asked for every font a window makes: each answer is kept.
    static std::map<std::pair<std::string, GenericFont>, std::string> known;
    std::pair<std::string, GenericFont> key(face, generic);
    auto it = known.find(key);
    if (it == known.end()) {
        it = known.emplace(key, Match(key.first, generic)).first;
    }
    return it->second;
}
