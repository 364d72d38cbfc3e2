#include "paramset.h"

namespace tmpl {

InspParam* ParamSet::param(QStringView name) const
{
    for (const auto& p : m_params)
        if (p->ParamName().compare(name, Qt::CaseInsensitive) == 0)
            return p.get();
    return nullptr;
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
