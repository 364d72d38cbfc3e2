/*
 * Builds the template's identity: the parameter table with its defaults, and the name lists that
 * set the order of loading, saving and file records. The lists refer to parameters by name and
 * row() finds them, so the table is filled before the Reader's set is derived from it. The
 * finished identity is built once and shared as a constant, while each Module owns an identity of
 * its own. The module's context, with its language library, is released through resetContext.
 */
#include "module.h"
#include "moduleclass.h"

#include <utility>

namespace tmpl {

// Searches from the front without regard to case, so the first of two equal names wins. The result
// is null when no row matches.
const ParamRow* ModuleIdentity::row(const QString& name) const
{
    for (const ParamRow& r : params)
        if (r.name.compare(name, Qt::CaseInsensitive) == 0)
            return &r;
    return nullptr;
}

ParamRow* ModuleIdentity::row(const QString& name)
{
    // Casting the const away is sound because this overload runs on a non-const object; it saves a
    // second copy of the search.
    return const_cast<ParamRow*>(std::as_const(*this).row(name));
}

// Appending may move the rows in memory, so a pointer obtained from row() earlier must not be used
// afterwards.
void ModuleIdentity::addParam(const char* name, int32_t type, vb::Variant mm, vb::Variant in, int flags)
{
    params.push_back({QString::fromLatin1(name), type, std::move(mm), std::move(in), flags});
}

QStringList ParamNames(std::initializer_list<const char*> list)
{
    QStringList out;
    for (const char* n : list)
        out << QString::fromLatin1(n);
    return out;
}

const QStringList& TextParams()
{
    static const QStringList t = ParamNames({"JobNo", "Object", "Manufacturer", "InspSite", "Company", "Location",
                                             "DrawNo", "WeldMethod", "Material", "SurfCond", "Inspector", "Comments",
                                             "Specification", "ScanPos", "TransCor", "TestClass", "CorVal", "Couplant",
                                             "Scope", "ProbeName"});
    return t;
}

namespace {

ModuleIdentity makeTemplateIdentity()
{
    ModuleIdentity id;
    id.word = QStringLiteral("Quolan");
    id.appId = 2;
    id.library = QStringLiteral("Quolan06");
    id.title = QStringLiteral("Quolan");
    id.description = QStringLiteral("Sorvik On-Line Imaging");
    id.readerDescription = QStringLiteral("Sorvik 2006 Inspection of Circumferential Butt Joints from Both Sides");
    id.languageNumber = QStringLiteral("02");

    constexpr int LS = pfLoad | pfSave;
    // An empty variant as the inch default means the millimetre default serves both units. The
    // variable called empty is something else: a text value of no length.
    const vb::Variant none;
    const vb::Variant empty = QString();
    id.addParam("MeasUnit", ptText, QStringLiteral("mm"), none, LS);
    id.addParam("AirBrnUS", ptSingle, 0.033f, none, pfLoad | pfCommon);
    id.addParam("MicDia", ptSingle, 18.0f, none, pfLoad | pfCommon);
    id.addParam("JobNo", ptText, empty, none, LS);
    // With no flags the date is neither loaded nor saved as a setting, though it is among the file
    // records below.
    id.addParam("Date", ptText, empty, none, 0);
    // JobNo is added by hand above because Date comes right after it in creation order; mid(1)
    // skips it here so that it is not added twice.
    for (const QString& t : TextParams().mid(1))
        id.params.push_back({t, ptText, empty, none, LS});
    id.addParam("ProbeDelay", ptSingle, 4.4f, none, LS);
    id.addParam("ProbeAngle", ptInteger, int16_t(45), none, LS);
    id.addParam("ProbeXValue", ptSingle, 13.0f, none, LS);
    id.addParam("ScanIndex", ptSingle, 3.0f, 0.1f, LS);
    id.addParam("SkipNo", ptInteger, int16_t(2), none, LS);
    id.addParam("Base", ptSingle, 220.0f, 10.0f, LS);
    id.addParam("Coloring", ptText, QStringLiteral("Pseudo"), none, LS);
    id.addParam("WeldThick", ptSingle, 20.0f, 1.0f, LS);
    id.addParam("WeldWidth", ptSingle, 20.0f, 1.0f, LS);
    id.addParam("PipeRadius", ptSingle, 200.0f, 8.0f, LS);
    id.addParam("Root", ptInteger, int16_t(0), none, LS);
    id.addParam("MultiEcho", ptInteger, int16_t(0), none, LS);
    // Named in the load order, so each load sets it to 0, and left out of the save order.
    id.addParam("NoiseLevel", ptInteger, int16_t(0), none, pfZeroOnLoad);
    id.addParam("AlarmStatus", ptInteger, int16_t(1), none, LS);
    id.addParam("SviwCheck", ptInteger, int16_t(0), none, LS);
    id.addParam("SviwThreshold", ptInteger, int16_t(15), none, LS);
    id.addParam("HeatAffectedZone", ptSingle, 0.0f, none, LS);
    id.addParam("WeldLength", ptSingle, 20.0f, 1.0f, LS);
    id.addParam("HasActiveDac", ptInteger, int16_t(0), none, 0);
    // Saved as well, so that the set-up page's choice survives the run.
    id.addParam("Norm2Dac", ptInteger, int16_t(0), none, LS);

    id.loadOrder = TextParams()
                   + ParamNames({"ProbeDelay", "ProbeAngle", "ProbeXValue", "ScanIndex", "WeldThick", "WeldWidth",
                                 "Base", "WeldLength", "PipeRadius", "SkipNo", "Coloring", "Root", "MultiEcho",
                                 "NoiseLevel", "AlarmStatus", "SviwCheck", "SviwThreshold", "HeatAffectedZone",
                                 "Norm2Dac", "AirBrnUS", "MicDia"});
    // These are exactly the six rows with an inch default of their own. A new parameter whose
    // default depends on the unit belongs in this list too, or its old number would be kept after
    // a change of unit.
    id.unitDropOrder = ParamNames({"Base", "ScanIndex", "WeldWidth", "PipeRadius", "WeldThick", "WeldLength"});
    id.saveOrder = ParamNames({"MeasUnit"}) + TextParams()
                   + ParamNames({"ProbeAngle", "ProbeDelay", "ProbeXValue", "ScanIndex", "WeldThick", "WeldWidth",
                                 "PipeRadius", "Base", "WeldLength", "HeatAffectedZone", "SkipNo", "Coloring", "Root",
                                 "MultiEcho", "AlarmStatus", "SviwCheck", "SviwThreshold", "Norm2Dac"});
    // The order is that of the records in the data file, so moving a name changes the layout. It
    // differs from the save order: SkipNo, for example, comes before WeldLength here.
    id.fileRecords = ParamNames({"MeasUnit", "AirBrnUS", "Date"}) + TextParams()
                     + ParamNames({"ProbeAngle", "ProbeDelay", "ProbeXValue", "ScanIndex", "WeldThick", "WeldWidth",
                                   "PipeRadius", "Base", "SkipNo", "WeldLength", "HeatAffectedZone", "HasActiveDac"});
    id.fileTailRecords = ParamNames({"Root", "MultiEcho", "NoiseLevel", "AlarmStatus", "SviwCheck", "SviwThreshold"});

    // The Reader's set: every stored record with the Inspector's type (but the
    // heat-affected zone, whose type the file's version gives), then Coloring.
    for (const QString& n : id.fileRecords + id.fileTailRecords) {
        // Each name in the two record lists needs a row in params, because its type is taken from
        // there.
        const ParamRow* r = id.row(n);
        id.readerParams.push_back({n, n == u"HeatAffectedZone" ? int32_t(ptInteger) : r->type});
    }
    id.readerParams.push_back({QStringLiteral("Coloring"), ptText});
    // Files before layout version 2 have no AirBrnUS record and get 0.033, the same value as the
    // parameter's default.
    id.recordsSince.push_back({QStringLiteral("AirBrnUS"), 2, 0.033f});
    return id;
}

} // namespace

const ModuleIdentity& templateIdentity()
{
    // Built at the first call and kept for the whole run, so the reference stays valid for
    // callers.
    static const ModuleIdentity id = makeTemplateIdentity();
    return id;
}

Module::Module(ModuleIdentity identity) : identity_(std::make_unique<const ModuleIdentity>(std::move(identity))) {}

Module::~Module()
{
    resetContext();
}

void NoPostProcessingWindow(Module& module)
{
    module.showPostProcessing = nullptr;
    module.closePostProcessing = nullptr;
}

void Module::resetContext()
{
    // The library has to be freed before the context is replaced, since the handle is lost with
    // it. A handle of 0 means none is loaded.
    if (context_.LangLibrary != 0)
        lang::FreeLibrary(context_.LangLibrary);
    context_ = ModuleContext{};
}

} // namespace tmpl
