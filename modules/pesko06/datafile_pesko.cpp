// The TOFD data file: the template's head, records and values, then the scan
// the on-line map wrote as one opaque block; and the Reader's hand-over of
// that block to the post-processing map, which reads it in the data file.
#include "module_pesko.h"
#include "pesko.h"

#include <datafile.h>

#include <com/dispatch.h>
#include <outside/tofd/interface/tofdpp.h>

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

bool Reader::getImageBlock(int16_t, int32_t, int32_t, vb::Array<uint8_t>&)
{
    // The scan stays where it lies in the data file: the map reads it there.
    return false;
}

vb::Bool Reader::putImageDataInFile(QObject* Control, const QString& FileName, int32_t Position)
{
    // The map reads from the block's first byte to the file's end, where it lies.
    vb::Variant args[] = {FileName, Position};
    const int16_t result =
        vb::CInt(com::invokeByRef(Control, tofd::dispid::tofdpp::LoadFromFile, com::CallKind::Method, args));
    static_cast<Pesko06Module&>(module()).pesko().TfdLoadResult = result;
    return result >= 0 ? vb::True : vb::False;
}

} // namespace pesko06
