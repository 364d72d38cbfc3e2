#pragma once
// The report composer of the post-processing windows: one document at a time,
// composed as a flow of text lines and tables on pages of a chosen paper with
// margins in millimetres, then printed whole on a printer named by its device
// name. A window creates one (ProgID ReportPrinter.Document) and reaches it
// through this interface or late-bound by name or dispid.
//
// - The flow writes at the current position with the flow font (Font) and
//   alignment (Align); a text wraps at the right margin, NewLine ends the line
//   (a second one leaves an empty line), a line that does not fit runs on to a
//   new page, NewPage breaks the page.
// - AddTable places a table of fixed row heights and column widths (mm) in the
//   flow, below the current line; later flow output comes below it. The cell
//   operations fill the selected cell (SelectCell, from 1; selecting a cell
//   again continues what it holds) with the table font (TableFont) and the
//   cell alignment; a cell's text wraps within its column and is cut at its
//   row's height.
// - Pictures are drawn scaled to the size given.
// - BeginDrawing opens a drawing area of a fixed size (mm) in the flow, moved
//   whole to the next page when it does not fit; DrawPicture, DrawBox and
//   DrawText place a picture, a box and a text in it, from its top-left
//   corner; EndDrawing closes it. Outside an open area they are error 5.
//   Drawn texts take DrawFont and DrawColor; an outlined box is DrawWidth
//   pixels (at 96 to the inch) wide; TextHeight measures in DrawFont.
// - PageNumbers puts a line under every page: "##" in its format is the
//   number of pages, "#" the page's number ("&[Pages]" and "&[Page]" are taken
//   as well); "" prints none.
// - Landscape sets the orientation of the pages begun from then on; PageWidth
//   is the width between the margins in the orientation Landscape says.
// - Alignments: 0 left, 1 right, 2 centred, 3 justified (a wrapped paragraph
//   spread to both margins, its last line left).
// - PrintOut sends every page composed since NewDocument to the printer of that
//   device name and sets Ok; Ok is False for a device that is not installed
//   or when printing fails. The document stays composed.
// - Font changes apply to what is written after them.
// - OperationLog lists every operation since the composer was made (font
//   changes as "Font.Size = 24"), one per line, for tests.
#include <com/picture.h>
#include <com/unknown.h>
#include <vb/array.h>
#include <vb/bool.h>
#include <vb/variant.h>

#include <QString>
#include <cstdint>

namespace reportprinter {

using namespace com::literals;

inline constexpr com::Guid LIBID_ReportPrinter = "414db540-5dcb-43de-b81f-d1e81a290e62"_guid;
inline constexpr com::Guid CLSID_Document = "54018c06-68dc-11d7-8d08-000347398451"_guid;
inline constexpr const char* kDocumentProgId = "ReportPrinter.Document";

enum Alignment : int32_t { AlignLeft = 0, AlignRight = 1, AlignCentre = 2, AlignJustify = 3 };

// The members' places in the interface table (0 to 6 are the standard
// entries); 16 to 28 are not used.
namespace dispid {
inline constexpr int NewPage = 7, DrawFont = 8, DrawPicture = 9, TextHeight = 10, DrawBox = 11, DrawText = 12,
                     DrawWidth = 13, DrawColor = 14, TextWidth = 15, EndDrawing = 29, BeginDrawing = 30, AddTable = 31,
                     TableFont = 32, CellNewLine = 33, CellText = 34, SelectCell = 35, CellAlign = 36, Align = 39,
                     NewLine = 40, SetPage = 41, NewDocument = 42, Font = 43, PrintText = 44, PrintOut = 46,
                     PageNumbers = 48, PrintPicture = 49, CellPicture = 50,
                     // ours, after them
                     PageWidth = 51, Landscape = 52, PageCount = 53, OperationLog = 54, ClearLog = 55;
} // namespace dispid

class _ReportPrinter : public com::IUnknown {
public:
    static constexpr com::Guid iid = "afff145f-5921-4747-b98a-1f99691a169f"_guid;

    virtual void NewPage() = 0;
    virtual com::Ref<com::IFont> DrawFont() const = 0;
    // X, Y, Width, Height in mm from the drawing area's top-left corner.
    virtual void DrawPicture(const com::Ref<com::IPicture>& Picture, float X, float Y, float Width,
                             float Height) = 0;
    // The height in mm of the text in the drawing font.
    virtual float TextHeight(const QString& Text) const = 0;
    // Corners in mm; Color an RGB number.
    virtual void DrawBox(float X1, float Y1, float X2, float Y2, vb::Bool Filled, vb::Variant& Color) = 0;
    // The text's top-left corner at X, Y (mm).
    virtual void DrawText(float X, float Y, const QString& Text) = 0;
    virtual void setDrawWidth(int16_t Width) = 0;
    virtual void setDrawColor(int32_t Color) = 0;
    virtual void EndDrawing() = 0;
    virtual void BeginDrawing(float Width, float Height, int16_t Align) = 0;
    // Row heights and column widths in mm, from index 0 of each array.
    virtual void AddTable(const vb::Array<float>& RowHeights, const vb::Array<float>& ColWidths, int32_t Align) = 0;
    virtual com::Ref<com::IFont> TableFont() const = 0;
    virtual void CellNewLine() = 0;
    virtual void CellText(const QString& Text) = 0;
    // A cell outside the current table (or no table) is error 9.
    virtual void SelectCell(int16_t Row, int16_t Col) = 0;
    virtual void CellAlign(int32_t Align) = 0;
    virtual int16_t Align() const = 0;
    virtual void setAlign(int16_t Align) = 0;
    virtual void NewLine() = 0;
    // Letter: any non-zero value is Letter paper, 0 is A4. Margins in mm.
    virtual void SetPage(int16_t Letter, float LeftMargin, float TopMargin, float RightMargin,
                         float BottomMargin) = 0;
    virtual void NewDocument() = 0;
    virtual com::Ref<com::IFont> Font() const = 0;
    virtual void PrintText(const QString& Text) = 0;
    virtual void PrintOut(const QString& DeviceName, vb::Bool& Ok) = 0;
    virtual void PageNumbers(const QString& Format) = 0;
    // A picture as a line of the flow of its own. Width and height in mm; a
    // missing or empty picture leaves the space empty.
    virtual void PrintPicture(const com::Ref<com::IPicture>& Picture, float Width, float Height, int16_t Align) = 0;
    virtual void CellPicture(const com::Ref<com::IPicture>& Picture, float Width, float Height, int16_t Align) = 0;

    virtual float PageWidth() const = 0;
    virtual vb::Bool Landscape() const = 0;
    virtual void setLandscape(vb::Bool Landscape) = 0;

    // The pages the document has so far.
    virtual int32_t PageCount() const = 0;
    virtual QString OperationLog() const = 0;
    virtual void ClearLog() = 0;

protected:
    ~_ReportPrinter() = default;
};

} // namespace reportprinter
