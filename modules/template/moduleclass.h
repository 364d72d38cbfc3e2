#pragma once
// The module's object: its context (the module-wide variables every class and
// window of the module shares), its hooks and the windows it opens (override
// points). It holds the identity by reference only: a source that reads the
// identity's fields includes module.h as well.
#include "moduledecl.h"

#include <lang/library.h>

#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>

class QObject;

namespace tmpl {

class Inspector;
class PageFactory;
class Reader;

// The module-wide variables.
struct ModuleContext {
    lang::Handle LangLibrary = 0;
    int16_t AScanScheme = 0;
    int16_t BoardBase = 0;
    int32_t OldWindowProc = 0;
    std::array<QString, 63> DampingLabels;
    std::array<QString, 32> TuningLabels;
    std::array<QString, 256> PulseWidthLabels;
    // The name under which the post-processing window stores an imported scale.
    QString NewScaleName;
};

// How LoadLanguage ended: no language library of the module's number at all,
// none of the family could be loaded, or one was.
enum class LanguageLoad { NoFamily, NotLoaded, Loaded };

class Module {
public:
    explicit Module(ModuleIdentity identity);
    virtual ~Module();
    Module(const Module&) = delete;
    Module& operator=(const Module&) = delete;

    const ModuleIdentity& identity() const { return *identity_; }
    ModuleContext& context() { return context_; }

    // Frees the language library and puts every variable back (tests). A
    // module with variables of its own puts those back as well.
    virtual void resetContext();

    // Module-wide values set once an Inspector is made (its creation done).
    virtual void inspectorCreated(Inspector& inspector) { (void)inspector; }
    // The end of every LoadLanguage.
    virtual void languageLoaded(LanguageLoad result) { (void)result; }
    // The writer of the data file, just before the records after the palette.
    virtual void writingTailRecords(Inspector& inspector) { (void)inspector; }

    // The windows the module opens. Start ends by loading the wizard
    // controller; a Reader that read a whole file opens the post-processing
    // window (false: the window could not be opened). Unset: nothing opens.
    std::function<void(Inspector&)> showWizard;
    std::function<bool(Reader&)> showPostProcessing;
    // The post-processing window closing (Reader.CloseModule).
    std::function<void(Reader&)> closePostProcessing;
    // The wizard's page factory (a page per step); unset: the template's.
    std::function<std::unique_ptr<PageFactory>(Module&)> makePageFactory;
    // The post-processing window object once a file opened in it (it
    // outlives its unload, as a form object does).
    std::shared_ptr<QObject> postProcessingWindow;

private:
    std::unique_ptr<const ModuleIdentity> identity_;
    ModuleContext context_;
};

} // namespace tmpl
