#include "calibration.h"

#include "frmcalib.h"

#include <inspector.h>
#include <module.h>
#include <moduleclass.h>
#include <module1.h>

#include <registry/registry.h>

namespace calibration {

using namespace reg;

namespace {

} // namespace

tmpl::ModuleIdentity CalibrationIdentity()
{
    tmpl::ModuleIdentity id;
    id.word = QStringLiteral("Calibration");
    id.library = QStringLiteral("Calibration");
    return id;
}

namespace {

com::Ref<tmpl::InspParam> singleParam(tmpl::Module& module, const char* name)
{
    auto p = com::make<tmpl::InspParam>(module);
    p->setParamName(QString::fromLatin1(name));
    p->setParamType(tmpl::ptSingle);
    return p;
}

} // namespace

Inspector::Inspector(tmpl::Module& module) : m_module(module)
{
    tmpl::ReadUnitSystem(m_inchFactorString, m_inchFactor);
    m_airBrnUS = singleParam(module, "AirBrnUS");
    m_micDia = singleParam(module, "MicDia");
    HKEY key = HKEY_NULL;
    RegOpenKeyEx(HKEY_LOCAL_MACHINE, QString::fromUtf16(tmpl::kSettingsRoot) + u'\\', 0, KEY_ALL_ACCESS, &key);
    m_airBrnUS->InitFromRegistry(key, 0.033f);
    m_micDia->InitFromRegistry(key, 18.0f);
    RegCloseKey(key);
}

Inspector::~Inspector()
{
    if (!m_window)
        return;
    if (m_window->unloading()) {
        // The host lets go from inside the window's own unload (its end
        // notification, the last thing the unload does with this object): the
        // window goes once that unload has returned.
        m_window.release()->deleteLater();
        return;
    }
    // A window still open writes back and ends through this object, so it is
    // unloaded while the object still stands.
    m_window->Unload();
    m_window.reset();
}

void Inspector::EnableAngle(vb::Bool Flag)
{
    m_board.EnableAngle(m_module.context(), bool(Flag));
}

void Inspector::EnableCoordinate(vb::Bool Flag)
{
    m_board.EnableCoordinate(m_module.context(), bool(Flag));
}

void Inspector::Start()
{
    m_board.InitHardware(m_module.context());
    if (!m_window)
        m_window = std::make_unique<frmCalib>(*this);
    m_window->Show();
}

void Inspector::SaveParams()
{
    HKEY key = HKEY_NULL;
    if (RegCreateKeyEx(HKEY_LOCAL_MACHINE, QString::fromUtf16(tmpl::kSettingsRoot), REG_OPTION_NON_VOLATILE, KEY_WRITE,
                       &key)
        != ERROR_SUCCESS)
        return;
    m_micDia->SaveToRegistry(key);
    m_airBrnUS->SaveToRegistry(key);
    RegCloseKey(key);
}

void Inspector::NotifyEnd()
{
    tmpl::NotifyModuleEnded(m_exNotifier);
}

} // namespace calibration

namespace tmpl {

Module& thisModule()
{
    thread_local Module module(calibration::CalibrationIdentity());
    return module;
}

} // namespace tmpl

#include "moc_calibration.cpp"
