/*
 * Opens a module's inspection session, moves its parameters between the registry and memory, and
 * winds the session down. Construction settles the results folder, the unit and the icon but makes
 * no parameters; Start makes them, loads them, readies the board and opens the wizard if the
 * module has one. CloseModule writes them back, releases them and then tells the host.
 * m_paramsCreated says whether a set was ever made, and m_regKey holds an open key only during a
 * load or a save.
 */
#include "inspector.h"

#include "icons.h"
#include "module.h"
#include "moduleclass.h"
#include "module1.h"

#include <com/dispatch.h>
#include <system/apptitle.h>
#include <system/paths.h>
#include <vb/date.h>
#include <vb/filesystem.h>
#include <vb/format.h>

#include <QFileInfo>

namespace tmpl {

using namespace reg;

namespace {

void makeFolder(const QString& path)
{
    if (vb::Dir(path, vb::vbDirectory).isEmpty())
        vb::MkDir(path);
}

// A file that stands where the folder belongs.
bool fileInTheWay(const QString& path)
{
    const QFileInfo info(sys::hostPath(path));
    return info.exists() && !info.isDir();
}

QString moduleKey(const Module& m)
{
    return QString::fromUtf16(kSettingsRoot) + u'\\' + m.identity().word;
}

} // namespace

void NotifyModuleEnded(const com::Ref<com::IUnknown>& notifier)
{
    if (notifier)
        com::invoke(vb::Variant(notifier.get()), u"ModuleEnded", com::CallKind::Method);
}

Inspector::Inspector(Module& module) : ParamSet(module)
{
    const ModuleIdentity& id = module.identity();
    m_paramsCreated = false;
    m_customScaleCount = LoadCustomScales(m_customScales);
    if (id.languageAtCreation)
        LoadLanguage(module);

    const QString results = QString::fromUtf16(kResultsRoot);
    try {
        com::guard([&] {
            // The module still makes itself known (the host lists it); its
            // Start says why it cannot run.
            for (const QString& folder : {results, results + u'\\' + id.word}) {
                // The results root comes before the folder inside it, so the parent is there when
                // the child is made. A blocking file ends the loop without an error and is
                // remembered for Start.
                if (fileInTheWay(folder)) {
                    m_folderInTheWay = folder;
                    break;
                }
                makeFolder(folder);
            }
        });
    } catch (...) {
        // C++ runs no destructor for an object whose constructor throws, so the language loaded
        // above is freed here before the error goes on.
        if (id.languageAtCreation)
            FreeLanguage(module.context());
        throw;
    }
    // Ends in a backslash, so a file name can follow directly. It is set even when a file blocks
    // the folder; Start then refuses to run.
    m_saveDir = results + u'\\' + id.word + u'\\';

    m_palette = PseudoPalette();
    m_x1 = m_x2 = m_lZero = 0;
    m_weldPositionSet = 0;
    m_icon = LoadIconResource(id, id.largeIcon);

    ReadUnitSystem(m_inchFactorString, m_inchFactor);
    // Loaded again by Start.
    if (id.languageAtCreation)
        FreeLanguage(module.context());
    module.inspectorCreated(*this);
}

Inspector::~Inspector()
{
    ReleaseParams();
}

int32_t Inspector::AppID() const
{
    return m_module.identity().appId;
}

QString Inspector::Description() const
{
    return m_module.identity().description;
}

QString Inspector::Title() const
{
    return m_module.identity().title;
}

void* Inspector::queryOther(const com::Guid& iid)
{
    const com::Guid& own = m_module.identity().inspectorIid;
    // The null test keeps a module without an id of its own from answering a request for a null
    // id.
    return !own.isNull() && iid == own ? static_cast<_Inspector*>(this) : nullptr;
}

com::Ref<com::IUnknown> Inspector::writeOnlyObject() const
{
    // ExNotifier can be set but not read. The property still names a READ function, and this one
    // answers with an error.
    throw com::Error(vb::errGetNotSupported);
}

void Inspector::EnableAngle(vb::Bool Flag)
{
    m_board.EnableAngle(m_module.context(), bool(Flag));
}

void Inspector::EnableCoordinate(vb::Bool Flag)
{
    m_board.EnableCoordinate(m_module.context(), bool(Flag));
}

void Inspector::OutputNoiseLevel(int16_t newLevel)
{
    m_board.OutputNoiseLevel(m_module.context(), newLevel);
}

void Inspector::Start() try {
    // The module could save nothing: it does not start.
    if (!m_folderInTheWay.isEmpty())
        throw vb::Error(vb::errPathFileAccess,
                        QStringLiteral("%1 is a file where the results folder belongs.").arg(m_folderInTheWay));
    LoadLanguage(m_module);
    CreateParams();
    Date()->setValue(vb::Format(vb::Variant(vb::Today()), u"d-mmm-yyyy"));
    LoadParams();
    // Both resets follow LoadParams; done earlier, a stored HasActiveDac could replace the zero.
    if (m_module.identity().startResetsActiveDac)
        HasActiveDac()->setValue(int16_t(0));
    if (m_module.identity().startClearsWeldPosition)
        m_weldPositionSet = 0;
    m_board.InitHardware(m_module.context());
    // Its windows without a caption of their own bear the module's title.
    sys::setApplicationTitle(m_module.identity().title);
    if (m_module.showWizard)
        m_module.showWizard(*this);
} COM_CATCH

void Inspector::CreateParams()
{
    // A repeated Start builds the set anew. The old Coloring is unhooked and its pointer emptied
    // before the set is released, so m_coloring does not outlive what it points to.
    if (m_coloring)
        disconnect(m_coloring, nullptr, this, nullptr);
    m_coloring = nullptr;
    releaseParamSet();
    for (const ParamRow& row : m_module.identity().params) {
        InspParam* p = addParam(row.name, row.type);
        if (row.name == u"Coloring") {
            m_coloring = p;
            connect(p, &InspParam::ValueChanged, this, &Inspector::m_coloring_ValueChanged);
        }
    }
    m_paramsCreated = true;
}

vb::Variant Inspector::defaultOf(const ParamRow& row) const
{
    // In inches a row without an inch default falls back to its millimetre default, and the figure
    // is not converted.
    if (m_inchFactorString == u"in" && !row.defaultIn.isEmpty())
        return row.defaultIn;
    return row.defaultMm;
}

void Inspector::LoadParams()
{
    const ModuleIdentity& id = m_module.identity();
    m_regKey = HKEY_NULL;
    RegOpenKeyEx(HKEY_LOCAL_MACHINE, moduleKey(m_module), 0, KEY_ALL_ACCESS, &m_regKey);

    // The unit stored last time is compared before the lengths are read. With "mm" stored and "in"
    // in force, the values named in unitDropOrder are deleted, so the pass below no longer finds
    // them and has the inch defaults to go by.
    InspParam* unit = param(u"MeasUnit");
    unit->InitFromRegistry(m_regKey, id.row(QStringLiteral("MeasUnit"))->defaultMm);
    if (unit->text() != m_inchFactorString) {
        // Lengths stored in the other unit make no sense in this one.
        for (const QString& name : id.unitDropOrder)
            RegDeleteValue(m_regKey, name);
        unit->setValue(m_inchFactorString);
    }

    // Runs twice over loadOrder: first for the rows without pfCommon, from the module's key, then
    // for those with it, from the settings root. A pfZeroOnLoad row becomes 0 whatever is stored.
    auto load = [&](bool common) {
        for (const QString& name : id.loadOrder) {
            const ParamRow* row = id.row(name);
            InspParam* p = param(name);
            if (!row || !p || bool(row->flags & pfCommon) != common)
                continue;
            if (row->flags & pfZeroOnLoad)
                p->setValue(int16_t(0));
            else
                p->InitFromRegistry(m_regKey, defaultOf(*row));
        }
    };
    load(false);
    RegCloseKey(m_regKey);
    m_regKey = HKEY_NULL;
    RegOpenKeyEx(HKEY_LOCAL_MACHINE, kSettingsRoot, 0, KEY_ALL_ACCESS, &m_regKey);
    load(true);
    RegCloseKey(m_regKey);
    m_regKey = HKEY_NULL;
}

void Inspector::SaveParams()
{
    // If the key cannot be opened or made, nothing is saved and the Apps entry below is left out
    // too, without an error.
    if (RegCreateKeyEx(HKEY_LOCAL_MACHINE, moduleKey(m_module), REG_OPTION_NON_VOLATILE, KEY_WRITE, &m_regKey)
        != ERROR_SUCCESS)
        return;
    for (const QString& name : m_module.identity().saveOrder)
        if (InspParam* p = param(name))
            p->SaveToRegistry(m_regKey);
    RegCloseKey(m_regKey);
    m_regKey = HKEY_NULL;

    const ModuleIdentity& id = m_module.identity();
    // A value name given by the module goes before the library name. Given but empty, it keeps the
    // module out of the Apps key.
    const QString* appsValue = id.appsValueName ? &*id.appsValueName : &id.library;
    if (appsValue->isEmpty())
        return;
    HKEY apps = HKEY_NULL;
    if (RegCreateKeyEx(HKEY_LOCAL_MACHINE, QString::fromUtf16(kSettingsRoot) + QStringLiteral("\\Apps"),
                       REG_OPTION_NON_VOLATILE, KEY_WRITE, &apps)
        != ERROR_SUCCESS)
        return;
    RegWriteString(apps, *appsValue, QStringLiteral("0"));
    RegCloseKey(apps);
}

void Inspector::ReleaseParams()
{
    // CloseModule and the destructor both come here. On the second pass m_coloring is already
    // null, so the disconnect is skipped.
    m_icon.reset();
    if (m_paramsCreated) {
        if (m_coloring)
            disconnect(m_coloring, nullptr, this, nullptr);
        m_coloring = nullptr;
        releaseParamSet();
    }
}

void Inspector::CloseModule() try {
    // Saving needs the parameters, so it precedes their release, and the host hears of the end
    // last. Without a Start there is no set, and the stored values stay as they are.
    if (m_paramsCreated)
        SaveParams();
    ReleaseParams();
    FreeLanguage(m_module.context());
    NotifyModuleEnded(m_exNotifier);
} COM_CATCH

void Inspector::m_coloring_ValueChanged()
{
    if (!m_module.identity().coloringSetsPalette)
        return;
    // Built-in scales are looked up first, so a custom scale of the same name does not replace
    // one. Should emptying the name below raise ValueChanged again, the empty test ends that
    // second call.
    const QString c = m_coloring->text().toLower();
    if (c.isEmpty())
        return;
    if (const Palette* builtIn = BuiltInPalette(c))
        m_palette = *builtIn;
    else if (const CustomScale* scale = FindScale(m_customScales, m_customScaleCount, c))
        m_palette = scale->Colors;
    else
        m_coloring->setValue(QString()); // a scale that is gone: the palette stays, the name is emptied
}

void Inspector::GetPalette(vb::Array<int32_t>& Colors) const
{
    CopyPalette(m_palette, Colors);
}

QString Inspector::CustomScaleName(int32_t Index) const
{
    // With 3 custom scales the indexes 0 to 2 pass, and 3 or -1 raises the subscript error.
    if (Index < 0 || Index >= m_customScaleCount)
        throw com::Error(vb::errSubscriptOutOfRange);
    return m_customScales[size_t(Index)].Name;
}

} // namespace tmpl

#include "moc_inspector.cpp"
