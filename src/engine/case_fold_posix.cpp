#include <locale.h>
#include <wctype.h>

#include "engine/case_fold.h"
#include "common/utf8_code_points.h"

namespace tamsel {

namespace {

// A locale object of its own, so the process locale stays as it is.
locale_t unicode_locale() {
    static const locale_t locale = [] {
        locale_t made = ::newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
        return made != static_cast<locale_t>(0) ? made : ::newlocale(LC_CTYPE_MASK, "C", static_cast<locale_t>(0));
    }();
    return locale;
}

}  // namespace

// Upper then lower case: 'ſ' and 'K' (Kelvin) reach 's' and 'k' as the folding table says.
std::string fold_case(std::string_view utf8) {
    const locale_t locale = unicode_locale();
    return map_code_points(utf8, [locale](char32_t c) {
        const wint_t upper = ::towupper_l(static_cast<wint_t>(c), locale);
        return static_cast<char32_t>(::towlower_l(upper, locale));
    });
}

}  // namespace tamsel
