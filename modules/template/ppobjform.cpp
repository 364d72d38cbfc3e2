/*
 * Builds a page of labelled text boxes from a table, so one class serves pages that differ only in
 * rows and sizes. The position of a row ties everything together: row i gives Label and EditBox
 * number i + 1 and the entry m_boxes[i]. design() creates the controls, Form_Load() replaces the
 * design captions with language texts, and AttachReader() fills the boxes.
 */
#include "ppobjform.h"

#include "reader.h"

#include <com/dispatch.h>
#include <forms/controls.h>
#include <outside/brantle06/interface/brantle06.h>

namespace tmpl {

namespace {

const TextPageRow kObjectRows[] = {
    {"JobNo", 102, "Job No:", 172, 105, 97, 300, 2700, 330},
    {"Date", 103, "Date:", 172, 645, 97, 855, 2700, 330},
    {"Object", 104, "Object Under Test:", 172, 1215, 97, 1425, 2700, 330},
    {"Manufacturer", 105, "Manufacturer:", 172, 1755, 97, 1980, 2700, 330},
    {"InspSite", 106, "Inspection Site:", 172, 2340, 97, 2550, 2700, 330},
    {"Company", 107, "Inspecting Company:", 172, 2895, 97, 3105, 2700, 330},
    {"Location", 110, "Location:", 3202, 105, 3127, 300, 2700, 330},
    {"DrawNo", 109, "Drawing No / Position:", 3202, 660, 3127, 855, 2700, 330},
    {"WeldMethod", 108, "Welding Method:", 3202, 1215, 3127, 1425, 2700, 330},
    {"Material", 111, "Material:", 3202, 1785, 3127, 1980, 2700, 330},
    {"SurfCond", 247, "Surface condition:", 3202, 2340, 3127, 2550, 2700, 330},
    {"Inspector", 112, "Inspector:", 3202, 2895, 3127, 3105, 2700, 330},
    {"Comments", 113, "Comments:", 6202, 105, 6097, 315, 3060, 3105},
};

} // namespace

// Only a view of the rows is kept, so the table must outlive the page; kObjectRows does, being a
// constant at namespace scope.
PPTextPage::PPTextPage(Module& module, QString caption, double width, double height, double closeLeft,
                       std::span<const TextPageRow> rows)
    : PPInfoPage(module), m_caption(std::move(caption)), m_width(width), m_height(height), m_closeLeft(closeLeft),
      m_rows(rows)
{
}

void PPTextPage::design()
{
    designPage(m_caption, m_width, m_height);
    // Emptied first so that m_boxes[i] still belongs to m_rows[i] if the page is designed again.
    m_boxes.clear();
    for (size_t i = 0; i < m_rows.size(); ++i) {
        const TextPageRow& r = m_rows[i];
        const QString n = QString::number(i + 1);
        addLabel(QStringLiteral("Label") + n, QString::fromLatin1(r.caption), r.labelLeft, r.labelTop);
        m_boxes.push_back(placeWidget(brantle06::kEditBoxProgId, QStringLiteral("EditBox") + n, r.boxLeft, r.boxTop,
                                      r.boxWidth, r.boxHeight));
    }
    addCloseButton(m_closeLeft, 3630);
    // Below the visible area: Escape closes the page like the close button.
    addEscapeButton(QStringLiteral("Command1"), QStringLiteral("Command1"), m_closeLeft, m_height + 300, 1860, 525);
}

void PPTextPage::Form_Load()
{
    centrePage();
    SetCaptions();
}

void PPTextPage::SetCaptions()
{
    setWidgetCaption(CmdButton1, langText(101));
    // The names have to be put together exactly as in design(), since the labels are found by name
    // here.
    for (size_t i = 0; i < m_rows.size(); ++i)
        setLabelCaption(QStringLiteral("Label") + QString::number(i + 1), m_rows[i].text);
}

void PPTextPage::AttachReader(Reader& TheReader)
{
    // A parameter the Reader returns as null leaves its box as it was. The box index is not
    // checked, so design() must have run before.
    for (size_t i = 0; i < m_rows.size(); ++i)
        if (InspParam* p = TheReader.param(QString::fromLatin1(m_rows[i].parameter)))
            p->GetTextValue(com::qobjectOf(m_boxes[i].get()));
}

PPObjForm::PPObjForm(Module& module)
    : PPTextPage(module, QStringLiteral("Description of the Object Under Test..."), 9255, 4290, 3697, kObjectRows)
{
}

} // namespace tmpl

#include "moc_ppobjform.cpp"
