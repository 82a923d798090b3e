/*
 * Forces "C" number formats, for the process or for one thread while a scope object lives.
 */
#include "platform/sys/NumericLocale.h"

#include <clocale>

namespace quorvel::sys {

void UseCNumericLocale()
{
    std::setlocale(LC_NUMERIC, "C");
}

CNumericScope::CNumericScope()
{
    const locale_t current = uselocale(nullptr);
    const locale_t base = duplocale(current);
    if (!base)
        return;
    m_locale = newlocale(LC_NUMERIC_MASK, "C", base);
    // A successful newlocale takes base over; after a failure it must be freed here.
    if (!m_locale) {
        freelocale(base);
        return;
    }
    m_previous = uselocale(m_locale);
}

CNumericScope::~CNumericScope()
{
    if (!m_locale)
        return;
    // A locale in use must not be freed, so the previous one returns first.
    uselocale(m_previous);
    freelocale(m_locale);
}

} // namespace quorvel::sys
