#pragma once
// What makes one application module out of the template: its identity and
// tables (data), read by the sources that build or consult them. The module's
// object, its context and the windows it opens are in moduleclass.h.
// Each deliverable defines thisModule() once, with its own identity.
#include "moduledecl.h"

#include <com/guid.h>
#include <vb/variant.h>

#include <QImage>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace tmpl {

// How LoadParams and SaveParams treat a parameter.
enum ParamFlag : int {
    pfLoad = 1,        // loaded from the module's key
    pfSave = 2,        // saved to it
    pfCommon = 4,      // loaded from the common key instead
    pfZeroOnLoad = 8,  // set to 0 where the load order names it, nothing read
};

// One row of the Inspector's parameter table, in creation order.
struct ParamRow {
    QString name;
    int32_t type = ptInteger;
    vb::Variant defaultMm; // the default in millimetres
    vb::Variant defaultIn; // in inches; Empty: the same as in millimetres
    int flags = 0;
};

// One parameter of the Reader's set, in the order the file holds them.
struct ReaderRow {
    QString name;
    int32_t type = ptInteger;
};

// The stored set-up sheet of the post-processing window (Korin34Setup): the
// template's sheet by default.
struct SetupSheetLayout {
    int width = 550, height = 420; // the window, in pixels
    QString designCaption = QStringLiteral("Dravik Setup info");
    // The caption from the first layout on, and the sheet's title.
    QString caption = QStringLiteral("Korin3-5: Setup Data");
    // Pixels: the title's and the first blocks' tops, and how far into its
    // quarter of the sheet's width each of the four columns starts.
    double titleTop = 10, blockTop = 50, columnInset = 20;
    // Numbers as print items (a blank or the minus sign before, a blank
    // after) or in their plain form.
    enum class Numbers { PrintItems, Plain } numbers = Numbers::PrintItems;
    QString font = QStringLiteral("Times New Roman");
    float titleSize = 12, textSize = 10;
    // The rows (by item, 12 is row B5, the damping) whose values print in a
    // font of their own; an empty name is the font language text 153 names.
    std::map<int, QString> rowFonts{{12, QString()}};
    // The items (by number) whose label is another language text.
    std::map<int, int> labelTexts;
    // The title centred by its width in the plain font, before bold is set.
    bool titleWidthBeforeBold = false;
};

// A record that files of older layouts do not hold: read from layout version
// `since` on, before it the value taken without reading.
struct RecordSince {
    QString name;
    int16_t since = 0;
    vb::Variant before;
};

// What follows the parameter records and the palette in the data file.
enum class FileLayout {
    // the imaging control's image and defect blocks, then the 51 values
    Blocks,
    // the 51 values, then one length-prefixed block; the file ends there
    PRThenBlock,
    // the 51 values, then an int32 holding its own offset, then the data the
    // imaging control appends itself
    ControlAppended,
};

struct ModuleIdentity {
    QString word;               // registry key and results folder: "Quolan"
    int32_t appId = 0;          // second version word of its data files
    QString library;            // "Quolan06": its value under Apps
    QString title;
    QString description;        // of the Inspector
    QString readerDescription;  // of the Reader
    QString languageNumber;     // "02": VR??<number>??.lng
    int16_t fileVersion = 3;    // first version word written
    int largeIcon = 101;
    int smallIcon = 106;
    // Draws the module's icon resources 101 (32 x 32) and 106 (16 x 16); unset:
    // the template's pipe in section.
    std::function<QImage(int resource)> drawIcon;
    // Further ids under which the Inspector's and the Reader's interfaces
    // answer (the module's own ids of the template's interfaces); the
    // template's ids are always answered. Null: none.
    com::Guid inspectorIid{};
    com::Guid readerIid{};
    // The post-processing window's status bar, which shows the file's name.
    QString statusBarName = QStringLiteral("StatusBar1");

    // Creation loads the language library and frees it again at its end.
    bool languageAtCreation = false;
    // Start clears the weld-position flag (else it keeps it from creation).
    bool startClearsWeldPosition = true;
    // Start sets HasActiveDac to 0.
    bool startResetsActiveDac = true;
    // The dispids of the imaging control's LoadImageData and LoadDefectData
    // by which the Reader hands over its blocks; 0: no second block.
    std::array<int32_t, 2> imageDataDispids{25, 37};
    // The value SaveParams writes under Apps: unset, the library's name;
    // empty, none.
    std::optional<QString> appsValueName;
    // Whether the wizard allows the instrument's DGS functions (its load sets
    // DGSEnabled so).
    bool dgsEnabled = true;
    // The data file after the records and the palette.
    FileLayout fileLayout = FileLayout::Blocks;
    // StoreImportedScale also writes the scale to the user's own copy.
    bool userScaleCopy = true;
    // A change of Coloring sets the Inspector's palette.
    bool coloringSetsPalette = true;
    // The texts of the pages' Back and Exit captions.
    int backText = 331;
    int exitText = 333;
    // The text of the on-line window's save prefix (the proposed file name).
    int savePrefixText = 582;
    // A save prefix of its own, not a text (empty: the text above).
    QString savePrefix;
    // The report's settings block writes the numbers of the gates, the PRF, the DAC
    // points and the probe signed (a leading blank unless negative); false: all plain.
    bool settingsSignedNumbers = true;
    // Variants several modules share with the long-weld module: a probe value
    // stepped clears the weld position; a click on the probe list's caption
    // focuses the list; the answers to the large window stop firing.
    bool probeSpinClearsWeldPosition = true;
    bool probeCaptionClickFocuses = true;
    bool answerStopsFiring = true;

    std::vector<ParamRow> params; // the Inspector's, in creation order
    QStringList loadOrder;        // LoadParams, after MeasUnit (module key, then common key)
    QStringList unitDropOrder;    // LoadParams: values deleted, in this order, when the stored unit differs
    QStringList saveOrder;        // SaveParams
    QStringList fileRecords;      // data file: the records before the palette
    QStringList fileTailRecords;  // and the records after it
    std::vector<ReaderRow> readerParams;
    // Records the older layouts do not hold (the rest: every version).
    std::vector<RecordSince> recordsSince;

    const ParamRow* row(const QString& name) const;
    ParamRow* row(const QString& name);
    // Appends a parameter to the Inspector's set; in Empty: the same in inches.
    void addParam(const char* name, int32_t type, vb::Variant mm, vb::Variant in, int flags);

    // ---- the post-processing window
    SetupSheetLayout setupSheetLayout;
};

// The template's own identity and tables; a module starts from a copy.
const ModuleIdentity& templateIdentity();
// Parameter names for an identity's orders.
QStringList ParamNames(std::initializer_list<const char*> list);
// The free texts of the object description and inspection data pages, and
// the probe's name, in the template's order.
const QStringList& TextParams();

} // namespace tmpl
