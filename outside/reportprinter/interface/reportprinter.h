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
// - PageNumbers puts a line under every page: "&[Page]" in its format is the
//   page's number, "&[Pages]" the number of pages; "" prints none.
// - Alignments: 0 left, 1 right, 2 centred.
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

#include <QString>
#include <cstdint>

namespace reportprinter {

using namespace com::literals;

inline constexpr com::Guid LIBID_ReportPrinter = "414db540-5dcb-43de-b81f-d1e81a290e62"_guid;
inline constexpr com::Guid CLSID_Document = "a62d4c7f-199d-4299-9731-daebec60fde6"_guid;
inline constexpr const char* kDocumentProgId = "ReportPrinter.Document";

enum Alignment : int32_t { AlignLeft = 0, AlignRight = 1, AlignCentre = 2 };

namespace dispid {
inline constexpr int NewPage = 1, AddTable = 2, TableFont = 3, CellNewLine = 4, CellText = 5, SelectCell = 6,
                     CellAlign = 7, Align = 8, NewLine = 9, SetPage = 10, NewDocument = 11, Font = 12,
                     PrintText = 13, PrintOut = 14, PageNumbers = 15, CellPicture = 16, PrintPicture = 17,
                     PageCount = 18, OperationLog = 19, ClearLog = 20;
} // namespace dispid

class _ReportPrinter : public com::IUnknown {
public:
    static constexpr com::Guid iid = "4b6bb099-caa6-4aac-85db-0c3193726f46"_guid;

    virtual void NewPage() = 0;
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
    // Width and height in mm; a missing or empty picture leaves the space empty.
    virtual void CellPicture(const com::Ref<com::IPicture>& Picture, float Width, float Height, int16_t Align) = 0;
    // A picture as a line of the flow of its own.
    virtual void PrintPicture(const com::Ref<com::IPicture>& Picture, float Width, float Height, int16_t Align) = 0;

    // The pages the document has so far.
    virtual int32_t PageCount() const = 0;
    virtual QString OperationLog() const = 0;
    virtual void ClearLog() = 0;

protected:
    ~_ReportPrinter() = default;
};

} // namespace reportprinter
