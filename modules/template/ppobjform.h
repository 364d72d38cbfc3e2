#pragma once
// The pages of a stored inspection's free texts: PPObjForm (the object under
// test and the job) and PPInspData (the inspection data). Each box shows one
// text parameter of the Reader with its character set; the boxes are not
// locked, and what is typed into them is lost with the page.
#include "ppwindow.h"

#include <span>

namespace tmpl {

// One box of a text page, its caption label and the parameter it shows.
struct TextPageRow {
    const char* parameter;
    int text;            // language text of the label
    const char* caption; // the label's design caption
    double labelLeft, labelTop;
    double boxLeft, boxTop, boxWidth, boxHeight;
};

// The page of a table of text boxes (EditBox1 … EditBoxN, Label1 … LabelN)
// with its close button and the hidden Escape button Command1.
class PPTextPage : public PPInfoPage {
    Q_OBJECT

public:
    // Fills every box in table order from its parameter.
    void AttachReader(Reader& TheReader) override;

    com::Ref<com::IUnknown> box(int index) const { return m_boxes.at(size_t(index)); }

protected:
    PPTextPage(Module& module, QString caption, double width, double height, double closeLeft,
               std::span<const TextPageRow> rows);
    void design() override;
    void Form_Load() override;
    void SetCaptions();

private:
    QString m_caption;
    double m_width, m_height, m_closeLeft;
    std::span<const TextPageRow> m_rows;
    std::vector<com::Ref<com::IUnknown>> m_boxes;
};

class PPObjForm : public PPTextPage {
    Q_OBJECT

public:
    explicit PPObjForm(Module& module = thisModule());
};

} // namespace tmpl
