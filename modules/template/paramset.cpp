/*
 * Finds parameters by name without regard to case. Lookups pass through byName(), which rebuilds
 * an index over m_params when its marks no longer match the list; param() searches that index, and
 * getter() keeps one answer per getter beside it.
 */
#include "paramset.h"

namespace tmpl {

namespace {

// An ASCII letter in lower case without the Unicode tables; other
// characters as Qt folds them.
char16_t folded(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 0x80)
        return u >= u'A' && u <= u'Z' ? char16_t(u + (u'a' - u'A')) : u;
    return c.toCaseFolded().unicode();
}

} // namespace

// Each character is folded before it is mixed in, so "JobNo" and "JOBNO" give one hash, as
// NameEqual requires.
size_t ParamSet::NameHash::operator()(QStringView name) const noexcept
{
    size_t h = 1469598103934665603ull;
    for (QChar c : name) {
        h ^= folded(c);
        h *= 1099511628211ull;
    }
    return h;
}

bool ParamSet::NameEqual::operator()(QStringView a, QStringView b) const noexcept
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        const char16_t x = a[i].unicode(), y = b[i].unicode();
        // A character beyond ASCII may fold onto an ASCII one (the Kelvin sign).
        if (x >= 0x80 || y >= 0x80)
            return a.compare(b, Qt::CaseInsensitive) == 0;
        if (folded(a[i]) != folded(b[i]))
            return false;
    }
    return true;
}

ParamSet::ByName& ParamSet::byName() const
{
    ByName& b = m_byName;
    if (b.data != m_params.data() || b.size != m_params.size() || b.renames != InspParam::renames()) {
        b.params.clear();
        for (const auto& p : m_params)
            b.params.emplace(p->ParamName(), p.get()); // the first of a name stays
        b.found.fill(false);
        b.data = m_params.data();
        b.size = m_params.size();
        b.renames = InspParam::renames();
    }
    return b;
}

InspParam* ParamSet::param(QStringView name) const
{
    const ByName& b = byName();
    const auto it = b.params.find(name);
    return it == b.params.end() ? nullptr : it->second;
}

InspParam* ParamSet::getter(Getter g, QStringView name) const
{
    ByName& b = byName();
    const size_t i = size_t(g);
    if (!b.found[i]) {
        // A null result is kept too, so a missing parameter costs one search until the next
        // rebuild. The byName() call inside param() finds the index current and leaves b as it is.
        b.getters[i] = param(name);
        b.found[i] = true;
    }
    return b.getters[i];
}

InspParam* ParamSet::addParam(const QString& name, int32_t type)
{
    auto p = com::make<InspParam>(m_module);
    p->setParamType(type);
    p->setParamName(name);
    m_params.push_back(p);
    return p.get();
}

void ParamSet::releaseParamSet()
{
    // Dropping the references may destroy the parameters; the size of 0 then makes byName()
    // discard its raw pointers.
    m_params.clear();
    m_paramsCreated = false;
}

} // namespace tmpl

#include "moc_paramset.cpp"
