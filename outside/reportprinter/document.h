#pragma once
// The report composer (see interface/reportprinter.h): the document being
// composed (layout.h), its two font objects and the operation log.
#include <outside/reportprinter/interface/reportprinter.h>

#include "layout.h"

#include <QObject>
#include <QStringList>

namespace print {
class Printer;
}

namespace reportprinter {

class Document : public QObject, public com::Object<_ReportPrinter> {
    Q_OBJECT
    Q_PROPERTY(com::Ref<com::IFont> TableFont READ TableFont)
    Q_PROPERTY(int16_t Align READ Align WRITE setAlign)
    Q_PROPERTY(com::Ref<com::IFont> Font READ Font)
    Q_PROPERTY(int32_t PageCount READ PageCount)
    Q_PROPERTY(QString OperationLog READ OperationLog)
    Q_CLASSINFO("dispid:NewPage", "1")
    Q_CLASSINFO("dispid:AddTable", "2")
    Q_CLASSINFO("dispid:TableFont", "3")
    Q_CLASSINFO("dispid:CellNewLine", "4")
    Q_CLASSINFO("dispid:CellText", "5")
    Q_CLASSINFO("dispid:SelectCell", "6")
    Q_CLASSINFO("dispid:CellAlign", "7")
    Q_CLASSINFO("dispid:Align", "8")
    Q_CLASSINFO("dispid:NewLine", "9")
    Q_CLASSINFO("dispid:SetPage", "10")
    Q_CLASSINFO("dispid:NewDocument", "11")
    Q_CLASSINFO("dispid:Font", "12")
    Q_CLASSINFO("dispid:PrintText", "13")
    Q_CLASSINFO("dispid:PrintOut", "14")
    Q_CLASSINFO("dispid:PageNumbers", "15")
    Q_CLASSINFO("dispid:CellPicture", "16")
    Q_CLASSINFO("dispid:PrintPicture", "17")
    Q_CLASSINFO("dispid:PageCount", "18")
    Q_CLASSINFO("dispid:OperationLog", "19")
    Q_CLASSINFO("dispid:ClearLog", "20")

public:
    Document();
    ~Document() override;

    Q_INVOKABLE void NewPage() override;
    Q_INVOKABLE void AddTable(const vb::Array<float>& RowHeights, const vb::Array<float>& ColWidths,
                              int32_t Align) override;
    com::Ref<com::IFont> TableFont() const override;
    Q_INVOKABLE void CellNewLine() override;
    Q_INVOKABLE void CellText(const QString& Text) override;
    Q_INVOKABLE void SelectCell(int16_t Row, int16_t Col) override;
    Q_INVOKABLE void CellAlign(int32_t Align) override;
    int16_t Align() const override { return m_align; }
    void setAlign(int16_t Align) override;
    Q_INVOKABLE void NewLine() override;
    Q_INVOKABLE void SetPage(int16_t Letter, float LeftMargin, float TopMargin, float RightMargin,
                             float BottomMargin) override;
    Q_INVOKABLE void NewDocument() override;
    com::Ref<com::IFont> Font() const override;
    Q_INVOKABLE void PrintText(const QString& Text) override;
    Q_INVOKABLE void PrintOut(const QString& DeviceName, vb::Bool& Ok) override;
    Q_INVOKABLE void PageNumbers(const QString& Format) override;
    Q_INVOKABLE void CellPicture(const com::Ref<com::IPicture>& Picture, float Width, float Height,
                                 int16_t Align) override;
    Q_INVOKABLE void PrintPicture(const com::Ref<com::IPicture>& Picture, float Width, float Height,
                                  int16_t Align) override;
    int32_t PageCount() const override;
    QString OperationLog() const override { return m_log.join(u'\n'); }
    Q_INVOKABLE void ClearLog() override { m_log.clear(); }

    // For tests and the printing step.
    const QStringList& log() const { return m_log; }
    Layout& layout() { return m_layout; }
    // The pages as they print.
    std::vector<Page> pages() { return m_layout.pages(); }

private:
    void record(const QString& line) { m_log << line; }
    gdi::FontDesc flowFont() const;
    gdi::FontDesc cellFont() const;

    Layout m_layout;
    com::Ref<com::Font> m_font;
    com::Ref<com::Font> m_tableFont;
    int16_t m_align = AlignLeft;
    int32_t m_cellAlign = AlignLeft;
    QStringList m_log;
};

// Draws the pages on the printer, on that paper, and ends its document.
void render(const std::vector<Page>& pages, const Paper& paper, print::Printer& printer);

// A number in the log: its plain form.
QString logNumber(double v);

} // namespace reportprinter
