#include "paramset.h"

namespace tmpl {

size_t ParamSet::NameHash::operator()(QStringView name) const noexcept
{
    size_t h = 1469598103934665603ull;
    for (QChar c : name) {
        h ^= c.toCaseFolded().unicode();
        h *= 1099511628211ull;
    }
    return h;
}

InspParam* ParamSet::param(QStringView name) const
{
    ByName& b = m_byName;
    if (b.data != m_params.data() || b.size != m_params.size() || b.renames != InspParam::renames()) {
        b.params.clear();
        for (const auto& p : m_params)
            b.params.emplace(p->ParamName(), p.get()); // the first of a name stays
        b.data = m_params.data();
        b.size = m_params.size();
        b.renames = InspParam::renames();
    }
    const auto it = b.params.find(name);
    return it == b.params.end() ? nullptr : it->second;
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
    m_params.clear();
    m_paramsCreated = false;
}

} // namespace tmpl

#include "moc_paramset.cpp"
