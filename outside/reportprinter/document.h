/*
 * Lets windows and late-bound callers compose a report and print it through one object. Calls can
 * come through the interface or through Qt's meta-object system, by name. The object holds what
 * Layout does not keep between calls: three fonts, the pen width and colour, and the alignments of
 * flow and cells. Layout takes such values along with each piece of content and does the placing
 * in millimetres. Its finished pages are in the form that render() draws. The operation log stands
 * apart from the composed document, so clearing it leaves the pages as they are.
 */
#pragma once
// The report composer (see interface/reportprinter.h): the document being
// composed (layout.h), its two font objects and the operation log.
#include <outside/reportprinter/interface/reportprinter.h>

#include "layout.h"

#include <QObject>
#include <QStringList>

namespace print {
// Declared only, since render() takes it by reference and this header needs no more of it.
class Printer;
}

namespace reportprinter {

// Each dispid entry repeats, as a string, a number that the interface header has in namespace
// dispid, and its name must match the property or invokable it stands for. A change to a member's
// name or number has to be made in both places.
class Document : public QObject, public com::Object<_ReportPrinter> {
    Q_OBJECT
    Q_PROPERTY(com::Ref<com::IFont> DrawFont READ DrawFont)
    Q_PROPERTY(int16_t DrawWidth READ drawWidth WRITE setDrawWidth)
    Q_PROPERTY(int32_t DrawColor READ drawColor WRITE setDrawColor)
    Q_PROPERTY(com::Ref<com::IFont> TableFont READ TableFont)
    Q_PROPERTY(int16_t Align READ Align WRITE setAlign)
    Q_PROPERTY(com::Ref<com::IFont> Font READ Font)
    Q_PROPERTY(int32_t PageCount READ PageCount)
    Q_PROPERTY(QString OperationLog READ OperationLog)
    Q_PROPERTY(float PageWidth READ PageWidth)
    Q_PROPERTY(vb::Bool Landscape READ Landscape WRITE setLandscape)
    Q_CLASSINFO("dispid:NewPage", "7")
    Q_CLASSINFO("dispid:DrawFont", "8")
    Q_CLASSINFO("dispid:DrawPicture", "9")
    Q_CLASSINFO("dispid:TextHeight", "10")
    Q_CLASSINFO("dispid:DrawBox", "11")
    Q_CLASSINFO("dispid:TextWidth", "15")
    Q_CLASSINFO("dispid:DrawText", "12")
    Q_CLASSINFO("dispid:DrawWidth", "13")
    Q_CLASSINFO("dispid:DrawColor", "14")
    Q_CLASSINFO("dispid:EndDrawing", "29")
    Q_CLASSINFO("dispid:BeginDrawing", "30")
    Q_CLASSINFO("dispid:AddTable", "31")
    Q_CLASSINFO("dispid:TableFont", "32")
    Q_CLASSINFO("dispid:CellNewLine", "33")
    Q_CLASSINFO("dispid:CellText", "34")
    Q_CLASSINFO("dispid:SelectCell", "35")
    Q_CLASSINFO("dispid:CellAlign", "36")
    Q_CLASSINFO("dispid:Align", "39")
    Q_CLASSINFO("dispid:NewLine", "40")
    Q_CLASSINFO("dispid:SetPage", "41")
    Q_CLASSINFO("dispid:NewDocument", "42")
    Q_CLASSINFO("dispid:Font", "43")
    Q_CLASSINFO("dispid:PrintText", "44")
    Q_CLASSINFO("dispid:PrintOut", "46")
    Q_CLASSINFO("dispid:PageNumbers", "48")
    Q_CLASSINFO("dispid:PrintPicture", "49")
    Q_CLASSINFO("dispid:CellPicture", "50")
    Q_CLASSINFO("dispid:PageWidth", "51")
    Q_CLASSINFO("dispid:Landscape", "52")
    Q_CLASSINFO("dispid:PageCount", "53")
    Q_CLASSINFO("dispid:OperationLog", "54")
    Q_CLASSINFO("dispid:ClearLog", "55")

public:
    Document();
    ~Document() override;

    Q_INVOKABLE void NewPage() override;
    com::Ref<com::IFont> DrawFont() const override;
    Q_INVOKABLE void DrawPicture(const com::Ref<com::IPicture>& Picture, float X, float Y, float Width,
                                 float Height) override;
    Q_INVOKABLE float TextHeight(const QString& Text) const override;
    // The width of a text in the drawing font, in mm.
    Q_INVOKABLE float TextWidth(const QString& Text);
    // X2, Y2 is the opposite corner, where DrawPicture takes a size: a box from 10, 10 to 30, 25
    // is 20 mm wide and 15 mm high.
    Q_INVOKABLE void DrawBox(float X1, float Y1, float X2, float Y2, vb::Bool Filled, vb::Variant& Color) override;
    Q_INVOKABLE void DrawText(float X, float Y, const QString& Text) override;
    // The interface declares only the setters for width and colour; the values are read through
    // the DrawWidth and DrawColor properties, which use these getters.
    int16_t drawWidth() const { return m_drawWidth; }
    void setDrawWidth(int16_t Width) override;
    int32_t drawColor() const { return m_drawColor; }
    void setDrawColor(int32_t Color) override;
    Q_INVOKABLE void EndDrawing() override;
    // Has to come before DrawPicture, DrawBox and DrawText, because Layout refuses those while it
    // has no open area.
    Q_INVOKABLE void BeginDrawing(float Width, float Height, int16_t Align) override;
    Q_INVOKABLE void AddTable(const vb::Array<float>& RowHeights, const vb::Array<float>& ColWidths,
                              int32_t Align) override;
    com::Ref<com::IFont> TableFont() const override;
    Q_INVOKABLE void CellNewLine() override;
    Q_INVOKABLE void CellText(const QString& Text) override;
    Q_INVOKABLE void SelectCell(int16_t Row, int16_t Col) override;
    Q_INVOKABLE void CellAlign(int32_t Align) override;
    // Concerns the flow alone; cells have their own alignment in m_cellAlign.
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
    Q_INVOKABLE void PrintPicture(const com::Ref<com::IPicture>& Picture, float Width, float Height,
                                  int16_t Align) override;
    Q_INVOKABLE void CellPicture(const com::Ref<com::IPicture>& Picture, float Width, float Height,
                                 int16_t Align) override;
    float PageWidth() const override;
    // Tells the orientation the next page will get, which can differ from the current page's: a
    // page keeps the one it was begun with.
    vb::Bool Landscape() const override { return vb::Bool(m_layout.landscape()); }
    void setLandscape(vb::Bool Landscape) override;
    int32_t PageCount() const override;
    // Line feeds stand between the entries and not after the last, so an empty log gives an empty
    // string.
    QString OperationLog() const override { return m_log.join(u'\n'); }
    Q_INVOKABLE void ClearLog() override { m_log.clear(); }

    // For tests and the printing step.
    const QStringList& log() const { return m_log; }
    // Changes made through this reference bypass record() and leave no entry in the log.
    Layout& layout() { return m_layout; }
    // The pages as they print.
    std::vector<Page> pages() { return m_layout.pages(); }

private:
    void record(const QString& line) { m_log << line; }
    // The font descriptions are returned by value and Layout stores them with each piece of text,
    // so text already written keeps its look when a font changes later.
    gdi::FontDesc flowFont() const;
    gdi::FontDesc cellFont() const;
    // Differs from the public DrawFont() only in the case of its first letter: that one hands out
    // the font object, this one the description that Layout takes.
    gdi::FontDesc drawFont() const;

    Layout m_layout;
    com::Ref<com::Font> m_font;
    com::Ref<com::Font> m_tableFont;
    com::Ref<com::Font> m_drawFont;
    // Pixels at 96 to the inch, so 1 is about 0.26 mm.
    int16_t m_drawWidth = 1;
    int32_t m_drawColor = 0;
    int16_t m_align = AlignLeft;
    int32_t m_cellAlign = AlignLeft;
    QStringList m_log;
};

// Draws the pages on the printer, on that paper, and ends its document.
void render(const std::vector<Page>& pages, const Paper& paper, print::Printer& printer);

// A number in the log: its plain form.
QString logNumber(double v);

} // namespace reportprinter
