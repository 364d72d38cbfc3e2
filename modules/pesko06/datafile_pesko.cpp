// The TOFD data file: the template's head, records and values, then the scan
// the on-line map wrote as one opaque block; and the Reader's hand-over of
// that block to the post-processing map through a temporary file.
#include "module_pesko.h"
#include "pesko.h"

#include <datafile.h>

#include <com/dispatch.h>
#include <outside/tofd/interface/tofdpp.h>
#include <system/folders.h>
#include <system/paths.h>
#include <system/release.h>
#include <vb/files.h>
#include <vb/filesystem.h>

namespace pesko06 {

void Inspector::SaveDataFile(const QString& FileName, const vb::Array<uint8_t>& ImageData, int32_t ImageDataLength,
                             const vb::Array<uint8_t>& DefectData, int32_t DefectDataLength,
                             const vb::Array<float>& PRParams)
{
    if (ImageDataLength > 0)
        tmpl::Inspector::SaveDataFile(FileName, ImageData, ImageDataLength, DefectData, DefectDataLength, PRParams);
    else
        tmpl::Inspector::SaveDataFile(FileName, FileName, PRParams); // the file the map wrote there
}

QString Reader::MakeTempFileName()
{
    // The name is made with its file and never deleted and made again, so no
    // other writer can take it in between.
    return sys::tempFileName(sys::tempFolder(), QStringLiteral("fmp"));
}

bool Reader::getImageBlock(int16_t, int32_t, int32_t, vb::Array<uint8_t>&)
{
    // The scan goes on to a file of its own: copied there from the data file
    // at hand-over, never held in memory.
    return false;
}

vb::Bool Reader::PutImageData(QObject* Control) try {
    if (imageBlockLength() == 0)
        return vb::False;
    const QString path = MakeTempFileName();
    if (path.isEmpty())
        return vb::False;
    // Deleted however the control answers, or when it raises.
    struct Removed {
        const QString& path;
        ~Removed()
        {
            // Its pages freed off the window's thread.
            sys::removeLater(sys::hostPath(path));
        }
    } removed{path};
    const int16_t f = vb::FreeFile();
    vb::Open(path, vb::OpenMode::Binary, f);
    try {
        // In pieces: the map reads the file through a mapping of its pages.
        copyImageBlock(f, 1, vb::CopyBy::Pieces);
    } catch (...) {
        vb::Close(f);
        throw;
    }
    vb::Close(f);

    vb::Variant args[] = {path};
    const int16_t result =
        vb::CInt(com::invokeByRef(Control, tofd::dispid::tofdpp::LoadFromFile, com::CallKind::Method, args));
    static_cast<Pesko06Module&>(module()).pesko().TfdLoadResult = result;
    return result >= 0 ? vb::True : vb::False;
} COM_CATCH

} // namespace pesko06
